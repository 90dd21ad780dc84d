/*
 * Draws the oscilloscope and the spectrum bars pixel by pixel. Values are computed in twips, then
 * turned into pixel rows with roundEven. The bar and peak levels persist in SpectrumBars between
 * draws.
 */
#include "sound/wave_view.h"

#include <algorithm>
#include <cmath>

namespace kova::sound {

int roundEven(double value) {
    // std::nearbyint follows the current rounding mode, which the program
    // never changes from to-nearest (ties to even).
    return static_cast<int>(std::nearbyint(value));
}

void drawOscilloscope(QImage& image, const std::int32_t* a, const std::int32_t* b, int heightTwips,
                      int frameWidthTwips) {
    const QRgb white = qRgb(255, 255, 255);
    // Example: with frameWidthTwips 3840, xScale is 15, so i = 254 lands on column 254. With H
    // 1500, yScale is 7.5, and a = b = 0 gives v = 100, which is 750 twips, or row 50.
    const double xScale = frameWidthTwips / 256.0;
    const double yScale = heightTwips / 200.0;
    for (int i = 2; i <= 254; i += 2) {
        const int v = roundEven((double(a[i]) + double(b[i])) / 2.0 + 100.0);
        const int x = roundEven(xScale * i / kTwipsPerPixel);
        const int y = roundEven(yScale * v / kTwipsPerPixel);
        setViewPixel(image, x, y, white);
    }
}

QRgb SpectrumBars::barColour(int y, int heightTwips) {
    // Example, H = 1500: y = 1490 gives round(253.3) = 253, so k = 251 (near cyan). y = 750 gives
    // 127.5, which rounds to 128, so k = 1. Anything above mid-height clamps to 0, which is pure
    // blue.
    const int k = std::clamp(roundEven(double(y) * 255.0 / heightTwips) * 2 - 255, 0, 255);
    return qRgb(0, k, 255);
}

void SpectrumBars::draw(QImage& image, const std::int32_t* a, const std::int32_t* b, int heightTwips) {
    const int H = heightTwips;
    const QRgb white = qRgb(255, 255, 255);
    for (int x = 0; x <= 84; x += 3) {
        // Columns 0, 3, ..., 84 read bins 0, 9, ..., 252, and the louder of the two channels is
        // used.
        const int c = 3 * x;
        const int s = std::max(a[c], b[c]);
        // Level 40 maps to 0 and level 110 maps to H. Example: H = 1400 and s = 75 gives 20 × 35 =
        // 700 twips.
        int f = roundEven(H / 70.0 * (s - 40));

        // The bar jumps up at once and falls slowly.
        int& bar = m_bar[std::size_t(c)];
        // Falling, the bar drops 100 twips but never below 0 or the new level. f then takes the
        // kept height, so the drawn bar and the peak test both use it.
        if (bar < f) {
            bar = f;
        } else {
            bar = std::max(bar - kBarFallTwips, 0);
            if (bar < f) bar = f;
            f = bar;
        }
        int& peak = m_peak[std::size_t(c)];
        if (peak < f) {
            peak = f;
        } else {
            peak = std::max(peak - kPeakFallTwips, 0);
            if (peak < f) peak = f;
        }
        const int g = peak;

        // Draws one row every 15 twips from H−10 up to H−f−10. Example: H = 1500 and f = 30 gives
        // rows 99, 98 and 97.
        for (int y = H - 10; y >= H - f - 10; y -= 15) {
            const QRgb colour = barColour(y, H);
            const int row = twipsToPixel(y);
            setViewPixel(image, x, row, colour);
            setViewPixel(image, x + 1, row, colour);
        }
        const int peakRow = twipsToPixel(H - g - 10);
        setViewPixel(image, x, peakRow, white);
        setViewPixel(image, x + 1, peakRow, white);
    }
}

void SpectrumBars::reset() {
    m_bar.fill(0);
    m_peak.fill(0);
}

}  // namespace kova::sound
