// An output with no sound device. Timed, it consumes audio at the stream's
// rate by the clock, as a sound card would; untimed, it takes everything at
// once (for tests and rendering) and can keep a copy of what it received.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/output/audio_sink.h"

namespace kova::engine {

// What a null sink played, shared with whoever asked for the capture: what
// it received, less what a flush dropped before it was played (a timed sink
// plays by the clock; an untimed one plays everything at once). It holds the
// audio of one run: a sink whose run has been superseded (its generation is
// no longer current) adds nothing.
struct CaptureBuffer {
    std::mutex mutex;
    std::uint64_t generation = 0;
    AudioFormat format;
    std::vector<float> samples;  // interleaved, after the stream volume
};

class NullSink final : public AudioSink {
public:
    explicit NullSink(bool timed, std::shared_ptr<CaptureBuffer> capture = {}, std::uint64_t generation = 0);

    bool open(const AudioFormat& format, std::size_t bufferFrames) override;
    std::size_t writableFrames() override;
    long write(const float* samples, std::size_t frames) override;
    void waitWritable(int timeoutMs) override;
    std::size_t delayFrames() override;
    void setPaused(bool paused) override;
    void flush() override;
    bool drain(int timeoutMs) override;
    void close() override {}
    bool hasStreamVolume() const override { return true; }
    void setStreamVolume(float left, float right) override;
    std::string name() const override { return m_timed ? "null" : "null-untimed"; }
    bool realTime() const override { return m_timed; }

private:
    using Clock = std::chrono::steady_clock;
    // Frames the imaginary device has played so far.
    std::int64_t consumed();

    bool m_timed;
    std::shared_ptr<CaptureBuffer> m_capture;
    std::uint64_t m_generation;
    AudioFormat m_format;
    std::size_t m_buffer = 0;
    std::int64_t m_written = 0;
    // Device time: frames consumed before the current run, and when it began.
    std::int64_t m_consumedBase = 0;
    Clock::time_point m_runStart;
    bool m_paused = false;
    std::mutex m_volumeMutex;
    float m_left = 1.0f, m_right = 1.0f;
};

}  // namespace kova::engine
