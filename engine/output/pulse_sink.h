// AudioSink playing through a PulseAudio server (or PipeWire's Pulse server).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/output/audio_sink.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace kova::engine {

// One sink plays one stream at a time: open() connects to the server and
// creates the stream, close() tears both down, and open() may be called
// again afterwards. The engine probes serverReachable() once at start-up
// and uses the null output when it is false.
//
// Every wait is bounded, so a server that dies or is killed never hangs the
// caller: write() then returns a negative value and the other calls return
// promptly.
class PulseSink final : public AudioSink {
public:
    explicit PulseSink(std::string appName = "KOVA PLAYER");
    ~PulseSink() override;

    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    // True when a server answers within timeoutMs. Never spawns a daemon;
    // with no server running the connection fails at once. Any thread.
    static bool serverReachable(int timeoutMs = 1500);

    bool open(const AudioFormat& format, std::size_t bufferFrames) override;
    std::size_t writableFrames() override;
    long write(const float* samples, std::size_t frames) override;
    void waitWritable(int timeoutMs) override;
    std::size_t delayFrames() override;
    void setPaused(bool paused) override;
    void flush() override;
    // Done when the server has played out the stream (pa_stream_drain) and
    // the sink's own latency, which it still held then, has passed.
    bool drain(int timeoutMs) override;
    void close() override;

    bool hasStreamVolume() const override { return true; }
    // 0..1 maps linearly onto the server's volume scale (0 .. PA_VOLUME_NORM),
    // the same scale desktop mixers show. Remembered while no stream is open
    // and applied by the next open(). Any thread.
    void setStreamVolume(float left, float right) override;

    std::string name() const override { return "pulse"; }

private:
    using Clock = std::chrono::steady_clock;

    // Wakes every waiter; called from libpulse callbacks on the mainloop
    // thread.
    void notify();
    std::uint64_t events();
    // Waits until notify() ran after `seen` was read, or until the deadline;
    // false on timeout. Must be called without the mainloop lock.
    bool waitEvent(std::uint64_t seen, Clock::time_point deadline);
    // Waits until done() (evaluated under the mainloop lock) holds or the
    // deadline passes; returns the last value of done().
    template <class Done>
    bool waitUntil(Done done, Clock::time_point deadline);
    // Waits (bounded) for an operation to finish, then releases it.
    void finish(pa_operation* op, int timeoutMs);

    // The helpers below expect the mainloop lock to be held.
    bool streamReady() const;
    void applyVolume();
    void teardown();
    // Forgets a drain in progress or done (more audio, a flush, a new stream).
    void resetDrain();

    static void onContextState(pa_context* c, void* self);
    static void onStreamEvent(pa_stream* s, void* self);
    static void onStreamWrite(pa_stream* s, std::size_t bytes, void* self);
    static void onSuccess(pa_stream* s, int success, void* self);

    std::string appName_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    bool mainloopRunning_ = false;  // worker thread only
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    AudioFormat format_;
    std::size_t frameBytes_ = 0;

    // Drain state (worker thread; the operation is touched under the lock).
    pa_operation* drainOp_ = nullptr;
    bool drained_ = false;       // the server reported the stream played out
    Clock::time_point heardAt_;  // ... and the device's latency passes then

    std::atomic<float> volumeLeft_{1.0f};
    std::atomic<float> volumeRight_{1.0f};

    std::mutex eventMutex_;
    std::condition_variable eventCv_;
    std::uint64_t events_ = 0;
};

}  // namespace kova::engine
