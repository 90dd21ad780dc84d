/*
 * Stands in for a sound device by counting frames: m_written counts frames accepted, and
 * consumed() derives how many an imaginary device has played, either from a clock (timed) or as
 * everything at once (untimed). In timed mode the played count is m_consumedBase plus the frames
 * for the time since m_runStart. write, setPaused and flush move those two values so that pauses,
 * idle gaps and flushes do not count as playback. When a capture buffer is shared, each write
 * appends a volume-scaled copy and flush trims the unplayed tail, both only while this sink's
 * generation is still current.
 */
#include "engine/output/null_sink.h"

#include <algorithm>
#include <thread>

namespace kova::engine {

NullSink::NullSink(bool timed, std::shared_ptr<CaptureBuffer> capture, std::uint64_t generation)
    : m_timed(timed), m_capture(std::move(capture)), m_generation(generation) {}

bool NullSink::open(const AudioFormat& format, std::size_t bufferFrames) {
    m_format = format;
    // At least a fiftieth of a second is buffered: 882 frames at 44100 Hz.
    m_buffer = std::max<std::size_t>(bufferFrames, std::size_t(format.rate / 50));
    m_written = m_consumedBase = 0;
    m_runStart = Clock::now();
    m_paused = false;
    if (m_capture) {
        std::lock_guard lock(m_capture->mutex);
        if (m_capture->generation == m_generation) m_capture->format = format;
    }
    return true;
}

std::int64_t NullSink::consumed() {
    if (!m_timed) return m_written;
    std::int64_t c = m_consumedBase;
    if (!m_paused) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - m_runStart).count();
        // Elapsed run time becomes frames: 10 ms at 44100 Hz adds 441. The total is capped at
        // m_written, since the device cannot play what it has not received.
        c += us * m_format.rate / 1000000;
    }
    return std::min(c, m_written);
}

std::size_t NullSink::writableFrames() {
    // Untimed, about a million frames are taken per call, with no limit from time.
    if (!m_timed) return std::size_t(1) << 20;
    const std::int64_t queued = m_written - consumed();
    return queued >= std::int64_t(m_buffer) ? 0 : m_buffer - std::size_t(queued);
}

long NullSink::write(const float* samples, std::size_t frames) {
    frames = std::min(frames, writableFrames());
    // Without this restart, time spent idle would count as playback, and new frames would seem
    // heard the moment they arrive.
    if (m_timed && m_written == consumed() && !m_paused) {
        // The device ran dry (or just started): its clock restarts now.
        m_consumedBase = m_written;
        m_runStart = Clock::now();
    }
    if (m_capture && frames) {
        float l, r;
        {
            // The volume is copied first, so its mutex is released before the capture mutex is
            // taken.
            std::lock_guard lock(m_volumeMutex);
            l = m_left;
            r = m_right;
        }
        std::lock_guard lock(m_capture->mutex);
        // A superseded sink reports the frames as taken and keeps none of them.
        if (m_capture->generation != m_generation) return long(frames);
        const std::size_t ch = std::size_t(m_format.channels);
        const std::size_t start = m_capture->samples.size();
        m_capture->samples.insert(m_capture->samples.end(), samples, samples + frames * ch);
        if (l != 1.0f || r != 1.0f) {
            for (std::size_t i = 0; i < frames; ++i) {
                float* f = &m_capture->samples[start + i * ch];
                if (ch == 1) {
                    // Mono gets the mean of both channel volumes.
                    f[0] *= (l + r) / 2;
                } else {
                    f[0] *= l;
                    f[1] *= r;
                }
            }
        }
    }
    m_written += std::int64_t(frames);
    return long(frames);
}

void NullSink::waitWritable(int timeoutMs) {
    if (!m_timed || m_paused) {
        // Paused, nothing is consumed, so the whole timeout passes; untimed, room is always
        // available, so it returns at once.
        if (m_paused) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    // Sleep until a quarter of the buffer is free again, or the timeout.
    const std::int64_t queued = m_written - consumed();
    // Sleeps until the queue falls to three quarters of the buffer: with 882 frames buffered and
    // all of them queued, the target is 661, so 221 frames must play, about 5 ms at 44100 Hz.
    const std::int64_t target = std::int64_t(m_buffer) * 3 / 4;
    if (queued <= target) return;
    const auto needUs = (queued - target) * 1000000 / m_format.rate;
    std::this_thread::sleep_for(std::chrono::microseconds(std::min<std::int64_t>(needUs, timeoutMs * 1000)));
}

std::size_t NullSink::delayFrames() {
    return std::size_t(m_written - consumed());
}

void NullSink::setPaused(bool paused) {
    if (paused == m_paused) return;
    if (paused) {
        // Freezes the count played so far, since consumed() adds no clock time while paused.
        m_consumedBase = consumed();
        m_paused = true;
    } else {
        m_paused = false;
        m_runStart = Clock::now();
    }
}

void NullSink::flush() {
    if (m_capture) {
        // The queued frames are the last ones received; they are never heard.
        const std::size_t dropped = std::size_t(m_written - consumed()) * std::size_t(m_format.channels);
        std::lock_guard lock(m_capture->mutex);
        auto& kept = m_capture->samples;
        if (m_capture->generation == m_generation) kept.resize(kept.size() - std::min(dropped, kept.size()));
    }
    // Everything written now counts as played, so delayFrames() returns 0.
    m_consumedBase = m_written;
    m_runStart = Clock::now();
}

bool NullSink::drain(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Untimed, delayFrames() is already 0; paused, the queue cannot shrink, so the result is given
    // without waiting.
    while (m_timed && !m_paused && delayFrames() > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return delayFrames() == 0;
}

void NullSink::setStreamVolume(float left, float right) {
    std::lock_guard lock(m_volumeMutex);
    m_left = left;
    m_right = right;
}

}  // namespace kova::engine
