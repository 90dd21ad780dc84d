// The push buttons of the picker windows: named as the windows name them, and
// never the default button by focus alone (Return in a list must not press
// them), so that each window chooses its own default.
#pragma once

#include <QPushButton>

namespace kova::tools {

inline QPushButton* pickerButton(QWidget* parent, const char* name, const QString& text, const QString& tip = {}) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace kova::tools
