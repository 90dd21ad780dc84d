/*
 * Keeps three images at the widget's size: the background (black, with the optional picture drawn
 * from the top-left), the drawing the owner paints into, and a copy of what was last handed to the
 * screen. Cls() copies the background into the drawing, and present() schedules a repaint only
 * when the drawing differs from that copy. A resize or a new picture rebuilds the background and
 * resets the drawing.
 */
#include "sound/wave_canvas.h"

#include <QPainter>
#include <QResizeEvent>

#include <cstring>

namespace kova::sound {

WaveCanvas::WaveCanvas(QWidget* parent) : QWidget(parent) {
    // The drawing covers the whole widget: nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    rebuildBackground();
}

void WaveCanvas::Cls() {
    // A size mismatch takes a full copy; the block copy below depends on both images having the
    // same size and format.
    if (m_image.size() != m_background.size()) {
        m_image = m_background.copy();
    } else {
        // Same size and format: one block copy, no allocation.
        std::memcpy(m_image.bits(), m_background.constBits(), std::size_t(m_background.sizeInBytes()));
    }
}

void WaveCanvas::present() {
    // A byte-for-byte match with the shown copy means the screen is already current, so no repaint
    // is scheduled.
    if (m_shown.size() == m_image.size() &&
        std::memcmp(m_shown.constBits(), m_image.constBits(), std::size_t(m_image.sizeInBytes())) == 0)
        return;
    if (m_shown.size() != m_image.size())
        m_shown = m_image.copy();
    else
        std::memcpy(m_shown.bits(), m_image.constBits(), std::size_t(m_image.sizeInBytes()));
    update();
}

void WaveCanvas::setBackgroundPicture(const QImage& picture) {
    m_picture = picture;
    rebuildBackground();
}

void WaveCanvas::rebuildBackground() {
    // Before layout the widget can be 0 pixels wide or high; a 1×1 minimum keeps the image valid.
    const QSize size(std::max(1, width()), std::max(1, height()));
    m_background = QImage(size, QImage::Format_RGB32);
    m_background.fill(Qt::black);
    if (!m_picture.isNull()) {
        QPainter p(&m_background);
        p.drawImage(0, 0, m_picture);
    }
    m_image = m_background.copy();
    // A null shown image never matches by size, so the next present() always repaints.
    m_shown = QImage();
    update();
}

void WaveCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void WaveCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuildBackground();
}

}  // namespace kova::sound
