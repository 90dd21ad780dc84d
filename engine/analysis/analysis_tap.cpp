/*
 * Holds a power-of-two ring of the latest output frames folded to stereo, plus the frame that was
 * audible at the last timing stamp. The worker calls reset once per stream, then push and
 * setTiming. The window thread calls audible or wave, which move on from the stamp by the time
 * elapsed. One mutex guards all of it.
 */
#include "engine/analysis/analysis_tap.h"

#include <algorithm>
#include <cmath>

namespace kova::engine {

AnalysisTap::AnalysisTap() = default;

void AnalysisTap::reset(int rate, int channels, std::size_t minFrames) {
    std::lock_guard lock(m_mutex);
    // What the window reads lies behind what is written by the output's
    // buffer at most, so the ring only needs to be a little larger than it.
    std::size_t frames = 1 << 14;
    while (frames < minFrames + 4096) frames <<= 1;
    // The smallest power of two, from 16384 up, that is at least 4096 frames above minFrames:
    // minFrames 20000 gives 32768.
    m_ringFrames = frames;
    m_ring.assign(frames * 2, 0.0f);
    m_rate = rate;
    m_channels = channels;
    m_pushed = 0;
    m_audibleAt = 0;
    m_stamp = Clock::now();
    m_running = false;
    m_active = true;
}

void AnalysisTap::push(const float* samples, std::size_t frames) {
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < frames; ++i) {
        // The mask works as a modulo because m_ringFrames is a power of two.
        const std::size_t slot = std::size_t(m_pushed + std::int64_t(i)) & (m_ringFrames - 1);
        const float l = samples[i * std::size_t(m_channels)];
        m_ring[slot * 2] = l;
        // Mono input is copied to both channels.
        m_ring[slot * 2 + 1] = m_channels > 1 ? samples[i * std::size_t(m_channels) + 1] : l;
    }
    m_pushed += std::int64_t(frames);
}

void AnalysisTap::setTiming(std::int64_t written, std::int64_t delay, bool running) {
    std::lock_guard lock(m_mutex);
    // A delay larger than what was written, as at start-up, holds the audible frame at 0.
    m_audibleAt = std::max<std::int64_t>(0, written - delay);
    m_stamp = Clock::now();
    m_running = running;
}

int AnalysisTap::rate() {
    std::lock_guard lock(m_mutex);
    return m_rate;
}

void AnalysisTap::clear() {
    std::lock_guard lock(m_mutex);
    m_active = false;
}

bool AnalysisTap::audible(int count, std::vector<float>& left, std::vector<float>& right) {
    left.assign(std::size_t(count), 0.0f);
    right.assign(std::size_t(count), 0.0f);
    std::lock_guard lock(m_mutex);
    if (!m_active || m_pushed == 0) return false;
    std::int64_t at = m_audibleAt;
    if (m_running) {
        // Between the worker's updates the sound card keeps playing.
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_stamp).count();
        // For example, 10 ms since the stamp at 48000 Hz moves the position 480 frames on.
        at += us * m_rate / 1000000;
    }
    at = std::clamp<std::int64_t>(at, 0, m_pushed);
    // Frames older than one ring length have been overwritten, so the window's end is kept at
    // least count frames inside the ring.
    const std::int64_t oldest = std::max<std::int64_t>(0, m_pushed - std::int64_t(m_ringFrames) + count);
    at = std::max(at, oldest);
    for (int i = 0; i < count; ++i) {
        const std::int64_t frame = at - count + i;
        // Before the first frame, the window keeps its zeros.
        if (frame < 0) continue;
        const std::size_t slot = std::size_t(frame) & (m_ringFrames - 1);
        left[std::size_t(i)] = m_ring[slot * 2];
        right[std::size_t(i)] = m_ring[slot * 2 + 1];
    }
    return true;
}

bool AnalysisTap::wave(std::int32_t* a, std::int32_t* b) {
    const bool ok = audible(kValues, m_left, m_right);
    for (int i = 0; i < kValues; ++i) {
        // Samples outside -1..1 are clipped, so each value lies in -100..100.
        a[i] = std::int32_t(std::lround(std::clamp(m_left[std::size_t(i)], -1.0f, 1.0f) * 100));
        b[i] = std::int32_t(std::lround(std::clamp(m_right[std::size_t(i)], -1.0f, 1.0f) * 100));
    }
    return ok;
}

}  // namespace kova::engine
