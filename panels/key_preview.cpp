#include "panels/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "panels/actions.h"

namespace kova::panels {

KeyPreview::KeyPreview(QWidget* window, std::function<void(int)> onKey)
    : QObject(window), m_window(window), m_onKey(std::move(onKey)) {
    // The native window is made on first show and may be remade, so the
    // filter sits on the application and picks out this panel's window.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWindowType()) return false;
    if (watched != m_window->windowHandle()) return false;
    const int vk = virtualKeyOf(static_cast<QKeyEvent*>(event)->key());
    if (vk != 0 && m_onKey) m_onKey(vk);
    return false;  // the control with the focus gets the key too
}

}  // namespace kova::panels
