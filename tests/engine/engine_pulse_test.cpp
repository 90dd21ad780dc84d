// The engine through a real sound server (the private one the test script
// starts). Skips when no server is reachable.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/engine_control.h"
#include "engine/output/pulse_sink.h"
#include "engine/vbmp3.h"

#include "busy_sound_server.h"

namespace {

using namespace std::chrono_literals;

bool waitState(int state, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (vbmp3_getState(nullptr) == state) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(EngineOnSoundServer, PlaysPausesSeeksAndEnds) {
    if (!std::getenv("PULSE_SERVER") || !kova::engine::PulseSink::serverReachable(1500))
        GTEST_SKIP() << "no sound server (run the tests through scripts/test.sh)";
    kova::engine::setOutputMode(kova::engine::OutputMode::Pulse);
    ASSERT_EQ(vbmp3_init(), 1);
    EXPECT_EQ(vbmp3_getWaveOutSupport(), 1);

    OpenInfo info{};
    const std::string file = std::string(KOVA_FIXTURE_DIR) + "/l3_44k_joint_cbr128.mp3";
    ASSERT_NE(vbmp3_open(file.c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    vbmp3_setVolume(60, 40);
    std::this_thread::sleep_for(900ms);
    int32_t sec = -1;
    EXPECT_EQ(vbmp3_getState(&sec), 1);
    EXPECT_GT(vbmp3_getPlaySamples(), 0);

    // The spectrum shows the 1 kHz tone that is audible now (band 144 of
    // the log scale).
    int32_t a[256], b[256];
    ASSERT_EQ(vbmp3_getSpectrum(a, b), 1);
    const int peak = int(std::max_element(a, a + 256) - a);
    EXPECT_TRUE(peak == 144 || peak == 145) << peak;

    ASSERT_EQ(vbmp3_pause(), 1);
    std::this_thread::sleep_for(200ms);
    const int held = vbmp3_getPlaySamples();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(vbmp3_getPlaySamples(), held);
    ASSERT_EQ(vbmp3_restart(), 1);

    // Near the end, then let it run out by itself.
    ASSERT_EQ(vbmp3_seek(8), 1);
    std::this_thread::sleep_for(200ms);
    vbmp3_getState(&sec);
    EXPECT_GE(sec, 8);
    EXPECT_TRUE(waitState(0, 6000ms));
    vbmp3_free();
}

// A short tone ends (state 0) when its last sample has been heard: within a
// few tenths of a second of its length after the start, not seconds later.
TEST(EngineOnSoundServer, ShortToneEndsWhenHeard) {
    if (!std::getenv("PULSE_SERVER") || !kova::engine::PulseSink::serverReachable(1500))
        GTEST_SKIP() << "no sound server (run the tests through scripts/test.sh)";
    kova::test::BusySoundServer busy;
    ASSERT_TRUE(busy.ready());
    kova::engine::setOutputMode(kova::engine::OutputMode::Pulse);
    ASSERT_EQ(vbmp3_init(), 1);
    OpenInfo info{};
    const std::string file = std::string(KOVA_FIXTURE_DIR) + "/pcm8_22k_mono.wav";  // 2.0 s
    ASSERT_NE(vbmp3_open(file.c_str(), &info) & 0xFFFF, 0);
    const double length = vbmp3_getTotalSamples() / double(info.samplingRate);
    // The end event carries the same moment.
    static std::atomic<std::int64_t> toldAtNs;
    toldAtNs = 0;
    vbmp3_setEventCallback(
        [](int32_t event, void*) {
            if (event == kVbmp3EventEnded) toldAtNs = std::chrono::steady_clock::now().time_since_epoch().count();
        },
        nullptr);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(vbmp3_play(), 1);
    EXPECT_TRUE(waitState(0, 8000ms));
    const double ended = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(ended, length - 0.05);
    EXPECT_LT(ended, length + 0.3);
    for (int i = 0; i < 100 && toldAtNs == 0; ++i) std::this_thread::sleep_for(10ms);
    const std::chrono::steady_clock::time_point toldAt{std::chrono::steady_clock::duration(toldAtNs.load())};
    EXPECT_NEAR(std::chrono::duration<double>(toldAt - start).count(), ended, 0.05);
    vbmp3_setEventCallback(nullptr, nullptr);
    vbmp3_free();
}

}  // namespace
