// The view's drawing rules on known engine values, without windows: the
// picture is 1395 x 555 twips (93 x 37 pixels) in a frame 1350 twips wide.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <vector>

#include "sound/wave_view.h"

namespace kova::test {
namespace {

using sound::SpectrumBars;
using Values = std::array<std::int32_t, sound::kViewValues>;

constexpr int H = 555;
constexpr int kFrameWidth = 1350;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

QImage blankPicture() {
    QImage img(93, 37, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

Values filled(std::int32_t v) {
    Values x;
    x.fill(v);
    return x;
}

// Rows of one column holding bar colours (anything lit but white).
std::vector<int> barRows(const QImage& img, int x) {
    std::vector<int> rows;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb p = img.pixel(x, y) | 0xFF000000u;
        if (p != (kBlack | 0xFF000000u) && p != (kWhite | 0xFF000000u)) rows.push_back(y);
    }
    return rows;
}

std::vector<int> whiteRows(const QImage& img, int x) {
    std::vector<int> rows;
    for (int y = 0; y < img.height(); ++y)
        if ((img.pixel(x, y) | 0xFF000000u) == (kWhite | 0xFF000000u)) rows.push_back(y);
    return rows;
}

std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
}

TEST(Rounding, HalvesGoToTheEvenNumberAndTwipsToRows) {
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}};
    for (const auto& c : cases) EXPECT_EQ(sound::roundEven(c.in), c.out) << c.in;
    EXPECT_EQ(sound::twipsToPixel(545), 36);
    EXPECT_EQ(sound::twipsToPixel(5), 0);
    EXPECT_EQ(sound::twipsToPixel(-10), -1);  // off the picture
}

TEST(Spectrum, LevelAtOrBelowTheFloorDrawsNoBarOnlyTheRestingPeakDot) {
    for (std::int32_t level : {0, 20, 40}) {
        SpectrumBars bars;
        QImage img = blankPicture();
        const Values a = filled(level), b = filled(level);
        bars.draw(img, a.data(), b.data(), H);
        for (int x = 0; x < img.width(); ++x) {
            EXPECT_TRUE(barRows(img, x).empty()) << "level " << level << " column " << x;
            const bool barColumn = x <= 85 && x % 3 != 2;
            EXPECT_EQ(whiteRows(img, x), barColumn ? std::vector<int>{36} : std::vector<int>{})
                << "level " << level << " column " << x;
        }
        EXPECT_EQ(bars.SpecBarLevel()[0], 0);
        EXPECT_EQ(bars.SpecPeakLevel()[0], 0);
    }
}

TEST(Spectrum, LevelsMapToBarHeightsInTwips) {
    // f = round(H / 70 * (s - 40)); the bar spans rows round(545/15) = 36 up to
    // round((545 - f) / 15); the peak dot sits at row round((545 - f) / 15).
    const struct {
        std::int32_t level;
        int f, peakRow;
    } cases[] = {
        {110, 555, -1},  // full height: the bar reaches the top row, the dot lies above the picture
        {82, 333, 14},   // the dot (y 212) covers the bar's top pixel (y 215), both on row 14
        {47, 56, 33},
    };
    for (const auto& c : cases) {
        SpectrumBars bars;
        QImage img = blankPicture();
        Values a = filled(0), b = filled(0);
        a[27] = c.level;  // bin 27 is bar column 9
        bars.draw(img, a.data(), b.data(), H);
        EXPECT_EQ(bars.SpecBarLevel()[27], c.f) << c.level;
        EXPECT_EQ(bars.SpecPeakLevel()[27], c.f) << c.level;
        // Bar rows: y = 545, 530, ... down to 545 - f, each at round(y / 15).
        std::vector<int> expected;
        for (int y = 545; y >= 545 - c.f; y -= 15) {
            const int row = sound::twipsToPixel(y);
            if (row >= 0 && row != c.peakRow && (expected.empty() || expected.back() != row)) expected.push_back(row);
        }
        std::sort(expected.begin(), expected.end());
        for (int x : {9, 10}) {
            EXPECT_EQ(barRows(img, x), expected) << "level " << c.level << " column " << x;
            EXPECT_EQ(whiteRows(img, x), c.peakRow >= 0 ? std::vector<int>{c.peakRow} : std::vector<int>{});
        }
        EXPECT_TRUE(barRows(img, 11).empty());  // the gap between bars
    }
}

TEST(Spectrum, FullLevelFillsEveryRowFromBottomToTop) {
    SpectrumBars bars;
    QImage img = blankPicture();
    Values a = filled(0), b = filled(110);  // the louder channel counts
    bars.draw(img, a.data(), b.data(), H);
    for (int x = 0; x <= 85; ++x) {
        if (x % 3 == 2) continue;
        EXPECT_EQ(barRows(img, x), range(0, 36)) << x;
    }
}

