/*
 * Turns decoded frames into output frames in a fixed order: mono mix, end-of-track fade, the
 * time-stretcher, then equalizer with limiter, fade-in, immediate fade-out and the left/right
 * volume. configure must run first to set the rate and channel counts. process appends each block
 * to the caller's vector, finish drains the stretcher at the end of the file, and reset empties
 * everything after a seek. Fade-in and immediate fade-out positions count output frames; the
 * end-of-track fade counts file frames.
 */
#include "engine/dsp/sound_chain.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>

namespace kova::engine {

SoundChain::SoundChain() : m_stretch(std::make_unique<soundtouch::SoundTouch>()) {}
SoundChain::~SoundChain() = default;

// Only a change of rate or channel counts clears the stretcher and the limiter, so new settings
// alone leave held audio in place. With monoMix on, the output has one channel whatever the input
// has.
void SoundChain::configure(const SoundSettings& s, int rate, int inChannels, std::int64_t totalFrames) {
    const int outChannels = s.monoMix ? 1 : inChannels;
    const bool formatChanged = rate != m_rate || inChannels != m_inChannels || outChannels != m_outChannels;
    m_settings = s;
    m_totalFrames = totalFrames;
    if (formatChanged) {
        m_rate = rate;
        m_inChannels = inChannels;
        m_outChannels = outChannels;
        m_stretch->clear();
        m_stretch->setSampleRate(uint(rate));
        m_stretch->setChannels(uint(outChannels));
        m_limiter.reset(rate);
        m_stretchUsed = false;
    }
    // Pitch percent becomes the stretcher's rate, e.g. 150 gives 1.5 (pitch and tempo both up);
    // speedStep 1..3 sets tempo alone.
    m_stretch->setRate(std::clamp(s.pitchPercent, 50, 300) / 100.0);
    m_stretch->setTempo(std::clamp(s.speedStep, 1, 3));
    // Gains -128..128 map linearly to -12..+12 dB, e.g. 64 gives 6 dB. With eqOn false every band
    // stays at 0 dB, the equalizer keeps no stage, and postProcess skips both it and the limiter.
    std::array<double, Equalizer::kBands> db{};
    if (s.eqOn)
        for (int b = 0; b < Equalizer::kBands; ++b)
            db[std::size_t(b)] = std::clamp(s.eqGains[std::size_t(b)], -128, 128) * 12.0 / 128.0;
    m_eq.configure(db, rate, outChannels);
}

// The product of the two stretcher factors, e.g. pitch 150 at speed 2 plays 3 file frames per
// output frame.
double SoundChain::speedRatio() const {
    return std::clamp(m_settings.pitchPercent, 50, 300) / 100.0 * std::clamp(m_settings.speedStep, 1, 3);
}

bool SoundChain::stretching() const {
    return m_settings.pitchPercent != 100 || m_settings.speedStep != 1;
}

void SoundChain::process(const float* in, std::size_t frames, std::int64_t fileFrame, std::vector<float>& out) {
    const std::size_t oc = std::size_t(m_outChannels);
    m_mix.resize(frames * oc);
    // Counts differ only when monoMix folds several input channels into one, which gets their
    // plain average.
    if (m_outChannels == m_inChannels) {
        std::copy(in, in + frames * oc, m_mix.begin());
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            float acc = 0;
            for (int c = 0; c < m_inChannels; ++c) acc += in[i * std::size_t(m_inChannels) + std::size_t(c)];
            m_mix[i] = acc / float(m_inChannels);
        }
    }
    if (m_settings.fadeOut && m_totalFrames > 0) {
        // The last seconds of the file's own time ramp down to silence.
        const double len = kTrackFadeOutSec * m_rate;
        for (std::size_t i = 0; i < frames; ++i) {
            const double left = double(m_totalFrames - (fileFrame + std::int64_t(i)));
            if (left >= len) continue;
            const float g = float(std::clamp(left / len, 0.0, 1.0));
            for (std::size_t c = 0; c < oc; ++c) m_mix[i * oc + c] *= g;
        }
    }

