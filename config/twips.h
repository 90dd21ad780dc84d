// Twips, the unit of every position and size the panels, the settings file
// and the skins use: 15 twips make one (logical) pixel.
#pragma once

#include <cmath>

namespace kova {

inline constexpr double kTwipsPerPixel = 15.0;

// Twips to whole pixels, to the nearest.
inline int tw(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}
// Pixels to twips.
inline constexpr int twipsOf(int pixels) {
    return pixels * int(kTwipsPerPixel);
}

}  // namespace kova
