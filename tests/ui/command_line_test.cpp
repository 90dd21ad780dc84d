// Command-line options on a running program (the same pass runs at start-up
// and for every forwarded command line).
#include <QCheckBox>

#include "panels/widgets/volume_bar.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using panels::ActionId;

TEST_F(PanelTest, PitchOptions) {
    auto& p = start();
    struct Case {
        int from;
        const char* option;
        int to;
    };
    // Steps outside 0..5 and options that only look alike change nothing.
    const Case cases[] = {{295, "/pchu", 300}, {100, "/pchu", 110}, {285, "/pchu", 295},  {55, "/pchd", 50},
                          {100, "/pchd", 90},  {100, "/pch0", 50},  {100, "/pch3", 200},  {100, "/pch5", 300},
                          {100, "/P", 100},    {100, "/pch6", 100}, {100, "/pch-1", 100}, {100, "/pch99999", 100}};
    // A forwarded line is parsed first; the option pass itself takes
    // whatever it is given.
    for (const bool parsed : {true, false}) {
        for (const Case& c : cases) {
            p.form1.hscPitch->setValue(c.from);
            if (parsed)
                p.receiveForwarded({c.option}, dir.path());
            else
                p.CommandLineSplit({c.option});
            EXPECT_EQ(p.form1.hscPitch->value(), c.to) << c.option << " from " << c.from << " parsed " << parsed;
            EXPECT_EQ(vbmp3_getPitch(), c.to) << c.option << " parsed " << parsed;
        }
    }
}

TEST_F(PanelTest, SwitchOptions) {
    auto& p = start();
    p.receiveForwarded({"/r1", "/i1", "/o1"}, dir.path());
    EXPECT_TRUE(p.form1.chrepeat->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_TRUE(p.form1.chkFadeIn->isChecked());
    EXPECT_TRUE(p.form1.chkFadeOut->isChecked());
    p.receiveForwarded({"/r0", "/i0", "/o0", "/a"}, dir.path());
    EXPECT_FALSE(p.form1.chrepeat->isChecked());
    EXPECT_FALSE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_FALSE(p.form1.chkFadeIn->isChecked());
    EXPECT_FALSE(p.form1.chkFadeOut->isChecked());
    EXPECT_EQ(p.settings.st.TxtStartUp, "1");
}

TEST_F(PanelTest, EqualizerPresetOption) {
    auto& p = start();
    p.receiveForwarded({"/eq6", "/eqd"}, dir.path());  // "Telephone"
    EXPECT_EQ(p.settings.st.TxtSetGE, "1");
    EXPECT_NE(p.sound.eqGains(), sound::EqGains{});
}

TEST_F(PanelTest, ExitStopsTheRestOfTheLine) {
    auto& p = start();
    p.settings.st.diswin = fixture("l2_44k_stereo.mp2");
    p.receiveForwarded({"/x", "/p"}, dir.path());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(PanelTest, ControlledModeIgnoresPanelOptions) {
    auto& p = start();
    auto& f = p.form1;
    p.receiveForwarded({"/d"}, dir.path());
    EXPECT_TRUE(p.player.flags.ControlledMode);
    EXPECT_FALSE(f.isEnabled());
    const QPoint before = f.pos();
    p.receiveForwarded({"/w", "/scr1", "/h"}, dir.path());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(p.panels.shadeShown());
    EXPECT_EQ(f.pos(), before);
    EXPECT_EQ(p.settings.st.TxtTask, "0");
    // Everything else still works, driven from outside.
    p.receiveForwarded({fixture("l2_44k_stereo.mp2"), "/s"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "STOP");
    p.receiveForwarded({"/p"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "PLAY");
    p.end_Click();
    EXPECT_FALSE(iniText().contains("TState=")) << "controlled mode does not save TState";
}

TEST_F(PanelTest, TrayOnlyKeepsAPanelWhileThereIsNoTrayIcon) {
    auto& p = start();
    auto& f = p.form1;
    p.receiveForwarded({"/h"}, dir.path());
    EXPECT_EQ(p.settings.st.TxtTask, "1");
    EXPECT_EQ(p.settings.st.TxtTaskState, "0");
    EXPECT_TRUE(f.isVisible());
    p.setTrayIconShown([] { return true; });
    p.receiveForwarded({"/h"}, dir.path());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(p.panels.shadeShown());
    p.receiveForwarded({"/n"}, dir.path());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(p.settings.st.TxtTask, "0");
}

TEST_F(PanelTest, WindowKeyOnlyDecidesWhereToStart) {
    writeIni(("[KOVA]\nVersion=201RSX\n[Setting]\nWindow=1\nFileName=" + fixture("l2_44k_stereo.mp2") + "\n").toUtf8());
    // A file named on the command line starts in the main panel, and the
    // panel in use (not the key read) is what is saved.
    auto& p = start({fixture("l1_32k_mono.mp1")});
    EXPECT_TRUE(p.form1.isVisible());
    EXPECT_FALSE(p.panels.shadeShown());
    p.end_Click();
    EXPECT_TRUE(iniText().contains("Window=0"));
}

TEST_F(PanelTest, FileAndOptionsOnAFirstStart) {
    {
        auto& p = start({fixture("l2_44k_stereo.mp2"), "/p", "/r1"});
        EXPECT_EQ(p.settings.st.diswin, fixture("l2_44k_stereo.mp2"));
        EXPECT_EQ(p.form1.lbState->text(), "PLAY");
        EXPECT_TRUE(p.form1.chrepeat->isChecked());
        p.end_Click();
    }
    // Options alone name no file: the remembered file is reopened.
    auto& p = start({"/s"});
    EXPECT_EQ(p.settings.st.diswin, fixture("l2_44k_stereo.mp2"));
    EXPECT_NE(p.form1.lbTrackName->text(), "ERROR");
}

}  // namespace
}  // namespace kova::test
