/*
 * Tests the single-instance link: how a private runtime folder is chosen (owned by this user, mode
 * 0700, not a symbolic link), the lock file that makes one process primary, and the local socket
 * over which a second start sends its arguments and working folder. The fixture points
 * KOVA_RUNTIME_DIR at a fresh temp folder for each test and puts the old value back afterwards.
 * Tests that span processes run this same executable again with --send-child or --hold-lock and
 * keep the event loop going while they wait. Raw clients build messages with payload and framed to
 * check what the server drops.
 */
#include "platform/instance_link.h"

#include "platform/private_folder.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using kova::platform::choosePrivateFolder;
using kova::platform::FolderCandidate;
using kova::platform::FolderChoice;
using kova::platform::InstanceLink;
using kova::platform::runtimeFolderCandidates;

namespace {

// Upper bound in milliseconds for every wait on a child process, a socket or a signal, so a broken
// case fails instead of hanging.
constexpr int kWaitMs = 10000;

// Points the link at a private folder so that no test meets a real player.
class InstanceLinkTest : public ::testing::Test {
protected:
    // The variable's old value is saved before it is replaced, so TearDown can restore it; every
    // lock and socket file of the test then lands in m_dir.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_savedRuntime = qgetenv("KOVA_RUNTIME_DIR");
        qputenv("KOVA_RUNTIME_DIR", m_dir.path().toUtf8());
    }
    void TearDown() override {
        // qgetenv gives an empty value for an unset variable, so an empty saved value is restored
        // as unset.
        if (m_savedRuntime.isEmpty())
            qunsetenv("KOVA_RUNTIME_DIR");
        else
            qputenv("KOVA_RUNTIME_DIR", m_savedRuntime);
    }

    // Runs this executable in a helper mode while this process keeps serving events.
    static int runChild(const QStringList& arguments, const QString& workingFolder = {}) {
        // Returns the child's exit code, or -1 when it had to be killed after kWaitMs, or -2 when
        // it crashed. qWaitFor keeps serving events, so a primary living in this process can
        // accept the child's connection. ForwardedChannels puts the child's output into the test
        // log.
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments(arguments);
        if (!workingFolder.isEmpty()) child.setWorkingDirectory(workingFolder);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start();
        if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, kWaitMs)) {
            child.kill();
            child.waitForFinished(kWaitMs);
            return -1;
        }
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    }

    QTemporaryDir m_dir;
    QByteArray m_savedRuntime;
    // The name used for the link's lock and socket files in every fixture test.
    const QString m_name = QStringLiteral("kova-test");
};

// --- private folders -----------------------------------------------------------

