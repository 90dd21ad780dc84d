// Measurements on rendered audio, shared by the tests that listen to what the
// engine produced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kova::test {

// One channel of interleaved samples.
std::vector<float> channel(const std::vector<float>& interleaved, int channels, int ch);
// Root mean square level in dBFS of a range of samples.
double rmsDb(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX);
// Level of one frequency as RMS dBFS (Goertzel with a Hann window over the
// middle of the signal).
double toneDb(const std::vector<float>& x, int rate, double hz);
// The same as the tone's peak in dBFS (a full-scale sine is 0).
inline double tonePeakDb(const std::vector<float>& x, int rate, double hz) {
    return toneDb(x, rate, hz) + 3.0103;
}
// Frequency of the strongest tone (Hz) between lo and hi, by a fine scan.
double dominantHz(const std::vector<float>& x, int rate, double lo, double hi);

}  // namespace kova::test
