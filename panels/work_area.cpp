/*
 * Places panels in twips on a work area given in pixels: each function first scales the area's
 * edges by kTwipsPerPixel. The edge lock and the sub-menu fit clamp each axis against the near
 * edge first and the far edge second.
 */
#include "panels/work_area.h"

#include "config/twips.h"

namespace kova::panels {
namespace {

constexpr double kMargin = 240;

}  // namespace

QPointF lockToWorkArea(const QRectF& p, const WorkArea& w) {
    double top = p.top(), left = p.left();
    const double wt = w.top * kTwipsPerPixel, wb = w.bottom * kTwipsPerPixel;
    const double wl = w.left * kTwipsPerPixel, wr = w.right * kTwipsPerPixel;
    // The lock triggers within kMargin but lands flush on the edge: with wt = 0, a top of 200
    // gives 200 < 240, so top becomes 0. The far-edge tests run last, so a panel larger than the
    // area ends flush with the bottom or right edge.
    if (top < wt + kMargin) top = wt;
    if (top + p.height() > wb - kMargin) top = wb - p.height();
    if (left < wl + kMargin) left = wl;
    if (left + p.width() > wr - kMargin) left = wr - p.width();
    return {left, top};
}

ScreenStep screenCycleStep(int scrState, const QSizeF& panel, const WorkArea& w, const QRectF& screen) {
    const double wt = w.top * kTwipsPerPixel, wb = w.bottom * kTwipsPerPixel;
    const double wl = w.left * kTwipsPerPixel, wr = w.right * kTwipsPerPixel;
    switch (scrState) {
        case 2:
            return {{wl, wt}, 3};
        case 3:
            return {{wr - panel.width(), wt}, 4};
        case 4:
            return {{wl, wb - panel.height()}, 5};
        case 5:
            return {{wr - panel.width(), wb - panel.height()}, 1};
        // Any state outside 2 to 5, state 1 included, gives the centre and state 2, so the cycle
        // runs 1, 2, 3, 4, 5, 1.
        default:
            // The centre of the panel's own screen, wherever that screen lies.
            return {{screen.left() + (screen.width() - panel.width()) / 2,
                     screen.top() + (screen.height() - panel.height()) / 2},
                    2};
    }
}

QPointF fitSubMenu(const QPointF& topLeft, const WorkArea& w) {
    constexpr double kWidth = 1515, kHeight = 375;
    double top = topLeft.y(), left = topLeft.x();
    // There is no margin here, unlike lockToWorkArea: the menu moves only when it would cross an
    // edge.
    if (top < w.top * kTwipsPerPixel) top = w.top * kTwipsPerPixel;
    if (top + kHeight > w.bottom * kTwipsPerPixel) top = w.bottom * kTwipsPerPixel - kHeight;
    if (left < w.left * kTwipsPerPixel) left = w.left * kTwipsPerPixel;
    if (left + kWidth > w.right * kTwipsPerPixel) left = w.right * kTwipsPerPixel - kWidth;
    return {left, top};
}

}  // namespace kova::panels
