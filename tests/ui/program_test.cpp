// The program itself in real processes: a second start hands its command
// line to the running one; SIGTERM quits through the save.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "ui_env.h"

namespace kova::test {
namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env = QProcessEnvironment::systemEnvironment();
        env.insert("KOVA_CONFIG_DIR", dir.path());
        env.insert("KOVA_RUNTIME_DIR", dir.path());
        env.insert("KOVA_AUDIO_OUTPUT", "null");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KOVA_NO_REAL_SHUTDOWN", "1");
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(3000);
        }
    }
    // Starts the player and waits until it listens for second starts.
    void startFirst(const QStringList& args) {
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(dir.path());
        first.start(KOVA_BINARY, args);
        ASSERT_TRUE(first.waitForStarted(5000));
        ASSERT_TRUE(
            waitFor([&] { return !QDir(dir.path()).entryList({"*.sock"}, QDir::System | QDir::Files).isEmpty(); }));
    }
    // Runs a second start to its end; returns its exit code.
    int secondStart(const QStringList& args, const QString& cwd) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd);
        p.start(KOVA_BINARY, args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            return -1;
        }
        return p.exitCode();
    }
    struct Run {
        int exitCode = -1;
        QString out, err;
    };
    // Runs the program to its end (a second start, or a start that ends by itself).
    Run run(const QStringList& args, const QString& cwd) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd);
        p.start(KOVA_BINARY, args);
        Run r;
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(3000);
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QString ini() {
        QFile f(dir.filePath("KOVA.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess first;
};

TEST_F(ProgramTest, SecondStartHandsOverAndEndsWithoutSaving) {
    startFirst({"/u"});
    // A relative path is resolved against the second start's folder.
    QTemporaryDir other;
    QFile::copy(fixture("l2_44k_stereo.mp2"), other.filePath("song 1.mp2"));
    EXPECT_EQ(secondStart({"song 1.mp2", "/p", "/r1"}, other.path()), 0);
    // The second start writes nothing of its own; a file there can only be
    // the running player's own save of what it was handed.
    if (QFileInfo::exists(dir.filePath("KOVA.ini")))
        EXPECT_TRUE(ini().contains("FileName=" + other.filePath("song 1.mp2"))) << "the second start must not save";
    EXPECT_EQ(secondStart({"/x"}, other.path()), 0);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    const QString saved = ini();
    EXPECT_TRUE(saved.contains("FileName=" + other.filePath("song 1.mp2"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Repeat=1"));
    // The running instance's socket and lock are gone with it, so a new
    // start becomes the first instance again.
    startFirst({"/u"});
}

TEST_F(ProgramTest, ExitOptionOnTheFirstStartEndsTheProcess) {
    first.setProcessEnvironment(env);
    first.start(KOVA_BINARY, {"/u", "/r1", "/x", "/p"});
    ASSERT_TRUE(first.waitForFinished(10000)) << "the program kept running after /x";
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(ini().contains("Repeat=1"));
}

TEST_F(ProgramTest, TermSignalQuitsThroughTheSave) {
    startFirst({"/u", "/r1"});
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(ini().startsWith("[KOVA]"));
    EXPECT_TRUE(ini().contains("Repeat=1"));
}

TEST_F(ProgramTest, HelpAndVersionPrintAndEndWithoutTouchingSettingsOrThePlayer) {
    const QByteArray before =
        "[KOVA]\nVersion=201RSX\n[Setting]\nFileName=" + fixture("l2_44k_stereo.mp2").toUtf8() + "\n";
    {
        QFile f(dir.filePath("KOVA.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    struct Case {
        QStringList args;
        const char* printed;
    } cases[] = {
        {{"--help"}, "/scr0"},          {{"-h"}, "--version"}, {{"song.mp3", "/p", "--help"}, "/eqd"},
        {{"--version"}, "KOVA PLAYER"}, {{"-v"}, "Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Run r = run(c.args, dir.path());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains(c.printed)) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_EQ(ini().toUtf8(), before);
        EXPECT_TRUE(QDir(dir.path()).entryList({"*.lock", "*.sock"}, QDir::System | QDir::Files).isEmpty());
    }
    // With a player running: it is not told anything.
    startFirst({"/u"});
    EXPECT_EQ(run({"--help"}, dir.path()).exitCode, 0);
    EXPECT_EQ(secondStart({"/x"}, dir.path()), 0);
    ASSERT_TRUE(first.waitForFinished(10000));
    const QString saved = ini();
    EXPECT_TRUE(saved.contains("FileName=" + fixture("l2_44k_stereo.mp2") + "\n")) << saved.toStdString();
}

TEST_F(ProgramTest, UnknownOptionsAreReportedAndNeverTheFile) {
    // Qt's own options are the user's arguments too: "-reverse" is not Qt's.
    const Run r = run({"/u", "/P", "-reverse", "/r1", "/x"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("unknown option ignored: /P")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("unknown option ignored: -reverse")) << r.err.toStdString();
    const QString saved = ini();
    EXPECT_TRUE(saved.contains("Repeat=1")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("FileName=\n")) << saved.toStdString();
}

TEST_F(ProgramTest, SecondStartSaysWhyItCouldNotHandOver) {
    startFirst({"/u"});
    // Longer than the link takes (UTF-16 on the wire), shorter than the system's limit.
    QStringList tooLong;
    for (int i = 0; i < 10; ++i) tooLong << QString(60000, QLatin1Char('a' + i));
    Run r = run(tooLong, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("too long")) << r.err.left(300).toStdString();

    ::kill(pid_t(first.processId()), SIGSTOP);  // a hung player
    r = run({"song.mp2", "/p"}, dir.path());
    ::kill(pid_t(first.processId()), SIGCONT);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("does not answer")) << r.err.toStdString();
    EXPECT_EQ(secondStart({"/x"}, dir.path()), 0) << "the player is still there";
    ASSERT_TRUE(first.waitForFinished(10000));
}

TEST_F(ProgramTest, UnusableLockFolderStopsTheStartWithAReason) {
    const QString open = dir.filePath("open");
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther));
    env.insert("KOVA_RUNTIME_DIR", open);
    const Run r = run({"/u", "/x"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("cannot start")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(open)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("KOVA.ini")));
}

}  // namespace
}  // namespace kova::test
