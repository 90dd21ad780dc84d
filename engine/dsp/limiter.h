// Keeps boosted audio below full scale: the gain drops at once when a peak
// would clip and recovers over about a tenth of a second, so loud passages
// are turned down instead of being cut off.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kova::engine {

class Limiter {
public:
    void reset(int rate) {
        m_gain = 1.0f;
        m_release = float(std::exp(-1.0 / (0.1 * rate)));
    }
    void process(float* samples, std::size_t frames, int channels) {
        constexpr float kCeiling = 0.98f;
        for (std::size_t i = 0; i < frames; ++i) {
            float* f = samples + i * std::size_t(channels);
            float peak = 0;
            for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(f[c]));
            m_gain = 1.0f - (1.0f - m_gain) * m_release;
            if (peak * m_gain > kCeiling) m_gain = kCeiling / peak;
            if (m_gain < 1.0f)
                for (int c = 0; c < channels; ++c) f[c] *= m_gain;
        }
    }

private:
    float m_gain = 1.0f;
    float m_release = 0.9998f;
};

}  // namespace kova::engine
