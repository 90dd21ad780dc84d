// The built-in face of the main panel (what it shows without a skin) and the
// panels' fonts and colours.
//
// Places are in twips, 15 twips per pixel at scale 1, like every position of
// the panels.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

namespace kova::panels {

// Background of the panels (&H00404040&).
inline QColor panelBackColor() {
    return QColor(64, 64, 64);
}
// Text of the panels' labels (&H00FFC0C0&, a light lavender blue).
inline QColor panelInkColor() {
    return QColor(192, 192, 255);
}
// Background of the list boxes and the speed label (&H00400000&, dark navy).
inline QColor panelWellColor() {
    return QColor(0, 0, 64);
}

// Paints the built-in background picture of the main panel into faceRect
// (pixels). The picture's parts sit at the panel's fixed twip places measured
// from faceRect's top-left: the title strip with the "KOVA PLAYER" wordmark
// (0,0 .. 2295 x 345), the display well behind the time and track labels, the
// grooves of the volume, seek and pitch bars and, when faceRect is wider than
// the closed panel (4380 twips), the program-list side. Everything is drawn
// under the controls and stays dark, so no control is hidden or hard to read.
void paintPanelFace(QPainter& painter, const QRect& faceRect);

// The panels' fonts by their design names: "ＭＳ ゴシック" (monospace) maps to
// Noto Sans Mono CJK JP, "ＭＳ Ｐゴシック" (proportional) to Noto Sans CJK JP,
// each with fallbacks; any other name is used as a family of its own, ahead of
// the proportional chain. The size is set in pixels as the point size gives
// at 96 dpi (9 pt -> 12 px, 8.25 pt -> 11 px), so text measures the same on
// every screen setting. `which` is UTF-8.
QFont panelFont(const char* which, qreal pointSize, bool bold);

// Pixels at 96 dpi of a point size, rounded (9 -> 12, 8.25 -> 11, 27.75 -> 37).
int panelFontPixels(qreal pointSize);

}  // namespace kova::panels
