// The spectrum and wave data follow what is audible.
#include <chrono>
#include <thread>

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
    // 1000 Hz peaking at 0.5: bin 1000 / (44100 / 512) = 11.6.
    ASSERT_NE(vbmp3_open(fixture("float32_44k_stereo.wav").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    for (int window = 0; window < 4; ++window) {
        ASSERT_EQ(vbmp3_setFftWindow(window), 1);
        std::int32_t a[256], b[256];
        ASSERT_EQ(vbmp3_getSpectrum(a, b), 1);
        const int peak = int(std::max_element(a, a + 256) - a);
        EXPECT_TRUE(peak == 11 || peak == 12) << "window " << window << " peak " << peak;
        EXPECT_NEAR(a[peak], 110 - 6, 4) << "window " << window;
        EXPECT_EQ(*std::max_element(b, b + 256), a[peak]);
        if (window == 1 || window == 3) {
            EXPECT_LT(a[60], 40) << "far bins sit under the floor";
        }
    }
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
