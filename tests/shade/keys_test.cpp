// The panels' keyboard shortcuts and the settings row.
#include <QFrame>
#include <QSignalSpy>

#include "../ui/ui_env.h"
#include "config/twips.h"
#include "panels/actions.h"
#include "panels/widgets/image_button.h"
#include "panels/win_move.h"
#include "sound/frm_ge.h"

namespace kova::test {
namespace {

using panels::ActionId;

class KeysTest : public PanelTest {
protected:
    // A program with a file open and stopped.
    app::Program& startWithFile() {
        auto& p = start();
        p.settings.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
        p.player.Opendata();
        return p;
    }
    static void press(QWidget* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }
};

TEST(KeyTable, EveryEntryIsNamedAndTheCodesMapFromQtKeys) {
    for (const auto& k : panels::kPanelKeys) {
        EXPECT_STRNE(panels::actionName(k.action), "?");
        EXPECT_EQ(panels::actionForKey(k.virtualKey), k.action);
    }
    EXPECT_EQ(panels::actionForKey(81), std::nullopt);  // Q does nothing
    const std::pair<int, int> codes[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},
        {Qt::Key_A, 65},      {Qt::Key_Z, 90},     {Qt::Key_F1, 112},   {Qt::Key_F10, 121},   {Qt::Key_Left, 0}};
    for (auto [qt, vk] : codes) EXPECT_EQ(panels::virtualKeyOf(qt), vk) << qt;
}

// Play/stop/pause keys, each with shortcuts on and then off.
TEST_F(KeysTest, TransportKeysFollowTheShortcutSwitch) {
    auto& p = startWithFile();
    struct Case {
        Qt::Key key;
        int stateBefore;  // 0 stopped, 1 playing
        int stateAfter;
    };
    const Case cases[] = {{Qt::Key_Return, 0, 1}, {Qt::Key_Escape, 1, 0}, {Qt::Key_P, 0, 1},
                          {Qt::Key_Shift, 1, 0},  {Qt::Key_Enter, 0, 1},  {Qt::Key_Space, 1, 2}};
    for (const char* off : {"0", "1"}) {
        p.settings.st.TxtShoutCut = off;
        for (const Case& c : cases) {
            if (c.stateBefore == 1)
                p.player.play();
            else
                p.player.stop();
            ASSERT_EQ(vbmp3_getState(nullptr), c.stateBefore);
            press(&p.form1, c.key);
            const int expected = QString(off) == "1" ? c.stateBefore : c.stateAfter;
            EXPECT_EQ(vbmp3_getState(nullptr), expected) << "key " << c.key << " ShoutCut " << off;
        }
    }
}

TEST_F(KeysTest, ShiftAloneStopsInBothPanels) {
    auto& p = startWithFile();
    panels::Form1& f = p.form1;
    panels::Form8& s = p.form8;
    p.player.play();
    press(&f, Qt::Key_Shift);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    press(&f, Qt::Key_W);
    ASSERT_TRUE(s.isVisible());
    p.player.play();
    press(&s, Qt::Key_Shift);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(s.lbStateS->text(), "STOP");
    // Shortcuts off: nothing, and W does not switch back either.
    p.settings.st.TxtShoutCut = "1";
    p.player.play();
    press(&s, Qt::Key_Shift);
    press(&s, Qt::Key_W);
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    EXPECT_TRUE(s.isVisible());
    p.settings.st.TxtShoutCut = "0";
    press(&s, Qt::Key_W);
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(KeysTest, SettingsRowOpensAndClosesBackToItsHeightAndPlace) {
    auto& p = start();
    panels::Form1& f = p.form1;
    const config::PlayerFlags& flags = p.player.flags;
    const QRect w = f.screen()->availableGeometry();
    struct Case {
        const char* name;
        int top;  // pixels
        bool shiftsUp;
    };
    const Case cases[] = {{"middle", w.top() + 40, false}, {"near the bottom", w.bottom() + 1 - tw(2250) - 10, true}};
    for (const Case& c : cases) {
        f.move(w.left() + 30, c.top);
        press(&f, Qt::Key_S);
        EXPECT_EQ(f.height(), tw(3140)) << c.name;
        EXPECT_TRUE(f.Line4->isHidden());
        EXPECT_EQ(f.btRet->y(), tw(2800));
        EXPECT_EQ(flags.PanelShifted, c.shiftsUp) << c.name;
        if (c.shiftsUp) {
            EXPECT_EQ(f.geometry().bottom(), w.bottom()) << c.name;
            EXPECT_EQ(flags.SavedTop, c.top * 15);
        } else {
            EXPECT_EQ(f.y(), c.top);
        }
        press(&f, Qt::Key_S);
        EXPECT_EQ(f.height(), tw(2250)) << c.name;
        EXPECT_EQ(f.pos(), QPoint(w.left() + 30, c.top)) << c.name;
        EXPECT_FALSE(f.Line4->isHidden());
        EXPECT_EQ(f.btRet->y(), tw(1950));
        EXPECT_FALSE(flags.PanelShifted);
    }
    // The settings button does the same.
    emit f.btset->clicked();
    EXPECT_EQ(f.height(), tw(3140));
}

TEST_F(KeysTest, ViewEqualizerAndTimeKeysActOnce) {
    auto& p = start();
    panels::Form1& f = p.form1;
    // The oscilloscope at start: F goes on to the spectrum only, not on to
    // the memory meter that the spectrum's button then offers.
    ASSERT_EQ(f.WaveMode, 1);
    press(&f, Qt::Key_F);
    EXPECT_EQ(f.WaveMode, 4);
    EXPECT_EQ(p.settings.st.LbSpectrum, "2");
    EXPECT_TRUE(f.LblUseRatio->isHidden());
    EXPECT_FALSE(f.btMem->isHidden());
    // E opens the equalizer window, F3 closes (unloads) it again.
    press(&f, Qt::Key_E);
    ASSERT_NE(p.frmGELoaded(), nullptr);
    EXPECT_TRUE(p.frmGELoaded()->isVisible());
    press(&f, Qt::Key_F3);
    EXPECT_EQ(p.frmGELoaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool clock = !f.jikan->isHidden();
    press(&f, Qt::Key_T);
    EXPECT_EQ(f.jikan->isHidden(), clock);
    EXPECT_EQ(f.TimJikan->isHidden(), !clock);
}

TEST_F(KeysTest, LaterWindowsAreNamedUnboundEntriesWiredByOneBind) {
    auto& p = start();
    panels::Form1& f = p.form1;
    struct Case {
        Qt::Key key;
        ActionId action;
    };
    // The about window (A), the settings window (C, F1), the external
    // application (Z) and the tray's menus (F2, F10) are bound; their keys
    // are tested with those windows.
    EXPECT_TRUE(p.actions.isBound(ActionId::AboutWindow));
    // The tag viewer (I) is bound too; unbound again it stands for a window
    // still to come.
    EXPECT_TRUE(p.actions.isBound(ActionId::FileInformation));
    p.actions.bind(ActionId::FileInformation, {});
    const Case cases[] = {{Qt::Key_I, ActionId::FileInformation}};
    for (const Case& c : cases) {
        EXPECT_FALSE(p.actions.isBound(c.action)) << panels::actionName(c.action);
        press(&f, c.key);  // nothing happens, nothing breaks
        int runs = 0;
        p.actions.bind(c.action, [&runs] { ++runs; });
        press(&f, c.key);
        EXPECT_EQ(runs, 1) << panels::actionName(c.action);
        p.settings.st.TxtShoutCut = "1";
        press(&f, c.key);
        EXPECT_EQ(runs, 1);
        p.settings.st.TxtShoutCut = "0";
        p.actions.bind(c.action, {});
    }
    // The buttons of those windows go through the same entries.
    int settings = 0;
    p.actions.bind(ActionId::SettingsWindow, [&settings] { ++settings; });
    emit f.btConfig->clicked();
    emit p.form8.btconfigS->clicked();
    EXPECT_EQ(settings, 2);
}

TEST_F(KeysTest, ScreenKeyAndMinimise) {
    auto& p = start();
    panels::Form1& f = p.form1;
    const QRect w = f.screen()->availableGeometry();
    p.player.flags.ScrState = 2;
    press(&f, Qt::Key_F5);
    EXPECT_EQ(f.pos(), w.topLeft());
    EXPECT_EQ(p.form8.pos(), w.topLeft());
    p.settings.st.TxtTaskState = "1";
    press(&f, Qt::Key_M);
    EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);
}

TEST_F(KeysTest, MuteKey) {
    auto& p = start();
    press(&p.form1, Qt::Key_F4);
    EXPECT_TRUE(p.sound.muted());
    EXPECT_TRUE(p.actions.isChecked(ActionId::Mute));
    press(&p.form1, Qt::Key_F4);
    EXPECT_FALSE(p.sound.muted());
    EXPECT_FALSE(p.actions.isChecked(ActionId::Mute));
}

}  // namespace
}  // namespace kova::test
