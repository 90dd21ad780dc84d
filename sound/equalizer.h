// The graphic equalizer's fixed data and its engine calls, without windows:
// the sixteen patterns of the pattern popup, the band labels, the monitor's
// geometry and the one call that hands the gains to the engine.
//
// Gains are the engine's: ten 32-bit values in band order (60 Hz .. 16 kHz),
// -128..128, positive = boost. The window's sliders hold the negated gains.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace kova::sound {

inline constexpr int kEqBands = 10;
using EqGains = std::array<std::int32_t, kEqBands>;

// The pattern popup has 19 items; 1, 8 and 17 are separators.
inline constexpr int kEqMenuItems = 19;
inline constexpr int kEqPatternCount = 16;

struct EqPattern {
    const char* caption;  // as the popup shows it
    EqGains gains;
};

// The pattern at a popup index; null for a separator or an index outside
// 0..18.
const EqPattern* eqPatternAt(int menuIndex);
// The popup index of command-line pattern n ("/eq0" .. "/eq15"), -1 outside
// 0..15.
int eqMenuIndexOfOption(int n);

// Band captions under the sliders: "60" .. "16K".
extern const std::array<const char*, kEqBands> kEqBandLabels;

// The curve monitor: band k sits kEqBandSpacingTwips * k from the left; a
// slider value v is drawn at v * 1.9 + 240 twips from the top (240 = 0 dB).
inline constexpr int kEqBandSpacingTwips = 360;
inline constexpr double kEqMonitorZeroTwips = 240;
inline double eqMonitorY(int sliderValue) {
    return sliderValue * 1.9 + kEqMonitorZeroTwips;
}

// Switches the engine's equalizer on with these gains, or off with null.
// The engine's answer is not looked at.
void sendEqualizer(const EqGains* gains);
// Tests and tools see what sendEqualizer handed the engine (null = off); the
// tap runs after the engine call. An empty function removes it.
void setEqualizerTap(std::function<void(const EqGains*)> tap);

}  // namespace kova::sound
