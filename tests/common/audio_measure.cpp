/*
 * Measures rendered test audio. channel pulls one channel out of interleaved samples, and rmsDb
 * gives the level of a sample range. toneDb gives the level of one frequency by a Hann-windowed
 * correlation over at most 16384 middle samples. dominantHz finds the strongest frequency through
 * repeated toneDb scans.
 */
#include "audio_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kova::test {

std::vector<float> channel(const std::vector<float>& x, int channels, int ch) {
    std::vector<float> out;
    out.reserve(x.size() / std::size_t(channels));
    // With 2 channels, ch 1 takes x[1], x[3], x[5] and so on.
    for (std::size_t i = std::size_t(ch); i < x.size(); i += std::size_t(channels)) out.push_back(x[i]);
    return out;
}

double rmsDb(const std::vector<float>& x, std::size_t from, std::size_t to) {
    to = std::min(to, x.size());
    if (from >= to) return -200;
    double acc = 0;
    for (std::size_t i = from; i < to; ++i) acc += double(x[i]) * x[i];
    // The 1e-20 keeps silence finite: all zeros give exactly -200 dB, the same as an empty range.
    return 10 * std::log10(acc / double(to - from) + 1e-20);
}

double toneDb(const std::vector<float>& x, int rate, double hz) {
    const std::size_t n = std::min<std::size_t>(x.size(), 16384);
    // For 48000 samples, start is (48000 - 16384) / 2 = 15808.
    const std::size_t start = (x.size() - n) / 2;
    const double w = 2 * std::numbers::pi * hz / rate;
    double re = 0, im = 0, wsum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double win = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
        re += x[start + i] * win * std::cos(w * double(i));
        im -= x[start + i] * win * std::sin(w * double(i));
        wsum += win;
    }
    const double amp = 2 * std::sqrt(re * re + im * im) / wsum;  // peak amplitude
    return 20 * std::log10(amp / std::sqrt(2.0) + 1e-20);        // as RMS dBFS
}

double dominantHz(const std::vector<float>& x, int rate, double lo, double hi) {
    double best = lo, bestDb = -1e9;
    // Each pass scans the range, narrows it to one step either side of the best frequency and
    // divides the step by 10. For 100 to 2100 Hz the steps are 10, 1 and 0.1, and 0.01 ends the
    // loop.
    for (double step = (hi - lo) / 200; step > 0.05; step /= 10) {
        for (double f = lo; f <= hi; f += step) {
            const double db = toneDb(x, rate, f);
            if (db > bestDb) {
                bestDb = db;
                best = f;
            }
        }
        lo = std::max(1.0, best - step);
        hi = best + step;
    }
    return best;
}

}  // namespace kova::test
