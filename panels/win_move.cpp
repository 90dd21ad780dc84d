#include "panels/win_move.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kova::panels {
namespace {

QScreen* screenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

constexpr double kMargin = 240;

}  // namespace

WorkArea GetWorkArea(const QWidget* onScreenOf) {
    QScreen* s = screenOf(onScreenOf);
    if (!s) return {};
    const QRect r = s->availableGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRectF screenGeometryTwips(const QWidget* onScreenOf) {
    QScreen* s = screenOf(onScreenOf);
    if (!s) return {};
    const QRect g = s->geometry();
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel};
}

QPointF lockToWorkArea(const QRectF& p, const WorkArea& w) {
    double top = p.top(), left = p.left();
    const double wt = w.top * kTwipsPerPixel, wb = w.bottom * kTwipsPerPixel;
    const double wl = w.left * kTwipsPerPixel, wr = w.right * kTwipsPerPixel;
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
    if (top < w.top * kTwipsPerPixel) top = w.top * kTwipsPerPixel;
    if (top + kHeight > w.bottom * kTwipsPerPixel) top = w.bottom * kTwipsPerPixel - kHeight;
    if (left < w.left * kTwipsPerPixel) left = w.left * kTwipsPerPixel;
    if (left + kWidth > w.right * kTwipsPerPixel) left = w.right * kTwipsPerPixel - kWidth;
    return {left, top};
}

QPointF keepOnSomeScreen(const QRectF& panel) {
    const QRect px((panel.topLeft() / kTwipsPerPixel).toPoint(), (panel.size() / kTwipsPerPixel).toSize());
    for (QScreen* s : QGuiApplication::screens()) {
        // Enough of the panel to grab it by its title must be visible.
        const QRect seen = s->availableGeometry().intersected(px);
        if (seen.width() >= 40 && seen.height() >= 20) return panel.topLeft();
    }
    return lockToWorkArea(panel, GetWorkArea());
}

QRectF geometryTwips(const QWidget* w) {
    const QRect g = w->geometry();
    return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel, g.height() * kTwipsPerPixel};
}

void moveTwips(QWidget* w, const QPointF& topLeft) {
    w->move(qRound(topLeft.x() / kTwipsPerPixel), qRound(topLeft.y() / kTwipsPerPixel));
}

}  // namespace kova::panels
