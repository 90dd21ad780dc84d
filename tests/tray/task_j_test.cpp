// The tray icon: when it is placed, what its clicks do, the tray-only and
// controlled modes, and a tray that comes or goes during the session.
#include "panels/form1.h"
#include "panels/form8.h"
#include "player/player.h"
#include "tray/task_j.h"
#include "tray/tray_icons.h"
#include "tray_env.h"

namespace kova::test {
namespace {

using panels::ActionId;
using tray::TrayPicture;

TEST_F(TrayTest, ThePlayIconIsPlacedOnceWhilePlayingAndPauseReplacesIt) {
    auto& p = startWithTray();
    tray::TaskJ& t = p.taskJ;
    ASSERT_TRUE(t.iconShown());
    EXPECT_EQ(tray->tip, QStringLiteral("：KOVA"));
    const QString file = fixture("l3_44k_joint_cbr128.mp3");
    ASSERT_TRUE(p.player.openFile(file));
    ASSERT_EQ(t.picture(), TrayPicture::Playing);
    EXPECT_EQ(tray->tip, file + QStringLiteral("：KOVA"));
    const int afterPlay = tray->places;
    // Every transport tick asks for a refresh; none places the icon again.
    int ticks = 0;
    QObject::connect(&p.player, &player::Player::positionChanged, [&ticks] { ++ticks; });
    ASSERT_TRUE(waitFor([&] { return ticks >= 5; }));
    t.TaskJState();
    EXPECT_EQ(tray->places, afterPlay);
    EXPECT_TRUE(t.playIconFlag());
    // Pause replaces it, and so does every request while paused.
    p.actions.trigger(ActionId::Pause);
    EXPECT_EQ(t.picture(), TrayPicture::Paused);
    EXPECT_EQ(tray->places, afterPlay + 1);
    t.TaskJState();
    EXPECT_EQ(tray->places, afterPlay + 2);
    // The panels' window icons follow the same state.
    EXPECT_EQ(p.form1.windowIcon().pixmap(16).toImage(), tray::trayIcon(TrayPicture::Paused).pixmap(16).toImage());
    p.actions.trigger(ActionId::Stop);
    EXPECT_EQ(t.picture(), TrayPicture::Stopped);
    EXPECT_FALSE(t.playIconFlag());
    // Quitting takes the icon away.
    const int removals = tray->removals;
    t.item("ssFIN")->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_GT(tray->removals, removals);
    EXPECT_FALSE(tray->isPlaced);
}

TEST_F(TrayTest, LeftClickShowsOrHidesTheMainPanelUnlessSettingsOrTrayOnly) {
    const struct {
        bool settingsOpen;
        const char* task;
        bool visibleBefore;
        bool visibleAfter;
    } cases[] = {
        {false, "0", true, false}, {false, "0", false, true},  {true, "0", true, true},
        {true, "0", false, false}, {false, "1", false, false}, {false, "1", true, true},
    };
    auto& p = startWithTray();
    bool settingsOpen = false;
    p.taskJ.settingsWindowOpen = [&settingsOpen] { return settingsOpen; };
    for (const auto& c : cases) {
        settingsOpen = c.settingsOpen;
        p.settings.st.TxtTask = c.task;
        p.form1.setVisible(c.visibleBefore);
        emit tray->leftClicked();
        EXPECT_EQ(p.form1.isVisible(), c.visibleAfter)
            << "settings " << c.settingsOpen << " task " << c.task << " visible " << c.visibleBefore;
        EXPECT_FALSE(p.form8.isVisible());
    }
    // From the shade panel: the main panel takes over.
    p.settings.st.TxtTask = "0";
    p.form1.show();
    p.actions.trigger(ActionId::ShadePanel);
    ASSERT_TRUE(p.form8.isVisible());
    emit tray->leftClicked();
    EXPECT_TRUE(p.form1.isVisible());
    EXPECT_FALSE(p.form8.isVisible());
}

TEST_F(TrayTest, RightClickOffersTheMainPanelOnlyWhenItIsHiddenAndNotTrayOnly) {
    const struct {
        const char* task;
        bool mainVisible;
        bool offered;
    } cases[] = {{"0", true, false}, {"0", false, true}, {"1", false, false}, {"1", true, false}};
    auto& p = startWithTray();
    for (const auto& c : cases) {
        p.settings.st.TxtTask = c.task;
        p.form1.setVisible(c.mainVisible);
        emit tray->rightClicked(QPoint(10, 10));
        EXPECT_TRUE(p.taskJ.mnuPopup->isVisible());
        EXPECT_EQ(item("mnuh")->isEnabled(), c.offered) << c.task << c.mainVisible;
        closeMenus();
    }
    // The item brings the main panel back (tray-only: it does nothing).
    p.settings.st.TxtTask = "0";
    p.form1.hide();
    emit tray->rightClicked(QPoint(10, 10));
    item("mnuh")->trigger();
    EXPECT_TRUE(p.form1.isVisible());
    closeMenus();
    // A right click on the main panel's face: the same menu, the item off.
    p.actions.setEnabled(ActionId::MainPanel, true);
    QTest::mouseClick(p.form1.lbTrackName, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(p.taskJ.mnuPopup->isVisible());
    EXPECT_FALSE(item("mnuh")->isEnabled());
    closeMenus();
    // From the shade panel the item returns to the main panel.
    p.actions.trigger(ActionId::ShadePanel);
    p.actions.setEnabled(ActionId::MainPanel, true);
    item("mnuh")->trigger();
    EXPECT_TRUE(p.form1.isVisible());
    EXPECT_FALSE(p.form8.isVisible());
    // F10 opens the menu as well.
    QTest::keyClick(p.form1.windowHandle(), Qt::Key_F10);
    EXPECT_TRUE(p.taskJ.mnuPopup->isVisible());
    closeMenus();
}

TEST_F(TrayTest, TrayOnlyOnAFirstStartAndForwarded) {
    const struct {
        const char* name;
        QByteArray ini;
        QStringList args;
        bool tray;
        bool panelShown;
    } cases[] = {
        {"/h first start", {}, {"/h"}, true, false},
        {"/h without a tray", {}, {"/h"}, false, true},
        {"Task=1 in the settings", "[KOVA]\nVersion=201RSX\n[StartUp]\nTask=1\n", {}, true, false},
        {"Task=1 without a tray", "[KOVA]\nVersion=201RSX\n[StartUp]\nTask=1\n", {}, false, true},
        {"TState=1 and /h", "[KOVA]\nVersion=201RSX\n[StartUp]\nTState=1\n", {"/h"}, true, false},
    };
    for (const auto& c : cases) {
        QFile::remove(dir.filePath("KOVA.ini"));
        if (!c.ini.isEmpty()) writeIni(c.ini);
        auto& p = startWithTray(c.args, c.tray);
        EXPECT_EQ(p.form1.isVisible() || p.form8.isVisible(), c.panelShown) << c.name;
        EXPECT_EQ(p.taskJ.iconShown(), c.tray) << c.name;
        EXPECT_EQ(p.settings.st.TxtTask, "1") << c.name;
        // The icon's left click does nothing in tray-only mode; the panel
        // comes back by "/n".
        emit tray->leftClicked();
        EXPECT_EQ(p.form1.isVisible(), c.panelShown) << c.name;
        p.receiveForwarded({"/n"}, dir.path());
        EXPECT_TRUE(p.form1.isVisible()) << c.name;
        p.receiveForwarded({"/h"}, dir.path());
        EXPECT_EQ(p.form1.isVisible(), !c.tray) << c.name;
        program.reset();
        vbmp3_free();
    }
}

TEST_F(TrayTest, ControlledModeRemovesTheIconForGood) {
    for (const bool forwarded : {false, true}) {
        auto& p = startWithTray(forwarded ? QStringList{} : QStringList{"/d"});
        if (forwarded) {
            ASSERT_TRUE(tray->isPlaced);
            p.receiveForwarded({"/d"}, dir.path());
        }
        EXPECT_FALSE(tray->isPlaced);
        EXPECT_FALSE(p.taskJ.iconShown());
        const int places = tray->places;
        ASSERT_TRUE(p.player.openFile(fixture("l3_44k_joint_cbr128.mp3")));
        p.taskJ.TaskJState();
        p.taskJ.TaskJStart();
        p.receiveForwarded({"/h"}, dir.path());
        EXPECT_EQ(tray->places, places);
        // Minimising never hides a panel into a missing icon.
        p.settings.st.TxtTaskState = "0";
        p.panels.btMin_Click();
        EXPECT_FALSE(p.form1.isHidden());
        program.reset();
        vbmp3_free();
    }
}

TEST_F(TrayTest, ATrayThatComesLaterTakesTheIconAndOneThatGoesGivesThePanelBack) {
    auto& p = startWithTray({}, false);
    EXPECT_FALSE(p.taskJ.iconShown());
    EXPECT_EQ(tray->places, 0);
    // No tray: minimising minimises.
    p.actions.trigger(ActionId::Minimize);
    EXPECT_TRUE(p.form1.isMinimized());
    p.form1.showNormal();
    tray->setAvailable(true);
    EXPECT_TRUE(p.taskJ.iconShown());
    EXPECT_EQ(tray->places, 1);
    // Now minimising hides into the tray ...
    p.actions.trigger(ActionId::Minimize);
    EXPECT_FALSE(p.form1.isVisible());
    // ... and a tray that goes away gives the panel back.
    tray->setAvailable(false);
    EXPECT_TRUE(p.form1.isVisible());
    EXPECT_FALSE(p.taskJ.iconShown());
}

TEST_F(TrayTest, NoTrayIconOptionKeepsTheIconAway) {
    writeIni("[KOVA]\nVersion=201RSX\n[StartUp]\nTState=1\n");
    auto& p = startWithTray();
    EXPECT_EQ(tray->places, 0);
    ASSERT_TRUE(p.player.openFile(fixture("l3_44k_joint_cbr128.mp3")));
    p.taskJ.TaskJState();
    EXPECT_EQ(tray->places, 0);
    p.actions.trigger(ActionId::Minimize);
    EXPECT_TRUE(p.form1.isMinimized());
}

}  // namespace
}  // namespace kova::test
