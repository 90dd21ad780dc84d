// Command-line options on a running panel (the same pass runs at start-up
// and for every forwarded command line).
#include <QCheckBox>

#include "panels/form8.h"
#include "panels/widgets/volume_bar.h"
#include "ui_env.h"

namespace kova::test {
namespace {

TEST_F(PanelTest, PitchOptions) {
    auto& f = start();
    struct Case {
        int from;
        const char* option;
        int to;
    };
    const Case cases[] = {{295, "/pchu", 300}, {100, "/pchu", 110}, {285, "/pchu", 295}, {55, "/pchd", 50},
                          {100, "/pchd", 90},  {100, "/pch0", 50},  {100, "/pch3", 200}, {100, "/pch5", 300},
                          {100, "/P", 100},    {100, "/pch6", 100}};
    for (const Case& c : cases) {
        f.hscPitch->setValue(c.from);
        f.receiveForwarded({c.option}, dir.path());
        EXPECT_EQ(f.hscPitch->value(), c.to) << c.option << " from " << c.from;
        EXPECT_EQ(vbmp3_getPitch(), c.to) << c.option;
    }
}

TEST_F(PanelTest, SwitchOptions) {
    auto& f = start();
    f.receiveForwarded({"/r1", "/i1", "/o1"}, dir.path());
    EXPECT_TRUE(f.chrepeat->isChecked());
    EXPECT_TRUE(f.menus.mnRepeat);
    EXPECT_TRUE(f.chkFadeIn->isChecked());
    EXPECT_TRUE(f.chkFadeOut->isChecked());
    f.receiveForwarded({"/r0", "/i0", "/o0", "/a"}, dir.path());
    EXPECT_FALSE(f.chrepeat->isChecked());
    EXPECT_FALSE(f.chkFadeIn->isChecked());
    EXPECT_FALSE(f.chkFadeOut->isChecked());
    EXPECT_EQ(f.st.TxtStartUp, "1");
}

TEST_F(PanelTest, EqualizerPresetOption) {
    auto& f = start();
    f.receiveForwarded({"/eq6", "/eqd"}, dir.path());  // "Telephone"
    EXPECT_EQ(f.st.TxtSetGE, "1");
    EXPECT_NE(f.EqGain, (std::array<std::int32_t, 10>{}));
}

TEST_F(PanelTest, ExitStopsTheRestOfTheLine) {
    auto& f = start();
    f.st.diswin = fixture("l2_44k_stereo.mp2");
    f.receiveForwarded({"/x", "/p"}, dir.path());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(PanelTest, ControlledModeIgnoresPanelOptions) {
    auto& f = start();
    f.receiveForwarded({"/d"}, dir.path());
    EXPECT_TRUE(f.flags.ControlledMode);
    EXPECT_FALSE(f.isEnabled());
    const QPoint before = f.pos();
    f.receiveForwarded({"/w", "/scr1", "/h"}, dir.path());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.shadeShown());
    EXPECT_EQ(f.pos(), before);
    EXPECT_EQ(f.st.TxtTask, "0");
    // Everything else still works, driven from outside.
    f.receiveForwarded({fixture("l2_44k_stereo.mp2"), "/s"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "STOP");
    f.receiveForwarded({"/p"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "PLAY");
    f.end_Click();
    EXPECT_FALSE(iniText().contains("TState=")) << "controlled mode does not save TState";
}

TEST_F(PanelTest, TrayOnlyKeepsAPanelWhileThereIsNoTrayIcon) {
    auto& f = start();
    f.receiveForwarded({"/h"}, dir.path());
    EXPECT_EQ(f.st.TxtTask, "1");
    EXPECT_EQ(f.st.TxtTaskState, "0");
    EXPECT_TRUE(f.isVisible());
    f.trayIconShown = [] { return true; };
    f.receiveForwarded({"/h"}, dir.path());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.shadeShown());
    f.receiveForwarded({"/n"}, dir.path());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.st.TxtTask, "0");
}

TEST_F(PanelTest, WindowKeyOnlyDecidesWhereToStart) {
    writeIni(("[KOVA]\nVersion=201RSX\n[Setting]\nWindow=1\nFileName=" + fixture("l2_44k_stereo.mp2") + "\n").toUtf8());
    // A file named on the command line starts in the main panel, and the
    // panel in use (not the key read) is what is saved.
    auto& f = start({fixture("l1_32k_mono.mp1")});
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.shadeShown());
    f.end_Click();
    EXPECT_TRUE(iniText().contains("Window=0"));
}

TEST_F(PanelTest, FileAndOptionsOnAFirstStart) {
    auto& f = start({fixture("l2_44k_stereo.mp2"), "/p", "/r1"});
    EXPECT_EQ(f.st.diswin, fixture("l2_44k_stereo.mp2"));
    EXPECT_EQ(f.lbState->text(), "PLAY");
    EXPECT_TRUE(f.chrepeat->isChecked());
    // Options alone name no file: the remembered file is reopened.
    f.end_Click();
    form.reset();
    auto& g = start({"/s"});
    EXPECT_EQ(g.st.diswin, fixture("l2_44k_stereo.mp2"));
    EXPECT_NE(g.lbTrackName->text(), "ERROR");
}

}  // namespace
}  // namespace kova::test
