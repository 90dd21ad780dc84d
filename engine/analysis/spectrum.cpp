/*
 * Measures per-band levels of the audible audio. compute takes the last kFftSize frames from the
 * tap, windows them and runs a real FFT per channel. For each log-spaced band it reports the
 * strongest component in dB. The band-to-component map is rebuilt whenever the tap's rate differs
 * from the one it was built for; setWindow chooses the window.
 */
#include "engine/analysis/spectrum.h"

#include <kissfft/kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/analysis/analysis_tap.h"

namespace kova::engine {
namespace {

// 10 * log10(x) for x > 0, to about 0.001 dB: the levels are whole dB, and the
// library's log10f is most of the spectrum's cost at 50 calls per second.
float fastDb(float x) {
    int e = 0;
    const float m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
    // log2(m) on [0.5, 1) by a least-squares fit of log2(1 + t), t = 2m - 1.
    const float t = 2.0f * m - 1.0f;
    // With m = (1 + t) / 2, log2 m = log2(1 + t) - 1, hence the final subtraction; e plus that is
    // log2 x.
    const float log2m = t * (1.4385482f + t * (-0.6780915f + t * (0.3236504f + t * -0.0842971f))) - 1.0f;
    constexpr float kDbPerOctave = 3.0102999f;  // 10 * log10(2)
    return (float(e) + log2m) * kDbPerOctave;
}

}  // namespace

Spectrum::Spectrum() : m_fft(kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr)) {
    setWindow(1);
}

Spectrum::~Spectrum() {
    kiss_fftr_free(m_fft);
}

void Spectrum::setWindow(int kind) {
    // The windows are symmetric: the divisor is kFftSize - 1, so the first and last weights are
    // equal.
    const double n = kFftSize - 1;
    double sum = 0;
    for (int i = 0; i < kFftSize; ++i) {
        const double x = 2 * std::numbers::pi * i / n;
        double w = 1.0;
        switch (kind) {
            case 1:
                w = 0.5 - 0.5 * std::cos(x);
                break;
            case 2:
                w = 0.54 - 0.46 * std::cos(x);
                break;
            case 3:
                w = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
                break;
            // Any other kind leaves every weight at 1, a rectangle.
            default:
                break;
        }
        m_window[std::size_t(i)] = float(w);
        sum += w;
    }
    // The sum of the weights is the window's gain at a component; compute divides by it to
    // normalise powers.
    m_windowGain = float(sum);
}

double Spectrum::bandEdgeHz(double bin) {
    return kLowHz * std::pow(kHighHz / kLowHz, bin / kBins);
}

void Spectrum::mapBands(int rate) {
    m_mappedRate = rate;
    const double hzPerComponent = double(rate) / kFftSize;
    constexpr int kLastComponent = kFftSize / 2;
    for (int k = 0; k < kBins; ++k) {
        const double lo = bandEdgeHz(k), hi = bandEdgeHz(k + 1);
        const double centre = bandEdgeHz(k + 0.5);
        std::size_t i = std::size_t(k);
        // At rate 24000, every band whose centre is at or above 12000 Hz gets no components.
        if (centre >= rate / 2.0) {
            m_first[i] = m_last[i] = -1;
            continue;
        }
        int first = int(std::ceil(lo / hzPerComponent));
        int last = std::min(kLastComponent, int(std::ceil(hi / hzPerComponent)) - 1);
        // At 44100 Hz a component is 21.5 Hz wide. Band 0 spans about 20 to 20.5 Hz, giving first
        // 1 and last 0, so it takes component round(20.27 / 21.53) = 1.
        if (first > last) {
            // A band narrower than one component (the low end): the
            // component nearest its centre.
            first = last = std::min(kLastComponent, int(std::lround(centre / hzPerComponent)));
        }
        m_first[i] = first;
        m_last[i] = last;
    }
}

bool Spectrum::compute(AnalysisTap& tap, std::int32_t* a, std::int32_t* b) {
    if (!tap.audible(kFftSize, m_left, m_right)) {
        std::fill(a, a + kBins, 0);
        std::fill(b, b + kBins, 0);
        return false;
    }
    // Before the first call m_mappedRate is 0, so the map is built here.
    if (tap.rate() != m_mappedRate) mapBands(tap.rate());
    std::array<float, kFftSize> in{};
    std::array<kiss_fft_cpx, kFftSize / 2 + 1> out{};
    std::array<float, kFftSize / 2 + 1> power{};
    for (int ch = 0; ch < 2; ++ch) {
        const auto& src = ch == 0 ? m_left : m_right;
        std::int32_t* dst = ch == 0 ? a : b;
        for (int i = 0; i < kFftSize; ++i) in[std::size_t(i)] = src[std::size_t(i)] * m_window[std::size_t(i)];
        kiss_fftr(m_fft, in.data(), out.data());
        for (std::size_t j = 0; j < power.size(); ++j) {
            const float re = out[j].r, im = out[j].i;
            // A full-scale sine centred on a component gives power 1 here.
            power[j] = 4.0f * (re * re + im * im) / (m_windowGain * m_windowGain);
        }
        for (int k = 0; k < kBins; ++k) {
            const std::size_t i = std::size_t(k);
            if (m_first[i] < 0) {
                dst[k] = 0;
                continue;
            }
            const float strongest = *std::max_element(power.begin() + m_first[i], power.begin() + m_last[i] + 1);
            // Power 1 gives 110; power 1e-11 (-110 dB) or less ends at 0 after the clamp.
            const float level = strongest > 0 ? 110.0f + fastDb(strongest) : 0.0f;
            dst[k] = std::int32_t(std::lround(std::clamp(level, 0.0f, 110.0f)));
        }
    }
    return true;
}

}  // namespace kova::engine
