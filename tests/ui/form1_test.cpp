// The main panel on the whole program: start-up, settings file, playback
// control, clocks, volume.
#include <QCheckBox>
#include <QRegularExpression>
#include <QScreen>

#include "config/settings.h"
#include "config/twips.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "platform/system_shutdown.h"
#include "player/display_format.h"
#include "player/form3.h"
#include "sound/vol_data.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using panels::ActionId;

// The keys of a saved file, in file order, as "Section/Key".
QStringList keysInOrder(const QString& text) {
    // A line starting with '[' names the section, dropping its first and last characters. Any
    // other line with '=' yields the text before the first '='. So "[KOVA]" then "Version=201RSX"
    // gives "KOVA/Version", and a key before any section comes out as "/Key".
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

// A start with no settings file shows STOP and no track name, at tw(4380) by tw(2250). Quitting
// then calls quit once and writes every key.
TEST_F(PanelTest, FirstStartInAnEmptyFolderThenQuitWritesEveryKey) {
    auto& p = start();
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
    EXPECT_TRUE(p.form1.lbTrackName->text().isEmpty());
    EXPECT_EQ(p.form1.width(), kova::tw(4380));
    EXPECT_EQ(p.form1.height(), kova::tw(2250));
    p.end_Click();
    EXPECT_EQ(quits, 1);
    // An INI file holds each section once: the keys are in the saving order,
    // grouped by section in the order the sections first appear.
    QStringList sections, expected;
    // The expected list regroups the save order by section, because each section is written only
    // once: an order A/x, B/y, A/z becomes A/x, A/z, B/y.
    const auto order = config::settingsSaveOrder(false);
    for (const auto& k : order)
        if (!sections.contains(QLatin1String(k.section))) sections << QLatin1String(k.section);
    for (const QString& section : sections)
        for (const auto& k : order)
            if (section == QLatin1String(k.section)) expected << section + QLatin1Char('/') + QLatin1String(k.key);
    const QStringList written = keysInOrder(iniText());
    EXPECT_EQ(written, expected);
    // The version key comes first of all.
    EXPECT_EQ(written.value(0), "KOVA/Version");
    EXPECT_TRUE(iniText().contains("Version=201RSX"));
}

// Volumes, pitch, repeat and the per-file volume switch set in one run must all be read back by
// the next, and the pitch must reach the engine as well.
TEST_F(PanelTest, SettingsComeBackAtTheNextStart) {
    {
        auto& p = start();
        p.form1.scLVol->setValue(20);
        p.form1.scRVol->setValue(35);
        p.form1.hscPitch->setValue(150);
        p.form1.chrepeat->click();
        p.settings.st.TxtFileVol = "1";
        p.settings.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
        p.end_Click();
    }
    auto& p = start();
    EXPECT_EQ(p.form1.scLVol->value(), 20);
    EXPECT_EQ(p.form1.scRVol->value(), 35);
    EXPECT_EQ(p.form1.hscPitch->value(), 150);
    EXPECT_EQ(vbmp3_getPitch(), 150);
    EXPECT_TRUE(p.form1.chrepeat->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_TRUE(p.sound.repeat());
    EXPECT_EQ(p.settings.st.TxtFileVol, "1");
    // The remembered file is reopened, stopped.
    EXPECT_EQ(p.settings.st.diswin, fixture("l3_44k_joint_cbr128.mp3"));
    // The file's length is shown, but the file is not played.
    EXPECT_EQ(p.form1.lbTotalSec->text(), "00:10");
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
}

TEST_F(PanelTest, MissingOrBadValuesKeepTheirInitialValues) {
    // No Pitch, no TState, no Task, and a non-numeric volume: nothing takes
    // the value of the key before it.
    writeIni("[KOVA]\nVersion=201RSX\n[Setting]\nLVolume=40\nRVolume=abc\nRepeat=1\nFadeIn=\n[StartUp]\n");
    // RVolume=abc falls to 0 rather than copying the 40 before it, and the empty FadeIn stays
    // unchecked. The absent Pitch, TState and Task keep 100, "0" and "0".
    auto& p = start();
    EXPECT_EQ(p.form1.scLVol->value(), 40);
    EXPECT_EQ(p.form1.scRVol->value(), 0);
    EXPECT_EQ(p.form1.hscPitch->value(), 100);
    EXPECT_FALSE(p.form1.chkFadeIn->isChecked());
    EXPECT_EQ(p.settings.st.TxtTaskState, "0");
    EXPECT_EQ(p.settings.st.TxtTask, "0");
    EXPECT_TRUE(p.form1.isVisible());
}

TEST_F(PanelTest, AnotherVersionReadsNothingAndIsRewritten) {
    // The version compare is case-sensitive: "201rsx" is not "201RSX", so no value is read.
    // Quitting rewrites the file with the right version and initial values such as Pitch=100.
    writeIni("[KOVA]\nVersion=201rsx\n[Setting]\nPitch=250\nLVolume=40\n");
    auto& p = start();
    EXPECT_EQ(p.form1.hscPitch->value(), 100);
    EXPECT_EQ(p.form1.scLVol->value(), 0);
    p.end_Click();
    EXPECT_TRUE(iniText().contains("Version=201RSX"));
    EXPECT_TRUE(iniText().contains("Pitch=100"));
}

TEST_F(PanelTest, DoNotSaveLeavesTheFileAlone) {
    writeIni("[KOVA]\nVersion=201RSX\n");
    auto& p = start();
    // With TxtStartUp at "1", quitting leaves the file byte for byte as it was, and the engine
    // ends up stopped.
    p.settings.st.TxtStartUp = "1";
    p.end_Click();
    EXPECT_EQ(iniText(), "[KOVA]\nVersion=201RSX\n");
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(PanelTest, OpenShowsTheStreamValues) {
    auto& p = start();
    struct Case {
        const char* file;
        const char* rate;
        const char* channels;
        const char* bitrate;
        const char* total;
    };
    // In the WAV row, 48 kHz × 24 bits × 2 channels is 2304 kbit/s.
    const Case cases[] = {{"l3_44k_joint_cbr128.mp3", "44.1 kHz", "STEREO", "128 kbit/s", "00:10"},
                          {"l3_22k_mono.mp3", "22.05 kHz", "MONO", "32 kbit/s", "00:03"},
                          {"pcm24_48k_stereo.wav", "48 kHz", "STEREO", "2304 kbit/s", "00:02"}};
    // Opendata fills the rate, channel, bitrate and length labels and sets the seek bar's maximum
    // to the total seconds.
    for (const Case& c : cases) {
        p.settings.st.diswin = fixture(c.file);
        p.player.Opendata();
        EXPECT_EQ(p.form1.lbSamplingRate->text(), c.rate) << c.file;
        EXPECT_EQ(p.form1.lbChannels->text(), c.channels) << c.file;
        EXPECT_EQ(p.form1.lbBitRate->text(), c.bitrate) << c.file;
        EXPECT_EQ(p.form1.lbTotalSec->text(), c.total) << c.file;
        EXPECT_EQ(p.form1.scSeek->maximum(), p.player.openInfo().totalSec) << c.file;
        EXPECT_EQ(p.form1.scSeek->pageStep(), 1) << "under 11 seconds the large step is 1";
        EXPECT_EQ(p.form1.lbState->text(), "STOP") << "Opendata alone never starts playback";
    }
}

TEST_F(PanelTest, ErrorDisplayForMissingAndUnreadableFiles) {
    auto& p = start();
    player::Form3& picker = p.form3();
    // A missing file and an unreadable one end in the same error view: ERROR on the main panel and
    // in form8, no length, the plain window title, and "Error!" as the picker's title.
    for (const char* file : {"no-such-file.mp3", "text.mp3"}) {
        p.settings.st.diswin = fixture(file);
        p.player.NormalOpen();
        EXPECT_EQ(p.form1.lbTrackName->text(), "ERROR") << file;
        EXPECT_EQ(p.form8.Sdiswin->text(), "ERROR") << file;
        EXPECT_TRUE(p.form1.lbTotalSec->text().isEmpty()) << file;
        EXPECT_EQ(p.form1.windowTitle(), "KOVA PLAYER") << file;
        EXPECT_EQ(picker.windowTitle(), "Error!") << file;
    }
}

TEST_F(PanelTest, PlayPauseStopFollowTheEngine) {
    auto& p = start();
    auto& f = p.form1;
    p.settings.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
    // NormalOpen plays at once, and the title becomes the path followed by "：KOVA"; the second
    // pause click resumes.
    p.player.NormalOpen();
    EXPECT_EQ(f.lbState->text(), "PLAY");
    EXPECT_EQ(f.windowTitle(), fixture("l3_44k_joint_cbr128.mp3") + "：KOVA");
    QTest::mouseClick(f.btPause, Qt::LeftButton);
    EXPECT_EQ(f.lbState->text(), "PAUSE");
    QTest::mouseClick(f.btPause, Qt::LeftButton);
    EXPECT_EQ(f.lbState->text(), "PLAY");
    // The transport tick moves the play time on.
    ASSERT_TRUE(waitFor([&] { return f.lbPlaytime->text() == "00:01"; }, 5000));
    QTest::mouseClick(f.btstop, Qt::LeftButton);
    EXPECT_EQ(f.lbState->text(), "STOP");
    EXPECT_TRUE(p.player.flags.UserStopped);
    EXPECT_FALSE(p.player.flags.PlayOnOpen);
    // Pause while stopped: the engine refuses, the poll still says STOP.
    p.actions.trigger(ActionId::Pause);
    EXPECT_EQ(f.lbState->text(), "STOP");
}

// A three-minute file gets a large step of 18. A value of 10 lies inside the step past the play
// second, so it does not seek. A value of 100 lies outside it, so it seeks there and is kept in
// TxtSeek.
TEST_F(PanelTest, SeekBarClickSeeksOnlyOutsideTheLargeStep) {
    auto& p = start();
    p.settings.st.diswin = fixture("bench_3min_128k.mp3");
    p.player.NormalOpen();
    EXPECT_EQ(p.form1.scSeek->pageStep(), 18);
    p.form1.scSeek->setValue(10);  // inside [PlaySec, PlaySec + 18): no seek
    int32_t sec = 0;
    vbmp3_getState(&sec);
    EXPECT_LT(sec, 5);
    p.form1.scSeek->setValue(100);
    vbmp3_getState(&sec);
    EXPECT_EQ(sec, 100);
    EXPECT_EQ(p.settings.st.TxtSeek, "100");
}

TEST_F(PanelTest, RepeatRestartsOnlyATrackThatEndedByItself) {
    // Set before start, so that the engine the program opens uses this output mode.
    engine::setOutputMode(engine::OutputMode::NullUntimed);
    auto& p = start();
    int ends = 0;
    // Counts every trackEnded the player emits.
    QObject::connect(&p.player, &player::Player::trackEnded, &p, [&ends] { ++ends; });
    p.form1.chrepeat->click();
    ASSERT_TRUE(p.sound.repeat());
    p.settings.st.diswin = fixture("l1_32k_mono.mp1");
    p.player.NormalOpen();
    // The end of the track plays it again, which ends in its turn.
    ASSERT_TRUE(waitFor([&] { return ends >= 2; }));
    p.actions.trigger(ActionId::Stop);
    const int endsAtStop = ends;
    // An end event that arrives after the stop (the engine's thread was
    // already on its way) plays nothing.
    p.player.notifyTrackEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
    // The late call adds no counted end and starts nothing.
    EXPECT_EQ(ends, endsAtStop);

    // Without repeat the track that ended stays stopped.
    p.form1.chrepeat->click();
    ASSERT_FALSE(p.sound.repeat());
    p.player.NormalOpen();
    // With repeat off there is exactly one more end, and the track stays stopped.
    ASSERT_TRUE(waitFor([&] { return ends > endsAtStop; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, endsAtStop + 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
}

// Previous while playing restarts the track from near zero. Once stopped, and outside list
// playback, it reopens the file without playing and leaves ListChangeGuard clear.
TEST_F(PanelTest, PreviousOutsideListPlayback) {
    auto& p = start();
    p.settings.st.diswin = fixture("bench_3min_128k.mp3");
    p.player.NormalOpen();
    p.player.seek(100);
    // While playing: the track again from its start.
    p.actions.trigger(ActionId::Previous);
    EXPECT_EQ(p.form1.lbState->text(), "PLAY");
    EXPECT_LT(p.player.positionSec(), 5);
    // Not playing and no list playback: only reopens the file, stopped.
    p.actions.trigger(ActionId::Stop);
    p.actions.trigger(ActionId::Previous);
    EXPECT_EQ(p.settings.st.diswin, fixture("bench_3min_128k.mp3"));
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
    EXPECT_FALSE(p.player.flags.ListChangeGuard);
}

TEST_F(PanelTest, PowerOffFiresOnceIntoTheFake) {
    // The fake is installed before start and removed at the end, so later tests do not shut down
    // through it.
    platform::FakeShutdown fake;
    platform::setSystemShutdown(&fake);
    auto& p = start();
    p.settings.st.lbPowOff = "1";
    p.settings.st.lbSDown = "0";
    const QTime target = QTime::currentTime().addSecs(1);
    // One-digit parts count as their two-digit form.
    p.settings.st.lbTimer = QStringLiteral("%1:%2:%3").arg(target.hour()).arg(target.minute()).arg(target.second());
    // Ticks the clock by hand until the program quits, for at most four seconds.
    EXPECT_TRUE(waitFor(
        [&] {
            p.form1.TimeNow_Timer();
            return quits > 0;
        },
        4000));
    // Fifteen more ticks past the target must not shut down a second time.
    for (int i = 0; i < 15; ++i) p.form1.TimeNow_Timer();
    EXPECT_EQ(fake.calls, 1);
    // The settings were saved on the way out.
    EXPECT_TRUE(iniText().contains("Version=201RSX"));
    platform::setSystemShutdown(nullptr);
}

TEST_F(PanelTest, RefusedShutdownIsSaidThenTheProgramEnds) {
    platform::FakeShutdown fake;
    // A refused shutdown shows exactly one message, and the program still quits.
    fake.result = false;
    platform::setSystemShutdown(&fake);
    auto& p = start();
    p.settings.st.lbPowOff = "1";
    p.settings.st.lbTimer = player::formatClock(QTime::currentTime().addSecs(1));
    EXPECT_TRUE(waitFor(
        [&] {
            p.form1.TimeNow_Timer();
            return quits > 0;
        },
        4000));
    EXPECT_EQ(messages.size(), 1);
    platform::setSystemShutdown(nullptr);
}

TEST_F(PanelTest, PowerOffCountdownText) {
    auto& p = start();
    auto& f = p.form1;
    p.settings.st.lbPowOff = "1";
    // One hour, one minute and five seconds ahead. The seconds read 4 or 5 depending on when the
    // tick falls in the second, and hour and minute show unpadded.
    p.settings.st.lbTimer = player::formatClock(QTime::currentTime().addSecs(3600 + 60 + 5));
    f.TimeNow_Timer();
    EXPECT_TRUE(QRegularExpression("^R=1:1:[45]$").match(f.TimJikan->text()).hasMatch())
        << f.TimJikan->text().toStdString();
    // With power-off turned off, the countdown shows dashes.
    p.settings.st.lbPowOff = "0";
    f.TimeNow_Timer();
    EXPECT_EQ(f.TimJikan->text(), "R=--:--:--");
    // The memory use is read only while its meter is shown.
    p.actions.trigger(panels::ActionId::ViewMemory);
    f.TimeNow_Timer();
    EXPECT_TRUE(f.LblUseRatio->text().endsWith("%"));
}

// Mute moves both bars to 100, the bottom. Unmute restores the values saved at the first mute, 20
// and 40, as long as one bar is still at 100. So moving the left bar to 70 first does not stop the
// restore.
TEST_F(PanelTest, MuteRemembersTheVolumesFromBeforeTheFirstMute) {
    auto& p = start();
    auto& f = p.form1;
    f.scLVol->setValue(20);
    f.scRVol->setValue(40);
    QTest::mouseClick(f.btmute, Qt::LeftButton);
    EXPECT_EQ(f.scLVol->value(), 100);
    EXPECT_EQ(f.scRVol->value(), 100);
    EXPECT_TRUE(p.actions.isChecked(ActionId::Mute));
    f.scLVol->setValue(70);                       // one bar moved off the bottom by hand
    QTest::mouseClick(f.btmute, Qt::LeftButton);  // still a restore: the right bar is at 100
    EXPECT_EQ(f.scLVol->value(), 20);
    EXPECT_EQ(f.scRVol->value(), 40);
    EXPECT_FALSE(p.actions.isChecked(ActionId::Mute));
    // A bar at the bottom makes the mute item checked.
    f.scRVol->setValue(100);
    EXPECT_TRUE(p.actions.isChecked(ActionId::Mute));
}

// With TxtFileVol at "1", stopping stores the bars for the open file. In common volume mode the
// main volume goes into both halves, so 60 gives {60, 60}. Reopening that file sets the main bar
// and both bars back to 60.
TEST_F(PanelTest, PerFileVolumesInBothModes) {
    auto& p = start();
    auto& f = p.form1;
    p.settings.st.TxtFileVol = "1";
    const QString a = fixture("l3_44k_joint_cbr128.mp3"), b = fixture("l2_44k_stereo.mp2");
    p.settings.st.diswin = a;
    p.player.NormalOpen();
    f.scLVol->setValue(20);
    f.scRVol->setValue(35);
    p.actions.trigger(ActionId::Stop);
    EXPECT_EQ(p.volumes.entry(a), (sound::VolPair{20, 35}));
    // A file without an entry keeps the bars of the file before it.
    p.settings.st.diswin = b;
    p.player.NormalOpen();
    EXPECT_EQ(f.scLVol->value(), 20);
    p.sound.setCommonVolume(true);
    f.MainVol->setValue(60);
    EXPECT_EQ(f.scLVol->value(), 60);
    p.actions.trigger(ActionId::Stop);
    EXPECT_EQ(p.volumes.entry(b), (sound::VolPair{60, 60}));
    f.MainVol->setValue(0);
    p.settings.st.diswin = b;
    p.player.NormalOpen();
    EXPECT_EQ(f.MainVol->value(), 60);
    EXPECT_EQ(f.scRVol->value(), 60);
    // The quit puts both entries into KOVA.vol.
    p.end_Click();
    sound::VolData onDisk(sound::volFilePath());
    ASSERT_EQ(onDisk.load(), sound::VolData::LoadResult::Loaded);
    EXPECT_EQ(onDisk.entry(a), (sound::VolPair{20, 35}));
    EXPECT_EQ(onDisk.entry(b), (sound::VolPair{60, 60}));
}

// One dropped file becomes the current file and plays.
TEST_F(PanelTest, DroppingOneFileOpensAndPlaysIt) {
    auto& p = start();
    p.dropFiles({fixture("l2_44k_stereo.mp2")});
    EXPECT_EQ(p.settings.st.diswin, fixture("l2_44k_stereo.mp2"));
    EXPECT_EQ(p.form1.lbState->text(), "PLAY");
}

TEST_F(PanelTest, ForwardedCommandLine) {
    auto& p = start();
    // Mixed-case extension opens and plays; "/p" then presses Play again.
    QFile::copy(fixture("l2_44k_stereo.mp2"), dir.filePath("Song.Mp2"));
    p.receiveForwarded({"Song.Mp2", "/p"}, dir.path());
    EXPECT_EQ(p.settings.st.diswin, dir.filePath("Song.Mp2"));
    EXPECT_EQ(p.form1.lbState->text(), "PLAY");
    p.receiveForwarded({"/s"}, dir.path());
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
    // /x ends the program, so the /p after it never runs.
    p.receiveForwarded({"notes.txt", "/x", "/p"}, dir.path());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(p.form1.lbState->text(), "STOP") << "nothing after /x runs";
}

// The saved position lies far off every screen; the window must still end up wholly inside its
// screen's available area.
TEST_F(PanelTest, SavedPositionOffEveryScreenIsPulledBack) {
    writeIni("[KOVA]\nVersion=201RSX\n[Position]\nTop=-90000\nLeft=900000\n");
    auto& p = start();
    const QRect screen = p.form1.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(p.form1.geometry())) << p.form1.x() << "," << p.form1.y();
}

}  // namespace
}  // namespace kova::test
