// A fault thrown inside a run (by the decoder, the sound chain or the
// output) ends that run with an error state; it never reaches the end of the
// worker thread, which would end the whole process.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/core/session.h"
#include "engine/output/null_sink.h"
#include "engine_env.h"

namespace kova::test {
namespace {

using engine::RunError;
using engine::Session;
using engine::SessionConfig;

// A 1 kHz tone that throws on its n-th read.
class ThrowingDecoder final : public engine::Decoder {
public:
    // Reports 44.1 kHz stereo, 10 s = 441000 frames; reads are counted from 1, so a throwOnRead of
    // 0 never matches.
    explicit ThrowingDecoder(int throwOnRead) : m_throwOnRead(throwOnRead) {
        m_info.fileRate = m_info.rate = 44100;
        m_info.channels = 2;
        m_info.totalFrames = 44100 * 10;
    }
    const engine::StreamInfo& info() const override { return m_info; }
    long read(void* out, std::size_t frames) override {
        // The count comes first, so read number n throws before anything is written or the
        // position moves.
        if (++m_reads == m_throwOnRead) throw std::runtime_error("decoder fault");
        // Clamps to the frames left; at the end of the 10 s every read returns 0.
        frames = std::min<std::size_t>(frames, std::size_t(m_info.totalFrames - m_at));
        m_at += std::int64_t(frames);
        // Writes a constant sample as int16 or float, chosen by m_format16; frames * 2 matches the
        // two channels in info.
        if (m_format16)
            std::fill_n(static_cast<std::int16_t*>(out), frames * 2, std::int16_t(1000));
        else
            std::fill_n(static_cast<float*>(out), frames * 2, 0.03f);
        return long(frames);
    }
    // Every seek succeeds without moving the position.
    bool seek(std::int64_t) override { return true; }
    int currentBitrate() override { return 1411; }
    // Set by the test before the decoder is handed to the session.
    bool m_format16 = false;

private:
    engine::StreamInfo m_info;
    int m_throwOnRead;
    int m_reads = 0;
    std::int64_t m_at = 0;
};

// An untimed null output whose n-th write throws.
class ThrowingSink final : public engine::AudioSink {
public:
    // Forwards everything to a NullSink; only write can throw.
    explicit ThrowingSink(int throwOnWrite) : m_throwOnWrite(throwOnWrite) {}
    bool open(const engine::AudioFormat& f, std::size_t b) override { return m_inner.open(f, b); }
    std::size_t writableFrames() override { return m_inner.writableFrames(); }
    long write(const float* s, std::size_t n) override {
        // Throws bad_alloc, a different type from the decoder's runtime_error, so both kinds of
        // fault are covered.
        if (++m_writes == m_throwOnWrite) throw std::bad_alloc();
        return m_inner.write(s, n);
    }
    void waitWritable(int ms) override { m_inner.waitWritable(ms); }
    std::size_t delayFrames() override { return m_inner.delayFrames(); }
    void setPaused(bool p) override { m_inner.setPaused(p); }
    void flush() override { m_inner.flush(); }
    bool drain(int ms) override { return m_inner.drain(ms); }
    void close() override { m_inner.close(); }
    bool hasStreamVolume() const override { return true; }
    void setStreamVolume(float l, float r) override { m_inner.setStreamVolume(l, r); }
    std::string name() const override { return "throwing"; }
    bool realTime() const override { return false; }

private:
    engine::NullSink m_inner{false};
    int m_throwOnWrite;
    int m_writes = 0;
};

struct FaultCase {
    const char* name;
    SessionConfig::Mode mode;
    int decoderThrowsOnRead;  // 0: never
    int sinkThrowsOnWrite;    // 0: never
};

class SessionFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SessionFaultTest, FaultEndsTheRunWithAnErrorState) {
    const FaultCase& c = GetParam();
    const std::string wave = tempDir() + "/fault_" + c.name + ".wav";
    auto decoder = std::make_unique<ThrowingDecoder>(c.decoderThrowsOnRead);
    // Play mode gets float samples; the modes that write a wave file get 16-bit samples.
    decoder->m_format16 = c.mode != SessionConfig::Mode::Play;
    SessionConfig config;
    config.mode = c.mode;
    config.decoder = std::move(decoder);
    // Only modes that write a file get a path; the test checks below that no file is left there.
    if (c.mode != SessionConfig::Mode::Play) config.wavePath = wave;
    const int throwOnWrite = c.sinkThrowsOnWrite;
    // Each call builds a fresh sink with the same write count; the fallback factory is the same
    // one, so a fallback sink throws too.
    config.makeSink = [throwOnWrite]() -> std::unique_ptr<engine::AudioSink> {
        return std::make_unique<ThrowingSink>(throwOnWrite);
    };
    config.makeFallbackSink = config.makeSink;
    // The outcome is shared with the session and read once the run has finished.
    auto outcome = std::make_shared<engine::RunOutcome>();
    config.outcome = outcome;
    // What the run tells the player: counted by a callback on the worker.
    struct Told {
        std::atomic<int> count{0}, last{0};
    } told;
    engine::EventHub hub;
    hub.set(
        [](int32_t event, void* user) {
            auto* t = static_cast<Told*>(user);
            t->last = event;
            ++t->count;
        },
        &told);
    config.events = &hub;

    Session session(std::move(config), engine::SoundSettings{});
    session.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 2 ms for up to 10 s.
    while (!session.finished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(session.finished()) << "the run did not end";
    EXPECT_EQ(session.snapshot().state, 0);
    EXPECT_EQ(outcome->error.load(), int(RunError::Internal));
    // The end is told right after the state turns 0: the error event, once.
    while (told.count.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Exactly one event, and it must be the failure.
    EXPECT_EQ(told.count.load(), 1);
    EXPECT_EQ(told.last.load(), kVbmp3EventFailed);
    EXPECT_FALSE(std::filesystem::exists(wave)) << "a half-written file was kept";
    // Scans everything in tempDir, so a "kova-tmp" file left there by any run fails this test.
    for (const auto& e : std::filesystem::directory_iterator(tempDir()))
        EXPECT_EQ(e.path().string().find("kova-tmp"), std::string::npos) << e.path();
}

// Faults at the first read before any audio, at a later read mid-run, at the sink's third write,
// and mid-run in the two modes that write a wave file.
INSTANTIATE_TEST_SUITE_P(Faults, SessionFaultTest,
                         ::testing::Values(FaultCase{"decoder_first_read", SessionConfig::Mode::Play, 1, 0},
                                           FaultCase{"decoder_later", SessionConfig::Mode::Play, 5, 0},
                                           FaultCase{"sink", SessionConfig::Mode::Play, 0, 3},
                                           FaultCase{"decode_only", SessionConfig::Mode::DecodeOnly, 4, 0},
                                           FaultCase{"play_and_decode", SessionConfig::Mode::PlayAndDecode, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kova::test
