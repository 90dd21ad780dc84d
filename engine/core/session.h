// One run of the engine's worker thread: playing a file from a position to
// its end (or until stopped), optionally writing the decoded audio to a WAVE
// file, or only decoding to that file without sound.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/analysis/analysis_tap.h"
#include "engine/core/event_hub.h"
#include "engine/core/wave_writer.h"
#include "engine/decoders/decoder.h"
#include "engine/dsp/sound_chain.h"
#include "engine/output/audio_sink.h"

namespace kova::engine {

// How a run went; the values are those of vbmp3_getLastError.
enum class RunError : int { None = 0, WriteFailed = 1, OutputFailed = 2, DecodeFailed = 3, Internal = 4 };

// The outcome of one run, shared by the run (which sets it on its worker
// thread) and the engine (which reports it from the window thread, also after
// the run is gone). The first fault sticks.
struct RunOutcome {
    std::atomic<int> error{0};
    void fail(RunError e) {
        int none = 0;
        error.compare_exchange_strong(none, int(e));
    }
};

// What the window thread reads without waiting on audio.
struct PlaybackSnapshot {
    int state = 0;               // 0 stopped, 1 playing, 2 paused
    std::int64_t fileFrame = 0;  // audible position, decoded-rate frames
    int bitrate = 0;
};

struct SessionConfig {
    enum class Mode { Play, DecodeOnly, PlayAndDecode };
    Mode mode = Mode::Play;
    std::unique_ptr<Decoder> decoder;
    std::string wavePath;  // for the decode modes
    std::function<std::unique_ptr<AudioSink>()> makeSink;
    std::function<std::unique_ptr<AudioSink>()> makeFallbackSink;
    std::size_t sinkBufferFrames = 23040;
    std::size_t decodeAheadFrames = 34560;
    std::size_t blockFrames = 6000;
    int inSleepMs = 5;
    int outSleepMs = 0;
    float volumeLeft = 1.0f, volumeRight = 1.0f;
    // The file's length in decoded frames when known better than the
    // decoder's own estimate (the all-frames scan at open); 0 = the decoder's.
    std::int64_t totalFrames = 0;
    std::shared_ptr<RunOutcome> outcome;  // made by the session when null
    EventHub* events = nullptr;           // told when the run ends by itself
};

class Session {
public:
    Session(SessionConfig config, const SoundSettings& settings);
    ~Session();  // stops and joins

    void start();
    // Window thread requests; each returns at once.
    void requestStop();
    void requestPause();
    void requestResume();
    void requestSeek(std::int64_t fileFrame);
    void requestReload();
    void requestFadeOutNow();
    void updateSettings(const SoundSettings& settings);
    void setVolume(float left, float right);

    PlaybackSnapshot snapshot() const;
    bool finished() const { return m_finished.load(); }
    AnalysisTap& tap() { return m_tap; }
    bool hasStreamVolume() const { return m_hasStreamVolume.load(); }
    SessionConfig::Mode mode() const { return m_config.mode; }
    // This run's rate is the file's divided by 2^downShift().
    int downShift() const { return m_config.decoder->info().downShift; }

private:
    struct Mark {
        std::int64_t outEnd;   // output frame index after this block
        std::int64_t fileEnd;  // file frame reached at that point
    };

    // The worker thread's body: runSteps() with every fault caught.
    void run() noexcept;
    void runSteps();
    // Releases the output, completes (or drops) the WAVE file, publishes the
    // stopped state.
    void endRun();
    // After endRun(): tells the end to the player unless it was asked for.
    void announceEnd();
    bool openSink();
    void restartAt(std::int64_t fileFrame);
    std::int64_t audibleFileFrame(std::int64_t audibleOut);
    void publish(int state, bool running);
    bool fillDecodeAhead();
    void produceOutput();
    void writeWave(const void* data, long frames);
    void fail(RunError e) { m_config.outcome->fail(e); }

    SessionConfig m_config;
    std::unique_ptr<AudioSink> m_sink;
    SoundChain m_chain;
    AnalysisTap m_tap;
    WaveWriter m_wave;
    bool m_realtime = true;

    // Commands from the window thread.
    mutable std::mutex m_cmdMutex;
    std::condition_variable m_cmdCv;
    bool m_stop = false, m_pause = false, m_resume = false, m_reload = false, m_fadeOutNow = false;
    std::int64_t m_seekTo = -1;
    bool m_settingsChanged = false;
    SoundSettings m_settings;
    float m_volLeft, m_volRight;
    bool m_volumeChanged = false;

    // Published state.
    mutable std::mutex m_pubMutex;
    int m_state = 1;
    std::int64_t m_pubFileFrame = 0;
    std::int64_t m_pubFileMax = 0;
    double m_pubRatio = 1.0;
    bool m_pubRunning = false;
    std::chrono::steady_clock::time_point m_pubStamp;
    int m_pubBitrate = 0;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_hasStreamVolume{false};

    // Worker-only state.
    int m_rate = 0;
    std::int64_t m_totalFrames = 0;  // the length as opened (exact after a scan)
    int m_inChannels = 0;
    std::vector<float> m_decodeAhead;   // raw decoded frames, interleaved
    std::size_t m_aheadRead = 0;        // frames already taken from it
    std::int64_t m_aheadFileFrame = 0;  // file frame of the first untaken frame
    std::int64_t m_decodedTo = 0;       // file frame after the last decoded one
    bool m_eof = false, m_tailDone = false;
    // Nothing more will be produced: the immediate fade-out reached silence.
    bool m_outputEnded = false;
    bool m_waveFailed = false;     // a write failed: the file is given up
    bool m_announced = false;      // the end was told (or found not to be told)
    std::vector<float> m_pending;  // processed, not yet accepted by the sink
    std::size_t m_pendingOff = 0;  // frames of m_pending already written
    std::int64_t m_written = 0;    // output frames accepted by the sink
    std::deque<Mark> m_marks;
    std::vector<float> m_scratch;
    std::vector<std::int16_t> m_scratch16;
    std::thread m_thread;
};

}  // namespace kova::engine
