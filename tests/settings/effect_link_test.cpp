// The effect link against our own receiver, kova-ve-monitor: started by the
// player as its effect program, it hears every message in the order the
// user's actions gave them; and against no receiver: the link goes off
// once, the user is told once, and playback and saving go on.
#include <QCheckBox>
#include <QFile>
#include <QProcess>

#include "settings/form6.h"
#include "ui_env.h"

namespace kova::test {
namespace {

class EffectLinkTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(runtime.isValid());
        qputenv("KOVA_RUNTIME_DIR", runtime.path().toUtf8());
        logPath = dir.filePath("ve.log");
        qputenv("KOVA_VE_MONITOR_LOG", logPath.toUtf8());
    }
    void TearDown() override {
        if (monitor.state() != QProcess::NotRunning) {
            monitor.kill();
            monitor.waitForFinished(3000);
        }
        PanelTest::TearDown();
        qunsetenv("KOVA_RUNTIME_DIR");
        qunsetenv("KOVA_VE_MONITOR_LOG");
    }
    // The monitor as the player's effect program, "KOVA_ve" in the program folder.
    void installMonitorAsEffectProgram() {
        ASSERT_TRUE(QFile::link(QStringLiteral(KOVA_VE_MONITOR), dir.filePath("KOVA_ve")));
    }
    QStringList logLines() {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void switchOn(app::Program& p, bool on) {
        p.actions.trigger(panels::ActionId::SettingsWindow);
        ASSERT_NE(p.form6(), nullptr);
        p.form6()->ChkVE->setChecked(on);
        p.form6()->ChkVE_Click();
        p.form6()->close();
        ASSERT_TRUE(waitFor([&] { return p.form6() == nullptr; }, 3000));
    }

    QTemporaryDir runtime;
    QString logPath;
    QProcess monitor;
};

TEST_F(EffectLinkTest, MonitorHearsEveryMessageInOrder) {
    installMonitorAsEffectProgram();
    auto& p = start();
    switchOn(p, true);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(p.settings.st.TxtVE, "1");
    // Switched on while stopped: the engine took the light options.
    EXPECT_EQ(p.player.engineOption().InFlame, 5);
    EXPECT_EQ(p.player.engineOption().OutFlame, 3);
    const QString file = fixture("bench_3min_128k.mp3");
    ASSERT_TRUE(p.player.openFile(file));
    p.player.pause();
    p.player.pause();
    p.player.seekTo(30);
    p.sound.setBars(0, 20);
    p.sound.setSpeedStep(2);
    p.sound.setPitch(120);
    p.player.stop();
    p.end_Click();
    ASSERT_TRUE(waitFor([&] { return logLines().contains("TxtEnd\t1"); }, 5000)) << logLines().join('|').toStdString();
    const QStringList expected{
        "MaxFlame\t0",
        "QuickSeek\t1",
        "VolSoft\t0",
        "VEFile\t",
        "VEFile\t" + file,
        "DEMeirei\tPlay Audio File",
        "DEMeirei\tPause Audio File",
        "DEMeirei\tRePlay Audio File",
        "Seek\t30",
        "SpeakVol\t100,80",
        "PlaySpeed\tx2",
        "Pitch\t120",
        "DEMeirei\tStop Audio File",
        "TxtEnd\t1",
    };
    EXPECT_EQ(logLines().join('\n'), expected.join('\n'));
    EXPECT_TRUE(messages.isEmpty());
    // The link stays on for the next start.
    EXPECT_TRUE(iniText().contains("VEMode=1"));
}

TEST_F(EffectLinkTest, SwitchingOffTellsTheProgramToEnd) {
    installMonitorAsEffectProgram();
    auto& p = start();
    switchOn(p, true);
    switchOn(p, false);
    EXPECT_EQ(messages, QStringList{"VEシステムを開放しました"});
    EXPECT_TRUE(waitFor([&] { return logLines().contains("TxtEnd\t1"); }, 5000));
    // Off: no sender sends anything.
    const qsizetype lines = logLines().size();
    p.sound.setBars(10, 10);
    p.player.seekTo(3);
    EXPECT_EQ(logLines().size(), lines);
    EXPECT_TRUE(p.settings.st.TxtVol.isEmpty() || p.settings.st.TxtVol != "90,90");
}

TEST_F(EffectLinkTest, NoProgramSaysSoAndStaysOff) {
    auto& p = start();
    switchOn(p, true);
    EXPECT_EQ(messages, QStringList{"VEシステムが見つかりません"});
    EXPECT_EQ(p.settings.st.TxtVE, "0");
}

TEST_F(EffectLinkTest, AReceiverThatGoesAwaySwitchesTheLinkOffOnceAndNothingElseFails) {
    monitor.start(QStringLiteral(KOVA_VE_MONITOR), {});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(runtime.filePath("KOVA_VE.LT_RECV")); }, 5000));
    auto& p = start();
    switchOn(p, true);  // the running receiver is used as it is
    ASSERT_EQ(p.settings.st.TxtVE, "1");
    ASSERT_TRUE(p.player.openFile(fixture("bench_3min_128k.mp3")));
    monitor.kill();
    ASSERT_TRUE(monitor.waitForFinished(3000));
    // The volume change goes through although its message cannot.
    p.sound.setBars(30, 30);
    EXPECT_EQ(p.sound.leftBar(), 30);
    EXPECT_EQ(messages, QStringList{"VEシステムが見つかりません"});
    EXPECT_EQ(p.settings.st.TxtVE, "0");
    p.sound.setBars(40, 40);
    p.player.pause();
    EXPECT_EQ(p.player.getState(), 2);
    p.player.pause();
    EXPECT_EQ(p.player.getState(), 1);
    EXPECT_EQ(messages.size(), 1);
    p.end_Click();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(iniText().contains("VEMode=0"));
    EXPECT_TRUE(iniText().contains("LVolume=40"));
}

}  // namespace
}  // namespace kova::test
