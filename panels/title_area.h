// The main panel's title strip: invisible, but it can be grabbed to drag the
// panel, double-clicked to switch to the shade panel, and files can be
// dropped on it.
#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include "panels/widgets/dropped_files.h"

namespace kova::panels {

class TitleArea : public QWidget {
    Q_OBJECT

public:
    explicit TitleArea(QWidget* parent = nullptr);
    bool dragging() const { return m_dragging; }

signals:
    // The panel's new top-left (pixels, global) while dragging.
    void dragMoved(const QPoint& newTopLeft);
    void dragFinished();
    void doubleClicked();
    void filesDropped(const QStringList& paths);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    bool m_dragging = false;
    QPoint m_press;  // where the press was, relative to the title area
};

}  // namespace kova::panels
