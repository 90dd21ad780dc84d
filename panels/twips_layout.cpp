/*
 * Converts twip geometry to pixels through tw and places controls and separator lines with it.
 */
#include "panels/twips_layout.h"

#include <QFrame>
#include <algorithm>
#include <cmath>

#include "config/twips.h"

namespace kova::panels {

void place(QWidget* w, double left, double top, double width, double height) {
    // Sizes under one pixel are raised to one, so a zero-size control still shows.
    w->setGeometry(tw(left), tw(top), std::max(1, tw(width)), std::max(1, tw(height)));
}

QFrame* makeLine(QWidget* parent, double x1, double y1, double x2, double y2, const QColor& colour) {
    auto* line = new QFrame(parent);
    // The line is a filled frame 15 twips (one pixel) thick, and equal x values make it vertical:
    // (0,100)-(0,40) gives top 40, height 60.
    if (x1 == x2)
        place(line, x1, std::min(y1, y2), 15, std::abs(y2 - y1));
    else
        place(line, std::min(x1, x2), y1, std::abs(x2 - x1), 15);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    return line;
}

}  // namespace kova::panels
