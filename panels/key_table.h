// The panels' single-key shortcuts: which key runs which action. Both the
// main panel and the shade panel read this one table; each action is bound
// to its behaviour once, so a window that arrives later is wired to its key
// (and to the buttons that share the action) with one bind() call.
//
// Keys are Windows-style virtual-key codes (13 Enter, 16 Shift, 65 'A' ...);
// Shift, Ctrl and Alt held with a key are not looked at.
// GUI thread only.
#pragma once

#include <array>
#include <functional>
#include <optional>

namespace kova::panels {

enum class PanelAction {
    Play,                 // btplay
    Stop,                 // btstop
    Pause,                // btPause
    AboutWindow,          // about: the version window
    SettingsWindow,       // btConfig: the settings window Form6, modal
    Equalizer,            // btgEQ
    NextView,             // the visible one of btMem, Wave1, Wave2
    FileInformation,      // btinfo
    ProgramButton,        // btPgm when shown, else btUnPgm
    Minimize,             // btMin
    OpenFile,             // bteject: the file-selection window
    SettingsRow,          // btset
    TimeDisplay,          // the visible one of jikan, TimJikan
    ShadePanel,           // btTitle's double click (on the shade panel: back)
    ExternalApplication,  // the extension page's external application
    ConversionMenu,       // cmdConvert
    Mute,                 // btmute
    ScreenPosition,       // btScr (on the shade panel: its own cycle)
    MainMenu,             // the tray owner's main popup menu
};
inline constexpr int kPanelActionCount = int(PanelAction::MainMenu) + 1;

struct KeyBinding {
    int virtualKey;
    PanelAction action;
};

inline constexpr std::array<KeyBinding, 23> kPanelKeys{{
    {13, PanelAction::Play},
    {16, PanelAction::Stop},
    {27, PanelAction::Stop},
    {32, PanelAction::Pause},
    {65, PanelAction::AboutWindow},
    {67, PanelAction::SettingsWindow},
    {69, PanelAction::Equalizer},
    {70, PanelAction::NextView},
    {73, PanelAction::FileInformation},
    {76, PanelAction::ProgramButton},
    {77, PanelAction::Minimize},
    {79, PanelAction::OpenFile},
    {80, PanelAction::Play},
    {83, PanelAction::SettingsRow},
    {84, PanelAction::TimeDisplay},
    {87, PanelAction::ShadePanel},
    {90, PanelAction::ExternalApplication},
    {112, PanelAction::SettingsWindow},
    {113, PanelAction::ConversionMenu},
    {114, PanelAction::Equalizer},
    {115, PanelAction::Mute},
    {116, PanelAction::ScreenPosition},
    {121, PanelAction::MainMenu},
}};

// The action of a key; nullopt for every key outside the table.
std::optional<PanelAction> actionForKey(int virtualKey);

// Short English name of an action ("Play", "AboutWindow").
const char* actionName(PanelAction action);

// The virtual-key code of a Qt key (Qt::Key_Return -> 13, Qt::Key_F10 ->
// 121, Qt::Key_A -> 65); 0 for keys the table cannot name.
int virtualKeyOf(int qtKey);

// The behaviour behind each action. An unbound action does nothing.
class PanelActions {
public:
    void bind(PanelAction action, std::function<void()> behaviour);
    bool isBound(PanelAction action) const;
    // Runs the action. A failure inside it is swallowed: a shortcut never
    // takes the panel down.
    void run(PanelAction action) const;

private:
    std::array<std::function<void()>, kPanelActionCount> m_behaviour;
};

}  // namespace kova::panels