    const std::size_t start = out.size();
    if (stretching() || m_stretchUsed) {
        // Once the stretcher holds audio it keeps being used until reset, so
        // returning to normal speed does not drop what it holds.
        m_stretchUsed = stretching() || m_stretch->numUnprocessedSamples() + m_stretch->numSamples() > 0;
        // Only what the stretcher has ready is taken; the rest stays inside and shows in
        // pendingFrames.
        m_stretch->putSamples(m_mix.data(), uint(frames));
        const uint ready = m_stretch->numSamples();
        out.resize(start + ready * oc);
        const uint got = m_stretch->receiveSamples(out.data() + start, ready);
        out.resize(start + got * oc);
        if (!stretching() && m_stretch->numUnprocessedSamples() + m_stretch->numSamples() == 0) m_stretchUsed = false;
    } else {
        out.insert(out.end(), m_mix.begin(), m_mix.end());
    }
    // The frame count comes from what was actually appended, which after stretching differs from
    // the input count.
    postProcess(out.data() + start, (out.size() - start) / oc);
}

// flush forces out the stretcher's remaining input; clearing afterwards lets the next file start
// empty.
void SoundChain::finish(std::vector<float>& out) {
    if (!m_stretchUsed) return;
    const std::size_t oc = std::size_t(m_outChannels);
    m_stretch->flush();
    const std::size_t start = out.size();
    const uint ready = m_stretch->numSamples();
    out.resize(start + ready * oc);
    const uint got = m_stretch->receiveSamples(out.data() + start, ready);
    out.resize(start + got * oc);
    postProcess(out.data() + start, got);
    m_stretch->clear();
    m_stretchUsed = false;
}

std::int64_t SoundChain::pendingFrames() const {
    return m_stretchUsed ? std::int64_t(m_stretch->numUnprocessedSamples()) : 0;
}

void SoundChain::reset() {
    m_stretch->clear();
    m_stretchUsed = false;
    m_limiter.reset(m_rate);
    m_eq.configure({}, 0, 0);  // drops filter memory
    // The equalizer now holds rate 0, so this rebuilds its stages with zeroed memory. The chain's
    // own format is unchanged, so the stretcher and limiter are not reset a second time.
    configure(m_settings, m_rate, m_inChannels, m_totalFrames);
}

void SoundChain::startFadeIn() {
    m_fadeInRunning = m_settings.fadeIn;
    m_fadeInPos = 0;
    // The ramp starts at gain 0. With fadeIn off, running stays false and nothing ramps.
    m_fadeInLen = std::int64_t(kFadeInSec * m_rate);
}

void SoundChain::startFadeOutNow() {
    m_fadeOutNow = true;
    m_fadeOutPos = 0;
    // At least one frame, so the division in postProcess never uses a zero length.
    m_fadeOutLen = std::max<std::int64_t>(1, std::int64_t(kFadeOutNowSec * m_rate));
}

void SoundChain::postProcess(float* samples, std::size_t frames) {
    if (frames == 0) return;
    const int oc = m_outChannels;
    // The limiter runs only while the equalizer is active.
    if (m_eq.active()) {
        m_eq.process(samples, frames);
        m_limiter.process(samples, frames, oc);
    }
    const float left = m_settings.softLeft, right = m_settings.softRight;
    const float mono = (left + right) / 2;
    const bool unity = left == 1.0f && right == 1.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        float g = 1.0f;
        if (m_fadeInRunning) {
            g = float(m_fadeInPos) / float(m_fadeInLen);
            if (++m_fadeInPos >= m_fadeInLen) m_fadeInRunning = false;
        }
        if (m_fadeOutNow) {
            // The position keeps counting past the length while the gain stays 0; that excess is
            // what fadeOutNowOvershoot reports.
            g *= float(std::max<std::int64_t>(0, m_fadeOutLen - m_fadeOutPos)) / float(m_fadeOutLen);
            ++m_fadeOutPos;
        }
        if (g == 1.0f && unity) continue;
        float* f = samples + i * std::size_t(oc);
        // A mono output takes the average of the two volumes.
        if (oc == 1) {
            f[0] *= g * mono;
        } else {
            f[0] *= g * left;
            f[1] *= g * right;
        }
    }
}

}  // namespace kova::engine
