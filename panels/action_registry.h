// The action registry of the windows: one QAction for every ActionId. The
// panels' buttons, the key table, the command line and the menus all trigger
// these actions, and a checkable action's check mark is the one truth the
// check boxes and menu items show. GUI thread only.
#pragma once

#include <QAction>
#include <QObject>
#include <QWidget>

#include <array>
#include <functional>

#include "panels/actions.h"

namespace kova::panels {

class ActionRegistry : public QObject {
    Q_OBJECT

public:
    explicit ActionRegistry(QObject* parent = nullptr);

    QAction* action(ActionId id) const { return m_actions[std::size_t(id)]; }
    // What the action does. A checkable action's behaviour reads the new
    // check mark from the action. An action without a behaviour is disabled
    // (its buttons, keys and menu items with it), so no control is silently
    // dead; binding enables it, binding an empty behaviour disables it.
    void bind(ActionId id, std::function<void()> behaviour);
    bool isBound(ActionId id) const { return bool(m_behaviour[std::size_t(id)]); }
    // Triggers the action when it is enabled. A failure inside its behaviour
    // is swallowed: a button or shortcut never takes the program down.
    void trigger(ActionId id);
    // A key of the panels' key table.
    void triggerKey(int virtualKey);
    bool isChecked(ActionId id) const { return action(id)->isChecked(); }
    bool isEnabled(ActionId id) const { return action(id)->isEnabled(); }
    // Enables or disables a bound action (an unbound one stays disabled).
    void setEnabled(ActionId id, bool on);
    // `widget` is enabled exactly while the action is.
    void follow(QWidget* widget, ActionId id);
    // Follows the state the action stands for, without running it.
    void setChecked(ActionId id, bool on);

private:
    void run(ActionId id);

    std::array<QAction*, kActionCount> m_actions{};
    std::array<std::function<void()>, kActionCount> m_behaviour;
};

}  // namespace kova::panels
