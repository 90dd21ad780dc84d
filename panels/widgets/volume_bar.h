// The panels' thin scroll bar, used for the volume bars (vertical), the seek
// bar and the pitch bar (horizontal). It is a QScrollBar in every respect
// (range, steps, valueChanged, sliderMoved, actionTriggered, mouse wheel);
// only the look differs: a flat dark track and a light lavender thumb, with no
// visible arrow buttons.
//
// GUI thread only.
#pragma once

#include <QScrollBar>

namespace kova::panels {

class VolumeBar : public QScrollBar {
    Q_OBJECT
public:
    explicit VolumeBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    explicit VolumeBar(QWidget* parent = nullptr);  // vertical

    // Space in pixels kept at each end where the arrow buttons of a classic
    // scroll bar would be. They stay invisible but still step the value when
    // clicked. A panel that clips the bar's ends (as the volume box does,
    // placing its bars 240 twips above its top) sets 16 so that the visible
    // part of the track spans the whole range. Default 0.
    void setArrowSpace(int pixels);
    int arrowSpace() const { return m_arrowSpace; }

private:
    void applyLook();

    int m_arrowSpace = 0;
};

}  // namespace kova::panels
