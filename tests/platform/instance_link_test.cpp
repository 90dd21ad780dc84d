#include "platform/instance_link.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using kova::platform::InstanceLink;

namespace {

constexpr int kWaitMs = 10000;

// Points the link at a private folder so that no test meets a real player.
class InstanceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_savedRuntime = qgetenv("KOVA_RUNTIME_DIR");
        qputenv("KOVA_RUNTIME_DIR", m_dir.path().toUtf8());
    }
    void TearDown() override {
        if (m_savedRuntime.isEmpty())
            qunsetenv("KOVA_RUNTIME_DIR");
        else
            qputenv("KOVA_RUNTIME_DIR", m_savedRuntime);
    }

    // Runs this executable in a helper mode while this process keeps serving events.
    static int runChild(const QStringList& arguments, const QString& workingFolder = {}) {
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
    const QString m_name = QStringLiteral("kova-test");
};

// --- names and folders ------------------------------------------------------

TEST(InstanceLinkPaths, FollowOverrideThenXdgThenTempWithUid) {
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    const QByteArray savedOverride = qgetenv("KOVA_RUNTIME_DIR");
    const QByteArray savedXdg = qgetenv("XDG_RUNTIME_DIR");
    const QString uid = QString::number(::getuid());
    struct Case {
        QByteArray overrideDir, xdgDir;
        QString expectedLock;
    } cases[] = {
        {"/some/where", xdg.path().toUtf8(), "/some/where/p.lock"},
        {"", xdg.path().toUtf8(), xdg.path() + "/p.lock"},
        {"", "/no/such/folder", QDir::tempPath() + "/p-" + uid + ".lock"},
        {"", "", QDir::tempPath() + "/p-" + uid + ".lock"},
    };
    for (const Case& c : cases) {
        qputenv("KOVA_RUNTIME_DIR", c.overrideDir);
        qputenv("XDG_RUNTIME_DIR", c.xdgDir);
        EXPECT_EQ(InstanceLink::lockFilePathFor("p"), c.expectedLock);
        QString expectedSocket = c.expectedLock;
        expectedSocket.replace(".lock", ".sock");
        EXPECT_EQ(InstanceLink::socketPathFor("p"), expectedSocket);
    }
    qputenv("KOVA_RUNTIME_DIR", savedOverride);
    qputenv("XDG_RUNTIME_DIR", savedXdg);
}

// --- lock ---------------------------------------------------------------------

TEST_F(InstanceLinkTest, SecondInstanceInSameProcessIsNotPrimaryAndLeavesSocketAlone) {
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
    EXPECT_TRUE(second.tryBecomePrimary());
    EXPECT_TRUE(second.listen());
}

// --- forwarding between two processes -----------------------------------------

TEST_F(InstanceLinkTest, SecondStartForwardsExactArgumentsAndWorkingFolder) {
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
        EXPECT_EQ(QFileInfo(spy.at(0).at(1).toString()).canonicalFilePath(), QFileInfo(cwd).canonicalFilePath());
    }
    EXPECT_TRUE(primary.isListening());
}

TEST_F(InstanceLinkTest, SendWithoutPrimaryFails) {
    EXPECT_FALSE(InstanceLink::send({"a.mp3"}, "/", 2000, m_name));  // nothing there at all

    // A socket file left behind by a dead primary, nobody holding the lock.
    const QByteArray path = QFile::encodeName(InstanceLink::socketPathFor(m_name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));
    EXPECT_FALSE(InstanceLink::send({"a.mp3"}, "/", 2000, m_name));

    // A new primary replaces it.
    InstanceLink primary(m_name);
    ASSERT_TRUE(primary.tryBecomePrimary());
    EXPECT_TRUE(primary.listen());
}

TEST_F(InstanceLinkTest, LockAndSocketOfKilledPrimaryAreTakenOver) {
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

    ASSERT_TRUE(link.tryBecomePrimary());
    ASSERT_TRUE(link.listen());
    QSignalSpy spy(&link, &InstanceLink::received);
    EXPECT_EQ(runChild({"--send-child", m_name, "after.mp3"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"after.mp3"});
}

// --- hostile or broken clients --------------------------------------------------

QByteArray payload(quint32 magic, quint16 version, quint32 count, const QStringList& strings) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << magic << version << count;
    for (const QString& s : strings) out << s;
    return bytes;
}

QByteArray framed(const QByteArray& body, qint64 announced = -1) {
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(announced < 0 ? body.size() : announced), header.data());
    return header + body;
}

TEST_F(InstanceLinkTest, MalformedMessagesAreDroppedAndServerStaysUsable) {
    InstanceLink primary(m_name);
    primary.setClientTimeoutMs(300);
    ASSERT_TRUE(primary.tryBecomePrimary());
    ASSERT_TRUE(primary.listen());
    QSignalSpy spy(&primary, &InstanceLink::received);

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
    EXPECT_EQ(runChild({"--send-child", m_name, "still.mp3"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 1; }, kWaitMs));
    EXPECT_EQ(spy.last().at(0).toStringList(), QStringList{"still.mp3"});
}

TEST_F(InstanceLinkTest, OversizedArgumentsAreNotSent) {
    const QStringList huge{QString(int(InstanceLink::kMaxMessageBytes), QLatin1Char('x'))};
    InstanceLink primary(m_name);
    ASSERT_TRUE(primary.tryBecomePrimary());
    ASSERT_TRUE(primary.listen());
    EXPECT_FALSE(InstanceLink::send(huge, "/", 2000, m_name));
}

}  // namespace
