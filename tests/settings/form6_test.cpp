// The settings window in the whole program: every way in opens it, each
// page's OK changes its own fields only, the engine options are checked and
// refused as the user is told, the power-off timer armed from page 2 fires
// once into the fake shutdown, and the volume kind switch keeps the level.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <set>

#include "../common/audio_measure.h"
#include "panels/widgets/image_button.h"
#include "config/option_text.h"
#include "platform/system_shutdown.h"
#include "settings/form6.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using panels::ActionId;
using settings::Form6;

// Each helper goes through the program's own action and close path, never through the window
// object directly.
class Form6Test : public PanelTest {
protected:
    Form6& open(app::Program& p) {
        p.actions.trigger(ActionId::SettingsWindow);
        // EXPECT_NE rather than ASSERT_NE, because googletest's ASSERT macros work only in
        // functions that return void.
        EXPECT_NE(p.form6(), nullptr);
        return *p.form6();
    }
    void closeWindow(app::Program& p) {
        if (p.form6()) p.form6()->close();
        // Waits up to 3 s, with events running, until the program reports no settings window.
        EXPECT_TRUE(waitFor([&] { return p.form6() == nullptr; }, 3000));
    }
};

TEST_F(Form6Test, EveryWayInOpensTheWindowOnItsFirstPage) {
    auto& p = start();
    // Two ways use key codes, named by their rows, and two use button clicks on the main form and
    // on form8.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"C", [&] { p.actions.triggerKey(67); }},
        {"F1", [&] { p.actions.triggerKey(112); }},
        {"btConfig", [&] { emit p.form1.btConfig->clicked(); }},
        {"btconfigS", [&] { emit p.form8.btconfigS->clicked(); }},
    };
    for (const auto& [name, way] : ways) {
        way();
        Form6* w = p.form6();
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->windowTitle(), "KOVA-Config Mode");
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->page(), 0);
        EXPECT_EQ(w->CbSelect->currentText(), "音質設定/拡張設定");
        EXPECT_FALSE(w->btUpPage->isEnabled());
        EXPECT_TRUE(w->btDownPage->isEnabled());
        // Each way must find a closed window, so it is closed before the next way is tried.
        closeWindow(p);
    }
}

TEST_F(Form6Test, PageSelectionAndStatusLinesStartOver) {
    auto& p = start();
    Form6& w = open(p);
    // The index is set and `activated` is emitted by hand, because setCurrentIndex alone does not
    // emit `activated`.
    w.CbSelect->setCurrentIndex(4);
    emit w.CbSelect->activated(4);
    EXPECT_EQ(w.page(), 4);
    EXPECT_FALSE(w.btDownPage->isEnabled());
    EXPECT_TRUE(w.btUpPage->isEnabled());
    w.btUpPage->click();
    EXPECT_EQ(w.page(), 3);
    EXPECT_EQ(w.CbSelect->currentText(), "プレイヤー基本設定3");
    // Command7 is page 3's OK; the `oks` table below maps pages 0 to 4 onto their OK buttons.
    w.Command7->click();
    EXPECT_EQ(w.Lb3->text(), "基本設定3：設定更新、変更しました");
    closeWindow(p);
    Form6& again = open(p);
    // The status line starts over for each new window, even though the page's settings were just
    // saved.
    EXPECT_EQ(again.Lb3->text(), "基本設定3：前回から変更されていません");
    // Lyrics off: the page is disabled but for its switch, the editor and OK.
    EXPECT_FALSE(again.ChkLyrics3->isEnabled());
    EXPECT_FALSE(again.TxtDifferentPath->isEnabled());
    EXPECT_TRUE(again.ChkUseLyrics->isEnabled());
    EXPECT_TRUE(again.btLyrics3input->isEnabled());
    again.OpDifferentFold->setChecked(true);
    again.ChkUseLyrics->click();
    EXPECT_TRUE(again.TxtDifferentPath->isEnabled());
    EXPECT_TRUE(again.btLyricsFolder->isEnabled());
}

