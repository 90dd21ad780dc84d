// Playing, pausing, seeking, options while playing, and decoding to WAVE.
#include <sndfile.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine_env.h"

namespace kova::test {
namespace {

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<float> readWave(const std::string& path, SF_INFO* si) {
    *si = {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, si);
    if (!f) return {};
    std::vector<float> x(std::size_t(si->frames * si->channels));
    sf_readf_float(f, x.data(), si->frames);
    sf_close(f);
    return x;
}

// Without any sound setting the engine hands the decoder's samples through
// untouched, across every wrapper and tag.
TEST_F(EngineTest, PlaysEveryWrapperBitExactToTheEnd) {
    int rate = 0, ch = 0;
    const auto ref = mpg123Decode(fixture("l3_44k_joint_cbr128.mp3"), &rate, &ch);
    ASSERT_FALSE(ref.empty());
    for (const char* f : {"l3_44k_joint_cbr128.mp3", "l3_44k_id3.mp3", "tails.mp3", "riff_rmp3.rmp",
                          "riff_wave_mp3.wav", "macbinary.mp3"}) {
        const auto heard = playToEnd(fixture(f));
        EXPECT_EQ(heard.rate, rate) << f;
        EXPECT_EQ(heard.channels, ch) << f;
        EXPECT_TRUE(heard.samples == ref) << f << ": " << heard.samples.size() << " vs " << ref.size();
        int sec = -1;
        EXPECT_EQ(vbmp3_getState(&sec), 0) << f;
    }
}

TEST_F(EngineTest, PlaysPcmWaveOfEveryWidth) {
    for (const char* f : {"pcm16_44k_stereo.wav", "pcm8_22k_mono.wav", "pcm24_48k_stereo.wav", "pcm32_44k_stereo.wav",
                          "float32_44k_stereo.wav", "ext24_44k_stereo.wav"}) {
        SF_INFO si;
        const auto ref = readWave(fixture(f), &si);
        const auto heard = playToEnd(fixture(f));
        ASSERT_EQ(heard.rate, si.samplerate) << f;
        ASSERT_EQ(heard.channels, si.channels) << f;
        EXPECT_TRUE(heard.samples == ref) << f;
    }
}

TEST_F(EngineTest, PlayAgainAfterTheEndStartsFromTheTop) {
    const auto first = playToEnd(fixture("l2_44k_stereo.mp2"));
    ASSERT_EQ(vbmp3_play(), 1);
    ASSERT_TRUE(waitForState(0));
    const auto second = engine::takeCapturedAudio();
    EXPECT_TRUE(first.samples == second.samples);
}

TEST_F(EngineTest, PauseHoldsThePositionAndRestartGoesOn) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_pause(), 0);  // nothing plays yet
    ASSERT_EQ(vbmp3_play(), 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    sleepMs(300);
    ASSERT_EQ(vbmp3_pause(), 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 2);
    sleepMs(100);
    const int held = vbmp3_getPlaySamples();
    EXPECT_GT(held, 0);
    sleepMs(300);
    EXPECT_EQ(vbmp3_getPlaySamples(), held);
    EXPECT_EQ(vbmp3_getState(nullptr), 2);
    EXPECT_EQ(vbmp3_pause(), 0);
    ASSERT_EQ(vbmp3_restart(), 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 1);
    EXPECT_EQ(vbmp3_restart(), 0);
    sleepMs(300);
    EXPECT_GT(vbmp3_getPlaySamples(), held);
    EXPECT_EQ(vbmp3_getPlayFlames(), vbmp3_getPlaySamples() / 1152);
    EXPECT_EQ(vbmp3_getPlayBitRate(), 128);
    ASSERT_EQ(vbmp3_stop(), 1);
    int sec = -1;
    EXPECT_EQ(vbmp3_getState(&sec), 0);
    EXPECT_EQ(sec, 0);
}

// After a seek the audio is exactly the straight decode from that second.
TEST_F(EngineTest, SeekLandsOnTheExactSample) {
    for (const char* f : {"l3_44k_joint_cbr128.mp3", "l3_44k_vbr.mp3", "pcm16_44k_stereo.wav"}) {
        SCOPED_TRACE(f);
        std::vector<float> ref;
        int rate = 0, ch = 0;
        if (std::string(f).ends_with(".wav")) {
            SF_INFO si;
            ref = readWave(fixture(f), &si);
            rate = si.samplerate;
            ch = si.channels;
        } else {
            ref = mpg123Decode(fixture(f), &rate, &ch);
        }
        engine::setOutputMode(engine::OutputMode::NullTimed);
        OpenInfo info{};
        ASSERT_NE(vbmp3_open(fixture(f).c_str(), &info) & 0xFFFF, 0);
        ASSERT_EQ(vbmp3_play(), 1);
        sleepMs(200);
        ASSERT_EQ(vbmp3_seek(3), 1);
        int sec = -1;
        EXPECT_EQ(vbmp3_getState(&sec), 1);
        EXPECT_EQ(sec, 3);
        sleepMs(700);
        vbmp3_stop();
        const auto heard = engine::takeCapturedAudio();
        // Find where the audio from second 3 begins in what was written.
        const std::size_t at = std::size_t(3 * rate * ch);
        const std::size_t len = std::size_t(rate / 10 * ch);
        ASSERT_GT(ref.size(), at + len);
        auto it = std::search(heard.samples.begin(), heard.samples.end(), ref.begin() + std::ptrdiff_t(at),
                              ref.begin() + std::ptrdiff_t(at + len));
        EXPECT_TRUE(it != heard.samples.end()) << "the samples after the seek are not the straight decode";
    }
}

TEST_F(EngineTest, OptionsAreRefusedWhilePlayingOrPaused) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    DecodeOption d{1, 1, 24000};
    Vbmp3Option o{10, 5, 0, 0};
    EXPECT_EQ(vbmp3_setDecodeOption(&d), 0);
    EXPECT_EQ(vbmp3_setVbmp3Option(&o), 0);
    EXPECT_EQ(vbmp3_setFrameReadFlag(1), 0);
    ASSERT_EQ(vbmp3_pause(), 1);
    EXPECT_EQ(vbmp3_setDecodeOption(&d), 0);
    vbmp3_stop();
    EXPECT_EQ(vbmp3_setDecodeOption(&d), 1);
    EXPECT_EQ(vbmp3_setVbmp3Option(&o), 1);
    DecodeOption back{};
    Vbmp3Option backO{};
    vbmp3_getDecodeOption(&back);
    vbmp3_getVbmp3Option(&backO);
    EXPECT_EQ(back.Sampling, 1);
    EXPECT_EQ(back.Channel, 1);
    EXPECT_EQ(backO.InFlame, 10);
    EXPECT_EQ(backO.OutFlame, 5);