// Sets environment variables for one scope and puts the old values back.
class EnvGuard {
public:
    // Only the first set of a name saves its value, so the destructor restores what was there
    // before the guard. A null QByteArray means unset, both when saved and when passed in.
    void set(const char* name, const QByteArray& value) {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores each saved name, and unsets the names that were unset at first.
    ~EnvGuard() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    QMap<QByteArray, QByteArray> m_saved;
};

// Returns the permission bits, including setuid, setgid and sticky, or -1 when the path doesn't
// exist. lstat judges a symbolic link itself instead of following it.
int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// chmod after mkpath makes the mode exact whatever the umask; only the last folder of the path
// gets it.
bool makeFolder(const QString& path, int mode) {
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// Another user's ownership can only be made by root; those rows are skipped otherwise.
bool giveToNobody(const QString& path) {
    // lchown changes a symbolic link itself, not its target, and the call is made only when
    // running as root with a nobody account present.
    const passwd* nobody = ::getpwnam("nobody");
    return ::geteuid() == 0 && nobody &&
           ::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

// Each row builds one candidate, c0, c1 and so on, and offers only that one, with or without leave
// to create it. A chosen folder ends at 0700, including one created here. A refused one gives
// exactly one refusal that starts with the path and names the reason, and its mode is left as it
// was.
TEST(PrivateFolder, OnlyAFolderOfThisUserWithMode0700IsChosen) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;  // builds the candidate at the path
        bool mayCreate;
        const char* refusal;  // empty: chosen
        bool needsRoot = false;
    } cases[] = {
        {"missing, may be made", [](const QString&) { return true; }, true, ""},
        {"missing, may not be made", [](const QString&) { return true; }, false, "No such file"},
        {"own folder 0700", [](const QString& p) { return makeFolder(p, 0700); }, false, ""},
        {"own folder 0755", [](const QString& p) { return makeFolder(p, 0755); }, true, "0755"},
        {"own folder 0777", [](const QString& p) { return makeFolder(p, 0777); }, true, "0777"},
        {"own folder 0500", [](const QString& p) { return makeFolder(p, 0500); }, true, "0500"},
        {"symbolic link to an own 0700 folder",
         [&base](const QString& p) {
             return makeFolder(base.filePath("target"), 0700) && QFile::link(base.filePath("target"), p);
         },
         true, "symbolic link"},
        {"a file", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }, true, "not a folder"},
        {"another user's 0700 folder", [](const QString& p) { return makeFolder(p, 0700) && giveToNobody(p); }, true,
         "belongs to user", true},
    };
    // n grows only for rows that run, so skipped root rows take no name.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) continue;
        const QString path = base.filePath(QStringLiteral("c%1").arg(n++));
        ASSERT_TRUE(c.make(path));
        // For the missing rows modeBefore is -1, and a refused missing folder stays missing.
        const int modeBefore = modeOf(path);
        const FolderChoice choice = choosePrivateFolder({{path, c.mayCreate}});
        if (*c.refusal == 0) {
            EXPECT_EQ(choice.folder, path);
            EXPECT_TRUE(choice.refusals.isEmpty());
            EXPECT_EQ(modeOf(path), 0700);
        } else {
            EXPECT_TRUE(choice.folder.isEmpty());
            ASSERT_EQ(choice.refusals.size(), 1);
            EXPECT_TRUE(choice.refusals.at(0).startsWith(path + ": ")) << choice.refusals.at(0).toStdString();
            EXPECT_TRUE(choice.refusals.at(0).contains(QLatin1String(c.refusal)))
                << choice.refusals.at(0).toStdString();
            EXPECT_EQ(modeOf(path), modeBefore) << "what exists is never changed";
        }
    }
}

// umask 0277 would leave a new folder at 0500 or less, yet the created folder is still 0700. The
// planted 0777 folder is refused first, which gives the single refusal. The second candidate is
// then created together with its missing parent deeper, and the old mask is restored right after
// the call.
TEST(PrivateFolder, MadeFolderIs0700WhateverTheUmaskAndTheNextCandidateIsTaken) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString planted = base.filePath("planted");
    ASSERT_TRUE(makeFolder(planted, 0777));
    const QString made = base.filePath("deeper/made");
    const mode_t savedMask = ::umask(0277);
    const FolderChoice choice = choosePrivateFolder({{planted, true}, {made, true}});
    ::umask(savedMask);
    EXPECT_EQ(choice.folder, made);
    EXPECT_EQ(modeOf(made), 0700);
    EXPECT_EQ(choice.refusals.size(), 1);
}

