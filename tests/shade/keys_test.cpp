// The panels' keyboard shortcuts and the settings row.
#include <QFrame>
#include <QSignalSpy>

#include "../ui/ui_env.h"
#include "panels/form8.h"
#include "panels/key_table.h"
#include "panels/widgets/image_button.h"
#include "panels/win_move.h"

namespace kova::test {
namespace {

using panels::PanelAction;
using panels::tw;

class KeysTest : public PanelTest {
protected:
    // A panel with a file open and stopped.
    panels::Form1& startWithFile() {
        auto& f = start();
        f.st.diswin = fixture("l3_44k_joint_cbr128.mp3");
        f.Opendata();
        return f;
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
    auto& f = startWithFile();
    struct Case {
        Qt::Key key;
        int stateBefore;  // 0 stopped, 1 playing
        int stateAfter;
    };
    const Case cases[] = {{Qt::Key_Return, 0, 1}, {Qt::Key_Escape, 1, 0}, {Qt::Key_P, 0, 1},
                          {Qt::Key_Shift, 1, 0},  {Qt::Key_Enter, 0, 1},  {Qt::Key_Space, 1, 2}};
    for (const char* off : {"0", "1"}) {
        f.st.TxtShoutCut = off;
        for (const Case& c : cases) {
            if (c.stateBefore == 1)
                f.btplay_Click();
            else
                f.btstop_Click();
            ASSERT_EQ(vbmp3_getState(nullptr), c.stateBefore);
            press(&f, c.key);
            const int expected = QString(off) == "1" ? c.stateBefore : c.stateAfter;
            EXPECT_EQ(vbmp3_getState(nullptr), expected) << "key " << c.key << " ShoutCut " << off;
        }
    }
}

TEST_F(KeysTest, ShiftAloneStopsInBothPanels) {
    auto& f = startWithFile();
    f.btplay_Click();
    press(&f, Qt::Key_Shift);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    press(&f, Qt::Key_W);
    ASSERT_TRUE(f.form8->isVisible());
    f.btplay_Click();
    press(f.form8.get(), Qt::Key_Shift);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(f.form8->lbStateS->text(), "STOP");
    // Shortcuts off: nothing, and W does not switch back either.
    f.st.TxtShoutCut = "1";
    f.btplay_Click();
    press(f.form8.get(), Qt::Key_Shift);
    press(f.form8.get(), Qt::Key_W);
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    EXPECT_TRUE(f.form8->isVisible());
    f.st.TxtShoutCut = "0";
    press(f.form8.get(), Qt::Key_W);
    EXPECT_FALSE(f.form8->isVisible());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(KeysTest, SettingsRowOpensAndClosesBackToItsHeightAndPlace) {
    auto& f = start();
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
        EXPECT_EQ(f.flags.PanelShifted, c.shiftsUp) << c.name;
        if (c.shiftsUp) {
            EXPECT_EQ(f.geometry().bottom(), w.bottom()) << c.name;
            EXPECT_EQ(f.flags.SavedTop, c.top * 15);
        } else {
            EXPECT_EQ(f.y(), c.top);
        }
        press(&f, Qt::Key_S);
        EXPECT_EQ(f.height(), tw(2250)) << c.name;
        EXPECT_EQ(f.pos(), QPoint(w.left() + 30, c.top)) << c.name;
        EXPECT_FALSE(f.Line4->isHidden());
        EXPECT_EQ(f.btRet->y(), tw(1950));
        EXPECT_FALSE(f.flags.PanelShifted);
    }
    // The settings button does the same.
    emit f.btset->clicked();
    EXPECT_EQ(f.height(), tw(3140));
}

TEST_F(KeysTest, ViewAndTimeKeysClickTheVisibleControlOnce) {
    auto& f = start();
    QSignalSpy wave2(f.Wave2, &panels::ImageButton::clicked);
    QSignalSpy mem(f.btMem, &panels::ImageButton::clicked);
    QSignalSpy eq(f.btgEQ, &panels::ImageButton::clicked);
    f.Wave2->show();
    f.btMem->hide();
    f.Wave1->hide();
    press(&f, Qt::Key_F);
    EXPECT_EQ(wave2.count(), 1);
    EXPECT_EQ(mem.count(), 0);
    press(&f, Qt::Key_E);
    press(&f, Qt::Key_F3);
    EXPECT_EQ(eq.count(), 2);
    const bool clock = !f.jikan->isHidden();
    press(&f, Qt::Key_T);
    EXPECT_EQ(f.jikan->isHidden(), clock);
    EXPECT_EQ(f.TimJikan->isHidden(), !clock);
}

TEST_F(KeysTest, LaterWindowsAreNamedUnboundEntriesWiredByOneBind) {
    auto& f = start();
    struct Case {
        Qt::Key key;
        PanelAction action;
    };
    const Case cases[] = {{Qt::Key_A, PanelAction::AboutWindow},     {Qt::Key_C, PanelAction::SettingsWindow},
                          {Qt::Key_F1, PanelAction::SettingsWindow}, {Qt::Key_I, PanelAction::FileInformation},
                          {Qt::Key_F2, PanelAction::ConversionMenu}, {Qt::Key_Z, PanelAction::ExternalApplication},
                          {Qt::Key_F10, PanelAction::MainMenu}};
    for (const Case& c : cases) {
        EXPECT_FALSE(f.keyActions.isBound(c.action)) << panels::actionName(c.action);
        press(&f, c.key);  // nothing happens, nothing breaks
        int runs = 0;
        f.keyActions.bind(c.action, [&runs] { ++runs; });
        press(&f, c.key);
        EXPECT_EQ(runs, 1) << panels::actionName(c.action);
        f.st.TxtShoutCut = "1";
        press(&f, c.key);
        EXPECT_EQ(runs, 1);
        f.st.TxtShoutCut = "0";
        f.keyActions.bind(c.action, {});
    }
    // The buttons of those windows go through the same entries.
    int settings = 0;
    f.keyActions.bind(PanelAction::SettingsWindow, [&settings] { ++settings; });
    emit f.btConfig->clicked();
    emit f.form8->btconfigS->clicked();
    EXPECT_EQ(settings, 2);
}

TEST_F(KeysTest, ScreenKeyAndMinimise) {
    auto& f = start();
    const QRect w = f.screen()->availableGeometry();
    f.flags.ScrState = 2;
    press(&f, Qt::Key_F5);
    EXPECT_EQ(f.pos(), w.topLeft());
    EXPECT_EQ(f.form8->pos(), w.topLeft());
    f.st.TxtTaskState = "1";
    press(&f, Qt::Key_M);
    EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);
}

TEST_F(KeysTest, MuteKey) {
    auto& f = start();
    press(&f, Qt::Key_F4);
    EXPECT_TRUE(f.menus.mnMute);
}

}  // namespace
}  // namespace kova::test
