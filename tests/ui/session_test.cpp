// What a session keeps when it ends without a quit, and what a failed open
// tells the user.
#include <QLabel>

#include "panels/action_registry.h"
#include "panels/widgets/volume_bar.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using config::Key;
using panels::ActionId;

// A change is on disk shortly after it is made: a session cut off by the
// display going away or a kill keeps it.
TEST_F(PanelTest, AChangeIsSavedWithoutAQuit) {
    auto& p = start();
    p.form1.hscPitch->setValue(150);
    p.actions.trigger(ActionId::Repeat);
    ASSERT_TRUE(waitFor([&] { return iniText().contains("Pitch=150") && iniText().contains("Repeat=1"); }, 8000))
        << iniText().toStdString();
    EXPECT_EQ(quits, 0);
}

// "/a" (do not save) holds for these saves too.
TEST_F(PanelTest, NothingIsSavedWhileSavingIsOff) {
    auto& p = start({QStringLiteral("/a")});
    p.form1.hscPitch->setValue(200);
    p.saveIfChanged();
    QTest::qWait(2500);
    EXPECT_FALSE(iniText().contains("Pitch=200"));
    p.end_Click();
    EXPECT_FALSE(iniText().contains("Pitch=200"));
}

// The height is kept in twips exactly as the panel's sizes are given.
TEST_F(PanelTest, TheSettingsRowHeightIsSavedInTwips) {
    auto& p = start();
    p.actions.trigger(ActionId::SettingsRow);
    p.end_Click();
    EXPECT_TRUE(iniText().contains("SetWin=3140")) << iniText().toStdString();
}

// "ERROR" as the panel has always shown it, with the reason as its tip.
TEST_F(PanelTest, AFailedOpenSaysWhyInTheTip) {
    auto& p = start();
    const struct { QString path; } cases[] = {{dir.filePath(QStringLiteral("missing.mp3"))}, {fixture("text.mp3")}};
    QStringList reasons;
    for (const auto& c : cases) {
        EXPECT_FALSE(p.player.openFile(c.path));
        EXPECT_EQ(p.form1.lbTrackName->text(), QStringLiteral("ERROR"));
        EXPECT_FALSE(p.form1.lbTrackName->toolTip().isEmpty());
        reasons << p.form1.lbTrackName->toolTip();
    }
    EXPECT_NE(reasons.value(0), reasons.value(1));
}

}  // namespace
}  // namespace kova::test
