// Module WinMove: the work area, the edge lock and the screen-position cycle
// of the panels, on the real screens (the arithmetic is in panels/work_area.h).
// All positions and sizes are twips (15 per pixel).
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include "config/twips.h"
#include "panels/work_area.h"

class QWidget;

namespace kova::panels {

// The work area of the screen the widget is on (the primary screen when it
// has none yet).
WorkArea GetWorkArea(const QWidget* onScreenOf = nullptr);
// The whole screen in twips, at its place among the screens.
QRectF screenGeometryTwips(const QWidget* onScreenOf = nullptr);

// A saved position that would put a panel off every screen is pulled into
// the work area of the primary screen.
QPointF keepOnSomeScreen(const QRectF& panel);

// Pixel geometry of widgets in twips.
QRectF geometryTwips(const QWidget* w);
void moveTwips(QWidget* w, const QPointF& topLeft);

}  // namespace kova::panels
