/*
 * Checks how panelFont maps the design's font names and point sizes onto installed families, and
 * how paintPanelFace draws the panel background. The font cases fix the first family, a fallback
 * after it, the pixel size and the weight. The face tests paint into images and inspect pixels,
 * both for where paint may fall and for how dark the display is.
 */
#include "panels/widgets/panel_face.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace kova::panels {
namespace {

TEST(PanelFont, MapsDesignNamesAndSizes) {
    struct Case {
        const char* name;
        qreal points;
        bool bold;
        QString family;
        int pixels;
    };
    // The pixel size is the point size times 4/3, rounded: 9 gives 12, 8.25 gives 11, 27.75 gives
    // 37, and 10 gives 13. A name with no mapping keeps its own family.
    const Case cases[] = {
        {"ＭＳ ゴシック", 9, true, "Noto Sans Mono CJK JP", 12},
        {"ＭＳ Ｐゴシック", 9, true, "Noto Sans CJK JP", 12},
        {"ＭＳ Ｐゴシック", 8.25, false, "Noto Sans CJK JP", 11},
        {"ＭＳ Ｐゴシック", 27.75, true, "Noto Sans CJK JP", 37},
        {"DejaVu Serif", 10, false, "DejaVu Serif", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = panelFont(c.name, c.points, c.bold);
        ASSERT_FALSE(font.families().isEmpty());
        EXPECT_EQ(font.families().first(), c.family);
        EXPECT_GE(font.families().size(), 2);  // a fallback follows
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.bold);
    }
    // The monospaced design name must yield a fixed-pitch font even when not bold.
    EXPECT_TRUE(panelFont("ＭＳ ゴシック", 9, false).fixedPitch());
}

TEST(PanelFace, PaintsOnlyInsideItsRect) {
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRect face(10, 10, 292, 208);  // 4380 x 3120 twips
    QPainter painter(&image);
    paintPanelFace(painter, face);
    painter.end();

    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // QRect::contains includes the edges, so every pixel from (10, 10) to (301, 217) must
            // be opaque and every pixel outside must be transparent.
            if (face.contains(x, y)) {
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 255);
                colours.insert(image.pixel(x, y));
            } else {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
    EXPECT_GT(colours.size(), 10u);  // bevels, grooves, wordmark: not a flat fill
}

TEST(PanelFace, DisplayStaysDarkUnderTheLabels) {
    QImage image(292, 208, QImage::Format_RGB32);
    QPainter painter(&image);
    paintPanelFace(painter, image.rect());
    painter.end();
    // Inside the display well (time labels at 2880,510 twips) the face must
    // be dark enough for the lavender label text.
    const QColor under = image.pixelColor(2900 / 15 + 5, 520 / 15 + 3);
    // QColor lightness runs from 0 to 255, so below 60 means near black.
    EXPECT_LT(under.lightness(), 60);
}

}  // namespace
}  // namespace kova::panels