// tmp has the sticky mode 01777 and is given as TMPDIR, so the private temp folder is
// tmp/kova-player-<uid>. Each row sets the override and XDG_RUNTIME_DIR. A usable override wins,
// and a good runtime folder comes next. A runtime folder that is open, a link, missing, unset or
// another user's falls through to the private temp folder. Lock and socket paths are the name plus
// .lock or .sock in the chosen folder.
TEST(PrivateFolder, LinkFilesFollowOverrideThenOwnRuntimeFolderThenPrivateTempFolder) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const bool root = ::geteuid() == 0;
    const QString uid = QString::number(::getuid());
    const QString tmp = base.filePath("tmp");
    ASSERT_TRUE(makeFolder(tmp, 01777));
    const QString privateTmp = tmp + "/kova-player-" + uid;
    const QString override = base.filePath("override");
    ASSERT_TRUE(makeFolder(override, 0700));
    const QString good = base.filePath("run-good");
    ASSERT_TRUE(makeFolder(good, 0700));
    const QString open = base.filePath("run-open");
    ASSERT_TRUE(makeFolder(open, 0755));
    const QString linked = base.filePath("run-link");
    ASSERT_TRUE(QFile::link(good, linked));
    const QString foreign = base.filePath("run-foreign");  // as after su: the first user's folder
    ASSERT_TRUE(makeFolder(foreign, 0700));
    const bool haveForeign = giveToNobody(foreign);
    // giveToNobody is expected to succeed exactly when running as root.
    EXPECT_EQ(haveForeign, root);

    struct Case {
        const char* what;
        QByteArray overrideDir, xdgDir;
        QString expectedFolder;
        bool needsRoot = false;
    } cases[] = {
        {"override wins", override.toUtf8(), good.toUtf8(), override},
        {"own runtime folder", {}, good.toUtf8(), good},
        {"runtime folder open to others", {}, open.toUtf8(), privateTmp},
        {"runtime folder is a link", {}, linked.toUtf8(), privateTmp},
        {"runtime folder missing", {}, "/no/such/folder", privateTmp},
        {"no runtime folder", {}, {}, privateTmp},
        {"another user's runtime folder", {}, foreign.toUtf8(), privateTmp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !haveForeign) continue;
        // A fresh guard in each iteration restores the environment when the row ends.
        // XDG_CACHE_HOME points into base, so the cache candidate lies in the test's own folder.
        EnvGuard env;
        env.set("TMPDIR", tmp.toUtf8());
        env.set("XDG_CACHE_HOME", base.filePath("cache").toUtf8());
        env.set("KOVA_RUNTIME_DIR", c.overrideDir);
        env.set("XDG_RUNTIME_DIR", c.xdgDir);
        EXPECT_EQ(InstanceLink::runtimeFolder(), c.expectedFolder);
        EXPECT_EQ(InstanceLink::lockFilePathFor("p"), c.expectedFolder + "/p.lock");
        EXPECT_EQ(InstanceLink::socketPathFor("p"), c.expectedFolder + "/p.sock");
    }
    // The rows that fell through created the private temp folder at mode 0700.
    EXPECT_EQ(modeOf(privateTmp), 0700);

    // Another user took the private temp folder's name first: the cache folder is next.
    QDir(privateTmp).removeRecursively();
    // A plain file now takes the private temp folder's name.
    ASSERT_TRUE(QFile(privateTmp).open(QIODevice::WriteOnly));
    EnvGuard env;
    env.set("TMPDIR", tmp.toUtf8());
    env.set("XDG_CACHE_HOME", base.filePath("cache").toUtf8());
    env.set("KOVA_RUNTIME_DIR", {});
    env.set("XDG_RUNTIME_DIR", {});
    // Candidates come in this order: the private folder under TMPDIR, the one under /tmp, then
    // kova/run under the cache folder.
    const QList<FolderCandidate> candidates = runtimeFolderCandidates();
    ASSERT_GE(candidates.size(), 3);
    EXPECT_EQ(candidates.at(0).path, privateTmp);
    EXPECT_EQ(candidates.at(1).path, "/tmp/kova-player-" + uid);
    EXPECT_EQ(candidates.at(2).path, base.filePath("cache/kova/run"));
    // Only candidates 0 and 2 are offered, leaving the machine's /tmp out. The file at candidate 0
    // is refused, and the cache folder is created and chosen.
    const FolderChoice choice = choosePrivateFolder({candidates.at(0), candidates.at(2)});
    EXPECT_EQ(choice.folder, base.filePath("cache/kova/run"));
}

// --- lock ---------------------------------------------------------------------

TEST_F(InstanceLinkTest, SecondInstanceInSameProcessIsNotPrimaryAndLeavesSocketAlone) {
    // Within one process, the second link's lock attempt fails with LockFailedError. Its listen
    // neither succeeds nor removes the first link's socket.
    auto first = std::make_unique<InstanceLink>(m_name);
    ASSERT_TRUE(first->tryBecomePrimary());
    ASSERT_TRUE(first->listen());
    const QString socketPath = first->socketPath();
    ASSERT_TRUE(QFileInfo::exists(socketPath));

    InstanceLink second(m_name);
    EXPECT_FALSE(second.tryBecomePrimary());
    EXPECT_EQ(second.lockError(), QLockFile::LockFailedError);
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(QFileInfo::exists(socketPath));
    EXPECT_TRUE(first->isListening());

    first.reset();  // the primary ends: its lock and socket go away
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    // With the lock free, the second link becomes primary and listens.
    EXPECT_TRUE(second.tryBecomePrimary());
    EXPECT_TRUE(second.listen());
}

