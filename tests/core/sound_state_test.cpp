// The sound state: volumes and mute, fades, pitch, repeat and the equalizer,
// with what reaches the settings and what is announced.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "config/settings.h"
#include "engine/vbmp3.h"
#include "sound/sound_state.h"

namespace kova::test {
namespace {

using config::Key;

// settings is declared first so it exists when sound is built from it.
class SoundStateTest : public ::testing::Test {
protected:
    config::Settings settings;
    sound::SoundState sound{settings};
};

// With bars at 20/35, muting stores 100 as the left volume, and unmuting brings back 20 and 35;
// the first muteChanged carries true.
TEST_F(SoundStateTest, MuteRemembersAndGivesBack) {
    sound.setBars(20, 35);
    QSignalSpy muted(&sound, &sound::SoundState::muteChanged);
    sound.toggleMute();
    EXPECT_TRUE(sound.muted());
    EXPECT_EQ(settings.number(Key::LVolume), 100);
    sound.toggleMute();
    EXPECT_FALSE(sound.muted());
    EXPECT_EQ(sound.leftBar(), 20);
    EXPECT_EQ(sound.rightBar(), 35);
    ASSERT_EQ(muted.count(), 2);
    EXPECT_TRUE(muted.at(0).at(0).toBool());
}

// Turning common volume on takes the left bar (10) as the main bar; moving the main bar sets both
// channels, and turning common volume off leaves them where they are.
TEST_F(SoundStateTest, CommonVolumeMovesBothChannels) {
    sound.setBars(10, 60);
    sound.setCommonVolume(true);
    EXPECT_EQ(settings.st.TxtLRVol, QStringLiteral("1"));
    EXPECT_EQ(sound.mainBar(), 10);
    sound.setMainBar(45);
    EXPECT_EQ(sound.leftBar(), 45);
    EXPECT_EQ(sound.rightBar(), 45);
    sound.setCommonVolume(false);
    EXPECT_EQ(sound.leftBar(), 45);
}

// 150 is accepted and 400 is refused, leaving 150; a speed step of 4 is refused and the step stays
// at 1.
TEST_F(SoundStateTest, ValuesOutsideTheControlsAreRefused) {
    sound.setPitch(150);
    sound.setPitch(400);
    EXPECT_EQ(sound.pitch(), 150);
    sound.setSpeedStep(4);
    EXPECT_EQ(sound.speedStep(), 1);
}

TEST_F(SoundStateTest, ChangesAreAnnouncedAndStored) {
    QSignalSpy repeat(&sound, &sound::SoundState::repeatChanged);
    QSignalSpy fadeIn(&sound, &sound::SoundState::fadeInChanged);
    sound.setRepeat(true);
    sound.setRepeat(true);  // no change, no signal
    sound.setFadeIn(true);
    EXPECT_EQ(repeat.count(), 1);
    EXPECT_EQ(fadeIn.count(), 1);
    EXPECT_EQ(settings.number(Key::Repeat), 1);
    EXPECT_EQ(settings.number(Key::FadeIn), 1);
}

// The tap sees the gains handed on, or nullptr when the equalizer is off, so on records whether it
// was switched on.
TEST_F(SoundStateTest, PatternsSetTheGainsAndSwitchTheEqualizerOn) {
    settings.st.TxtSetGE = QStringLiteral("0");
    sound::EqGains sent{};
    bool on = false;
    sound::setEqualizerTap([&](const sound::EqGains* g) {
        on = g != nullptr;
        if (g) sent = *g;
    });
    // Pattern popup index 2 is the first pattern after "Normal" and a separator.
    const sound::EqPattern* pattern = sound::eqPatternAt(2);
    ASSERT_NE(pattern, nullptr);
    sound.applyEqPattern(2);
    EXPECT_TRUE(sound.equalizerOn());
    EXPECT_TRUE(on);
    EXPECT_EQ(sent, pattern->gains);
    EXPECT_EQ(sound.eqGains(), pattern->gains);
    // The settings hold the sliders: the negated gains.
    EXPECT_EQ(settings.number(Key::EQ0), -pattern->gains[0]);
    // The tap is cleared because its lambda holds references to this test's locals; leaving it set
    // would leave it pointing at them after the test ends.
    sound::setEqualizerTap({});
}

}  // namespace
}  // namespace kova::test
