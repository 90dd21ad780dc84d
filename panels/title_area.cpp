/*
 * Turns mouse and drop events on the title strip into signals. It never moves the window itself;
 * whoever listens to dragMoved does that.
 */
#include "panels/title_area.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace kova::panels {

TitleArea::TitleArea(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setCursor(Qt::SizeAllCursor);
}

void TitleArea::mousePressEvent(QMouseEvent* e) {
    m_dragging = true;
    m_press = e->position().toPoint();
}

void TitleArea::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging) return;
    // The title area moves with the window, so the press point stays under
    // the pointer.
    const QPoint delta = e->position().toPoint() - m_press;
    // Only the wanted position is reported; the window stays where it is until a listener moves
    // it.
    emit dragMoved(window()->pos() + delta);
}

void TitleArea::mouseReleaseEvent(QMouseEvent*) {
    if (!m_dragging) return;
    m_dragging = false;
    emit dragFinished();
}

// Clearing the flag here makes the release that ends a double click emit no dragFinished.
void TitleArea::mouseDoubleClickEvent(QMouseEvent*) {
    m_dragging = false;
    emit doubleClicked();
}

void TitleArea::dragEnterEvent(QDragEnterEvent* e) {
    // Drags carrying no local file are not accepted, so the strip does not take them.
    if (!droppedFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TitleArea::dropEvent(QDropEvent* e) {
    const QStringList files = droppedFiles(e->mimeData());
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    emit filesDropped(files);
}

}  // namespace kova::panels