// Flips every check box of the window, presses one page's OK and compares
// the panel state before and after: only that page's fields may change.
TEST_F(Form6Test, EachPagesOkChangesOnlyItsFields) {
    struct Row {
        int page;
        std::set<QString> fields;
    };
    // `page` indexes `oks`: 0 Command1, 1 Command3, 2 Command4, 3 Command7, 4 Command6. `fields`
    // lists the PanelState members that page's OK may change.
    const Row rows[] = {
        {2, {"TxtAllFrame", "TxtQuickSeek", "TxtOFileName", "TxtSoftVol", "TxtTagOutPut", "TxtFFT"}},
        {3, {"TxtFileVol", "TxtLRVol", "TxtPrgtagipt", "TxtStUpTime", "TxtsfFlag"}},
        {4,
         {"TxtLyricsUse", "TxtLyrics3", "TxtKaraoke", "TxtLyricsPlace", "TxtLyricsFord", "TxtAutoOpen", "TxtWinAMP",
          "TxtAtTag", "TxtDocing", "TxtLyrScreen"}},
        {1,
         {"TxtViewMode", "TxtTaskState", "TxtTask", "LbFront", "TxtAutoTag", "TxtShoutCut", "TxtPgmError", "TxtID3TAG2",
          "TxtFileTAG", "TxtStartUp", "lbPowOff", "lbSDown", "lbTimer", "LbFrontState"}},
    };
    for (const Row& row : rows) {
        // Removing the ini file and starting a new program gives each row the same default
        // starting state.
        QFile::remove(dir.filePath("KOVA.ini"));
        auto& p = start();
        Form6& w = open(p);
        const config::PanelState before = p.settings.st;
        for (QCheckBox* box : w.findChildren<QCheckBox*>())
            if (box != w.ChkVE) box->setChecked(!box->isChecked());
        // Non-box controls are also moved off their defaults, so pages whose fields come from
        // these controls register a change.
        w.OpTimeSample->setChecked(true);
        w.fftChoice = 3;
        w.OpDifferentFold->setChecked(true);
        w.TxtDifferentPath->setText(dir.path());
        QPushButton* oks[] = {w.Command1, w.Command3, w.Command4, w.Command7, w.Command6};
        oks[row.page]->click();
        std::set<QString> changed;
        for (const config::PanelState::Field& f : config::PanelState::fields())
            if (before.*f.member != p.settings.st.*f.member) changed.insert(QLatin1String(f.name));
        for (const QString& name : changed)
            EXPECT_TRUE(row.fields.count(name)) << row.page << " changed " << name.toStdString();
        // A page's OK must change at least one field, or the row would pass without testing
        // anything.
        EXPECT_FALSE(changed.empty()) << row.page;
        closeWindow(p);
        // The program and the engine are both torn down so the next row's start() begins fresh.
        program.reset();
        vbmp3_free();
    }
}

TEST_F(Form6Test, SoundPageSendsTheRecordsAndTheIniKeepsThem) {
    auto& p = start({fixture("l3_44k_joint_cbr128.mp3")});
    p.player.stop();
    Form6& w = open(p);
    w.btNormal->click();
    w.btFlLow->click();
    EXPECT_EQ(w.txtInFlame->text(), "5");
    EXPECT_EQ(w.txtOutFlame->text(), "3");
    // The "Low-Level" preset sets the in and out frames to 5 and 3, while the sleep box keeps 5
    // from "Normal".
    EXPECT_EQ(w.txtInSleep->text(), "5");  // "Low-Level" changes only the frames
    w.txtFre->setText("32000kbit");        // leading digits count
    w.Option2->click();
    w.Command1->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(p.player.engineOption().InFlame, 5);
    EXPECT_EQ(p.player.engineOption().OutFlame, 3);
    // "32000kbit" is read as 32000 because only its leading digits are used.
    EXPECT_EQ(p.player.decodeOption().OutRate, 32000);
    EXPECT_EQ(p.player.decodeOption().Channel, 1);
    EXPECT_EQ(p.form1.lbChannels->text(), "MONO");
    EXPECT_EQ(w.LbSound->text(), "音質設定：設定更新、変更しました");
    closeWindow(p);
    p.end_Click();
    const QString ini = iniText();
    // After end_Click the sound page's values must all appear in the ini file.
    for (const char* line : {"InFlame=5", "OutFlame=3", "Flame=32000", "Channel=1", "Sampling=0"})
        EXPECT_TRUE(ini.contains(QLatin1String(line))) << line;
}

TEST_F(Form6Test, ValuesTheEngineCannotTakeAreRefusedWithTheMessage) {
    auto& p = start({fixture("l3_44k_joint_cbr128.mp3")});
    p.player.stop();
    Form6& w = open(p);
    w.txtInFlame->setText("600");
    w.txtSam->setText("1");
    w.Command1->click();
    // Both the out-of-range InFlame of 600 and the sampling value of 1 are refused with the one
    // message.
    ASSERT_EQ(messages, QStringList{"設定数値が使用可能範囲を超えています"});
    // Nothing was sent, not even the decode record before it.
    EXPECT_EQ(p.player.engineOption().InFlame, 30);
    EXPECT_EQ(p.player.decodeOption().Sampling, 0);
    EXPECT_EQ(w.LbSound->text(), "音質設定：前回から変更されていません");
    // While playing the engine refuses, and the boxes keep what was typed.
    messages.clear();
    w.txtInFlame->setText("40");
    p.player.play();
    ASSERT_EQ(p.player.getState(), 1);
    w.Command1->click();
    // While playing (state 1) the engine refuses any change. The typed 40 stays in its box, but
    // the engine keeps 30.
    EXPECT_EQ(messages, QStringList{"再生/一時停止中には設定変更できません"});
    EXPECT_EQ(w.txtInFlame->text(), "40");
    EXPECT_EQ(p.player.engineOption().InFlame, 30);
}

