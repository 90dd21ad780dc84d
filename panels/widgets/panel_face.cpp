/*
 * Paints the main panel's built-in face and builds the panels' fonts. paintPanelFace lays a
 * gradient base, then the title strip, sunken wells, grooves and an outer bevel. Each part is
 * placed by converting fixed twip coordinates to pixels from the face's top-left through twips().
 * All drawing happens between save and restore with a clip to the face, so the caller's painter
 * state and the area outside the face are left as they were.
 */
#include "panels/widgets/panel_face.h"

#include "config/twips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <cmath>
#include <cstring>

namespace kova::panels {
namespace {

// Width of the closed panel and height of the face, in twips; at 15 twips per pixel they are 292
// and 208 pixels.
constexpr int kClosedPanelWidthTwips = 4380;
constexpr int kFaceHeightTwips = 3120;

// Each of the four values is rounded on its own rather than derived from rounded edges: at 15
// twips per pixel, left 105 and width 1005 give x 7 and width 67.
QRectF twips(const QRect& face, int left, int top, int width, int height) {
    return QRectF(face.left() + std::round(left / kTwipsPerPixel), face.top() + std::round(top / kTwipsPerPixel),
                  std::round(width / kTwipsPerPixel), std::round(height / kTwipsPerPixel));
}

// A sunken area: dark fill, a shadow on the top-left edges and a light
// line on the bottom-right ones (a groove as on machined metal).
void well(QPainter& p, const QRectF& r, const QColor& fill) {
    p.fillRect(r, fill);
    const QColor shadow(28, 28, 32);
    const QColor light(104, 104, 112);
    // The frame lines sit just outside r, so the fill keeps its full size. The light bottom line
    // reaches past both ends to close the corners.
    p.fillRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 1, 1), shadow);
    p.fillRect(QRectF(r.left() - 1, r.top(), 1, r.height()), shadow);
    p.fillRect(QRectF(r.left() - 1, r.bottom(), r.width() + 2, 1), light);
    p.fillRect(QRectF(r.right(), r.top() - 1, 1, r.height() + 1), light);
}

// A horizontal groove: a dark line with a light one under it.
void groove(QPainter& p, qreal left, qreal right, qreal y) {
    p.fillRect(QRectF(left, y, right - left, 1), QColor(36, 36, 40));
    p.fillRect(QRectF(left, y + 1, right - left, 1), QColor(88, 88, 94));
}

