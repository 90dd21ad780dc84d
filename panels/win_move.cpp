/*
 * Converts between the panels' twip coordinates and Qt's pixel geometry, and finds the screen
 * areas that panels are placed in. Screen lookups go through screenOf, which falls back to the
 * primary screen when there is no widget or the widget has no screen.
 */
#include "panels/win_move.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kova::panels {
namespace {

QScreen* screenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    // primaryScreen can itself be null when no screen is attached; the callers then return an
    // empty value.
    return s ? s : QGuiApplication::primaryScreen();
}

}  // namespace

WorkArea GetWorkArea(const QWidget* onScreenOf) {
    QScreen* s = screenOf(onScreenOf);
    if (!s) return {};
    const QRect r = s->availableGeometry();
    // Right and bottom are left + width and top + height, one past the last usable pixel.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRectF screenGeometryTwips(const QWidget* onScreenOf) {
    QScreen* s = screenOf(onScreenOf);
    if (!s) return {};
    const QRect g = s->geometry();
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel};
}

QPointF keepOnSomeScreen(const QRectF& panel) {
    const QRect px((panel.topLeft() / kTwipsPerPixel).toPoint(), (panel.size() / kTwipsPerPixel).toSize());
    for (QScreen* s : QGuiApplication::screens()) {
        // Enough of the panel to grab it by its title must be visible.
        const QRect seen = s->availableGeometry().intersected(px);
        // A position is kept if any one screen shows at least 40 x 20 pixels of the panel.
        // Otherwise the panel is moved into the work area that GetWorkArea() returns without a
        // widget.
        if (seen.width() >= 40 && seen.height() >= 20) return panel.topLeft();
    }
    return lockToWorkArea(panel, GetWorkArea());
}

QRectF geometryTwips(const QWidget* w) {
    const QRect g = w->geometry();
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel};
}

void moveTwips(QWidget* w, const QPointF& topLeft) {
    // qRound gives the nearest whole pixel: at 15 twips per pixel, 100 twips becomes 6.67 and then
    // 7.
    w->move(qRound(topLeft.x() / kTwipsPerPixel), qRound(topLeft.y() / kTwipsPerPixel));
}

}  // namespace kova::panels
