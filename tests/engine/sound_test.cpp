// Sound settings measured on what the engine renders: equalizer, pitch,
// speed, volumes, fades.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine_env.h"

namespace kova::test {
namespace {

// pcm16_44k_stereo.wav: 5 s of 1000 Hz at -20 dBFS (RMS about -23 dB).
const char* kTone = "pcm16_44k_stereo.wav";

double seconds(const engine::CapturedAudio& a) {
    return a.channels ? double(a.samples.size()) / a.channels / a.rate : 0;
}

TEST_F(EngineTest, EqualizerBoostsAndCutsTheBandOfTheTone) {
    const auto flat = playToEnd(fixture(kTone));
    const double base = toneDb(channel(flat, 0), 44100, 1000);

    struct Case {
        int band, gain;
        double expectDb, tolerance;
    };
    const Case cases[] = {
        {4, 128, 12.0, 0.6}, {4, -128, -12.0, 0.8}, {4, 64, 6.0, 0.4}, {0, 128, 0.0, 0.3}, {9, -128, 0.0, 0.3}};
    for (const Case& c : cases) {
        std::int32_t gains[10] = {};
        gains[c.band] = c.gain;
        ASSERT_EQ(vbmp3_setEqualizer(gains), 1);
        const auto heard = playToEnd(fixture(kTone));
        EXPECT_NEAR(toneDb(channel(heard, 0), 44100, 1000) - base, c.expectDb, c.tolerance)
            << "band " << c.band << " gain " << c.gain;
    }
    ASSERT_EQ(vbmp3_setEqualizer(nullptr), 1);
    EXPECT_TRUE(playToEnd(fixture(kTone)).samples == flat.samples);
}

TEST_F(EngineTest, BoostedLoudAudioDoesNotClip) {
    std::int32_t gains[10];
    std::fill(gains, gains + 10, 128);
    ASSERT_EQ(vbmp3_setEqualizer(gains), 1);
    // float32_44k_stereo.wav peaks at half scale: +12 dB would reach 2.0.
    const auto heard = playToEnd(fixture("float32_44k_stereo.wav"));
    ASSERT_FALSE(heard.samples.empty());
    float peak = 0;
    for (float s : heard.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.99f);
    EXPECT_GT(peak, 0.9f);
}

// A slowed-down start gives the time-stretcher nothing to hand out for the
// first small blocks; the equalizer after it must cope with empty blocks
// (run under the undefined-behaviour checker this catches pointer faults).
TEST_F(EngineTest, EqualizerBehindAStretcherThatHasNothingYet) {
    DecodeOption d{0, 0, 1024};  // the smallest blocks
    ASSERT_EQ(vbmp3_setDecodeOption(&d), 1);
    std::int32_t gains[10] = {};
    gains[4] = 64;
    ASSERT_EQ(vbmp3_setEqualizer(gains), 1);
    vbmp3_setPitch(50);
    const auto heard = playToEnd(fixture(kTone));
    EXPECT_NEAR(seconds(heard), 10.0, 0.3);
    EXPECT_NEAR(dominantHz(channel(heard, 0), 44100, 200, 4000), 500, 5);
}

// One damaged sample in a float WAVE file (NaN or infinity) is heard as a
// moment of silence: it must not poison the equalizer's filters for the rest
// of the track.
TEST_F(EngineTest, NonFiniteSamplesInFloatWaveAreSilenced) {
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    std::int32_t gains[10] = {};
    gains[4] = 64;
    ASSERT_EQ(vbmp3_setEqualizer(gains), 1);
    for (const float value : bad) {
        SCOPED_TRACE(value);
        auto samples = sineFrames(44100, 2, 2.0, 1000, 0.25f);
        samples[2 * 22050] = value;  // left, at 0.5 s
        samples[2 * 30000 + 1] = value;
        const std::string path = tempDir() + "/poisoned.wav";
        ASSERT_TRUE(writeWave(path, 44100, 2, samples, SF_FORMAT_FLOAT));
        const auto heard = playToEnd(path);
        ASSERT_EQ(heard.samples.size(), samples.size());
        EXPECT_TRUE(std::all_of(heard.samples.begin(), heard.samples.end(), [](float v) { return std::isfinite(v); }));
        const auto left = channel(heard, 0);
        // The tone goes on after the damaged sample at the boosted level.
        EXPECT_NEAR(rmsDb(left, 66150, 88200), rmsDb(left, 4410, 17640), 0.2);
    }
}

struct SpeedCase {
    int pitch, step;
    double hz, sec;
};

class SpeedTest : public EngineTest, public ::testing::WithParamInterface<SpeedCase> {};

// Pitch changes rate, pitch and tempo together; the speed step changes only
// the tempo. Both combine.
TEST_P(SpeedTest, FrequencyAndDuration) {
    const SpeedCase& c = GetParam();
    vbmp3_setPitch(c.pitch);
    EXPECT_EQ(vbmp3_getPitch(), c.pitch);
    ASSERT_EQ(vbmp3_setStepPitch(c.step, 5), 1);
    const auto heard = playToEnd(fixture(kTone));
    EXPECT_NEAR(seconds(heard), c.sec, c.sec * 0.03);
    EXPECT_NEAR(dominantHz(channel(heard, 0), 44100, 200, 4000), c.hz, c.hz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Steps, SpeedTest,
                         ::testing::Values(SpeedCase{200, 1, 2000, 2.5}, SpeedCase{50, 1, 500, 10},
                                           SpeedCase{100, 2, 1000, 2.5}, SpeedCase{100, 3, 1000, 5.0 / 3},
                                           SpeedCase{150, 2, 1500, 5.0 / 3}));

TEST_F(EngineTest, PitchIsLimitedToItsRange) {
    EXPECT_EQ(vbmp3_setPitch(400), 300);
    EXPECT_EQ(vbmp3_getPitch(), 300);
    vbmp3_setPitch(10);
    EXPECT_EQ(vbmp3_getPitch(), 50);
}

// Position stays in the file's own seconds at any speed.
TEST_F(EngineTest, PositionIsFileTimeAtDoubleSpeed) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    vbmp3_setStepPitch(2, 5);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double pos = vbmp3_getPlaySamples() / 44100.0;
    // Twice the wall time, less what is still queued in the output.
    EXPECT_GT(pos, 2 * wall - 1.4);
    EXPECT_LT(pos, 2 * wall + 0.2);
}

TEST_F(EngineTest, VolumesScaleEachChannel) {
    const auto full = playToEnd(fixture(kTone));
    const double base = rmsDb(channel(full, 0));
    vbmp3_setSoftVolume(50, 100);
    auto heard = playToEnd(fixture(kTone));
    EXPECT_NEAR(rmsDb(channel(heard, 0)) - base, -6.02, 0.05);
    EXPECT_NEAR(rmsDb(channel(heard, 1)) - base, 0.0, 0.01);
    vbmp3_setSoftVolume(100, 100);
    vbmp3_setVolume(100, 25);  // the output stream's own volume
    heard = playToEnd(fixture(kTone));
    EXPECT_NEAR(rmsDb(channel(heard, 0)) - base, 0.0, 0.01);
    EXPECT_NEAR(rmsDb(channel(heard, 1)) - base, -12.04, 0.05);
    vbmp3_setVolume(0, 0);
    heard = playToEnd(fixture(kTone));
    EXPECT_LT(rmsDb(heard.samples), -150);
    EXPECT_EQ(vbmp3_getWaveOutSupport(), 1);
}

TEST_F(EngineTest, MonoMixHoldsBothChannels) {
    DecodeOption d{0, 1, 24000};
    ASSERT_EQ(vbmp3_setDecodeOption(&d), 1);
    // Left 200 Hz, right 3000 Hz, both at -12 dBFS.
    const auto heard = playToEnd(fixture("sweep_44k_stereo.wav"));
    ASSERT_EQ(heard.channels, 1);
    const auto mono = channel(heard, 0);
    EXPECT_NEAR(toneDb(mono, 44100, 200), toneDb(mono, 44100, 3000), 0.5);
    EXPECT_GT(toneDb(mono, 44100, 200), -25);
}

TEST_F(EngineTest, FadeInRampsUpOverTwoSeconds) {
    vbmp3_setFadeIn(1);
    const auto left = channel(playToEnd(fixture(kTone)), 0);  // 5 s
    const std::size_t r = 44100;
    const double steady = rmsDb(left, 3 * r, 4 * r);
    EXPECT_LT(rmsDb(left, 0, r / 20), steady - 20);                         // the first 50 ms
    EXPECT_NEAR(rmsDb(left, r - r / 40, r + r / 40), steady - 6.02, 0.3);   // half way up at 1 s
    EXPECT_NEAR(rmsDb(left, 2 * r + r / 10, 2 * r + r / 5), steady, 0.05);  // done after 2 s
}

TEST_F(EngineTest, TrackFadeOutRampsTheLastFiveSeconds) {
    vbmp3_setFadeOut(1);
    const auto left = channel(playToEnd(fixture("sweep_44k_stereo.wav")), 0);  // 8 s
    const std::size_t r = 44100;
    ASSERT_EQ(left.size(), 8 * r);
    const double steady = rmsDb(left, r / 2, 2 * r);
    EXPECT_NEAR(rmsDb(left, 11 * r / 2 - r / 40, 11 * r / 2 + r / 40), steady - 6.02, 0.3);  // 2.5 s before the end
    EXPECT_LT(rmsDb(left, left.size() - r / 20), steady - 20);
}

// The whole ramp is heard: what the timed output has played when the state
// turns 0 ends at silence, after a ramp of three seconds (nothing queued in
// the output is dropped at the end).
TEST_F(EngineTest, FadeOutNowIsHeardToItsEnd) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    Vbmp3Option o{30, 20, 5, 0};  // about 0.5 s queued in the output
    ASSERT_EQ(vbmp3_setVbmp3Option(&o), 1);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(vbmp3_fadeOut(), 1);
    ASSERT_TRUE(waitForState(0, 8000));
    const auto heard = engine::takeCapturedAudio();
    const auto left = channel(heard, 0);
    const std::size_t r = 44100;
    ASSERT_GT(left.size(), 3 * r);
    const double steady = rmsDb(left, r / 10, r / 5);
    EXPECT_LT(rmsDb(left, left.size() - r / 20), steady - 30);  // the last 50 ms
    // Half way down the linear ramp (-6 dB) 1.5 s before the end.
    EXPECT_NEAR(rmsDb(left, left.size() - 3 * r / 2 - r / 40, left.size() - 3 * r / 2 + r / 40), steady - 6.02, 0.5);
}

TEST_F(EngineTest, FadeOutNowRampsDownThenStops) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_fadeOut(), 0);  // nothing plays
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(vbmp3_fadeOut(), 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    ASSERT_TRUE(waitForState(0, 8000));
    const auto heard = engine::takeCapturedAudio();
    const auto left = channel(heard, 0);
    ASSERT_GT(left.size(), 44100u * 3);
    EXPECT_LT(rmsDb(left, left.size() - 2205), rmsDb(left, 4410, 8820) - 25);
    // It stopped early: well before the file's 10 s.
    EXPECT_LT(left.size(), 44100u * 8);
}

}  // namespace
}  // namespace kova::test
