// Module WinMove: the work area, the edge lock and the screen-position cycle
// of the panels. All positions and sizes are twips (15 per pixel).
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include "config/twips.h"

class QWidget;

namespace kova::panels {


// The desktop's work area in pixels as left, top, right, bottom (right and
// bottom exclusive, as the system reports them).
struct WorkArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The work area of the screen the widget is on (the primary screen when it
// has none yet).
WorkArea GetWorkArea(const QWidget* onScreenOf = nullptr);
// The whole screen in twips, at its place among the screens.
QRectF screenGeometryTwips(const QWidget* onScreenOf = nullptr);

// The edge lock: a panel closer than 240 twips to an edge of the work area
// (or beyond it) snaps flush to that edge. Returns the new top-left.
QPointF lockToWorkArea(const QRectF& panel, const WorkArea& w);

// One step of the screen-position cycle: centre of the screen, then the work
// area's top-left, top-right, bottom-left, bottom-right corners.
struct ScreenStep {
    QPointF topLeft;
    int nextState;
};
ScreenStep screenCycleStep(int scrState, const QSizeF& panel, const WorkArea& w, const QRectF& screen);

// Keeps the small file menu (1515 x 375 twips) inside the work area.
QPointF fitSubMenu(const QPointF& topLeft, const WorkArea& w);

// A saved position that would put a panel off every screen is pulled into
// the work area of the primary screen.
QPointF keepOnSomeScreen(const QRectF& panel);

// Pixel geometry of widgets in twips.
QRectF geometryTwips(const QWidget* w);
void moveTwips(QWidget* w, const QPointF& topLeft);

}  // namespace kova::panels