// Three folders no link may use: one open to others, one not writable, and one that cannot be
// created under a plain file. Each refuses the lock with outcome Unusable and a problem text
// naming the folder and the cause. send reports NoFolder, and nothing is created in the folder.
TEST_F(InstanceLinkTest, UnusableFolderIsNotTakenForAnotherInstance) {
    QFile blocker(m_dir.filePath("a file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    struct Case {
        const char* what;
        QString folder;
        int mode;  // -1: leave it as it is
        const char* problem;
    } cases[] = {
        {"open to others", m_dir.filePath("open"), 0755, "0755"},
        {"not writable", m_dir.filePath("read-only"), 0500, "0500"},
        {"cannot be made", m_dir.filePath("a file/below"), -1, "No private folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode >= 0) {
            ASSERT_TRUE(makeFolder(c.folder, c.mode));
        }
        // The override is set per row, and TearDown restores it when the test ends.
        qputenv("KOVA_RUNTIME_DIR", c.folder.toUtf8());
        InstanceLink link(m_name);
        EXPECT_FALSE(link.tryBecomePrimary());
        EXPECT_EQ(link.lockOutcome(), InstanceLink::LockOutcome::Unusable);
        EXPECT_TRUE(link.lockProblem().contains(c.folder)) << link.lockProblem().toStdString();
        EXPECT_TRUE(link.lockProblem().contains(QLatin1String(c.problem))) << link.lockProblem().toStdString();
        EXPECT_FALSE(link.listen());
        EXPECT_EQ(InstanceLink::send({"a.mp3"}, "/", 500, m_name), InstanceLink::SendResult::NoFolder);
        // For the row under a file the folder never exists, so it lists as empty.
        EXPECT_TRUE(QDir(c.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    }
}

TEST_F(InstanceLinkTest, OnlyALiveHolderOfThisUserKeepsTheLock) {
    // A lock this process really holds, in another folder: it names a live
    // process of ours, the strongest claim a planted file can make.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // tryLock(0) returns at once; the file's content is then what a live lock of this process
    // holds.
    QLockFile held(elsewhere.filePath("held.lock"));
    ASSERT_TRUE(held.tryLock(0));
    QFile heldFile(held.fileName());
    ASSERT_TRUE(heldFile.open(QIODevice::ReadOnly));
    const QByteArray liveContent = heldFile.readAll();
    ASSERT_FALSE(liveContent.isEmpty());

    // Writes the content and, for a positive age, sets the modification time that many seconds
    // back. Returns false if any step fails.
    const auto writeLock = [](const QString& path, const QByteArray& content, int ageSeconds) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.flush()) return false;
        return ageSeconds == 0 ||
               f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    // Each row plants a file at the lock path of its own name, rowN, and checks the outcome. A
    // live lock of this user keeps the lock, while a symbolic link or another user's file does
    // not. Unreadable content counts as left behind only when old, an hour here. A fresh empty
    // file is taken as still being written.
    struct Case {
        const char* what;
        std::function<bool(const QString&)> plant;
        InstanceLink::LockOutcome outcome;
        bool needsRoot = false;
    } cases[] = {
        {"live holder of this user", [&](const QString& p) { return writeLock(p, liveContent, 0); },
         InstanceLink::LockOutcome::OtherInstance},
        {"symbolic link to a live lock", [&](const QString& p) { return QFile::link(held.fileName(), p); },
         InstanceLink::LockOutcome::Primary},
        {"another user's file naming a live process",
         [&](const QString& p) { return writeLock(p, liveContent, 0) && giveToNobody(p); },
         InstanceLink::LockOutcome::Primary, true},
        {"unreadable, left long ago", [&](const QString& p) { return writeLock(p, "garbage", 3600); },
         InstanceLink::LockOutcome::Primary},
        {"unreadable, being written now", [&](const QString& p) { return writeLock(p, {}, 0); },
         InstanceLink::LockOutcome::OtherInstance},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;
        const QString name = QStringLiteral("row%1").arg(n++);
        ASSERT_TRUE(c.plant(InstanceLink::lockFilePathFor(name)));
        InstanceLink link(name);
        // tryBecomePrimary returns true exactly for the rows expecting Primary.
        EXPECT_EQ(link.tryBecomePrimary(), c.outcome == InstanceLink::LockOutcome::Primary);
        EXPECT_EQ(link.lockOutcome(), c.outcome);
        // None of these rows is a folder problem, so lockProblem stays empty.
        EXPECT_TRUE(link.lockProblem().isEmpty()) << link.lockProblem().toStdString();
    }
    EXPECT_TRUE(held.isLocked());
    EXPECT_TRUE(QFileInfo(held.fileName()).isFile()) << "a planted link is removed, never what it points to";
}

// --- forwarding between two processes -----------------------------------------

TEST_F(InstanceLinkTest, SecondStartForwardsExactArgumentsAndWorkingFolder) {
    // Each row runs a child that sends its arguments from cwd, a folder whose name has a space and
    // non-ASCII text. The primary must raise received exactly once, with the arguments unchanged
    // and the working folder. The arguments include an empty list, empty strings, spaces, a
    // newline and a relative path.
    InstanceLink primary(m_name);
    ASSERT_TRUE(primary.tryBecomePrimary());
    ASSERT_TRUE(primary.listen());
    QSignalSpy spy(&primary, &InstanceLink::received);

    QTemporaryDir cwdParent;
    ASSERT_TRUE(cwdParent.isValid());
    const QString cwd = cwdParent.path() + QString::fromUtf8("/作業 folder");
    ASSERT_TRUE(QDir().mkpath(cwd));

    const QStringList cases[] = {
        {QString::fromUtf8("曲 01.mp3"), "/p"},
        {"/s"},
        {},
        {"", " leading and trailing ", "line\nbreak", QString::fromUtf8("../歌/Mixed.Mp3")},
    };
    for (const QStringList& arguments : cases) {
        spy.clear();
        EXPECT_EQ(runChild(QStringList{"--send-child", m_name} + arguments, cwd), 0)
            << arguments.join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
        QTest::qWait(20);  // a duplicate would be queued by now
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toStringList(), arguments);
        // Both sides go through canonicalFilePath, so a symbolic link in the temp path doesn't
        // fail the comparison.
        EXPECT_EQ(QFileInfo(spy.at(0).at(1).toString()).canonicalFilePath(), QFileInfo(cwd).canonicalFilePath());
    }
    EXPECT_TRUE(primary.isListening());
}

TEST_F(InstanceLinkTest, SendWithoutPrimaryFails) {
    using Result = InstanceLink::SendResult;
    EXPECT_EQ(InstanceLink::send({"a.mp3"}, "/", 2000, m_name), Result::NoPrimary);  // nothing there at all

    // A socket file left behind by a dead primary, nobody holding the lock.
    const QByteArray path = QFile::encodeName(InstanceLink::socketPathFor(m_name));
    // bind creates the socket file. Closing it without listen leaves a file that refuses
    // connections, so send still reports NoPrimary.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path with room left for the closing zero, which the zero-filled
    // address provides.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));
    EXPECT_EQ(InstanceLink::send({"a.mp3"}, "/", 2000, m_name), Result::NoPrimary);

    // A new primary replaces it.
    InstanceLink primary(m_name);
    // tryBecomePrimary and listen take over the path where the stale socket file lies.
    ASSERT_TRUE(primary.tryBecomePrimary());
    EXPECT_TRUE(primary.listen());
}

// A server listens at the link's socket path and is handed to nobody. send refuses to talk to it
// and reports NoPrimary, and the server sees no connection within 100 ms.
TEST_F(InstanceLinkTest, AnotherUsersSocketIsNeverTalkedTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's socket can only be made by root";
    QLocalServer planted;
    ASSERT_TRUE(planted.listen(InstanceLink::socketPathFor(m_name)));
    ASSERT_TRUE(giveToNobody(planted.fullServerName()));
    EXPECT_EQ(InstanceLink::send({"secret.mp3"}, "/", 500, m_name), InstanceLink::SendResult::NoPrimary);
    EXPECT_FALSE(planted.waitForNewConnection(100));
}

TEST_F(InstanceLinkTest, LockAndSocketOfKilledPrimaryAreTakenOver) {
    // The holder child takes the lock, listens and prints ready, after which this link can neither
    // lock nor listen.
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({"--hold-lock", m_name});
    holder.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; }, kWaitMs));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");

    InstanceLink link(m_name);
    EXPECT_FALSE(link.tryBecomePrimary());
    EXPECT_FALSE(link.listen());

    holder.kill();  // SIGKILL: lock file and socket file stay behind
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));
    ASSERT_TRUE(QFileInfo::exists(link.lockFilePath()));
    ASSERT_TRUE(QFileInfo::exists(link.socketPath()));
    // The dead holder's files are still there but nothing answers, so send reports NoPrimary.
    EXPECT_EQ(InstanceLink::send({"lost.mp3"}, "/", 2000, m_name), InstanceLink::SendResult::NoPrimary);

    // This link takes over the stale lock and socket, and a new child's arguments arrive.
    ASSERT_TRUE(link.tryBecomePrimary());
    ASSERT_TRUE(link.listen());
    QSignalSpy spy(&link, &InstanceLink::received);
    EXPECT_EQ(runChild({"--send-child", m_name, "after.mp3"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"after.mp3"});
}

