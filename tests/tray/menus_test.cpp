// The popup menus: every item of the five menus, each a view of one action
// (the same behaviour as its button or key, the action's check mark and
// enabled state), items of windows still to come disabled, and the
// conversions' stop-and-open.
#include <QCheckBox>

#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/widgets/image_button.h"
#include "player/player.h"
#include "sound/frm_ge.h"
#include "sound/sound_state.h"
#include "tray/task_j.h"
#include "tray_env.h"

namespace kova::test {
namespace {

using panels::ActionId;

// name, caption, action (or none for submenus and separators)
struct Row {
    const char* name;
    const char* caption;
};

// Captions are compared in order, with each separator written as "-", so a moved or missing
// separator fails the comparison as surely as a wrong text.
TEST_F(TrayTest, EveryItemOfTheFiveMenusIsThereInOrder) {
    auto& p = startWithTray();
    // Builds the item texts of one menu; a submenu entry's action carries the submenu's title, so
    // nested menus show up here by caption only.
    auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    tray::TaskJ& t = p.taskJ;
    EXPECT_EQ(captions(t.mnuPopup), (QStringList{"メインパネルを開く(&O)...", "-", "機能(&F)", "情報(&I)", "-",
                                                 "バージョン情報(&A)...", "-", "終了(&X)"}));
    // findChild searches recursively by object name, so a nested menu such as mnMpegC is found
    // under the tray popup without first fetching mnConvert1.
    auto sub = [&](const char* name) { return t.mnuPopup->findChild<QMenu*>(name); };
    // The first submenu is asserted so that a tray popup built without its children stops the test
    // here instead of failing every comparison below.
    ASSERT_NE(sub("mnuk"), nullptr);
    EXPECT_EQ(captions(sub("mnuk")),
              (QStringList{"再生(&P)", "停止(&S)", "一時停止(&M)", "ファイルを開く(&O)", "-", "イコライザ(&E)", "-",
                           "プログラムモード(&L)", "-", "SETTING項目(&T)", "-", "送る(&T)"}));
    EXPECT_EQ(captions(sub("muPgm")), (QStringList{"Normal PROGRAM(&N)", "Folder PROGRAM(&F)", "-", "次の曲(&S)",
                                                   "前の曲(&R)", "-", "Un PROGRAM(&U)"}));
    EXPECT_EQ(captions(sub("mnSettingP")),
              (QStringList{"1曲リピート(&R)", "フェードイン(&I)", "フェードアウト(&O)", "即フェードアウト(&N)", "-",
                           "ミュート(&M)", "コンバート(&V)", "-", "コンフィグモード(&C)"}));
    EXPECT_EQ(captions(sub("mnConvert1")),
              (QStringList{"Mpeg コンバート(&M)", "MIDIコンバート(&S)", "-", "MP3からRiffへ", "RiffからMP3へ", "-",
                           "Macバイナリカット(&B)"}));
    EXPECT_EQ(captions(sub("mnMpegC")), (QStringList{"エンコード MP3(&E)", "デコード WAV(&D)"}));
    EXPECT_EQ(captions(sub("mnMp3toRiff")), (QStringList{"Riff MP3", "Riff Wav"}));
    EXPECT_EQ(captions(sub("mnuj")), (QStringList{"File Info(&F)", "Mpeg Info(&M)"}));
    EXPECT_EQ(captions(t.PopUpPgm), (QStringList{"Normal PROGRAM", "Folder PROGRAM"}));
    EXPECT_EQ(captions(t.PopUpConv),
              (QStringList{"Mpeg Convert", "MIDI Convert", "-", "MP3→RIFF", "RIFF→MP3", "-", "Cut Mac Binary"}));
    EXPECT_EQ(captions(t.PopUpConv->findChild<QMenu*>("mnMpeg")), (QStringList{"ENCODE MP3", "DECODE WAV"}));
    EXPECT_EQ(captions(t.PopUpConv->findChild<QMenu*>("mnChgRiff")), (QStringList{"RIFF MP3", "RIFF WAV"}));
    EXPECT_EQ(captions(t.PgmDel), (QStringList{"Single File", "All Files"}));
    EXPECT_EQ(captions(t.FileList), (QStringList{"送る(&T)", "削除(&D)"}));
}

// Each row ties an item to its action and, where one exists, the main panel's button; null means
// the button is not checked for that action.
TEST_F(TrayTest, ItemsOfWindowsStillToComeAreDisabledWithTheirButtonsAndKeys) {
    auto& p = startWithTray();
    const struct {
        const char* item;
        ActionId action;
        panels::ImageButton* button;
    } cases[] = {
        {"mnconfig", ActionId::SettingsWindow, p.form1.btConfig},
        {"mnEnc", ActionId::EncodeMp3, nullptr},
        {"mnDecWav", ActionId::DecodeWav, nullptr},
        {"mnMidConv", ActionId::MidiConvert, nullptr},
        {"mnChgRmp", ActionId::RiffMp3, nullptr},
        {"mnMacBinaryCut", ActionId::CutMacBinary, nullptr},
    };
    // The program list is there: outside a program its starts are on, its
    // end and next step off.
    for (const char* on : {"NorPgm", "mnFolPgm", "SinglezDel", "AllDel"}) EXPECT_TRUE(item(on)->isEnabled()) << on;
    for (const char* off : {"mnUnPgm", "mnPgmNext"}) EXPECT_FALSE(item(off)->isEnabled()) << off;
    // The settings window exists now: unbound again, it stands for any
    // window still to come (and its item keeps the 50 ms delay).
    p.actions.bind(ActionId::SettingsWindow, {});
    // The about window exists too, and the tag and MPEG information windows.
    EXPECT_TRUE(item("ssVER")->isEnabled());
    EXPECT_TRUE(item("mnTAG")->isEnabled());
    EXPECT_TRUE(item("mnProp")->isEnabled());
    EXPECT_TRUE(p.form1.btinfo->isEnabled());
    EXPECT_TRUE(p.form1.about->isEnabled());
    // Per row: the item starts off, a bind turns item and button on, a trigger runs the bound
    // function once, and an empty bind turns them off again, so every row ends as it began.
    for (const auto& c : cases) {
        EXPECT_FALSE(item(c.item)->isEnabled()) << c.item;
        if (c.button) {
            EXPECT_FALSE(c.button->isEnabled()) << c.item;
        }
        // The window lands: one bind and the item, the button and the key work.
        int runs = 0;
        // runs is declared inside the loop, so a count from an earlier row never carries into the
        // next.
        p.actions.bind(c.action, [&runs] { ++runs; });
        EXPECT_TRUE(item(c.item)->isEnabled()) << c.item;
        if (c.button) {
            EXPECT_TRUE(c.button->isEnabled()) << c.item;
        }
        // For every row except the settings window the bound function runs inside trigger, so runs
        // is already 1 at the check after the if.
        item(c.item)->trigger();
        if (c.action == ActionId::SettingsWindow) {
            // Only once the menu has gone: 50 ms later.
            EXPECT_EQ(runs, 0);
            // waitFor polls for up to 2000 ms, far beyond the 50 ms delay, so a slow machine does
            // not fail the check.
            EXPECT_TRUE(waitFor([&runs] { return runs == 1; }, 2000));
        }
        EXPECT_EQ(runs, 1) << c.item;
        // Unbinding leaves the action unbound, as the shade panel's button check after the loop
        // expects.
        p.actions.bind(c.action, {});
        EXPECT_FALSE(item(c.item)->isEnabled()) << c.item;
    }
    // The shade panel's settings button follows too.
    EXPECT_FALSE(p.form8.btconfigS->isEnabled());
    // Buttons that open menus are live.
    for (panels::ImageButton* b : {p.form1.btPgm, p.form1.cmdConvert, p.form1.btPgmDel, p.form8.btPgmS})
        EXPECT_TRUE(b->isEnabled());
    // Emitting clicked runs the connected slot directly, without the button having to be on
    // screen; each click pops up its own menu.
    emit p.form1.cmdConvert->clicked();
    EXPECT_TRUE(p.taskJ.PopUpConv->isVisible());
    emit p.form1.btPgm->clicked();
    EXPECT_TRUE(p.taskJ.PopUpPgm->isVisible());
    emit p.form1.btPgmDel->clicked();
    EXPECT_TRUE(p.taskJ.PgmDel->isVisible());
    // Menus are hidden first so that the F2 check below sees the conversion popup shown by the key
    // alone.
    closeMenus();
    QTest::keyClick(p.form1.windowHandle(), Qt::Key_F2);
    EXPECT_TRUE(p.taskJ.PopUpConv->isVisible());
    closeMenus();
}

// Each conversion has one item in a submenu of the tray popup and one in the stand-alone
// conversion popup; both are views of one action, so setEnabled on that action must reach both.
TEST_F(TrayTest, TwinConversionItemsShareOneEnabledState) {
    auto& p = startWithTray();
    // twins and ids are parallel arrays: entry i of one belongs to entry i of the other, seven
    // each.
    const std::pair<const char*, const char*> twins[] = {
        {"mnChgRmp", "mnRiffMp3"},         {"mnChgWav", "mnRiffWav"}, {"mnChgMp3", "mnRifftoMp3"},
        {"mnCutMacBin", "mnMacBinaryCut"}, {"mnEnc", "mnEncMP3"},     {"mnDec", "mnDecWav"},
        {"mnMidConv", "mnMidi"},
    };
    const ActionId ids[] = {ActionId::RiffMp3,   ActionId::RiffWav,   ActionId::RiffToMp3,  ActionId::CutMacBinary,
                            ActionId::EncodeMp3, ActionId::DecodeWav, ActionId::MidiConvert};
    int opened = 0;
    for (std::size_t i = 0; i < std::size(twins); ++i) {
        // Binding the action to the opener enables both twins; all seven pairs share the one
        // counter.
        p.taskJ.setConversionWindow(ids[i], [&opened] { ++opened; });
        EXPECT_TRUE(item(twins[i].first)->isEnabled());
        EXPECT_TRUE(item(twins[i].second)->isEnabled());
        // The file's type turns one off: both go.
        p.actions.setEnabled(ids[i], false);
        EXPECT_FALSE(item(twins[i].first)->isEnabled()) << twins[i].first;
        EXPECT_FALSE(item(twins[i].second)->isEnabled()) << twins[i].second;
        p.actions.setEnabled(ids[i], true);
        // Only the second twin of each pair is triggered, so the final count of 7 shows that every
        // pair opens through that item as well.
        item(twins[i].second)->trigger();
    }
    EXPECT_EQ(opened, int(std::size(twins)));
}

TEST_F(TrayTest, ItemsActAsTheirButtonsAndKeysAndShowTheCheckMarksHoweverTheyChanged) {
    // The panel's state label is polled until it reads PLAY before any item is used, so the
    // transport checks start from playback.
    auto& p = startWithTray({fixture("l3_44k_joint_cbr128.mp3"), "/p"});
    panels::Form1& f = p.form1;
    ASSERT_TRUE(waitFor([&] { return f.lbState->text() == "PLAY"; }));
    // Transport items.
    item("mnup")->trigger();
    EXPECT_EQ(f.lbState->text(), "PAUSE");
    item("mnus")->trigger();
    EXPECT_EQ(f.lbState->text(), "PLAY");
    item("mnUn")->trigger();
    EXPECT_EQ(f.lbState->text(), "STOP");
    // The first trigger loads and shows the equaliser window; the second unloads it, so
    // frmGELoaded returns null.
    item("mnEQ")->trigger();
    ASSERT_NE(p.frmGELoaded(), nullptr);
    EXPECT_TRUE(p.frmGELoaded()->isVisible());
    item("mnEQ")->trigger();
    EXPECT_EQ(p.frmGELoaded(), nullptr);

    // Check marks: changed by the item, the panel's control, a key or the
    // command line, the item, the action and the control agree.
    const struct {
        const char* item;
        ActionId action;
        std::function<bool()> state;
        std::function<void()> byControl;
        std::function<void()> byOther;
    } marks[] = {
        {"mnRepeat", ActionId::Repeat, [&] { return p.sound.repeat(); }, [&] { f.chrepeat->click(); },
         [&] { p.receiveForwarded({p.sound.repeat() ? "/r0" : "/r1"}, dir.path()); }},
        {"mnFadeIn", ActionId::FadeIn, [&] { return p.sound.fadeIn(); }, [&] { f.chkFadeIn->click(); },
         [&] { p.receiveForwarded({p.sound.fadeIn() ? "/i0" : "/i1"}, dir.path()); }},
        {"mnFadeOut", ActionId::FadeOut, [&] { return p.sound.fadeOut(); }, [&] { f.chkFadeOut->click(); },
         [&] { p.receiveForwarded({p.sound.fadeOut() ? "/o0" : "/o1"}, dir.path()); }},
        {"mnMute", ActionId::Mute, [&] { return p.sound.muted(); }, [&] { emit f.btmute->clicked(); },
         [&] { QTest::keyClick(f.windowHandle(), Qt::Key_F4); }},
    };
    for (const auto& m : marks) {
        QAction* it = item(m.item);
        ASSERT_TRUE(it->isCheckable()) << m.item;
        // Three changers run in turn, each flipping the state, so after the third the state is the
        // opposite of where the row began.
        const std::function<void()> changers[] = {[it] { it->trigger(); }, m.byControl, m.byOther};
        for (const auto& change : changers) {
            const bool before = m.state();
            change();
            EXPECT_EQ(m.state(), !before) << m.item;
            EXPECT_EQ(it->isChecked(), m.state()) << m.item;
            EXPECT_EQ(p.actions.isChecked(m.action), m.state()) << m.item;
        }
    }
    // The checkboxes are compared again at the end because the item and forwarded routes change
    // the state without clicking them.
    EXPECT_EQ(f.chrepeat->isChecked(), p.sound.repeat());
    EXPECT_EQ(f.chkFadeIn->isChecked(), p.sound.fadeIn());
}

TEST_F(TrayTest, EncodeWhilePlayingAnsweredNoLeavesPlaybackRunning) {
    auto& p = startWithTray({fixture("l3_44k_joint_cbr128.mp3"), "/p"});
    // While playing, the shown code compares both state() and getState() with 1; a stopped player
    // reads 0 from getState().
    ASSERT_TRUE(waitFor([&] { return p.player.state() == 1; }));
    int opened = 0;
    // The opener checks the player state inside itself, so the order stop-then-open is tested, not
    // only the final results.
    p.taskJ.setConversionWindow(ActionId::EncodeMp3, [&] {
        ++opened;
        EXPECT_EQ(p.player.getState(), 0) << "the window opens on a stopped player";
    });
    // The fixture's handler pops answers front first, one per question, and answers Ok once the
    // queue is empty.
    answers = {QMessageBox::No};
    item("mnEnc")->trigger();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(p.player.getState(), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "エンコードするために、再生中の音楽をストップします。よろしいですか？");
    EXPECT_EQ(asked[0].title, "KOVA-CHECK");
    EXPECT_EQ(asked[0].icon, QMessageBox::Question);
    answers = {QMessageBox::Yes};
    // mnEncMP3 is mnEnc's twin, so the Yes path is taken through the other item of the same
    // action.
    item("mnEncMP3")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(p.form1.lbState->text(), "STOP");
    // Already stopped: no question.
    asked.clear();
    item("mnEnc")->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace kova::test