    // Values the engine cannot honour are refused whatever the state.
    const DecodeOption badD[] = {{3, 0, 24000}, {-1, 0, 24000}, {0, 2, 24000}, {0, 0, 0}};
    for (const auto& b : badD) EXPECT_EQ(vbmp3_setDecodeOption(&b), 0);
    const Vbmp3Option badO[] = {{0, 20, 5, 0}, {30, 0, 5, 0}, {30, 20, -1, 0}, {30, 20, 5, 1000}};
    for (const auto& b : badO) EXPECT_EQ(vbmp3_setVbmp3Option(&b), 0);
    EXPECT_EQ(vbmp3_setFftWindow(4), 0);
    EXPECT_EQ(vbmp3_setStepPitch(2, 4), 0);
    EXPECT_EQ(vbmp3_setStepPitch(4, 5), 0);
}

// Sampling halves the output rate; Channel 1 mixes to mono.
TEST_F(EngineTest, DecodeOptionsShapeTheOutput) {
    DecodeOption d{1, 1, 24000};
    ASSERT_EQ(vbmp3_setDecodeOption(&d), 1);
    for (const char* f : {"sweep_44k_stereo.wav", "l3_44k_joint_cbr128.mp3"}) {
        const auto heard = playToEnd(fixture(f));
        EXPECT_EQ(heard.rate, 22050) << f;
        EXPECT_EQ(heard.channels, 1) << f;
    }
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(info.samplingRate, 44100);  // the file's own rate
    EXPECT_EQ(info.totalSec, 10);
    EXPECT_NEAR(vbmp3_getTotalSamples(), 441000, 2000);
}

struct LowRateCase {
    const char* file;
    int sampling;  // DecodeOption Sampling
    int heardRate;
};

class LowRateTest : public EngineTest, public ::testing::WithParamInterface<LowRateCase> {};

