/*
 * Creates one QAction for each row of the action table and sends each trigger to a behaviour
 * stored by id. Every action starts disabled. bind stores a behaviour and enables the action only
 * when that behaviour is non-empty, and setEnabled cannot enable an unbound action. Widgets
 * attached with follow copy the action's enabled state.
 */
#include "panels/action_registry.h"

namespace kova::panels {

ActionRegistry::ActionRegistry(QObject* parent) : QObject(parent) {
    for (const ActionInfo& info : actionTable()) {
        auto* a = new QAction(QString::fromLatin1(info.name), this);
        a->setObjectName(QString::fromLatin1(info.name));
        a->setCheckable(info.checkable);
        a->setEnabled(false);  // until bound
        // The slot looks the behaviour up at trigger time, so rebinding later takes effect without
        // reconnecting.
        connect(a, &QAction::triggered, this, [this, id = info.id] { run(id); });
        m_actions[std::size_t(info.id)] = a;
    }
}

void ActionRegistry::bind(ActionId id, std::function<void()> behaviour) {
    m_behaviour[std::size_t(id)] = std::move(behaviour);
    action(id)->setEnabled(isBound(id));
}

void ActionRegistry::setEnabled(ActionId id, bool on) {
    action(id)->setEnabled(on && isBound(id));
}

void ActionRegistry::follow(QWidget* widget, ActionId id) {
    QAction* a = action(id);
    // The current state is copied first because the signal reports only later changes.
    widget->setEnabled(a->isEnabled());
    connect(a, &QAction::enabledChanged, widget, &QWidget::setEnabled);
}

void ActionRegistry::trigger(ActionId id) {
    action(id)->trigger();
}

void ActionRegistry::triggerKey(int virtualKey) {
    if (const auto id = actionForKey(virtualKey)) trigger(*id);
}

void ActionRegistry::setChecked(ActionId id, bool on) {
    // setChecked announces toggled() but never triggered(): the behaviour
    // does not run again.
    action(id)->setChecked(on);
}

void ActionRegistry::run(ActionId id) {
    const auto& f = m_behaviour[std::size_t(id)];
    if (!f) return;
    try {
        f();
    } catch (...) {
        // Errors of a command are ignored, as the panels always did.
    }
}

}  // namespace kova::panels
