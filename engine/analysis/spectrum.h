// Turns the audible audio into 256 spectrum levels per channel on a
// logarithmic frequency scale.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct kiss_fftr_state;

namespace kova::engine {

class AnalysisTap;

class Spectrum {
public:
    // 46 ms at 44.1 kHz: fine enough (21.5 Hz) that bands from a few hundred
    // hertz up each get FFT components of their own.
    static constexpr int kFftSize = 2048;
    static constexpr int kBins = 256;
    static constexpr double kLowHz = 20.0;
    static constexpr double kHighHz = 20000.0;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // Lower edge of band `bin` (0..kBins; kBins gives the top edge):
    // kLowHz * (kHighHz / kLowHz)^(bin / kBins).
    static double bandEdgeHz(double bin);

    void setWindow(int kind);  // 0 rectangle, 1 Hann, 2 Hamming, 3 Blackman
    // Levels: 110 for a full-scale sine, 1 per dB, never below 0; each band
    // shows its strongest FFT component. False (and zeros) when nothing is
    // audible. Window thread.
    bool compute(AnalysisTap& tap, std::int32_t* a, std::int32_t* b);

private:
    // Which FFT components each band takes at this output rate.
    void mapBands(int rate);

    kiss_fftr_state* m_fft = nullptr;
    std::array<float, kFftSize> m_window{};
    float m_windowGain = 1.0f;
    std::vector<float> m_left, m_right;
    int m_mappedRate = 0;
    // FFT components [m_first[k], m_last[k]] make band k; m_first[k] < 0 for
    // a band above half the output rate (no sound there).
    std::array<int, kBins> m_first{}, m_last{};
};

}  // namespace kova::engine
