/*
 * Turns key presses into panel actions and runs them. virtualKeyOf maps a Qt key to a virtual-key
 * code, and actionForKey looks that code up in kPanelKeys. PanelActions keeps one behaviour per
 * action, indexed by the action's enum value.
 */
#include "panels/key_table.h"

#include <Qt>

namespace kova::panels {

std::optional<PanelAction> actionForKey(int virtualKey) {
    // A linear scan. Each key appears once in the table, so the first match is the only one, while
    // an action such as Stop may have several keys.
    for (const KeyBinding& k : kPanelKeys)
        if (k.virtualKey == virtualKey) return k.action;
    return std::nullopt;
}

const char* actionName(PanelAction action) {
    static constexpr const char* kNames[kPanelActionCount] = {
        "Play",           "Stop",        "Pause",           "AboutWindow",   "SettingsWindow",
        "Equalizer",      "NextView",    "FileInformation", "ProgramButton", "Minimize",
        "OpenFile",       "SettingsRow", "TimeDisplay",     "ShadePanel",    "ExternalApplication",
        "ConversionMenu", "Mute",        "ScreenPosition",  "MainMenu",
    };
    // A value cast from outside the enum's range gets "?" rather than an index into the array.
    const int i = int(action);
    return i >= 0 && i < kPanelActionCount ? kNames[i] : "?";
}

int virtualKeyOf(int qtKey) {
    switch (qtKey) {
        // Both Enter keys give the same code, so the keypad's Enter plays just like Return.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        default:
            break;
    }
    // Letters and digits share their codes with Qt's keys.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    // The F-keys run in order in both schemes: Qt::Key_F10 is nine past Key_F1, giving 112 + 9 =
    // 121.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // No table entry uses 0, so actionForKey(0) gives nullopt.
    return 0;
}

void PanelActions::bind(PanelAction action, std::function<void()> behaviour) {
    m_behaviour[std::size_t(action)] = std::move(behaviour);
}

bool PanelActions::isBound(PanelAction action) const {
    return bool(m_behaviour[std::size_t(action)]);
}

void PanelActions::run(PanelAction action) const {
    const auto& f = m_behaviour[std::size_t(action)];
    if (!f) return;
    try {
        f();
    } catch (...) {
        // Errors of a shortcut's action are ignored, as for the buttons.
    }
}

}  // namespace kova::panels
