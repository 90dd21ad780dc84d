// The main panel: start-up, settings file, playback control, clocks, volume.
#include <QCheckBox>
#include <QListWidget>
#include <QRegularExpression>

#include "config/settings_file.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "platform/system_shutdown.h"
#include "player/display_format.h"
#include "sound/vol_data.h"
#include "ui_env.h"

namespace kova::test {
namespace {

// The keys of a saved file, in file order, as "Section/Key".
QStringList keysInOrder(const QString& text) {
    QStringList keys;
    QString section;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')))
            keys << section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

TEST_F(PanelTest, FirstStartInAnEmptyFolderThenQuitWritesEveryKey) {
    auto& f = start();
    EXPECT_EQ(f.lbState->text(), "STOP");
    EXPECT_TRUE(f.lbTrackName->text().isEmpty());
    EXPECT_EQ(f.width(), panels::tw(4380));
    EXPECT_EQ(f.height(), panels::tw(2250));
    f.end_Click();
    EXPECT_EQ(quits, 1);
    // An INI file holds each section once: the keys are in the saving order,
    // grouped by section in the order the sections first appear.
    QStringList sections, expected;
    const auto order = config::settingsSaveOrder(false);
    for (const auto& k : order)
        if (!sections.contains(k.section)) sections << k.section;
    for (const QString& section : sections)
        for (const auto& k : order)
            if (k.section == section) expected << k.section + QLatin1Char('/') + k.key;
    const QStringList written = keysInOrder(iniText());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.value(0), "KOVA/Version");
    EXPECT_TRUE(iniText().contains("Version=201RSX"));
}

TEST_F(PanelTest, SettingsComeBackAtTheNextStart) {
    {
        auto& f = start();
        f.scLVol->setValue(20);
        f.scRVol->setValue(35);
        f.hscPitch->setValue(150);
        f.chrepeat->setChecked(true);
        f.st.TxtFileVol = "1";
        f.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
        f.end_Click();
    }
    form.reset();
    auto& f = start();
    EXPECT_EQ(f.scLVol->value(), 20);
    EXPECT_EQ(f.scRVol->value(), 35);
    EXPECT_EQ(f.hscPitch->value(), 150);
    EXPECT_EQ(vbmp3_getPitch(), 150);
    EXPECT_TRUE(f.chrepeat->isChecked());
    EXPECT_TRUE(f.menus.mnRepeat);
    EXPECT_EQ(f.st.TxtFileVol, "1");
    // The remembered file is reopened, stopped.
    EXPECT_EQ(f.st.diswin, fixture("l3_44k_joint_cbr128.mp3"));
    EXPECT_EQ(f.lbTotalSec->text(), "00:10");
    EXPECT_EQ(f.lbState->text(), "STOP");
}

TEST_F(PanelTest, MissingOrBadValuesKeepTheirInitialValues) {
    // No Pitch, no TState, no Task, and a non-numeric volume: nothing takes
    // the value of the key before it.
    writeIni("[KOVA]\nVersion=201RSX\n[Setting]\nLVolume=40\nRVolume=abc\nRepeat=1\nFadeIn=\n[StartUp]\n");
    auto& f = start();
    EXPECT_EQ(f.scLVol->value(), 40);
    EXPECT_EQ(f.scRVol->value(), 0);
    EXPECT_EQ(f.hscPitch->value(), 100);
    EXPECT_FALSE(f.chkFadeIn->isChecked());
    EXPECT_EQ(f.st.TxtTaskState, "0");
    EXPECT_EQ(f.st.TxtTask, "0");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PanelTest, AnotherVersionReadsNothingAndIsRewritten) {
    writeIni("[KOVA]\nVersion=201rsx\n[Setting]\nPitch=250\nLVolume=40\n");
    auto& f = start();
    EXPECT_EQ(f.hscPitch->value(), 100);
    EXPECT_EQ(f.scLVol->value(), 0);
    f.end_Click();
    EXPECT_TRUE(iniText().contains("Version=201RSX"));
    EXPECT_TRUE(iniText().contains("Pitch=100"));
}

TEST_F(PanelTest, DoNotSaveLeavesTheFileAlone) {
    writeIni("[KOVA]\nVersion=201RSX\n");
    auto& f = start();
    f.st.TxtStartUp = "1";
    f.end_Click();
    EXPECT_EQ(iniText(), "[KOVA]\nVersion=201RSX\n");
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(PanelTest, OpenShowsTheStreamValues) {
    auto& f = start();
    struct Case {
        const char* file;
        const char* rate;
        const char* channels;
        const char* bitrate;
        const char* total;
    };
    const Case cases[] = {{"l3_44k_joint_cbr128.mp3", "44.1 kHz", "STEREO", "128 kbit/s", "00:10"},
                          {"l3_22k_mono.mp3", "22.05 kHz", "MONO", "32 kbit/s", "00:03"},
                          {"pcm24_48k_stereo.wav", "48 kHz", "STEREO", "2304 kbit/s", "00:02"}};
    for (const Case& c : cases) {
        f.st.diswin = fixture(c.file);
        f.Opendata();
        EXPECT_EQ(f.lbSamplingRate->text(), c.rate) << c.file;
        EXPECT_EQ(f.lbChannels->text(), c.channels) << c.file;
        EXPECT_EQ(f.lbBitRate->text(), c.bitrate) << c.file;
        EXPECT_EQ(f.lbTotalSec->text(), c.total) << c.file;
        EXPECT_EQ(f.scSeek->maximum(), player::seekLargeStep(0) * 0 + f.openInfo.totalSec);
        EXPECT_EQ(f.scSeek->pageStep(), 1) << "under 11 seconds the large step is 1";
        EXPECT_EQ(f.lbState->text(), "STOP") << "Opendata alone never starts playback";
    }
}

TEST_F(PanelTest, ErrorDisplayForMissingAndUnreadableFiles) {
    auto& f = start();
    for (const char* file : {"no-such-file.mp3", "text.mp3"}) {
        f.st.diswin = fixture(file);
        f.NormalOpen();
        EXPECT_EQ(f.lbTrackName->text(), "ERROR") << file;
        EXPECT_EQ(f.shade.Sdiswin, "ERROR") << file;
        EXPECT_TRUE(f.lbTotalSec->text().isEmpty()) << file;
        EXPECT_EQ(f.windowTitle(), "KOVA PLAYER") << file;
        EXPECT_EQ(f.form3Caption, "Error!") << file;
    }
}

TEST_F(PanelTest, PlayPauseStopFollowTheEngine) {
    auto& f = start();
    f.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
    f.NormalOpen();
    EXPECT_EQ(f.lbState->text(), "PLAY");
    EXPECT_TRUE(f.Timer.isActive());
    EXPECT_EQ(f.windowTitle(), fixture("l3_44k_joint_cbr128.mp3") + "：KOVA");
    QTest::mouseClick(f.btPause, Qt::LeftButton);
    EXPECT_EQ(f.lbState->text(), "PAUSE");
    EXPECT_FALSE(f.Timer.isActive());
    QTest::mouseClick(f.btPause, Qt::LeftButton);
    EXPECT_EQ(f.lbState->text(), "PLAY");
    ASSERT_TRUE(waitFor([&] { return f.lbPlaytime->text() == "00:01"; }, 5000));
    QTest::mouseClick(f.btstop, Qt::LeftButton);
    EXPECT_EQ(f.lbState->text(), "STOP");
    EXPECT_TRUE(f.flags.UserStopped);
    EXPECT_FALSE(f.flags.PlayOnOpen);
    // Pause while stopped: the engine refuses, the poll still says STOP.
    f.btPause_Click();
    EXPECT_EQ(f.lbState->text(), "STOP");
}

TEST_F(PanelTest, SeekBarClickSeeksOnlyOutsideTheLargeStep) {
    auto& f = start();
    f.st.diswin = fixture("bench_3min_128k.mp3");
    f.NormalOpen();
    EXPECT_EQ(f.scSeek->pageStep(), 18);
    f.scSeek->setValue(10);  // inside [PlaySec, PlaySec + 18): no seek
    int32_t sec = 0;
    vbmp3_getState(&sec);
    EXPECT_LT(sec, 5);
    f.scSeek->setValue(100);
    vbmp3_getState(&sec);
    EXPECT_EQ(sec, 100);
    EXPECT_EQ(f.st.TxtSeek, "100");
}

TEST_F(PanelTest, RepeatRestartsOnlyATrackThatEndedByItself) {
    engine::setOutputMode(engine::OutputMode::NullUntimed);
    auto& f = start();
    f.chrepeat->setChecked(true);
    f.st.diswin = fixture("l1_32k_mono.mp1");
    f.NormalOpen();
    ASSERT_TRUE(waitFor([] { return vbmp3_getState(nullptr) == 0; }));
    f.Timer_Timer();  // the tick that finds the end plays the file again
    EXPECT_EQ(f.lbState->text(), "PLAY");
    f.btstop_Click();
    f.Timer_Timer();
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(f.lbState->text(), "STOP");
}

TEST_F(PanelTest, RetAtTheFirstEntryGoesToTheLast) {
    auto& f = start();
    f.MP3List->addItems({fixture("l1_32k_mono.mp1"), fixture("l2_44k_stereo.mp2"), fixture("l3_44k_mono.mp3")});
    f.flags.PgmMode = true;
    f.MP3List->setCurrentRow(0);
    f.btRet_DblClick();
    EXPECT_EQ(f.MP3List->currentRow(), 2);
    EXPECT_EQ(f.st.diswin, fixture("l3_44k_mono.mp3"));
    EXPECT_EQ(f.windowTitle(), "Track 3：KOVA PROGRAM MODE");
    f.btRet_DblClick();
    EXPECT_EQ(f.MP3List->currentRow(), 1);
    EXPECT_FALSE(f.flags.ListChangeGuard);
    // Not playing and no list mode: only reopens the file, stopped.
    f.flags.PgmMode = false;
    f.flags.PlayOnOpen = false;
    f.btRet_Click();
    EXPECT_EQ(f.lbState->text(), "STOP");
}

TEST_F(PanelTest, PowerOffFiresOnceIntoTheFake) {
    platform::FakeShutdown fake;
    platform::setSystemShutdown(&fake);
    auto& f = start();
    f.st.lbPowOff = "1";
    f.st.lbSDown = "0";
    const QTime target = QTime::currentTime().addSecs(1);
    // One-digit parts count as their two-digit form.
    f.st.lbTimer = QStringLiteral("%1:%2:%3").arg(target.hour()).arg(target.minute()).arg(target.second());
    EXPECT_TRUE(waitFor(
        [&] {
            f.TimeNow_Timer();
            return quits > 0;
        },
        4000));
    for (int i = 0; i < 15; ++i) f.TimeNow_Timer();
    EXPECT_EQ(fake.calls, 1);
    EXPECT_TRUE(iniText().contains("Version=201RSX"));
    platform::setSystemShutdown(nullptr);
}

TEST_F(PanelTest, RefusedShutdownIsSaidThenTheProgramEnds) {
    platform::FakeShutdown fake;
    fake.result = false;
    platform::setSystemShutdown(&fake);
    auto& f = start();
    f.st.lbPowOff = "1";
    f.st.lbTimer = player::formatClock(QTime::currentTime().addSecs(1));
    EXPECT_TRUE(waitFor(
        [&] {
            f.TimeNow_Timer();
            return quits > 0;
        },
        4000));
    EXPECT_EQ(messages.size(), 1);
    platform::setSystemShutdown(nullptr);
}

TEST_F(PanelTest, PowerOffCountdownText) {
    auto& f = start();
    f.st.lbPowOff = "1";
    f.st.lbTimer = player::formatClock(QTime::currentTime().addSecs(3600 + 60 + 5));
    f.TimeNow_Timer();
    EXPECT_TRUE(QRegularExpression("^R=1:1:[45]$").match(f.TimJikan->text()).hasMatch())
        << f.TimJikan->text().toStdString();
    f.st.lbPowOff = "0";
    f.TimeNow_Timer();
    EXPECT_EQ(f.TimJikan->text(), "R=--:--:--");
    EXPECT_TRUE(f.LblUseRatio->text().endsWith("%"));
}

TEST_F(PanelTest, MuteRemembersTheVolumesFromBeforeTheFirstMute) {
    auto& f = start();
    f.scLVol->setValue(20);
    f.scRVol->setValue(40);
    f.btmute_Click();
    EXPECT_EQ(f.scLVol->value(), 100);
    EXPECT_EQ(f.scRVol->value(), 100);
    EXPECT_TRUE(f.menus.mnMute);
    f.scLVol->setValue(70);  // one bar moved off the bottom by hand
    f.btmute_Click();        // still a restore: the right bar is at 100
    EXPECT_EQ(f.scLVol->value(), 20);
    EXPECT_EQ(f.scRVol->value(), 40);
    EXPECT_FALSE(f.menus.mnMute);
    // A bar at the bottom makes the mute item checked.
    f.scRVol->setValue(100);
    EXPECT_TRUE(f.menus.mnMute);
}

TEST_F(PanelTest, PerFileVolumesInBothModes) {
    auto& f = start();
    f.st.TxtFileVol = "1";
    const QString a = fixture("l3_44k_joint_cbr128.mp3"), b = fixture("l2_44k_stereo.mp2");
    f.st.diswin = a;
    f.NormalOpen();
    f.scLVol->setValue(20);
    f.scRVol->setValue(35);
    f.btstop_Click();
    EXPECT_EQ(sound::ReadVolEntry(a, "LVolume"), "20");
    EXPECT_EQ(sound::ReadVolEntry(a, "RVolume"), "35");
    // A file without an entry keeps the bars of the file before it.
    f.st.diswin = b;
    f.NormalOpen();
    EXPECT_EQ(f.scLVol->value(), 20);
    f.setCommonVolume(true);
    f.MainVol->setValue(60);
    EXPECT_EQ(f.scLVol->value(), 60);
    f.btstop_Click();
    EXPECT_EQ(sound::ReadVolEntry(b, "LVolume"), "60");
    f.MainVol->setValue(0);
    f.st.diswin = b;
    f.NormalOpen();
    EXPECT_EQ(f.MainVol->value(), 60);
    EXPECT_EQ(f.scRVol->value(), 60);
}

TEST_F(PanelTest, DroppingOneFileOpensAndPlaysIt) {
    auto& f = start();
    f.dropFiles({fixture("l2_44k_stereo.mp2")});
    EXPECT_EQ(f.st.diswin, fixture("l2_44k_stereo.mp2"));
    EXPECT_EQ(f.lbState->text(), "PLAY");
}

TEST_F(PanelTest, ForwardedCommandLine) {
    auto& f = start();
    // Mixed-case extension opens and plays; "/p" then presses Play again.
    QFile::copy(fixture("l2_44k_stereo.mp2"), dir.filePath("Song.Mp2"));
    f.receiveForwarded({"Song.Mp2", "/p"}, dir.path());
    EXPECT_EQ(f.st.diswin, dir.filePath("Song.Mp2"));
    EXPECT_EQ(f.lbState->text(), "PLAY");
    f.receiveForwarded({"/s"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "STOP");
    f.receiveForwarded({"notes.txt", "/x", "/p"}, dir.path());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(f.lbState->text(), "STOP") << "nothing after /x runs";
}

TEST_F(PanelTest, SavedPositionOffEveryScreenIsPulledBack) {
    writeIni("[KOVA]\nVersion=201RSX\n[Position]\nTop=-90000\nLeft=900000\n");
    auto& f = start();
    const QRect screen = f.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(f.geometry())) << f.x() << "," << f.y();
}

}  // namespace
}  // namespace kova::test
