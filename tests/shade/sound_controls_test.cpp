// Fade-in, fade-out, fade out now, pitch, speed and repeat of the main panel,
// observed on the real engine: what it reports and what it renders.
#include <QCheckBox>
#include <QLabel>

#include <cmath>

#include "../common/audio_measure.h"
#include "../ui/ui_env.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"

namespace kova::test {
namespace {

using panels::ActionId;

// pcm16_44k_stereo.wav: 5 s of 1000 Hz at -20 dBFS.
const char* kTone = "pcm16_44k_stereo.wav";

// Adds to PanelTest a way to render a whole file and read back its left channel, and a click that
// lands where a check box toggles; start() from the base gives a started program.
class SoundControlsTest : public PanelTest {
protected:
    // Capture is switched on by playToEnd and by FadeOutNowStopsThePlayEarly; switching it off
    // here keeps it from reaching into the next test before the base fixture tears the program
    // down.
    void TearDown() override {
        engine::setCaptureEnabled(false);
        PanelTest::TearDown();
    }
    // Opens `name` through the player (which plays it) on the untimed output
    // and returns the left channel of everything rendered to the end.
    std::vector<float> playToEnd(app::Program& p, const char* name) {
        // The untimed null output is chosen so that a whole file is rendered within the 20000 ms
        // wait below.
        engine::setOutputMode(engine::OutputMode::NullUntimed);
        engine::setCaptureEnabled(true);
        // Throws away whatever was captured before, so the result holds only this file.
        engine::takeCapturedAudio();
        p.player.openFile(fixture(name));
        // State 0 is taken as the end of playing. On timeout the test fails, but whatever was
        // captured is still returned.
        EXPECT_TRUE(waitFor([] { return vbmp3_getState(nullptr) == 0; }, 20000));
        const engine::CapturedAudio a = engine::takeCapturedAudio();
        std::vector<float> left;
        // Samples are interleaved, so stepping by the channel count picks the first sample of each
        // frame: for stereo, 2000 samples give 1000 left values. With zero channels the loop never
        // runs and the vector stays empty.
        for (std::size_t i = 0; a.channels > 0 && i < a.samples.size(); i += std::size_t(a.channels))
            left.push_back(a.samples[i]);
        return left;
    }
    // Clicks 5 pixels from the left edge at half height, so the box is toggled by a real mouse
    // click rather than by setChecked.
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }
};

// Each setValue must reach the engine and the text at once. The values lie on both sides of 100.
TEST_F(SoundControlsTest, PitchBarSendsItsValueAndShowsThePitchInForce) {
    auto& p = start();
    panels::Form1& f = p.form1;
    for (int v : {300, 50, 150, 100}) {
        f.hscPitch->setValue(v);
        EXPECT_EQ(vbmp3_getPitch(), v);
        EXPECT_EQ(f.txtPitch->text(), QString::number(v));
    }
    // Dragging the thumb sends every position it passes.
    f.hscPitch->setSliderDown(true);
    // With the thumb held down, each position must reach the engine, so values are not held back
    // until release.
    f.hscPitch->setSliderPosition(220);
    EXPECT_EQ(vbmp3_getPitch(), 220);
    f.hscPitch->setSliderDown(false);
    // A page step of the bar is 20.
    f.hscPitch->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(vbmp3_getPitch(), 240);
    EXPECT_EQ(f.txtPitch->text(), "240");
}

TEST_F(SoundControlsTest, ClickOnThePitchTextResetsTo100AndSendsNothingAt100) {
    auto& p = start();
    panels::Form1& f = p.form1;
    f.hscPitch->setValue(250);
    // A click on the text moves the bar back to 100, and that change sends 100 to the engine.
    QTest::mouseClick(f.txtPitch, Qt::LeftButton);
    EXPECT_EQ(f.hscPitch->value(), 100);
    EXPECT_EQ(vbmp3_getPitch(), 100);
    // The bar already stands at 100: the engine is not told again.
    vbmp3_setPitch(130);
    QTest::mouseClick(f.txtPitch, Qt::LeftButton);
    EXPECT_EQ(vbmp3_getPitch(), 130);
    EXPECT_EQ(f.txtPitch->text(), "100");
}

TEST_F(SoundControlsTest, SpeedButtonsSetTheTempoStepAndTheLabel) {
    auto& p = start();
    panels::Form1& f = p.form1;
    EXPECT_EQ(f.lbspd->text(), "x1");
    struct Case {
        panels::ImageButton* button;
        const char* label;
        double seconds;
    };
    // The 5 s tone renders in 5 / step seconds at the same pitch.
    const Case cases[] = {{f.cmdx2, "x2", 2.5}, {f.cmdx3, "x3", 5.0 / 3}, {f.cmdNomal, "x1", 5.0}};
    for (const Case& c : cases) {
        emit c.button->clicked();
        EXPECT_EQ(f.lbspd->text(), c.label);
        const auto left = playToEnd(p, kTone);
        // The margin is 3%. For x2 that is 2.5 ± 0.075 s, or about 110250 ± 3300 left samples.
        EXPECT_NEAR(double(left.size()) / 44100, c.seconds, c.seconds * 0.03) << c.label;
    }
}

TEST_F(SoundControlsTest, DoubleThenNormalEndsAtNormalSpeed) {
    auto& p = start();
    emit p.form1.cmdx2->clicked();
    emit p.form1.cmdNomal->clicked();
    EXPECT_EQ(p.form1.lbspd->text(), "x1");
    // 0.15 s is the same 3% of 5 s that is allowed above.
    EXPECT_NEAR(double(playToEnd(p, kTone).size()) / 44100, 5.0, 0.15);
}

TEST_F(SoundControlsTest, FadeInBoxAndOperations) {
    auto& p = start();
    panels::Form1& f = p.form1;
    // One second of frames at 44100 Hz.
    const std::size_t r = 44100;
    auto rampsUp = [&] {
        const auto left = playToEnd(p, kTone);
        // A ramp means the first 50 ms (samples 0 to 2205) lies more than 20 dB below the fourth
        // second (samples 132300 to 176400).
        return rmsDb(left, 0, r / 20) < rmsDb(left, 3 * r, 4 * r) - 20;
    };
    // The click must move the box, the action and the sound state together.
    clickBox(f.chkFadeIn);
    ASSERT_TRUE(f.chkFadeIn->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::FadeIn));
    EXPECT_TRUE(p.sound.fadeIn());
    EXPECT_TRUE(rampsUp());

