/*
 * Renders each Glyph through paintGlyph onto a transparent ARGB image and judges the drawing by
 * counting pixels. render paints one glyph in white over the whole image, and inkedPixels counts
 * the pixels that are clearly covered. The tests check three things at several sizes: None leaves
 * the image empty, every other glyph draws a partial symbol unlike the others, and drawing stays
 * inside the given rect and leaves the painter's pen unchanged. A last test checks that glyphName
 * gives each entry of kAllGlyphs its own name.
 */
#include "panels/widgets/glyph.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kova::panels {
namespace {

QImage render(Glyph glyph, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGlyph(painter, QRectF(QPointF(0, 0), size), glyph, Qt::white);
    return image;
}

// Alpha above 64 leaves out faint antialiased fringes, so only pixels a stroke really covers are
// counted.
int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 64;
    return count;
}

// The glyph areas of the smallest (18 x 10) and the common (32 x 17)
// buttons, inside their frames, and a large one.
const QSize kSizes[] = {{14, 6}, {26, 11}, {64, 40}};

TEST(Glyph, EveryGlyphDrawsSomethingDistinct) {
    for (const QSize size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        // seen is rebuilt for each size, so each glyph is compared only with the glyphs drawn
        // before it at the same size.
        std::map<Glyph, QImage> seen;
        for (const Glyph glyph : kAllGlyphs) {
            SCOPED_TRACE(glyphName(glyph));
            const QImage image = render(glyph, size);
            if (glyph == Glyph::None) {
                EXPECT_EQ(inkedPixels(image), 0);
                continue;
            }
            // More than 3 inked pixels must survive even at the smallest 14 x 6 area.
            EXPECT_GT(inkedPixels(image), 3);
            // Not a solid block either: a symbol leaves some of its area empty.
            EXPECT_LT(inkedPixels(image), size.width() * size.height());
            for (const auto& [other, otherImage] : seen) EXPECT_NE(image, otherImage) << "same as " << glyphName(other);
            seen.emplace(glyph, image);
        }
    }
}

TEST(Glyph, StaysInsideItsRectAndRestoresThePainter) {
    for (const Glyph glyph : kAllGlyphs) {
        SCOPED_TRACE(glyphName(glyph));
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::red);
        // The rect covers x 10..30 and y 10..20, and the check below allows one pixel of slack on
        // each side for antialiasing; every other pixel must stay fully transparent.
        paintGlyph(painter, QRectF(10, 10, 20, 10), glyph, Qt::white);
        // The red pen set before the call must still be in place afterwards, so paintGlyph has to
        // restore any pen it changes.
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
        painter.end();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (x < 9 || x > 30 || y < 9 || y > 20) {
                    ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(Glyph, NamesAreUnique) {
    std::map<std::string, int> names;
    // operator[] inserts 0 and ++ makes it 1, so a second glyph with the same name counts 2 and
    // fails.
    for (const Glyph glyph : kAllGlyphs) EXPECT_EQ(++names[glyphName(glyph)], 1) << glyphName(glyph);
    EXPECT_EQ(names.size(), kAllGlyphs.size());
}

}  // namespace
}  // namespace kova::panels
