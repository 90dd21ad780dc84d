// Keeps the most recent output audio, stamped with its output position, so the
// window thread can look at what is audible now (the sink's latency taken
// into account) without waiting on the audio thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kova::engine {

class AnalysisTap {
public:
    static constexpr int kValues = 256;

    AnalysisTap();

    // Worker thread. Starts a new stream (clears the history); the history
    // holds at least `minFrames` (the output's buffer and then some).
    void reset(int rate, int channels, std::size_t minFrames);
    // Worker thread: appends processed output frames.
    void push(const float* samples, std::size_t frames);
    // Worker thread: frames handed to the sink so far, frames still queued in
    // it, and whether the sink is running (so the reader may extrapolate).
    void setTiming(std::int64_t written, std::int64_t delay, bool running);

    // Window thread: copies the `count` frames that end at the audible
    // position, as two channels. False (and zeros) when nothing is audible.
    bool audible(int count, std::vector<float>& left, std::vector<float>& right);
    // Window thread: 256 values per channel on the -100..100 scale.
    bool wave(std::int32_t* a, std::int32_t* b);
    // Window thread: the output rate of what is audible.
    int rate();
    void clear();  // nothing audible any more (stopped)

private:
    using Clock = std::chrono::steady_clock;

    std::size_t m_ringFrames = 0;  // a power of two
    std::mutex m_mutex;
    std::vector<float> m_ring;  // stereo interleaved
    std::int64_t m_pushed = 0;  // total frames pushed
    int m_rate = 44100;
    int m_channels = 2;
    std::int64_t m_audibleAt = 0;  // audible frame at m_stamp
    Clock::time_point m_stamp;
    bool m_running = false;
    bool m_active = false;
    std::vector<float> m_left, m_right;  // window-thread scratch
};

}  // namespace kova::engine
