// Everything the engine does to decoded audio before it is heard:
// mono mix, end-of-track fade, pitch and speed, equalizer, limiter, fade-in,
// the immediate fade-out and the engine's own volume.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/dsp/equalizer.h"
#include "engine/dsp/limiter.h"

namespace soundtouch {
class SoundTouch;
}

namespace kova::engine {

// Ramp lengths (documented in vbmp3.h).
constexpr double kFadeInSec = 2.0;
constexpr double kTrackFadeOutSec = 5.0;
constexpr double kFadeOutNowSec = 3.0;

struct SoundSettings {
    int pitchPercent = 100;  // 50..300: rate, pitch and tempo together
    int speedStep = 1;       // 1..3: tempo with pitch kept
    bool eqOn = false;
    std::array<int, Equalizer::kBands> eqGains{};  // -128..128 = -12..+12 dB
    float softLeft = 1.0f, softRight = 1.0f;       // 0..1
    bool fadeIn = false;
    bool fadeOut = false;
    bool monoMix = false;
};

// Used by the engine's worker thread only.
class SoundChain {
public:
    SoundChain();
    ~SoundChain();

    // Sets the format (resets everything) when it differs; otherwise takes
    // the new settings without a break in the sound.
    void configure(const SoundSettings& s, int rate, int inChannels, std::int64_t totalFrames);
    int outChannels() const { return m_outChannels; }
    // File frames per output frame (the playback speed factor).
    double speedRatio() const;

    // Processes `frames` decoded frames that start at file frame `fileFrame`
    // (decoded rate) and appends the result to `out`.
    void process(const float* in, std::size_t frames, std::int64_t fileFrame, std::vector<float>& out);
    // At the end of the file: hands out what the time-stretcher still holds.
    void finish(std::vector<float>& out);
    // Input frames taken but not yet put out (time-stretcher latency).
    std::int64_t pendingFrames() const;
    // Drops all audio held inside (after a seek).
    void reset();

    void startFadeIn();
    void startFadeOutNow();
    bool fadeOutNowFinished() const { return m_fadeOutNow && m_fadeOutPos >= m_fadeOutLen; }
    // Output frames put out after the immediate fade-out reached silence
    // (silent, at the end of the latest block).
    std::int64_t fadeOutNowOvershoot() const {
        return m_fadeOutNow ? std::max<std::int64_t>(0, m_fadeOutPos - m_fadeOutLen) : 0;
    }
    bool fadingOutNow() const { return m_fadeOutNow; }

private:
    bool stretching() const;
    void postProcess(float* samples, std::size_t frames);

    SoundSettings m_settings;
    int m_rate = 0, m_inChannels = 0, m_outChannels = 0;
    std::int64_t m_totalFrames = 0;
    std::unique_ptr<soundtouch::SoundTouch> m_stretch;
    bool m_stretchUsed = false;
    Equalizer m_eq;
    Limiter m_limiter;
    std::vector<float> m_mix;
    std::int64_t m_fadeInPos = 0, m_fadeInLen = 0;
    bool m_fadeInRunning = false;
    bool m_fadeOutNow = false;
    std::int64_t m_fadeOutPos = 0, m_fadeOutLen = 0;
};

}  // namespace kova::engine
