#include "engine/dsp/equalizer.h"

#include <cmath>
#include <numbers>

namespace kova::engine {

void Equalizer::configure(const std::array<double, kBands>& gainsDb, int rate, int channels) {
    const bool formatChanged = rate != m_rate || channels != m_channels;
    std::vector<std::array<double, 2>> oldState;
    std::vector<int> oldBands;
    if (!formatChanged) {
        oldState = m_state;
        for (const auto& s : m_stages) oldBands.push_back(s.band);
    }
    m_rate = rate;
    m_channels = channels;
    m_stages.clear();
    m_state.clear();
    // Bandwidth of about an octave: neighbouring bands overlap smoothly.
    constexpr double kQ = 1.41;
    for (int b = 0; b < kBands; ++b) {
        const double g = gainsDb[std::size_t(b)];
        const double f0 = kCentresHz[std::size_t(b)];
        if (std::abs(g) < 1e-6 || f0 >= 0.45 * rate) continue;
        const double a = std::pow(10.0, g / 40.0);
        const double w0 = 2 * std::numbers::pi * f0 / rate;
        const double alpha = std::sin(w0) / (2 * kQ);
        const double a0 = 1 + alpha / a;
        m_stages.push_back({(1 + alpha * a) / a0, -2 * std::cos(w0) / a0, (1 - alpha * a) / a0, -2 * std::cos(w0) / a0,
                            (1 - alpha / a) / a0, b});
        for (int c = 0; c < channels; ++c) {
            std::array<double, 2> st{0, 0};
            for (std::size_t i = 0; i < oldBands.size(); ++i)
                if (oldBands[i] == b) st = oldState[i * std::size_t(channels) + std::size_t(c)];
            m_state.push_back(st);
        }
    }
}

void Equalizer::process(float* samples, std::size_t frames) {
    // The time-stretcher may hand out nothing for a block: then there is no
    // buffer to walk (its pointer may be null).
    if (frames == 0 || !samples) return;
    const std::size_t ch = std::size_t(m_channels);
    for (std::size_t s = 0; s < m_stages.size(); ++s) {
        const Stage& st = m_stages[s];
        for (std::size_t c = 0; c < ch; ++c) {
            auto& z = m_state[s * ch + c];
            double z1 = z[0], z2 = z[1];
            float* p = samples + c;
            for (std::size_t i = 0; i < frames; ++i, p += ch) {
                const double x = *p;
                const double y = st.b0 * x + z1;
                z1 = st.b1 * x - st.a1 * y + z2;
                z2 = st.b2 * x - st.a2 * y;
                *p = float(y);
            }
            // Defence in depth: a filter whose memory went non-finite would
            // stay so for good; start it afresh instead.
            if (!std::isfinite(z1) || !std::isfinite(z2)) z1 = z2 = 0;
            z = {z1, z2};
        }
    }
}

}  // namespace kova::engine
