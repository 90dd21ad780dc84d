/*
 * Gives a QScrollBar the panels' look through a style sheet, which is rebuilt whenever the arrow
 * space changes. The constructors turn off focus and the context menu and then apply the sheet
 * once, so every bar starts with zero arrow space.
 */
#include "panels/widgets/volume_bar.h"

namespace kova::panels {

VolumeBar::VolumeBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);  // right clicks belong to the panel
    applyLook();
}

VolumeBar::VolumeBar(QWidget* parent) : VolumeBar(Qt::Vertical, parent) {}

void VolumeBar::setArrowSpace(int pixels) {
    // Negative space is clamped to 0. An unchanged value returns before setStyleSheet, which would
    // otherwise make the bar re-polish.
    pixels = std::max(0, pixels);
    if (pixels == m_arrowSpace) return;
    m_arrowSpace = pixels;
    applyLook();
}

// A style sheet keeps QScrollBar's own geometry and hit testing, so the
// thumb drawn is exactly the thumb that is dragged.
void VolumeBar::applyLook() {
    // The same number fills every %1: the margin at both ends of the track and the size of the
    // add-line and sub-line buttons placed in that margin. Those buttons therefore stay clickable
    // even though they are transparent and have no arrows. With 16, a vertical bar reserves 16
    // pixels at the top and bottom; with 0 the buttons have no size.
    const QString space = QString::number(m_arrowSpace);
    setStyleSheet(
        QStringLiteral(
            "QScrollBar { background: rgb(34,34,40); border: 1px solid rgb(24,24,28); margin: 0; }"
            "QScrollBar:vertical { margin: %1px 0 %1px 0; }"
            "QScrollBar:horizontal { margin: 0 %1px 0 %1px; }"
            "QScrollBar::handle { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
            "  stop:0 rgb(220,220,255), stop:1 rgb(168,168,236));"
            "  border: 1px solid rgb(112,112,168); border-radius: 2px; }"
            "QScrollBar::handle:vertical { min-height: 8px; }"
            "QScrollBar::handle:horizontal { min-width: 8px; }"
            "QScrollBar::handle:hover { background: rgb(232,232,255); }"
            "QScrollBar::handle:pressed { background: rgb(200,200,255); }"
            "QScrollBar::handle:disabled { background: rgb(104,104,112); border-color: rgb(72,72,78); }"
            "QScrollBar:disabled { background: rgb(52,52,56); }"
            "QScrollBar::add-line, QScrollBar::sub-line { background: transparent; border: none; }"
            "QScrollBar::add-line:vertical { height: %1px; subcontrol-position: bottom; subcontrol-origin: margin; }"
            "QScrollBar::sub-line:vertical { height: %1px; subcontrol-position: top; subcontrol-origin: margin; }"
            "QScrollBar::add-line:horizontal { width: %1px; subcontrol-position: right; subcontrol-origin: margin; }"
            "QScrollBar::sub-line:horizontal { width: %1px; subcontrol-position: left; subcontrol-origin: margin; }"
            "QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow"
            "  { width: 0; height: 0; background: none; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(space));
}

}  // namespace kova::panels
