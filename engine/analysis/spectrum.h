// Turns the audible audio into 256 spectrum levels per channel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct kiss_fftr_state;

namespace kova::engine {

class AnalysisTap;

class Spectrum {
public:
    static constexpr int kFftSize = 512;
    static constexpr int kBins = 256;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    void setWindow(int kind);  // 0 rectangle, 1 Hann, 2 Hamming, 3 Blackman
    // Levels: 110 for a full-scale sine, 1 per dB, never below 0.
    // False (and zeros) when nothing is audible.
    bool compute(AnalysisTap& tap, std::int32_t* a, std::int32_t* b);

private:
    kiss_fftr_state* m_fft = nullptr;
    std::array<float, kFftSize> m_window{};
    float m_windowGain = 1.0f;
    std::vector<float> m_left, m_right;
};

}  // namespace kova::engine
