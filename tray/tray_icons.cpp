#include "tray/tray_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace kova::tray {
namespace {

// Draws the picture into any rectangle: a dark rounded tile with a light
// sign, in the panel's colours, so it reads on light and dark trays.
class TrayIconEngine : public QIconEngine {
public:
    explicit TrayIconEngine(TrayPicture p) : m_picture(p) {}
    QIconEngine* clone() const override { return new TrayIconEngine(m_picture); }
    QString key() const override { return QStringLiteral("kova-tray"); }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal s = qMin(rect.width(), rect.height());
        const QRectF r(rect.x() + (rect.width() - s) / 2, rect.y() + (rect.height() - s) / 2, s, s);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        const QColor tile = mode == QIcon::Disabled ? QColor(90, 90, 90) : QColor(40, 40, 72);
        p->setBrush(tile);
        p->drawRoundedRect(r.adjusted(s * 0.03, s * 0.03, -s * 0.03, -s * 0.03), s * 0.18, s * 0.18);
        const QColor sign = m_picture == TrayPicture::Playing  ? QColor(120, 230, 120)
                            : m_picture == TrayPicture::Paused ? QColor(255, 210, 90)
                                                               : QColor(192, 192, 255);
        p->setBrush(sign);
        const QRectF in = r.adjusted(s * 0.27, s * 0.27, -s * 0.27, -s * 0.27);
        switch (m_picture) {
            case TrayPicture::Playing: {
                QPainterPath tri;
                tri.moveTo(in.left() + in.width() * 0.08, in.top());
                tri.lineTo(in.right(), in.center().y());
                tri.lineTo(in.left() + in.width() * 0.08, in.bottom());
                tri.closeSubpath();
                p->drawPath(tri);
                break;
            }
            case TrayPicture::Paused: {
                const qreal w = in.width() * 0.34;
                p->drawRect(QRectF(in.left(), in.top(), w, in.height()));
                p->drawRect(QRectF(in.right() - w, in.top(), w, in.height()));
                break;
            }
            case TrayPicture::Stopped:
                p->drawRect(in.adjusted(in.width() * 0.05, in.width() * 0.05, -in.width() * 0.05, -in.width() * 0.05));
                break;
        }
        p->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

private:
    TrayPicture m_picture;
};

}  // namespace

QIcon trayIcon(TrayPicture picture) {
    // Drawn at the sizes trays and window managers ask for: the desktop's
    // status-notifier protocol sends the listed sizes, and a size between
    // them is scaled from the next larger one.
    TrayIconEngine engine(picture);
    QIcon icon;
    for (int px : {16, 20, 22, 24, 32, 40, 48, 64, 96, 128, 256})
        icon.addPixmap(engine.pixmap(QSize(px, px), QIcon::Normal, QIcon::Off));
    return icon;
}

}  // namespace kova::tray
