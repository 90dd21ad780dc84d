// Placing controls on the panels by twips (15 per pixel), as the layouts
// give them.
#pragma once

class QColor;
class QFrame;
class QWidget;

namespace kova::panels {

void place(QWidget* w, double left, double top, double width, double height);
// A one-pixel line from (x1, y1) to (x2, y2), horizontal or vertical.
QFrame* makeLine(QWidget* parent, double x1, double y1, double x2, double y2, const QColor& colour);

}  // namespace kova::panels
