/*
 * Plays float audio through a PulseAudio server on a threaded mainloop. All libpulse calls are
 * made under the mainloop lock, while the callbacks, which run on the mainloop thread, only bump
 * an event counter and wake a condition variable. Waits on the caller's side go through
 * waitUntil(), which tests a condition under the lock and sleeps on that counter between tests,
 * with a deadline on every wait. open() builds a context and waits for it to be ready, then
 * connects a playback stream and waits again; teardown() undoes both. Drain state (drainOp_,
 * drained_, heardAt_) lets drain() resume across calls and is reset by write() and flush(), and
 * the volume lives in atomics so it can be set before a stream exists.
 */
#include "engine/output/pulse_sink.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace kova::engine {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kConnectTimeoutMs = 1500;
constexpr int kStreamReadyTimeoutMs = 2000;
constexpr int kCommandTimeoutMs = 1000;  // cork and flush acknowledgements
constexpr int kMinBufferMs = 20;
// A device latency beyond this is taken for a wrong report.
constexpr pa_usec_t kMaxDeviceLatencyUs = 2000000;
constexpr const char* kStreamName = "music";

Clock::time_point deadlineIn(int timeoutMs) {
    // A negative timeout counts as 0, giving a deadline that has already passed.
    return Clock::now() + milliseconds(std::max(timeoutMs, 0));
}

// NaN and out-of-range values end up in 0..1.
float clampUnit(float v) {
    // NaN fails the comparison and becomes 0.
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

pa_volume_t toPaVolume(float v) {
    v = clampUnit(v);
    // Rounded to the nearest step: 0.5 becomes half of PA_VOLUME_NORM, the server's full volume.
    return static_cast<pa_volume_t>(static_cast<double>(PA_VOLUME_NORM) * v + 0.5);
}

pa_cvolume makeVolume(int channels, float left, float right) {
    pa_cvolume cv;
    pa_cvolume_init(&cv);
    if (channels == 1) {
        // Mono takes the mean of left and right.
        pa_cvolume_set(&cv, 1, toPaVolume((left + right) / 2.0f));
    } else {
        cv.channels = 2;
        cv.values[0] = toPaVolume(left);
        cv.values[1] = toPaVolume(right);
    }
    return cv;
}

// RAII for the threaded mainloop lock.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* m) : m_(m) { pa_threaded_mainloop_lock(m_); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_;
};

}  // namespace

PulseSink::PulseSink(std::string appName) : appName_(std::move(appName)), mainloop_(pa_threaded_mainloop_new()) {}

PulseSink::~PulseSink() {
    // close() runs first and takes the mainloop lock while the loop is still running; the loop is
    // stopped before it is freed.
    close();
    if (mainloop_) {
        if (mainloopRunning_) pa_threaded_mainloop_stop(mainloop_);
        pa_threaded_mainloop_free(mainloop_);
    }
}

