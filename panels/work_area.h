// The arithmetic of module WinMove, without a window or a screen: the edge
// lock, the screen-position cycle and the file menu's place, on a work area
// given in pixels. Positions and sizes are twips (15 per pixel).
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kova::panels {

// The desktop's work area in pixels as left, top, right, bottom (right and
// bottom exclusive, as the system reports them).
struct WorkArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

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

}  // namespace kova::panels