TEST(Spectrum, BarColourRunsFromCyanAtTheBottomToBlue) {
    const struct {
        int y;
        QRgb colour;
    } cases[] = {{545, qRgb(0, 245, 255)},
                 {500, qRgb(0, 205, 255)},
                 {290, qRgb(0, 11, 255)},
                 {275, qRgb(0, 0, 255)},
                 {5, qRgb(0, 0, 255)}};
    for (const auto& c : cases) EXPECT_EQ(SpectrumBars::barColour(c.y, H), c.colour) << c.y;
}

TEST(Spectrum, BarsFall100AndPeakDotsFall30TwipsPerTick) {
    SpectrumBars bars;
    const Values full = filled(110), silent = filled(0);
    QImage img = blankPicture();
    bars.draw(img, full.data(), full.data(), H);
    const struct {
        int bar, peak;
    } ticks[] = {{455, 525}, {355, 495}, {255, 465}, {155, 435}, {55, 405}, {0, 375}, {0, 345}};
    for (const auto& t : ticks) {
        img = blankPicture();
        bars.draw(img, silent.data(), silent.data(), H);
        EXPECT_EQ(bars.SpecBarLevel()[0], t.bar);
        EXPECT_EQ(bars.SpecPeakLevel()[0], t.peak);
        EXPECT_EQ(whiteRows(img, 0), std::vector<int>{sound::twipsToPixel(H - t.peak - 10)});
        if (t.bar > 0) {
            EXPECT_EQ(barRows(img, 0).front(), sound::twipsToPixel(545 - (t.bar / 15) * 15));
        }
    }
    // A new louder level jumps up at once.
    Values mid = filled(0);
    mid[0] = 82;
    bars.draw(img, mid.data(), mid.data(), H);
    EXPECT_EQ(bars.SpecBarLevel()[0], 333);
    EXPECT_EQ(bars.SpecPeakLevel()[0], 333);
    bars.reset();
    EXPECT_EQ(bars.SpecBarLevel()[0], 0);
}

TEST(Spectrum, UsesEveryNinthBinForEveryThirdColumn) {
    SpectrumBars bars;
    QImage img = blankPicture();
    Values a = filled(0);
    for (int bin = 0; bin < 256; ++bin)
        if (bin % 9 != 0) a[bin] = 110;  // only bins the bars do not use are loud
    bars.draw(img, a.data(), a.data(), H);
    for (int x = 0; x < img.width(); ++x) EXPECT_TRUE(barRows(img, x).empty()) << x;
}

TEST(Oscilloscope, MapsMinus100ToTheTopAndAveragesTheChannels) {
    const struct {
        std::int32_t a, b;
        int row;  // -1: below the picture
    } cases[] = {
        {0, 0, 18},       // v = 100: round(555 / 200 * 100 / 15) = round(18.5) = 18
        {-100, -100, 0},  // the top row
        {100, -100, 18},  // the channels are averaged
        {50, 30, 26},     // v = 140: round(25.9)
        {-60, -60, 7},    // v = 40: round(7.4)
        {100, 100, -1},   // v = 200 lands on row 37, just below the 37-row picture
    };
    for (const auto& c : cases) {
        QImage img = blankPicture();
        const Values a = filled(c.a), b = filled(c.b);
        sound::drawOscilloscope(img, a.data(), b.data(), H, kFrameWidth);
        int dots = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == (kWhite | 0xFF000000u)) {
                    ++dots;
                    EXPECT_EQ(y, c.row) << c.a << "," << c.b;
                }
        // 127 points on 90 columns: neighbouring points can share a column.
        if (c.row >= 0) {
            std::vector<int> columns;
            for (int i = 2; i <= 254; i += 2) columns.push_back(sound::roundEven(kFrameWidth / 256.0 * i / 15.0));
            columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            EXPECT_EQ(dots, int(columns.size()));
            EXPECT_EQ(columns.front(), 1);
            EXPECT_EQ(columns.back(), 89);
        } else {
            EXPECT_EQ(dots, 0);
        }
    }
}

TEST(Oscilloscope, EachPointTakesItsOwnSample) {
    QImage img = blankPicture();
    Values a = filled(0), b = filled(0);
    a[128] = b[128] = -100;  // one point at the top, at column round(1350/256*128/15) = 45
    a[129] = b[129] = 100;   // odd indexes are not drawn
    sound::drawOscilloscope(img, a.data(), b.data(), H, kFrameWidth);
    EXPECT_EQ(img.pixel(45, 0), kWhite | 0xFF000000u);
    EXPECT_EQ(whiteRows(img, 45), std::vector<int>{0});
}

}  // namespace
}  // namespace kova::test