// The decoder has no output below 8 kHz: a file whose divided rate would be
// lower plays at the nearest division that exists, with lengths and
// positions in the file's own time. Setting the option after the open
// reopens the file at that rate and keeps it open.
TEST_P(LowRateTest, OpensAtTheNearestRateThatWorks) {
    const LowRateCase& c = GetParam();
    for (const bool setAfterOpen : {false, true}) {
        SCOPED_TRACE(setAfterOpen ? "set after the open" : "set before the open");
        DecodeOption d{setAfterOpen ? 0 : c.sampling, 0, 24000};
        ASSERT_EQ(vbmp3_setDecodeOption(&d), 1);
        OpenInfo info{};
        ASSERT_NE(vbmp3_open(fixture(c.file).c_str(), &info) & 0xFFFF, 0);
        const int samples = vbmp3_getTotalSamples();
        if (setAfterOpen) {
            d.Sampling = c.sampling;
            ASSERT_EQ(vbmp3_setDecodeOption(&d), 1);
            EXPECT_NEAR(vbmp3_getTotalSamples(), samples, 4);  // counted at the lower rate
        }
        EXPECT_EQ(info.totalSec, 3);
        EXPECT_NEAR(samples / double(info.samplingRate), 3.0, 0.2);
        ASSERT_EQ(vbmp3_play(), 1);
        ASSERT_TRUE(waitForState(0));
        const auto heard = engine::takeCapturedAudio();
        EXPECT_EQ(heard.rate, c.heardRate);
        ASSERT_GT(heard.rate, 0);
        // Without a header frame the length is an estimate.
        EXPECT_NEAR(double(heard.samples.size()) / heard.channels / heard.rate, samples / double(info.samplingRate),
                    0.05);
        EXPECT_NEAR(dominantHz(channel(heard, 0), heard.rate, 500, 2000), 1000, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LowRateTest,
    ::testing::Values(LowRateCase{"l3_8k_mono.mp3", 1, 8000}, LowRateCase{"l3_8k_mono.mp3", 2, 8000},
                      LowRateCase{"l3_11k_mono.mp3", 1, 11025}, LowRateCase{"l3_11k_mono.mp3", 2, 11025},
                      LowRateCase{"l3_22k_mono.mp3", 2, 11025}, LowRateCase{"l2_24k_mono.mp2", 2, 12000}));

TEST_F(EngineTest, DecodeWaveEqualsLibmpg123) {
    const std::string out = tempDir() + "/decoded.wav";
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_decodeWave(out.c_str()), 1);
    ASSERT_TRUE(waitForState(0));
    // The finished file appears once the worker has renamed it into place.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) sleepMs(10);
    SF_INFO si, ri;
    const auto got = readWave(out, &si);
    const auto ref = readWave(fixture("l3_44k_joint_cbr128.ref.wav"), &ri);
    EXPECT_EQ(si.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(si.samplerate, 44100);
    EXPECT_EQ(si.channels, 2);
    EXPECT_TRUE(got == ref) << got.size() << " vs " << ref.size();
    EXPECT_TRUE(engine::takeCapturedAudio().samples.empty());  // no sound
}

TEST_F(EngineTest, PlayDecodeWaveWritesWhilePlaying) {
    const std::string out = tempDir() + "/played.wav";
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l2_44k_stereo.mp2").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_playDecodeWave(out.c_str()), 1);
    ASSERT_TRUE(waitForState(0));
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) sleepMs(10);
    int rate = 0, ch = 0;
    const auto ref = mpg123Decode(fixture("l2_44k_stereo.mp2"), &rate, &ch, true);
    SF_INFO si;
    EXPECT_TRUE(readWave(out, &si) == ref);
    EXPECT_EQ(engine::takeCapturedAudio().samples.size(), ref.size());
}

TEST_F(EngineTest, StoppedDecodeLeavesAValidShorterFile) {
    const std::string out = tempDir() + "/stopped.wav";
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    // Decoding while playing runs in real time, so it can be caught midway.
    ASSERT_EQ(vbmp3_playDecodeWave(out.c_str()), 1);
    sleepMs(300);
    int sec = -1;
    EXPECT_EQ(vbmp3_getState(&sec), 1);
    vbmp3_stop();
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) sleepMs(10);
    SF_INFO si;
    const auto got = readWave(out, &si);
    EXPECT_GT(si.frames, 0);
    EXPECT_LT(si.frames, 441000);
    for (const auto& e : std::filesystem::directory_iterator(tempDir()))
        EXPECT_EQ(e.path().string().find("kova-tmp"), std::string::npos) << e.path();
}

