// The MPRIS2 object of the running program on a private session bus: what
// the panel does shows on the bus, what the bus asks moves the panel.
//
// The program and the test's client are two connections of this process;
// every call is asynchronous and waited for with a bound, since the
// program answers on this very thread.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QUrl>

#include "desktop/mpris.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using desktop::Mpris;
using panels::ActionId;

const QString kPlayerIface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootIface = QStringLiteral("org.mpris.MediaPlayer2");

// Collects the signals the client hears from the player.
class Listener : public QObject {
    Q_OBJECT
public:
    // Each map is one PropertiesChanged of the player interface, oldest first.
    QList<QVariantMap> changes;  // PropertiesChanged of the player interface
    QList<qlonglong> seeks;

    // The last announced value of `name`, if any was announced.
    QVariant lastChange(const QString& name) const {
        for (auto it = changes.crbegin(); it != changes.crend(); ++it)
            if (it->contains(name)) return it->value(name);
        return {};
    }

public slots:
    // Changes of the root interface and the list of invalidated names are dropped.
    void onPropertiesChanged(const QString& iface, const QVariantMap& changed, const QStringList&) {
        if (iface == kPlayerIface) changes << changed;
    }
    // Positions arrive in microseconds, e.g. 90 s as 90000000.
    void onSeeked(qlonglong position) { seeks << position; }
};