TEST_F(Form6Test, PowerOffTimerArmedFromPage2FiresOnceIntoTheFake) {
    platform::FakeShutdown fake;
    platform::setSystemShutdown(&fake);
    auto& p = start();
    Form6& w = open(p);
    EXPECT_FALSE(w.TxtTimeHH->isEnabled());
    w.ChPowOff->click();
    EXPECT_TRUE(w.TxtTimeHH->isEnabled());
    EXPECT_FALSE(w.ChNoSDown->isChecked());
    // The target is two seconds ahead, written into the three boxes as two-digit fields.
    const QTime target = QTime::currentTime().addSecs(2);
    w.TxtTimeHH->setText(config::twoDigits(target.hour()));
    w.TxtTimeNN->setText(config::twoDigits(target.minute()));
    w.TxtTimeSS->setText(config::twoDigits(target.second()));
    w.Command3->click();
    EXPECT_EQ(p.settings.st.lbPowOff, "1");
    EXPECT_EQ(p.settings.st.lbTimer, target.toString("HH:mm:ss"));
    // The time is in the file at once.
    EXPECT_EQ(config::GetIni("Setting", "OffTSS"), config::twoDigits(target.second()));
    EXPECT_FALSE(p.form1.TimJikan->isHidden());
    closeWindow(p);
    EXPECT_TRUE(waitFor(
        [&] {
            // The clock timer is ticked by hand on each poll until the fake shutdown makes the
            // program quit.
            p.form1.TimeNow_Timer();
            return quits > 0;
        },
        5000));
    // Fifteen more ticks after the quit must not call the shutdown a second time.
    for (int i = 0; i < 15; ++i) p.form1.TimeNow_Timer();
    EXPECT_EQ(fake.calls, 1);
    // The fake is unhooked before it goes out of scope.
    platform::setSystemShutdown(nullptr);
}

TEST_F(Form6Test, SwitchingTheVolumeKindWhilePlayingKeepsTheLevel) {
    auto& p = start();
    // Timed null output plays in real time, so a switch can happen partway through the file.
    // takeCapturedAudio first discards anything captured earlier.
    engine::setOutputMode(engine::OutputMode::NullTimed);
    engine::setCaptureEnabled(true);
    engine::takeCapturedAudio();
    p.sound.setBars(40, 40);
    ASSERT_TRUE(p.player.openFile(fixture("pcm16_44k_stereo.wav")));  // 5 s of 1 kHz
    // The switch happens only after at least one second of playback, so the capture holds audio
    // both before and after it.
    ASSERT_TRUE(waitFor([&] { return p.player.getState() == 1 && p.player.positionSec() >= 1; }, 5000));
    Form6& w = open(p);
    w.ChSoftVol->click();
    w.Command4->click();
    EXPECT_TRUE(p.sound.softVolume());
    // The engine reaching state 0 means the five-second file has finished.
    ASSERT_TRUE(waitFor([] { return vbmp3_getState(nullptr) == 0; }, 10000));
    const engine::CapturedAudio a = engine::takeCapturedAudio();
    engine::setCaptureEnabled(false);
    ASSERT_GT(a.channels, 0);
    const std::vector<float> left = channel(a.samples, a.channels, 0);
    const std::size_t second = std::size_t(a.rate);
    ASSERT_GT(left.size(), 45 * second / 10);
    // At 44100 Hz these windows are samples 8820 to 35280 (0.2 to 0.8 s) and 163170 to 198450 (3.7
    // to 4.5 s). The left-size check above guarantees the second window fits.
    const double before = rmsDb(left, second / 5, 4 * second / 5);
    const double after = rmsDb(left, 37 * second / 10, 45 * second / 10);
    EXPECT_NEAR(before, after, 0.5);
    EXPECT_LT(before, -25.0);  // the bars' attenuation is in force at all
}

TEST_F(Form6Test, TrayOptionAsksForTheIconAndBack) {
    auto& p = start();
    QList<bool> wanted;
    QObject::connect(&p, &app::Program::trayIconWanted, &p, [&](bool shown) { wanted << shown; });
    Form6& w = open(p);
    // Switching the tray option on disables and unchecks ChTask. Page 1's OK then stores "1" and
    // emits trayIconWanted(false).
    w.ChTaskState->click();
    EXPECT_FALSE(w.ChTask->isEnabled());
    EXPECT_FALSE(w.ChTask->isChecked());
    w.Command3->click();
    EXPECT_EQ(p.settings.st.TxtTaskState, "1");
    ASSERT_FALSE(wanted.isEmpty());
    EXPECT_FALSE(wanted.last());
    // Switching back enables ChTask again, and the next OK emits trayIconWanted(true).
    w.ChTaskState->click();
    EXPECT_TRUE(w.ChTask->isEnabled());
    w.Command3->click();
    EXPECT_TRUE(wanted.last());
}

}  // namespace
}  // namespace kova::test
