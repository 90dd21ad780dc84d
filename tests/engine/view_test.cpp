// The spectrum and wave data follow what is audible.
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/analysis/analysis_tap.h"
#include "engine/analysis/spectrum.h"
#include "engine_env.h"

namespace kova::test {
namespace {

TEST_F(EngineTest, ViewDataIsZeroWhenStopped) {
    std::int32_t a[256], b[256];
    std::fill(a, a + 256, 7);
    std::fill(b, b + 256, 7);
    EXPECT_EQ(vbmp3_getSpectrum(a, b), 1);
    EXPECT_TRUE(std::all_of(a, a + 256, [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(b, b + 256, [](int v) { return v == 0; }));
    std::fill(a, a + 256, 7);
    EXPECT_EQ(vbmp3_getWave(a, b), 1);
    EXPECT_TRUE(std::all_of(a, a + 256, [](int v) { return v == 0; }));
}

TEST_F(EngineTest, SpectrumPeaksInTheToneBinOnEveryWindow) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    // 1000 Hz peaking at 0.5: band 256 * log(1000 / 20) / log(1000) = 145.0.
    ASSERT_NE(vbmp3_open(fixture("float32_44k_stereo.wav").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    for (int window = 0; window < 4; ++window) {
        ASSERT_EQ(vbmp3_setFftWindow(window), 1);
        std::int32_t a[256], b[256];
        ASSERT_EQ(vbmp3_getSpectrum(a, b), 1);
        const int peak = int(std::max_element(a, a + 256) - a);
        EXPECT_TRUE(peak == 144 || peak == 145) << "window " << window << " peak " << peak;
        EXPECT_NEAR(a[peak], 110 - 6, 4) << "window " << window;
        EXPECT_EQ(*std::max_element(b, b + 256), a[peak]);
        if (window == 1 || window == 3) {
            EXPECT_LT(a[59], 40) << "far bands (100 Hz) sit under the floor";
        }
    }
}

struct BandCase {
    double hz;
    int rate;
    int tolerance;  // bands; wider where a band is narrower than one FFT component
};

class SpectrumBandTest : public ::testing::TestWithParam<BandCase> {};

// Bands are log-spaced from 20 Hz to 20 kHz: a tone lands in the band
// 256 * log(hz / 20) / log(1000) at its level, bands far from it stay under
// the floor, and bands above half the output rate are 0.
TEST_P(SpectrumBandTest, ToneLandsInItsLogBand) {
    const BandCase& c = GetParam();
    engine::AnalysisTap tap;
    tap.reset(c.rate, 2, 0);
    const auto tone = sineFrames(c.rate, 2, 0.5, c.hz, 0.5f);  // -6 dBFS
    tap.push(tone.data(), tone.size() / 2);
    tap.setTiming(std::int64_t(tone.size() / 2), 0, false);
    engine::Spectrum spectrum;
    std::int32_t a[256], b[256];
    ASSERT_TRUE(spectrum.compute(tap, a, b));

    const int expected = int(std::floor(256 * std::log(c.hz / 20) / std::log(1000.0)));
    const int peak = int(std::max_element(a, a + 256) - a);
    EXPECT_NEAR(peak, expected, c.tolerance);
    EXPECT_NEAR(a[peak], 110 - 6, 2);
    EXPECT_EQ(*std::max_element(b, b + 256), a[peak]);
    for (int k = 0; k < 256; ++k) {
        const double lo = 20 * std::pow(1000.0, k / 256.0), hi = 20 * std::pow(1000.0, (k + 1) / 256.0);
        if (lo >= c.rate / 2.0) {
            EXPECT_EQ(a[k], 0) << "band " << k << " lies above half the rate";
        } else if (hi < c.hz / 2 - 100 || lo > c.hz * 2 + 100) {
            // An octave away and beyond the window's leakage (a few
            // components of 21.5 Hz).
            EXPECT_LT(a[k], 40) << "band " << k << " is far from the tone";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, SpectrumBandTest,
                         ::testing::Values(BandCase{100, 44100, 4}, BandCase{440, 44100, 2}, BandCase{1000, 44100, 1},
                                           BandCase{5000, 44100, 1}, BandCase{15000, 44100, 1}, BandCase{440, 22050, 1},
                                           BandCase{5000, 22050, 1}, BandCase{1000, 11025, 1}));

// The tones of the table land in distinct bands, in the order of their
// frequencies, and the 440 Hz one in the left half of the low third of music.
TEST(SpectrumBands, TonesSpreadAcrossTheScale) {
    std::vector<int> peaks;
    for (const double hz : {440.0, 1000.0, 5000.0}) {
        engine::AnalysisTap tap;
        tap.reset(44100, 2, 0);
        const auto tone = sineFrames(44100, 2, 0.5, hz, 0.5f);
        tap.push(tone.data(), tone.size() / 2);
        tap.setTiming(std::int64_t(tone.size() / 2), 0, false);
        engine::Spectrum spectrum;
        std::int32_t a[256], b[256];
        ASSERT_TRUE(spectrum.compute(tap, a, b));
        peaks.push_back(int(std::max_element(a, a + 256) - a));
    }
    EXPECT_LT(peaks[0], 256 / 2);
    EXPECT_GT(peaks[0], 256 / 3);
    EXPECT_LT(peaks[0], peaks[1]);
    EXPECT_LT(peaks[1], peaks[2]);
}

TEST_F(EngineTest, WaveUsesTheHundredScale) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("float32_44k_stereo.wav").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::int32_t a[256], b[256];
    ASSERT_EQ(vbmp3_getWave(a, b), 1);
    EXPECT_NEAR(*std::max_element(a, a + 256), 50, 2);
    EXPECT_NEAR(*std::min_element(a, a + 256), -50, 2);
    vbmp3_stop();
    ASSERT_EQ(vbmp3_getWave(a, b), 1);
    EXPECT_EQ(*std::max_element(a, a + 256), 0);
}

}  // namespace
}  // namespace kova::test