bool PulseSink::serverReachable(int timeoutMs) {
    // A private, single-threaded mainloop driven here with bounded polls.
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    pa_context* ctx = pa_context_new(pa_mainloop_get_api(loop), "KOVA PLAYER");
    bool ok = false;
    // With NOAUTOSPAWN, a missing server is reported as unreachable instead of being started.
    if (ctx && pa_context_connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = deadlineIn(timeoutMs);
        for (;;) {
            const pa_context_state_t st = pa_context_get_state(ctx);
            if (st == PA_CONTEXT_READY) {
                ok = true;
                break;
            }
            // A failed or terminated context ends the probe at once.
            if (!PA_CONTEXT_IS_GOOD(st)) break;
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            if (left.count() <= 0) break;
            // Each poll waits at most 100 ms, or whatever remains before the deadline, so the
            // state and the deadline are checked regularly.
            const int waitUs = static_cast<int>(std::min<long long>(left.count(), 100000));
            if (pa_mainloop_prepare(loop, waitUs) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        pa_context_disconnect(ctx);
    }
    if (ctx) pa_context_unref(ctx);
    pa_mainloop_free(loop);
    return ok;
}

// --- waiting -------------------------------------------------------------

void PulseSink::notify() {
    {
        std::lock_guard<std::mutex> g(eventMutex_);
        // A counter rather than a flag: a waiter compares against the value it saw, so an event
        // between its check and its wait is not lost.
        ++events_;
    }
    eventCv_.notify_all();
}

std::uint64_t PulseSink::events() {
    std::lock_guard<std::mutex> g(eventMutex_);
    return events_;
}

bool PulseSink::waitEvent(std::uint64_t seen, Clock::time_point deadline) {
    std::unique_lock<std::mutex> g(eventMutex_);
    // False when the deadline passes without a new event.
    return eventCv_.wait_until(g, deadline, [&] { return events_ != seen; });
}

template <class Done>
bool PulseSink::waitUntil(Done done, Clock::time_point deadline) {
    for (;;) {
        // Read the counter before testing, so a callback firing in between
        // makes waitEvent() return at once instead of being missed.
        const std::uint64_t seen = events();
        {
            MainloopLock lock(mainloop_);
            // The condition queries libpulse state, so it is read under the mainloop lock; the
            // lock is released before sleeping so the callbacks can run.
            if (done()) return true;
        }
        if (!waitEvent(seen, deadline)) {
            MainloopLock lock(mainloop_);
            // One last test at the deadline, so a change that arrived just in time still counts.
            return done();
        }
    }
}

void PulseSink::finish(pa_operation* op, int timeoutMs) {
    if (!op) return;
    waitUntil([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, deadlineIn(timeoutMs));
    MainloopLock lock(mainloop_);
    // An operation still running after the timeout is cancelled so its callback does not fire
    // later; in either case the reference is dropped.
    if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_operation_cancel(op);
    pa_operation_unref(op);
}

// --- callbacks (mainloop thread, lock held) --------------------------------

void PulseSink::onContextState(pa_context*, void* self) {
    // Callbacks already hold the mainloop lock and take only eventMutex_, and callers never take
    // the mainloop lock while holding eventMutex_.
    static_cast<PulseSink*>(self)->notify();
}

void PulseSink::onStreamEvent(pa_stream*, void* self) {
    static_cast<PulseSink*>(self)->notify();
}

void PulseSink::onStreamWrite(pa_stream*, std::size_t, void* self) {
    static_cast<PulseSink*>(self)->notify();
}

void PulseSink::onSuccess(pa_stream*, int, void* self) {
    static_cast<PulseSink*>(self)->notify();
}

// --- stream life ----------------------------------------------------------

bool PulseSink::streamReady() const {
    return context_ && stream_ && pa_context_get_state(context_) == PA_CONTEXT_READY &&
           pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseSink::open(const AudioFormat& format, std::size_t bufferFrames) {
    // Any earlier connection is dropped first, so open() can be called again.
    close();
    // Only 1 or 2 channels and a rate within PA_RATE_MAX are accepted.
    if (!mainloop_ || format.rate <= 0 || static_cast<std::uint32_t>(format.rate) > PA_RATE_MAX ||
        format.channels < 1 || format.channels > 2)
        return false;
    if (!mainloopRunning_) {
        // The mainloop thread is started once and kept across opens.
        if (pa_threaded_mainloop_start(mainloop_) < 0) return false;
        mainloopRunning_ = true;
    }

    {
        MainloopLock lock(mainloop_);
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, appName_.c_str());
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), appName_.c_str(), props);
        pa_proplist_free(props);
        if (!context_) return false;
        pa_context_set_state_callback(context_, &PulseSink::onContextState, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            // This teardown() runs under the lock taken just above, as teardown() requires.
            teardown();
            return false;
        }
    }
    const bool contextUp = waitUntil(
        [&] {
            // Waits while the context is still connecting, authorizing or setting its name; any
            // later state, good or bad, ends the wait.
            return pa_context_get_state(context_) != PA_CONTEXT_CONNECTING &&
                   pa_context_get_state(context_) != PA_CONTEXT_AUTHORIZING &&
                   pa_context_get_state(context_) != PA_CONTEXT_SETTING_NAME;
        },
        deadlineIn(kConnectTimeoutMs));

    // This lock is held to the end of open(), except during the stream wait below, and every
    // teardown() on a failure path runs under it.
    MainloopLock lock(mainloop_);
    if (!contextUp || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        teardown();
        return false;
    }

    format_ = format;
    // Bytes per interleaved frame: 8 for stereo float.
    frameBytes_ = sizeof(float) * static_cast<std::size_t>(format.channels);

    pa_sample_spec spec;
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = static_cast<std::uint32_t>(format.rate);
    spec.channels = static_cast<std::uint8_t>(format.channels);
    pa_channel_map map;
    pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    // Stereo gets explicit front-left and front-right positions.
    if (format.channels == 2) {
        map.map[0] = PA_CHANNEL_POSITION_FRONT_LEFT;
        map.map[1] = PA_CHANNEL_POSITION_FRONT_RIGHT;
    }

    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
    stream_ = pa_stream_new_with_proplist(context_, kStreamName, &spec, &map, props);
    pa_proplist_free(props);
    if (!stream_) {
        teardown();
        return false;
    }
    pa_stream_set_state_callback(stream_, &PulseSink::onStreamEvent, this);
    pa_stream_set_write_callback(stream_, &PulseSink::onStreamWrite, this);
    pa_stream_set_underflow_callback(stream_, &PulseSink::onStreamEvent, this);

    // tlength is the whole latency we ask for (ADJUST_LATENCY makes the
    // server size its own buffer to match); the server asks for more data
    // whenever a quarter of it has been played.
    const std::size_t minFrames = static_cast<std::size_t>(format.rate) * kMinBufferMs / 1000;
    // Example: 4096 stereo frames give a tlength of 32768 bytes and a minreq of 8192; a request
    // below 20 ms (882 frames at 44100 Hz) is raised to that minimum. The fields set to -1 leave
    // their sizes to the server.
    const std::size_t targetBytes = std::max(bufferFrames, minFrames) * frameBytes_;
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(targetBytes);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(std::max(targetBytes / 4, frameBytes_));
    attr.fragsize = static_cast<std::uint32_t>(-1);

    // The volumes used at connect time are kept so that a change made during the wait below can be
    // detected.
    const float usedLeft = volumeLeft_.load();
    const float usedRight = volumeRight_.load();
    const pa_cvolume volume = makeVolume(format.channels, usedLeft, usedRight);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, &volume, nullptr) < 0) {
        teardown();
        return false;
    }

    // waitUntil() takes the mainloop lock itself, so the lock held by `lock` is released for the
    // wait and retaken before `lock` releases it on return.
    pa_threaded_mainloop_unlock(mainloop_);
    const bool streamUp = waitUntil(
        [&] {
            // A failed context also ends the wait, instead of letting it run to the 2 s timeout.
            return pa_stream_get_state(stream_) != PA_STREAM_CREATING ||
                   !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
        },
        deadlineIn(kStreamReadyTimeoutMs));
    pa_threaded_mainloop_lock(mainloop_);

    // Leaving CREATING is not enough: the stream must have reached READY.
    if (!streamUp || !streamReady()) {
        teardown();
        return false;
    }
    // setStreamVolume() may have run while we waited; it could not reach a
    // stream that was not ready yet.
    if (volumeLeft_.load() != usedLeft || volumeRight_.load() != usedRight) applyVolume();
    return true;
}