void titleStrip(QPainter& p, const QRect& face) {
    const QRectF strip = twips(face, 0, 0, 2295, 345);
    QLinearGradient g(strip.topLeft(), strip.bottomLeft());
    g.setColorAt(0.0, QColor(84, 84, 92));
    g.setColorAt(1.0, QColor(54, 54, 60));
    p.fillRect(strip, g);
    p.fillRect(QRectF(strip.left(), strip.bottom() - 1, strip.width(), 1), QColor(34, 34, 38));

    // Grip ridges at the left say "drag here".
    for (int i = 0; i < 3; ++i) {
        // Three ridges 3 pixels apart, each a dark and a light 1-pixel column, inset 6 pixels at
        // the top and bottom.
        const qreal x = strip.left() + 5 + i * 3;
        p.fillRect(QRectF(x, strip.top() + 6, 1, strip.height() - 12), QColor(40, 40, 44));
        p.fillRect(QRectF(x + 1, strip.top() + 6, 1, strip.height() - 12), QColor(120, 120, 132));
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    // The text starts 18 pixels in to clear the grip ridges. Drawing it first in near-black, one
    // pixel down and right, gives an engraved shadow.
    const QRectF textRect = strip.adjusted(18, 0, -4, -1);
    p.setPen(QColor(24, 24, 30));
    p.drawText(textRect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KOVA PLAYER"));
    p.setPen(panelInkColor());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KOVA PLAYER"));
}

}  // namespace

int panelFontPixels(qreal pointSize) {
    // Points to pixels at 96 dpi: 8.25 * 96 / 72 = 11.0, giving 11. lround rounds halves away from
    // zero.
    return int(std::lround(pointSize * 96.0 / 72.0));
}

QFont panelFont(const char* which, qreal pointSize, bool bold) {
    // A null name is treated like an empty one and gets the proportional chain.
    const QString name = QString::fromUtf8(which ? which : "");
    static const QStringList kMono{QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP"),
                                   QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")};
    static const QStringList kProportional{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans"),
                                           QStringLiteral("Sans Serif")};
    QFont font;
    if (name == QStringLiteral("ＭＳ ゴシック")) {
        font.setFamilies(kMono);
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    } else if (name == QStringLiteral("ＭＳ Ｐゴシック") || name.isEmpty()) {
        font.setFamilies(kProportional);
        font.setStyleHint(QFont::SansSerif);
    } else {
        // An unknown name is tried first, with the proportional families behind it for fonts or
        // characters it lacks.
        font.setFamilies(QStringList{name} + kProportional);
        font.setStyleHint(QFont::SansSerif);
    }
    // The size is at least 1 pixel, because a point size under 0.375 rounds to 0 and a pixel size
    // must be positive.
    font.setPixelSize(std::max(1, panelFontPixels(pointSize)));
    font.setBold(bold);
    return font;
}

void paintPanelFace(QPainter& p, const QRect& faceRect) {
    if (faceRect.isEmpty()) return;
    p.save();
    p.setClipRect(faceRect);
    // Antialiasing is off so the 1-pixel lines and fills land on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Base: the panel colour with a faint top-to-bottom sheen.
    QLinearGradient base(faceRect.topLeft(), faceRect.bottomLeft());
    base.setColorAt(0.0, QColor(72, 72, 76));
    base.setColorAt(0.5, panelBackColor());
    base.setColorAt(1.0, QColor(58, 58, 60));
    p.fillRect(faceRect, base);

    // The bevel stops at the face height even when faceRect is taller.
    const qreal faceBottom =
        faceRect.top() + std::min<qreal>(faceRect.height(), std::round(kFaceHeightTwips / kTwipsPerPixel));
    const qreal closedRight = faceRect.left() + std::round(kClosedPanelWidthTwips / kTwipsPerPixel);
    // faceRect.right() + 1 is the exclusive right edge. Grooves end at whichever is nearer, the
    // face edge or the closed panel's edge, so they never run into the list side.
    const qreal right = std::min<qreal>(faceRect.right() + 1, closedRight);

    titleStrip(p, faceRect);

    // State label (lbState) and the display with the view, times, artist,
    // title and stream values.
    const QColor lcd(30, 30, 40);
    well(p, twips(faceRect, 105, 400, 1005, 250), lcd);
    well(p, twips(faceRect, 1500, 375, 2745, 1305), lcd);
    // Volume bars, seek bar, pitch bar.
    well(p, twips(faceRect, 1160, 360, 300, 1215), QColor(40, 40, 46));
    well(p, twips(faceRect, 120, 1890, 4095, 200), QColor(40, 40, 46));
    well(p, twips(faceRect, 1320, 2880, 3015, 135), QColor(40, 40, 46));

    // Sections: under the display block and above the check boxes.
    groove(p, faceRect.left() + 6, right - 6, faceRect.top() + std::round(1800 / kTwipsPerPixel));
    groove(p, faceRect.left() + 6, right - 6, faceRect.top() + std::round(2190 / kTwipsPerPixel));
    groove(p, faceRect.left() + 6, right - 6, faceRect.top() + std::round(2820 / kTwipsPerPixel));

    // Program-list side, when the panel is open that wide.
    if (faceRect.right() + 1 > closedRight + 4) {
        well(p, twips(faceRect, 4440, 195, 2655, 1710), panelWellColor());
    }

    // Outer bevel of the face.
    const QRectF outer(faceRect.left(), faceRect.top(), faceRect.width(), faceBottom - faceRect.top());
    // Light on the top and left and dark on the bottom and right, the reverse of a well, so the
    // face looks raised.
    p.fillRect(QRectF(outer.left(), outer.top(), outer.width(), 1), QColor(112, 112, 120));
    p.fillRect(QRectF(outer.left(), outer.top(), 1, outer.height()), QColor(104, 104, 112));
    p.fillRect(QRectF(outer.left(), outer.bottom() - 1, outer.width(), 1), QColor(30, 30, 34));
    p.fillRect(QRectF(outer.right() - 1, outer.top(), 1, outer.height()), QColor(30, 30, 34));

    p.restore();
}

}  // namespace kova::panels
