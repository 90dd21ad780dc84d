// Ten-band graphic equalizer: one peaking filter per band, bands whose gain
// is 0 dB or whose centre lies too close to the Nyquist rate are skipped.
#pragma once

#include <array>
#include <vector>

namespace kova::engine {

class Equalizer {
public:
    static constexpr int kBands = 10;
    static constexpr std::array<double, kBands> kCentresHz = {60, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};

    // gainsDb: one gain per band in dB. Resets filter memory only when the
    // format changes, so a gain change while playing does not click.
    void configure(const std::array<double, kBands>& gainsDb, int rate, int channels);
    bool active() const { return !m_stages.empty(); }
    // Filters interleaved frames in place.
    void process(float* samples, std::size_t frames);

private:
    struct Stage {
        double b0, b1, b2, a1, a2;
        int band;
    };
    std::vector<Stage> m_stages;
    // Filter memory per stage and channel: two state values (transposed form).
    std::vector<std::array<double, 2>> m_state;
    int m_rate = 0, m_channels = 0;
};

}  // namespace kova::engine
