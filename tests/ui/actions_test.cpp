// One check mark, many ways in: keys, buttons and check boxes, the actions
// themselves (as the menus trigger them) and command-line options all reach
// the same action, and the action's mark, what the panel shows and the sound
// state never disagree.
#include <QCheckBox>

#include <functional>
#include <map>

#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using panels::ActionId;

struct Views {
    bool action;  // the action's check mark
    bool panel;   // what the main panel shows
    bool state;   // the sound state
};

Views viewsOf(app::Program& p, ActionId id) {
    const bool mark = p.actions.isChecked(id);
    switch (id) {
        case ActionId::Repeat:
            return {mark, p.form1.chrepeat->isChecked(), p.sound.repeat()};
        case ActionId::FadeIn:
            return {mark, p.form1.chkFadeIn->isChecked(), p.sound.fadeIn()};
        case ActionId::FadeOut:
            return {mark, p.form1.chkFadeOut->isChecked(), p.sound.fadeOut()};
        default:  // Mute: the panel shows it as a volume bar at the bottom
            return {mark, p.form1.scLVol->value() == 100 || p.form1.scRVol->value() == 100, p.sound.muted()};
    }
}

void pressKey(app::Program& p, Qt::Key key) {
    QTest::keyClick(p.form1.windowHandle(), key);
}

TEST_F(PanelTest, KeysButtonsMenusAndOptionsShareOneCheckMark) {
    auto& p = start();
    ASSERT_TRUE(p.form1.isVisible());
    struct Step {
        const char* how;
        std::function<void(app::Program&)> act;
        ActionId id;
        bool on;
    };
    const Step steps[] = {
        {"Repeat box clicked", [](app::Program& p) { p.form1.chrepeat->click(); }, ActionId::Repeat, true},
        {"/r0", [](app::Program& p) { p.CommandLineSplit({"/r0"}); }, ActionId::Repeat, false},
        {"/r1", [](app::Program& p) { p.CommandLineSplit({"/r1"}); }, ActionId::Repeat, true},
        {"/r1 again", [](app::Program& p) { p.CommandLineSplit({"/r1"}); }, ActionId::Repeat, true},
        {"Repeat box clicked again", [](app::Program& p) { p.form1.chrepeat->click(); }, ActionId::Repeat, false},
        {"Repeat menu item", [](app::Program& p) { p.actions.trigger(ActionId::Repeat); }, ActionId::Repeat, true},
        {"R key (no shortcut)", [](app::Program& p) { pressKey(p, Qt::Key_R); }, ActionId::Repeat, true},
        {"/r0 forwarded", [this](app::Program& p) { p.receiveForwarded({"/r0"}, dir.path()); }, ActionId::Repeat,
         false},
        {"F4 key on the panel", [](app::Program& p) { pressKey(p, Qt::Key_F4); }, ActionId::Mute, true},
        {"mute button clicked", [](app::Program& p) { QTest::mouseClick(p.form1.btmute, Qt::LeftButton); },
         ActionId::Mute, false},
        {"F4 from the key table", [](app::Program& p) { p.actions.triggerKey(115); }, ActionId::Mute, true},
        {"F4 with shortcuts off",
         [](app::Program& p) {
             p.settings.st.TxtShoutCut = "1";
             pressKey(p, Qt::Key_F4);
             p.settings.st.TxtShoutCut = "0";
         },
         ActionId::Mute, true},
        {"F4 key again", [](app::Program& p) { pressKey(p, Qt::Key_F4); }, ActionId::Mute, false},
        {"FadeIn box clicked", [](app::Program& p) { p.form1.chkFadeIn->click(); }, ActionId::FadeIn, true},
        {"/i0", [](app::Program& p) { p.CommandLineSplit({"/i0"}); }, ActionId::FadeIn, false},
        {"/o1", [](app::Program& p) { p.CommandLineSplit({"/o1"}); }, ActionId::FadeOut, true},
        {"FadeOut box clicked", [](app::Program& p) { p.form1.chkFadeOut->click(); }, ActionId::FadeOut, false},
        {"/r1 after all that", [](app::Program& p) { p.CommandLineSplit({"/r1"}); }, ActionId::Repeat, true},
    };
    // Every mark is checked after every step: a way in must not move
    // another action's mark either.
    std::map<ActionId, bool> expected{
        {ActionId::Repeat, false}, {ActionId::Mute, false}, {ActionId::FadeIn, false}, {ActionId::FadeOut, false}};
    for (const auto& [id, on] : expected) {
        const Views v = viewsOf(p, id);
        ASSERT_FALSE(v.action || v.panel || v.state) << panels::actionName(id) << " at start";
    }
    for (const Step& s : steps) {
        s.act(p);
        expected[s.id] = s.on;
        for (const auto& [id, on] : expected) {
            const Views v = viewsOf(p, id);
            EXPECT_EQ(v.action, on) << s.how << ": " << panels::actionName(id) << " action";
            EXPECT_EQ(v.panel, on) << s.how << ": " << panels::actionName(id) << " on the panel";
            EXPECT_EQ(v.state, on) << s.how << ": " << panels::actionName(id) << " sound state";
        }
    }
    // The state is what is saved.
    p.end_Click();
    EXPECT_TRUE(iniText().contains("Repeat=1"));
    EXPECT_TRUE(iniText().contains("FadeIn=0"));
}

}  // namespace
}  // namespace kova::test
