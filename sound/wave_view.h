// The drawing of the main panel's view picture: the oscilloscope and the
// spectrum with its falling bars and peak dots.
//
// Everything here draws into a QImage that stands for the picture at one
// pixel per 15 twips: heights, tops and levels are twips of the picture and a
// twip value y lands on pixel row round(y / 15); x values are pixel columns.
// Pixels that fall off the image are dropped. Roundings go to the nearest
// whole number with halves to the even one.
//
// No widgets and no engine calls: the caller fetches the engine's 256-value
// buffers and shows the image. GUI thread only (or any one thread per image).
#pragma once

#include <QImage>

#include <array>
#include <cstdint>

#include "config/twips.h"

namespace kova::sound {

inline constexpr int kViewValues = 256;  // values per channel of the engine's buffers

// Nearest whole number, halves to the even one.
int roundEven(double value);
// The pixel row (or column) a twip value is drawn at.
inline int twipsToPixel(double twips) {
    return roundEven(twips / kTwipsPerPixel);
}

// Sets one pixel of a 32-bit image; does nothing off the image.
inline void setViewPixel(QImage& image, int x, int y, QRgb colour) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

// Oscilloscope: 127 white dots for i = 2, 4, ..., 254, the two channels
// averaged, -100 on the top row and +100 on the bottom. heightTwips is the
// picture's height H, frameWidthTwips the inner width of its frame (the dots
// spread over it). The image is not cleared here.
void drawOscilloscope(QImage& image, const std::int32_t* a, const std::int32_t* b, int heightTwips,
                      int frameWidthTwips);

// Spectrum: 29 bars (columns 0, 3, ..., 84, bins 0, 9, ..., 252), two pixels
// wide, from cyan at the bottom to blue towards the top, each with a white
// peak dot. Level 40 is the floor and 110 fills the height. Bars fall by
// kBarFallTwips and peak dots by kPeakFallTwips per draw; both levels are kept
// here from one draw to the next.
class SpectrumBars {
public:
    static constexpr int kBars = 29;
    static constexpr int kBarFallTwips = 100;
    static constexpr int kPeakFallTwips = 30;

    // Draws one tick of the bars onto `image` (not cleared here) from the two
    // channels' levels; updates the kept levels.
    void draw(QImage& image, const std::int32_t* a, const std::int32_t* b, int heightTwips);
    // Levels back to zero.
    void reset();

    // Kept bar and peak heights by bin (twips); only every ninth bin is used.
    const std::array<int, kViewValues>& SpecBarLevel() const { return m_bar; }
    const std::array<int, kViewValues>& SpecPeakLevel() const { return m_peak; }

    // Colour of a bar pixel at twip height y of a picture heightTwips high.
    static QRgb barColour(int y, int heightTwips);

private:
    std::array<int, kViewValues> m_bar{};
    std::array<int, kViewValues> m_peak{};
};

}  // namespace kova::sound
