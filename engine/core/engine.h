// The engine behind the vbmp3_* calls: owns the open file, the options and
// the current worker session. Window-thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/spectrum.h"
#include "engine/core/session.h"
#include "engine/engine_control.h"
#include "engine/output/null_sink.h"
#include "engine/vbmp3.h"

namespace kova::engine {

class Engine {
public:
    Engine();
    ~Engine();

    bool init();
    int waveOutSupport() const;
    // The open file's path; empty when none is open.
    const std::string& path() const { return m_path; }

    DecodeOption decodeOption() const { return m_decode; }
    bool setDecodeOption(const DecodeOption& o);
    Vbmp3Option engineOption() const { return m_options; }
    bool setEngineOption(const Vbmp3Option& o);
    bool setFrameReadFlag(int on);
    bool setQuickSeek(int on);
    bool setFftWindow(int window);

    bool open(const std::string& path, OpenInfo* info);
    bool close();
    bool mpegInfo(MpegInfo* info) const;
    std::int64_t totalSamples() const;

    bool play();
    bool stop();
    bool pause();
    bool restart();
    bool seek(int sec);
    int state(int* sec);
    int playBitRate();
    std::int64_t playFrames();
    std::int64_t playSamples();
    // What the lyrics clocks are made of: the samples heard (0 when stopped)
    // and the open file's rate, frame length and length, at its own rate.
    struct Clock {
        std::int64_t samples = 0;
        int fileRate = 0;  // 0 when no file is open
        int samplesPerFrame = 1152;
        std::int64_t totalSamples = 0;
    };
    Clock clock();

    bool setVolume(int left, int right);
    bool setSoftVolume(int left, int right);
    int setPitch(int percent);
    int pitch() const { return m_sound.pitchPercent; }
    bool setStepPitch(int step, int mode);
    bool setEqualizer(const std::int32_t* gains);
    bool reload();
    bool setFadeIn(int on);
    bool setFadeOut(int on);
    bool fadeOut();

    bool spectrum(std::int32_t* a, std::int32_t* b);
    bool wave(std::int32_t* a, std::int32_t* b);

    bool decodeWave(const std::string& out, bool withSound);
    // RunError of the latest play or decode run.
    int lastError() const { return m_lastRun ? m_lastRun->error.load() : 0; }

    void setOutputMode(OutputMode mode) { m_outputMode = mode; }
    void setCaptureEnabled(bool on) { m_captureOn = on; }
    OutputMode outputMode() const { return m_outputMode; }
    CapturedAudio takeCapture();

private:
    bool busy();
    // Opens path as the current file; on failure nothing changes.
    bool load(const std::string& path, OpenInfo* info);
    void retireSession();
    void reapRetired(bool wait);
    void pushSettings();
    // A decoder for a run: the one from the open for playback, else a new
    // one at the file's own rate (forWave). `heard`: its audio goes through
    // the sound chain, so its rate is held to what that takes.
    std::unique_ptr<Decoder> takeDecoder(SampleFormat format, bool forWave, bool heard);
    SessionConfig baseConfig();
    std::int64_t fileFramesPlayed();

    DecodeOption m_decode{0, 0, 24000};
    Vbmp3Option m_options{30, 20, 5, 0};
    bool m_allFrames = false;
    bool m_quickSeek = true;
    OutputMode m_outputMode = OutputMode::Auto;
    bool m_pulseUsable = false;
    bool m_captureOn = false;

    std::string m_path;
    int m_openShift = 0;  // Sampling asked for when the file was opened (m_info.downShift is in force)
    FileLayout m_layout;
    StreamInfo m_info;                   // of the open file, as played
    std::unique_ptr<Decoder> m_decoder;  // opened at vbmp3_open, used by the first play
    SoundSettings m_sound;
    float m_volLeft = 1.0f, m_volRight = 1.0f;
    int m_fftWindow = 1;

    std::unique_ptr<Session> m_session;
    std::shared_ptr<RunOutcome> m_lastRun;  // of the latest run, kept after it ends
    std::vector<std::unique_ptr<Session>> m_retired;
    std::shared_ptr<CaptureBuffer> m_capture;
    Spectrum m_spectrum;
};

Engine* engineInstance();

}  // namespace kova::engine
