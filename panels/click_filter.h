// Gives a plain widget (a label) a Click: a left press and release on it.
// GUI thread only.
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace kova::panels {

class ClickFilter : public QObject {
public:
    // Installs itself on `target` (and is owned by it).
    ClickFilter(QWidget* target, std::function<void()> onClick) : QObject(target), m_onClick(std::move(onClick)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            const bool click =
                m_pressed && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint());
            m_pressed = false;
            if (click && m_onClick) m_onClick();
        }
        return false;
    }

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

}  // namespace kova::panels