class MprisTest : public PanelTest {
protected:
    // The daemon is told to write its bus address to its standard output; up to 5 s are spent in
    // 100 ms waits for that first whole line, and an empty address fails the setup.
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(busDir.isValid());
        daemon.setProgram(QStringLiteral(KOVA_DBUS_DAEMON));
        daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1"),
                             QStringLiteral("--address=unix:dir=") + busDir.path()});
        daemon.start();
        ASSERT_TRUE(daemon.waitForStarted(5000));
        QDeadlineTimer deadline(5000);
        while (!daemon.canReadLine() && !deadline.hasExpired()) daemon.waitForReadyRead(100);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Each test names its connections anew: a name Qt has seen stays
        // bound to its first bus.
        const QString tag = QString::number(++s_round);
        // service is the connection the program publishes on and client the one the test calls
        // from, both on the same private bus.
        service = QDBusConnection::connectToBus(address, QStringLiteral("kova-service-") + tag);
        client = QDBusConnection::connectToBus(address, QStringLiteral("kova-client-") + tag);
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(client.isConnected());
    }
    void TearDown() override {
        PanelTest::TearDown();
        // The connections are dropped by name, as connectToBus registered them, before the daemon
        // is killed.
        QDBusConnection::disconnectFromBus(service.name());
        QDBusConnection::disconnectFromBus(client.name());
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    // The program started and published on the private bus, the listener
    // subscribed.
    app::Program& startOnBus(const QStringList& args = {}) {
        app::Program& p = start(args);
        // Publishing comes before subscribing, and both subscriptions match the sender by the
        // MPRIS service name.
        EXPECT_TRUE(p.publishMpris(service));
        client.connect(Mpris::kServiceName, Mpris::kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), &listener,
                       SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        client.connect(Mpris::kServiceName, Mpris::kObjectPath, kPlayerIface, QStringLiteral("Seeked"), &listener,
                       SLOT(onSeeked(qlonglong)));
        return p;
    }

    QDBusMessage call(const QString& iface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(Mpris::kServiceName, Mpris::kObjectPath, iface, method);
        m.setArguments(args);
        QDBusPendingCallWatcher watcher(client.asyncCall(m, 5000));
        // The wait of 6000 ms outlasts the call's own 5000 ms timeout, so an unanswered call still
        // ends with D-Bus's error reply; that reply is returned like any other.
        EXPECT_TRUE(waitFor([&] { return watcher.isFinished(); }, 6000)) << method.toStdString();
        return watcher.reply();
    }
    void callPlayer(const char* method, const QVariantList& args = {}) {
        const QDBusMessage reply = call(kPlayerIface, QLatin1String(method), args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method << ": " << reply.errorMessage().toStdString();
    }
    QVariant property(const QString& name, const QString& iface = kPlayerIface) {
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {iface, name});
        // An error or an empty reply gives an empty QVariant; Get wraps its answer in a variant,
        // which is unwrapped here.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
    void setProperty(const QString& name, const QVariant& value) {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                        {kPlayerIface, name, QVariant::fromValue(QDBusVariant(value))});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    // The metadata is an a{sv} that arrives as a QDBusArgument, which qdbus_cast turns into a map.
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata"))); }
    bool statusIs(const char* status) {
        // Each round makes a fresh Get, so this checks what the bus reports, not what was
        // announced.
        return waitFor([&] { return property(QStringLiteral("PlaybackStatus")).toString() == QLatin1String(status); },
                       5000);
    }

    // s_round counts across all tests of the process, so every test gets new connection names.
    static inline int s_round = 0;
    QTemporaryDir busDir;
    QProcess daemon;
    QString address;
    // Empty names stand unconnected until SetUp replaces them.
    QDBusConnection service{QString()};
    QDBusConnection client{QString()};
    Listener listener;
};

TEST_F(MprisTest, WithoutABusNothingIsPublishedAndThePlayerPlays) {
    app::Program& p = start({fixture("l3_44k_mono.mp3")});
    // A connection name that was never opened is not connected, so publishing fails, yet playing
    // (state 1) still works.
    EXPECT_FALSE(p.publishMpris(QDBusConnection(QStringLiteral("no-such-connection"))));
    EXPECT_FALSE(p.mpris().published());
    p.actions.trigger(ActionId::Play);
    EXPECT_TRUE(waitFor([&] { return p.player.getState() == 1; }, 5000));
}

TEST_F(MprisTest, RootInterfaceNamesTheProgram) {
    startOnBus();
    EXPECT_EQ(property(QStringLiteral("Identity"), kRootIface).toString(), QStringLiteral("KOVA PLAYER"));
    EXPECT_EQ(property(QStringLiteral("DesktopEntry"), kRootIface).toString(), QStringLiteral("kova"));
    EXPECT_TRUE(property(QStringLiteral("CanQuit"), kRootIface).toBool());
    EXPECT_TRUE(property(QStringLiteral("SupportedMimeTypes"), kRootIface).toStringList().contains("audio/mpeg"));
}

TEST_F(MprisTest, PanelTransportShowsOnTheBus) {
    const QString file = fixture("bench_3min_128k.mp3");
    app::Program& p = startOnBus({file});
    // A file given on the command line is opened but not played, so the status starts as Stopped.
    EXPECT_TRUE(statusIs("Stopped"));
    const QVariantMap meta = metadata();
    EXPECT_EQ(meta.value("xesam:url").toString(), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    EXPECT_EQ(meta.value("xesam:title").toString(), QStringLiteral("bench_3min_128k.mp3"));
    // The length is given in microseconds, i.e. the player's total seconds times 1000000; over 60
    // s for this three-minute file.
    EXPECT_EQ(meta.value("mpris:length").toLongLong(), qlonglong(p.player.streamTexts().totalSec) * 1000000);
    EXPECT_GT(meta.value("mpris:length").toLongLong(), 60LL * 1000000);
    EXPECT_TRUE(meta.value("mpris:trackid").value<QDBusObjectPath>().path().startsWith("/org/kova/track/"));

    struct Step {
        ActionId action;
        const char* status;
    };
    for (const Step& s : {Step{ActionId::Play, "Playing"}, Step{ActionId::Pause, "Paused"},
                          Step{ActionId::Pause, "Playing"}, Step{ActionId::Stop, "Stopped"}}) {
        SCOPED_TRACE(s.status);
        p.actions.trigger(s.action);
        EXPECT_TRUE(statusIs(s.status));
        // Announced, not only readable.
        EXPECT_TRUE(waitFor([&] { return listener.lastChange("PlaybackStatus").toString() == s.status; }, 5000));
    }

    // The seek bar moved on the panel: Seeked carries the new position.
    p.actions.trigger(ActionId::Play);
    ASSERT_TRUE(statusIs("Playing"));
    p.player.seekTo(90);
    ASSERT_TRUE(waitFor([&] { return !listener.seeks.isEmpty(); }, 5000));
    EXPECT_EQ(listener.seeks.last(), 90LL * 1000000);
    // Position is only required to reach 90 s, since playing keeps moving it on.
    EXPECT_TRUE(waitFor([&] { return property("Position").toLongLong() >= 90LL * 1000000; }, 5000));
}

TEST_F(MprisTest, BusMethodsMoveThePanel) {
    app::Program& p = startOnBus({fixture("bench_3min_128k.mp3")});
    struct Step {
        const char* method;
        int state;  // the player's: 0 stopped, 1 playing, 2 paused
    };
    // Play while playing stays at 1 and Pause while paused stays at 2; PlayPause toggles between
    // them, and from stopped it plays.
    for (const Step& s : {Step{"Play", 1}, Step{"Play", 1}, Step{"Pause", 2}, Step{"Pause", 2}, Step{"PlayPause", 1},
                          Step{"PlayPause", 2}, Step{"Play", 1}, Step{"Stop", 0}, Step{"PlayPause", 1}}) {
        SCOPED_TRACE(s.method);
        callPlayer(s.method);
        EXPECT_TRUE(waitFor([&] { return p.player.getState() == s.state; }, 5000)) << p.player.getState();
    }

    // Seek is relative, SetPosition absolute and only for the current track.
    callPlayer("Seek", {qlonglong(30) * 1000000});
    EXPECT_TRUE(waitFor([&] { return p.player.positionSec() >= 30; }, 5000));
    const QDBusObjectPath track = metadata().value("mpris:trackid").value<QDBusObjectPath>();
    // The track id does not match the current track, so this call must change nothing; the check
    // below that the position stays under 150 s rests on it.
    callPlayer("SetPosition", {QVariant::fromValue(QDBusObjectPath("/org/kova/track/999")), qlonglong(150) * 1000000});
    callPlayer("SetPosition", {QVariant::fromValue(track), qlonglong(120) * 1000000});
    EXPECT_TRUE(waitFor([&] { return p.player.positionSec() >= 120; }, 5000));
    EXPECT_LT(p.player.positionSec(), 150);

    // Repeat and volume are the panel's check box and bar.
    setProperty("LoopStatus", QStringLiteral("Track"));
    EXPECT_TRUE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_TRUE(p.sound.repeat());
    setProperty("LoopStatus", QStringLiteral("None"));
    EXPECT_FALSE(p.actions.isChecked(ActionId::Repeat));
    setProperty("LoopStatus", QStringLiteral("Sideways"));
    // An unknown loop status is not taken, and the status stays None.
    EXPECT_EQ(property("LoopStatus").toString(), QStringLiteral("None"));
    p.actions.trigger(ActionId::Repeat);
    EXPECT_TRUE(waitFor([&] { return listener.lastChange("LoopStatus").toString() == "Track"; }, 5000));

    // Both bars, or the common one, whichever the panel shows.
    for (bool common : {false, true}) {
        SCOPED_TRACE(common);
        p.sound.setCommonVolume(common);
        // The bus volume is the inverse of the bar: bar = 100 - 100 * volume, so 0.25 gives 75.
        // Volume 7.0 is clamped to bar 0, and bar 60 is announced as 0.4 below.
        setProperty("Volume", 0.25);
        EXPECT_EQ(common ? p.sound.mainBar() : p.sound.leftBar(), 75);
        EXPECT_EQ(common ? p.sound.mainBar() : p.sound.rightBar(), 75);
        EXPECT_DOUBLE_EQ(property("Volume").toDouble(), 0.25);
        setProperty("Volume", 7.0);  // out of range: as loud as it goes
        EXPECT_EQ(common ? p.sound.mainBar() : p.sound.leftBar(), 0);
    }
    p.sound.setMainBar(60);
    // The exact comparison with 0.4 holds only if the announced value is computed as the same
    // double.
    EXPECT_TRUE(waitFor([&] { return listener.lastChange("Volume").toDouble() == 0.4; }, 5000));

    callPlayer("Stop");
    EXPECT_TRUE(waitFor([&] { return p.player.getState() == 0; }, 5000));
}

TEST_F(MprisTest, NextAndPreviousStepTheProgramList) {
    app::Program& p = startOnBus({fixture("l3_44k_mono.mp3")});
    // A single file: nothing to step to.
    EXPECT_FALSE(property("CanGoNext").toBool());
    callPlayer("Next");
    // Next with a single file leaves the list off instead of starting one.
    EXPECT_EQ(p.list.mode(), playlist::ProgramList::Mode::Off);

    p.dropFiles({fixture("l3_44k_mono.mp3"), fixture("l2_44k_stereo.mp2"), fixture("pcm16_44k_stereo.wav")});
    ASSERT_EQ(p.list.count(), 3);
    p.list.select(0);
    EXPECT_TRUE(waitFor([&] { return property("CanGoNext").toBool(); }, 5000));
    callPlayer("Next");
    EXPECT_EQ(p.list.current(), 1);
    EXPECT_TRUE(waitFor([&] { return metadata().value("xesam:title").toString() == "l2_44k_stereo.mp2"; }, 5000));
    callPlayer("Next");
    EXPECT_EQ(p.list.current(), 2);
    callPlayer("Previous");  // stopped: the previous entry
    EXPECT_EQ(p.list.current(), 1);
}

TEST_F(MprisTest, OpenUriPlaysOnlyLocalAudioFiles) {
    app::Program& p = startOnBus();
    // notes.txt holds the same MP3 bytes as the accepted file, so its refusal does not rest on the
    // content; a folder, a relative file URI, a bare path and text that is no URI are refused as
    // well.
    QFile::copy(fixture("l3_44k_mono.mp3"), dir.filePath("notes.txt"));
    QFile::copy(fixture("l3_44k_mono.mp3"), dir.filePath("a b#c.mp3"));
    const QString refused[] = {
        QStringLiteral("http://example.invalid/a.mp3"),
        QUrl::fromLocalFile(dir.filePath("missing.mp3")).toString(),
        QUrl::fromLocalFile(dir.filePath("notes.txt")).toString(),
        QUrl::fromLocalFile(dir.path()).toString(),
        QStringLiteral("file:relative/a.mp3"),
        QStringLiteral("/l3_44k_mono.mp3"),
        QStringLiteral("not a uri at all %%"),
    };
    for (const QString& uri : refused) {
        SCOPED_TRACE(uri.toStdString());
        callPlayer("OpenUri", {uri});
        EXPECT_TRUE(p.player.currentFile().isEmpty());
    }
    const QString good = dir.filePath("a b#c.mp3");
    // The space and the # are percent-encoded, so the name comes back only if the URI is decoded
    // as a local path and the # is not read as the start of a fragment.
    callPlayer("OpenUri", {QUrl::fromLocalFile(good).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(p.player.currentFile(), good);
    EXPECT_TRUE(waitFor([&] { return p.player.getState() == 1; }, 5000));
    EXPECT_TRUE(statusIs("Playing"));
}

TEST_F(MprisTest, QuitOverTheBusEndsAsTheEndButtonDoes) {
    app::Program& p = startOnBus({fixture("l3_44k_mono.mp3")});
    callPlayer("Play");
    const QDBusMessage reply = call(kRootIface, QStringLiteral("Quit"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // quits and iniText come from the panel fixture: the program counts one quit, and the settings
    // were written with their [Setting] section.
    EXPECT_TRUE(p.ended());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(iniText().contains("[Setting]")) << iniText().toStdString();
}

}  // namespace
}  // namespace kova::test

#include "mpris_test.moc"