// --- hostile or broken clients --------------------------------------------------

QByteArray payload(quint32 magic, quint16 version, quint32 count, const QStringList& strings) {
    // With the Qt 6.0 format and default big-endian order, QDataStream writes a 4-byte magic, a
    // 2-byte version and a 4-byte count. Each string follows as a 4-byte byte length plus UTF-16
    // data. In the valid rows, count arguments are followed by one more string for the working
    // folder.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << magic << version << count;
    for (const QString& s : strings) out << s;
    return bytes;
}

// Puts a 4-byte big-endian length before the body. A non-negative announced replaces the real
// length in the header, so a row can lie about it.
QByteArray framed(const QByteArray& body, qint64 announced = -1) {
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(announced < 0 ? body.size() : announced), header.data());
    return header + body;
}

TEST_F(InstanceLinkTest, MalformedMessagesAreDroppedAndServerStaysUsable) {
    InstanceLink primary(m_name);
    // A short client timeout lets the server drop, within 300 ms, clients that send too little or
    // nothing, so those rows end quickly.
    primary.setClientTimeoutMs(300);
    ASSERT_TRUE(primary.tryBecomePrimary());
    ASSERT_TRUE(primary.listen());
    QSignalSpy spy(&primary, &InstanceLink::received);

    // The magic the server expects; each other row changes one part of the valid message at a
    // time.
    constexpr quint32 kMagic = 0x4B4F5641;
    const QByteArray valid = payload(kMagic, 1, 1, {"a.mp3", "/home"});
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"valid", framed(valid), true},
        {"wrong magic", framed(payload(0x12345678, 1, 1, {"a.mp3", "/home"})), false},
        {"unknown version", framed(payload(kMagic, 2, 1, {"a.mp3", "/home"})), false},
        {"huge argument count", framed(payload(kMagic, 1, 0x7fffffff, {"a.mp3", "/home"})), false},
        {"count larger than sent", framed(payload(kMagic, 1, 3, {"a.mp3", "/home"})), false},
        {"trailing bytes in payload", framed(valid + "xx"), false},
        {"second message after the first", framed(valid) + framed(valid), false},
        {"zero length", framed({}), false},
        {"oversized length", framed(valid, 2 * InstanceLink::kMaxMessageBytes), false},
        {"shorter than announced (silent afterwards)", framed(valid, valid.size() + 10), false},
        {"odd string byte count", framed(payload(kMagic, 1, 1, {"a.mp3"}) + QByteArray("\0\0\0\3abc", 7)), false},
        {"nothing at all", {}, false},
    };
    // Each row connects a raw client, writes its bytes and waits for the server to close the
    // connection. Only the valid row gets an answer, one byte, and raises received; every other
    // row gets no answer and no signal. The odd string row announces 3 bytes, which UTF-16, with
    // its 2-byte units, cannot fill.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spy.clear();
        QLocalSocket client;
        QByteArray answer;
        QObject::connect(&client, &QLocalSocket::readyRead, [&] { answer += client.readAll(); });
        client.connectToServer(primary.socketPath());
        ASSERT_TRUE(client.waitForConnected(kWaitMs));
        client.write(c.bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, kWaitMs));
        answer += client.readAll();
        EXPECT_EQ(answer, c.accepted ? QByteArray("\x06") : QByteArray());
        QTest::qWait(20);
        EXPECT_EQ(spy.count(), c.accepted ? 1 : 0);
    }
    // After all the bad rows, the server still takes a real second start.
    EXPECT_EQ(runChild({"--send-child", m_name, "still.mp3"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    EXPECT_EQ(spy.last().at(0).toStringList(), QStringList{"still.mp3"});
}

TEST_F(InstanceLinkTest, OversizedArgumentsAreRefusedBeforeAnythingIsSent) {
    // One argument of kMaxMessageBytes characters is at least that many bytes once encoded. send
    // returns TooLarge even with no primary, so the size is checked before any connection; with a
    // primary, nothing arrives.
    const QStringList huge{QString(int(InstanceLink::kMaxMessageBytes), QLatin1Char('x'))};
    EXPECT_EQ(InstanceLink::send(huge, "/", 2000, m_name), InstanceLink::SendResult::TooLarge);  // no primary
    InstanceLink primary(m_name);
    ASSERT_TRUE(primary.tryBecomePrimary());
    ASSERT_TRUE(primary.listen());
    QSignalSpy spy(&primary, &InstanceLink::received);
    EXPECT_EQ(InstanceLink::send(huge, "/", 2000, m_name), InstanceLink::SendResult::TooLarge);
    QTest::qWait(20);
    EXPECT_EQ(spy.count(), 0);
}

// A primary that hangs (here: stopped) still holds the lock, and the system
// still queues connections to its socket; nobody reads them.
TEST_F(InstanceLinkTest, FrozenPrimaryIsReportedAsNotAnswering) {
    // SIGSTOP freezes the holder while it keeps its lock and socket. The connection is queued but
    // never read, so send reports NotAnswering after its 1000 ms.
    QProcess holder;
    holder.setProgram(QCoreApplication::applicationFilePath());
    holder.setArguments({"--hold-lock", m_name});
    holder.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; }, kWaitMs));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");
    ASSERT_EQ(::kill(pid_t(holder.processId()), SIGSTOP), 0);
    EXPECT_EQ(InstanceLink::send({"a.mp3"}, "/", 1000, m_name), InstanceLink::SendResult::NotAnswering);
    ::kill(pid_t(holder.processId()), SIGKILL);
    ::kill(pid_t(holder.processId()), SIGCONT);
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));
}

// Clients that connect and say nothing (a stuck second start, a port scanner
// of this user) are more than the server keeps at once.
TEST_F(InstanceLinkTest, IdleConnectionsDoNotKeepASecondStartOut) {
    // Forty clients connect and never write. After 50 ms, a child's real message must still come
    // through.
    InstanceLink primary(m_name);
    ASSERT_TRUE(primary.tryBecomePrimary());
    ASSERT_TRUE(primary.listen());
    QSignalSpy spy(&primary, &InstanceLink::received);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(primary.socketPath());
        ASSERT_TRUE(idle.back()->waitForConnected(kWaitMs));
    }
    QTest::qWait(50);  // the server has taken them all in
    EXPECT_EQ(runChild({"--send-child", m_name, "wanted.mp3"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"wanted.mp3"});
}

}  // namespace