TEST_F(EngineTest, DecodeWaveIntoAMissingFolderFailsWithoutHarm) {
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_decodeWave((tempDir() + "/no/such/folder/x.wav").c_str()), 0);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
    EXPECT_EQ(vbmp3_getLastError(), 2);
    EXPECT_FALSE(std::filesystem::exists(tempDir() + "/no"));
}

// Makes every write of this process past `bytes` into a regular file fail,
// as a full disk does (EFBIG instead of ENOSPC, through the same write path),
// for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);  // fail the write, do not end the process
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
    bool m_ok = false;
};

struct WriteFailCase {
    const char* name;
    bool withSound;
};

class WriteFailTest : public EngineTest, public ::testing::WithParamInterface<WriteFailCase> {};

// The disk fills up halfway through a decode: the failure is said once, the
// unfinished file is removed, and the outcome tells it. A run with sound
// plays on to the end.
TEST_P(WriteFailTest, FullDiskIsToldOnceAndLeavesNoFile) {
    const std::string out = tempDir() + "/full_" + GetParam().name + ".wav";
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);  // 1.7 MB decoded
    static std::atomic<int> told;
    told = 0;
    vbmp3_setEventCallback([](int32_t event, void*) { told = event; }, nullptr);
    ::testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.ok());
        const int started = GetParam().withSound ? vbmp3_playDecodeWave(out.c_str()) : vbmp3_decodeWave(out.c_str());
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(waitForState(0));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (auto at = said.find("writing the WAVE file failed"); at != std::string::npos;
         at = said.find("writing the WAVE file failed", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_EQ(vbmp3_getLastError(), 1);
    for (int i = 0; i < 500 && told == 0; ++i) sleepMs(2);
    EXPECT_EQ(told, kVbmp3EventFailed);  // the run ended with a fault
    vbmp3_setEventCallback(nullptr, nullptr);
    EXPECT_FALSE(std::filesystem::exists(out));
    for (const auto& e : std::filesystem::directory_iterator(tempDir()))
        EXPECT_EQ(e.path().string().find("kova-tmp"), std::string::npos) << e.path();
    const auto heard = engine::takeCapturedAudio();
    EXPECT_EQ(heard.samples.size(), GetParam().withSound ? 441000u * 2 : 0u);

    // The next run starts with a clean outcome.
    ASSERT_EQ(vbmp3_decodeWave(out.c_str()), 1);
    EXPECT_EQ(vbmp3_getLastError(), 0);
    ASSERT_TRUE(waitForState(0));
    EXPECT_EQ(vbmp3_getLastError(), 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, WriteFailTest,
                         ::testing::Values(WriteFailCase{"decode", false}, WriteFailCase{"play_and_decode", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pause is in force from the moment it is accepted: a resume right after
// it is never refused, however the worker's steps fall.
TEST_F(EngineTest, PauseAndResumeBackToBack) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_play(), 1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(vbmp3_pause(), 1) << i;
        ASSERT_EQ(vbmp3_getState(nullptr), 2) << i;
        ASSERT_EQ(vbmp3_restart(), 1) << i;
        ASSERT_EQ(vbmp3_getState(nullptr), 1) << i;
        if (i % 10 == 0) sleepMs(7);
    }
}

// A new output rate set after the file was opened reopens it, so lengths
// and positions stay in the file's own time.
TEST_F(EngineTest, OutputRateChangedAfterOpen) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    DecodeOption d{1, 0, 24000};
    ASSERT_EQ(vbmp3_setDecodeOption(&d), 1);
    EXPECT_NEAR(vbmp3_getTotalSamples(), 441000, 2000);
    ASSERT_EQ(vbmp3_play(), 1);
    sleepMs(600);
    const double sec = vbmp3_getPlaySamples() / 44100.0;
    EXPECT_GT(sec, 0.05);
    EXPECT_LT(sec, 0.8);
    ASSERT_EQ(vbmp3_seek(5), 1);
    int32_t s = 0;
    vbmp3_getState(&s);
    EXPECT_EQ(s, 5);
}

}  // namespace
}  // namespace kova::test