void PulseSink::resetDrain() {
    // A drain that is still running is cancelled, so its callback cannot fire for an operation
    // that was dropped.
    if (drainOp_) {
        if (pa_operation_get_state(drainOp_) == PA_OPERATION_RUNNING) pa_operation_cancel(drainOp_);
        pa_operation_unref(drainOp_);
        drainOp_ = nullptr;
    }
    // With drained_ false, the next drain() starts again from a new drain operation.
    drained_ = false;
}

void PulseSink::teardown() {
    resetDrain();
    if (stream_) {
        // Callbacks are cleared first so no event reaches this object after teardown; the caller
        // holds the mainloop lock.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        // Only a stream that is connecting or connected is disconnected; a failed or terminated
        // one is just released.
        if (pa_stream_get_state(stream_) == PA_STREAM_READY || pa_stream_get_state(stream_) == PA_STREAM_CREATING)
            pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseSink::close() {
    if (!mainloop_) return;
    MainloopLock lock(mainloop_);
    teardown();
}

// --- playback ---------------------------------------------------------------

std::size_t PulseSink::writableFrames() {
    if (!mainloop_) return 0;
    MainloopLock lock(mainloop_);
    if (!streamReady()) return 0;
    const std::size_t bytes = pa_stream_writable_size(stream_);
    // libpulse returns (size_t)-1 on error, which is reported as no room.
    if (bytes == static_cast<std::size_t>(-1)) return 0;
    return bytes / frameBytes_;
}

long PulseSink::write(const float* samples, std::size_t frames) {
    if (!mainloop_) return -1;
    MainloopLock lock(mainloop_);
    // A stream that is not ready reads as broken to the caller.
    if (!streamReady()) return -1;
    const std::size_t bytes = pa_stream_writable_size(stream_);
    if (bytes == static_cast<std::size_t>(-1)) return -1;
    const std::size_t take = std::min(frames, bytes / frameBytes_);
    if (take == 0) return 0;
    // New data makes any earlier drain stale, so drain() must start over.
    resetDrain();
    // No free callback: libpulse copies the data, so the caller keeps its buffer.
    if (pa_stream_write(stream_, samples, take * frameBytes_, nullptr, 0, PA_SEEK_RELATIVE) < 0) return -1;
    return static_cast<long>(take);
}

void PulseSink::waitWritable(int timeoutMs) {
    if (!mainloop_) return;
    const auto deadline = deadlineIn(timeoutMs);
    // Read before the room check, so an event that frees room during the check still ends the
    // wait.
    const std::uint64_t seen = events();
    {
        MainloopLock lock(mainloop_);
        if (!streamReady()) return;
        const std::size_t bytes = pa_stream_writable_size(stream_);
        // Returns at once when at least one frame fits, on error, or when the stream is gone.
        if (bytes == static_cast<std::size_t>(-1) || bytes >= frameBytes_) return;
    }
    // Any event (room freed, underflow, a state change) ends the wait; the
    // caller loops and looks again.
    waitEvent(seen, deadline);
}

std::size_t PulseSink::delayFrames() {
    if (!mainloop_) return 0;
    MainloopLock lock(mainloop_);
    if (!streamReady()) return 0;
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &usec, &negative) < 0 || negative) return 0;
    // Latency in microseconds becomes frames: 50000 us at 44100 Hz is 2205 frames. A negative or
    // failed reading gives 0.
    return static_cast<std::size_t>(usec * static_cast<pa_usec_t>(format_.rate) / PA_USEC_PER_SEC);
}

