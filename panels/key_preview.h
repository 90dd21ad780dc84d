// Keyboard preview for a panel window: the window hears every key pressed
// while it is active before the control with the focus does, and the control
// still gets the key afterwards.
//
// It watches the key presses that the windowing system hands to the panel's
// native window, so each press is seen exactly once however the key then
// travels through the panel's controls. GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace kova::panels {

class KeyPreview : public QObject {
public:
    // `onKey` receives the virtual-key code (virtualKeyOf) of each press;
    // keys without a code are not passed on. Lives as a child of `window`.
    KeyPreview(QWidget* window, std::function<void(int virtualKey)> onKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void(int)> m_onKey;
};

}  // namespace kova::panels