    // Switching it off through the sound object must clear the box and the action as well, and the
    // tone must then start at full level.
    p.sound.setFadeIn(false);
    EXPECT_FALSE(f.chkFadeIn->isChecked());
    EXPECT_FALSE(p.actions.isChecked(ActionId::FadeIn));
    EXPECT_FALSE(rampsUp());

    p.sound.setFadeIn(true);
    EXPECT_TRUE(f.chkFadeIn->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::FadeIn));
    // Already on: switching it on again still tells the engine.
    vbmp3_setFadeIn(0);
    p.sound.setFadeIn(true);
    EXPECT_TRUE(rampsUp());
}

TEST_F(SoundControlsTest, FadeOutBoxAndOperations) {
    auto& p = start();
    panels::Form1& f = p.form1;
    const std::size_t r = 44100;
    auto rampsDown = [&] {
        const auto left = playToEnd(p, kTone);
        // The render must be longer than one second. Its last 50 ms must then lie more than 20 dB
        // below the span from 0.1 s to 0.5 s.
        return left.size() > r && rmsDb(left, left.size() - r / 20, left.size()) < rmsDb(left, r / 10, r / 2) - 20;
    };
    clickBox(f.chkFadeOut);
    ASSERT_TRUE(f.chkFadeOut->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::FadeOut));
    EXPECT_TRUE(rampsDown());
    // A second click unchecks the box, and the tone must then end at full level.
    clickBox(f.chkFadeOut);
    EXPECT_FALSE(f.chkFadeOut->isChecked());
    EXPECT_FALSE(p.actions.isChecked(ActionId::FadeOut));
    EXPECT_FALSE(rampsDown());
    // When the state is set through the sound object, the box follows it.
    p.sound.setFadeOut(true);
    EXPECT_TRUE(f.chkFadeOut->isChecked());
    EXPECT_TRUE(rampsDown());
    p.sound.setFadeOut(false);
    EXPECT_FALSE(f.chkFadeOut->isChecked());
    EXPECT_FALSE(p.actions.isChecked(ActionId::FadeOut));
}

TEST_F(SoundControlsTest, FadeOutNowStopsThePlayEarly) {
    auto& p = start();
    // Capture is started and emptied here, so the measured length covers only this file.
    engine::setCaptureEnabled(true);
    engine::takeCapturedAudio();
    ASSERT_TRUE(p.player.openFile(fixture("l3_44k_joint_cbr128.mp3")));  // 10 s
    // State 1 is taken as playing, so the fade-out starts on a file that is already under way.
    ASSERT_EQ(vbmp3_getState(nullptr), 1);
    emit p.form1.cmdFadeOutNow->clicked();
    ASSERT_TRUE(waitFor([] { return vbmp3_getState(nullptr) == 0; }, 12000));
    const auto heard = engine::takeCapturedAudio();
    ASSERT_GT(heard.channels, 0);
    // Samples divided by channels and by rate give the seconds heard. Less than 8 s of a 10 s file
    // shows that the fade ended the play early.
    EXPECT_LT(double(heard.samples.size()) / heard.channels / heard.rate, 8.0);
}

TEST_F(SoundControlsTest, RepeatBoxAndOperations) {
    auto& p = start();
    panels::Form1& f = p.form1;
    // The box, the action and the sound state must agree after each of the three changes.
    clickBox(f.chrepeat);
    EXPECT_TRUE(f.chrepeat->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_TRUE(p.sound.repeat());
    p.sound.setRepeat(false);
    EXPECT_FALSE(f.chrepeat->isChecked());
    EXPECT_FALSE(p.actions.isChecked(ActionId::Repeat));
    p.sound.setRepeat(true);
    EXPECT_TRUE(f.chrepeat->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::Repeat));
}

// The first program sets x3, both fades and repeat, then ends through end_Click. The second start
// must come back at x1 with speed step 1, but with the three boxes and their actions on again.
TEST_F(SoundControlsTest, SpeedIsNotStoredButFadesAndRepeatAre) {
    {
        auto& p = start();
        emit p.form1.cmdx3->clicked();
        p.sound.setFadeIn(true);
        p.sound.setFadeOut(true);
        p.sound.setRepeat(true);
        // Ends the first program before the second start, so the second start reads only what was
        // kept from this one.
        p.end_Click();
    }
    auto& p = start();
    panels::Form1& f = p.form1;
    EXPECT_EQ(f.lbspd->text(), "x1");
    EXPECT_EQ(p.sound.speedStep(), 1);
    EXPECT_TRUE(f.chkFadeIn->isChecked() && p.actions.isChecked(ActionId::FadeIn));
    EXPECT_TRUE(f.chkFadeOut->isChecked() && p.actions.isChecked(ActionId::FadeOut));
    EXPECT_TRUE(f.chrepeat->isChecked() && p.actions.isChecked(ActionId::Repeat));
}

}  // namespace
}  // namespace kova::test