void PulseSink::setPaused(bool paused) {
    if (!mainloop_) return;
    pa_operation* op = nullptr;
    {
        MainloopLock lock(mainloop_);
        if (!streamReady()) return;
        // The cork is sent under the lock but waited on without it, since finish() locks for
        // itself; it waits at most 1 s for the server's reply.
        op = pa_stream_cork(stream_, paused ? 1 : 0, &PulseSink::onSuccess, this);
    }
    finish(op, kCommandTimeoutMs);
}

void PulseSink::flush() {
    if (!mainloop_) return;
    pa_operation* op = nullptr;
    {
        MainloopLock lock(mainloop_);
        // The drain is reset even when there is no stream.
        resetDrain();
        if (!streamReady()) return;
        op = pa_stream_flush(stream_, &PulseSink::onSuccess, this);
    }
    finish(op, kCommandTimeoutMs);
}

bool PulseSink::drain(int timeoutMs) {
    if (!mainloop_) return true;
    const auto deadline = deadlineIn(timeoutMs);
    // drained_ is true once the server has finished, and a later call then only waits out the
    // device latency. A drain that timed out keeps drainOp_, so the next call waits on the same
    // operation.
    if (!drained_) {
        {
            MainloopLock lock(mainloop_);
            // A stream that is gone plays nothing more.
            if (!streamReady()) return true;
            if (!drainOp_) drainOp_ = pa_stream_drain(stream_, &PulseSink::onSuccess, this);
            // No operation means nothing to wait for, so it counts as drained.
            if (!drainOp_) return true;
        }
        // The latency the server reports never falls to 0 (the device's own
        // part stays), so the end is this operation's completion: the server
        // has handed the last sample to the device.
        const bool done = waitUntil([&] { return pa_operation_get_state(drainOp_) != PA_OPERATION_RUNNING; }, deadline);
        if (!done) return false;
        MainloopLock lock(mainloop_);
        pa_operation_unref(drainOp_);
        drainOp_ = nullptr;
        // The device still holds its latency's worth; it is heard when that
        // has passed.
        pa_usec_t deviceUs = 0;
        if (const pa_timing_info* ti = streamReady() ? pa_stream_get_timing_info(stream_) : nullptr)
            deviceUs = std::min<pa_usec_t>(ti->sink_usec, kMaxDeviceLatencyUs);
        heardAt_ = Clock::now() + std::chrono::microseconds(deviceUs);
        drained_ = true;
    }
    // Sleeps no later than the caller's deadline; returns false while the device latency has not
    // yet passed.
    if (Clock::now() < heardAt_) std::this_thread::sleep_until(std::min(deadline, heardAt_));
    return Clock::now() >= heardAt_;
}

// --- volume -----------------------------------------------------------------

void PulseSink::applyVolume() {
    // Called with the mainloop lock held, from setStreamVolume() and open().
    if (!streamReady()) return;
    const pa_cvolume volume = makeVolume(format_.channels, volumeLeft_.load(), volumeRight_.load());
    pa_operation* op =
        pa_context_set_sink_input_volume(context_, pa_stream_get_index(stream_), &volume, nullptr, nullptr);
    // Fire and forget: commands on one connection are handled in order.
    if (op) pa_operation_unref(op);
}

void PulseSink::setStreamVolume(float left, float right) {
    // Stored before any check, so a volume set while no stream is ready is used by the next
    // open().
    volumeLeft_.store(clampUnit(left));
    volumeRight_.store(clampUnit(right));
    if (!mainloop_) return;
    MainloopLock lock(mainloop_);
    applyVolume();
}

}  // namespace kova::engine
