// Every command of the program has one identifier here. In the windows each
// becomes one QAction (panels/action_registry.h) whose checked and enabled
// state is the truth that buttons, keys, the command line and the menus
// share. This file and the key table need no windows.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace kova::panels {

enum class ActionId {
    Play,                 // btplay, P, Enter
    Stop,                 // btstop, Shift, Escape
    Pause,                // btPause, Space
    OpenFile,             // bteject: the file-selection window
    Previous,             // btRet: the track from its start, or the previous entry
    PreviousEntry,        // btRet's double click
    Mute,                 // btmute (checked while a bar is at the bottom)
    Repeat,               // chrepeat
    FadeIn,               // chkFadeIn
    FadeOut,              // chkFadeOut
    FadeOutNow,           // cmdFadeOutNow
    SpeedNormal,          // cmdNomal
    Speed2,               // cmdx2
    Speed3,               // cmdx3
    PitchReset,           // a click on the pitch value
    Equalizer,            // btgEQ: shows the equalizer window or closes it
    ViewOscilloscope,     // Wave1
    ViewSpectrum,         // Wave2
    ViewMemory,           // btMem
    NextView,             // F: the view after the one shown
    TimeDisplay,          // T: the clock or the power-off countdown
    SettingsRow,          // btset
    ShadePanel,           // the title's double click, W: the other panel
    ScreenPosition,       // btScr, F5
    Minimize,             // btMin, M
    Quit,                 // end
    AboutWindow,          // about, A
    SettingsWindow,       // btConfig, C, F1
    FileInformation,      // btinfo, I
    ProgramButton,        // btPgm / btUnPgm, L
    ExternalApplication,  // Z
    ConversionMenu,       // cmdConvert, F2
    MainMenu,             // right click on a panel, F10
    AlwaysOnTop,          // "常に前面表示する" (checked)
    // ---- the program list
    NextEntry,           // btNext, btNextS, "次の曲(&S)"
    NormalProgram,       // "Normal PROGRAM": the list file from its first entry
    FolderProgram,       // "Folder PROGRAM": the folder picker, preset to the current file's folder
    EndProgram,          // btUnPgm, "Un PROGRAM(&U)" (asks "List Save?" in normal mode)
    ListAddFile,         // btPicPgm: the file picker, its file appended
    ListChoose,          // btSel: the list-file picker, or the folder picker in folder mode
    ListSave,            // btAdd: asks, then writes the list file
    ListRemoveMenu,      // btPgmDel: the removal menu
    ListRemoveSelected,  // "Single File"
    ListRemoveAll,       // "All Files"
    ListMoveUp,          // btup
    ListMoveDown,        // btdown
    ListShow,            // btPgmOpA: the list area opens
    ListHide,            // btPgmOpC: the list area closes, the program plays on

    // ---- the tray owner's menus
    MainPanel,           // mnuh: back to the main panel (enabled while it is hidden)
    SendTo,              // mnSendTo: the current file to a send-to entry
    SendSelectedFile,    // mnSendTo1: the file chosen in the file-selection window
    DeleteSelectedFile,  // mnFDelete: delete the file chosen there
    MpegInformation,     // mnProp: the MPEG information window
    EncodeMp3,           // mnEnc, mnEncMP3
    DecodeWav,           // mnDec, mnDecWav
    MidiConvert,         // mnMidConv, mnMidi
    RiffMp3,             // mnChgRmp, mnRiffMp3: MP3 to RIFF MP3
    RiffWav,             // mnChgWav, mnRiffWav: MP3 to RIFF WAVE
    RiffToMp3,           // mnChgMp3, mnRifftoMp3
    CutMacBinary,        // mnCutMacBin, mnMacBinaryCut
};
inline constexpr int kActionCount = int(ActionId::CutMacBinary) + 1;

struct ActionInfo {
    ActionId id;
    const char* name;  // English, for logs and tests
    bool checkable;
};

// Every action in identifier order.
std::span<const ActionInfo> actionTable();
const char* actionName(ActionId id);

// ---- the panels' single-key shortcuts
// Keys are Windows-style virtual-key codes (13 Enter, 16 Shift, 65 'A' ...);
// Shift, Ctrl and Alt held with a key are not looked at.
struct KeyBinding {
    int virtualKey;
    ActionId action;
};

inline constexpr std::array<KeyBinding, 23> kPanelKeys{{
    {13, ActionId::Play},
    {16, ActionId::Stop},
    {27, ActionId::Stop},
    {32, ActionId::Pause},
    {65, ActionId::AboutWindow},
    {67, ActionId::SettingsWindow},
    {69, ActionId::Equalizer},
    {70, ActionId::NextView},
    {73, ActionId::FileInformation},
    {76, ActionId::ProgramButton},
    {77, ActionId::Minimize},
    {79, ActionId::OpenFile},
    {80, ActionId::Play},
    {83, ActionId::SettingsRow},
    {84, ActionId::TimeDisplay},
    {87, ActionId::ShadePanel},
    {90, ActionId::ExternalApplication},
    {112, ActionId::SettingsWindow},
    {113, ActionId::ConversionMenu},
    {114, ActionId::Equalizer},
    {115, ActionId::Mute},
    {116, ActionId::ScreenPosition},
    {121, ActionId::MainMenu},
}};

// The action of a key; nullopt for every key outside the table.
std::optional<ActionId> actionForKey(int virtualKey);

// The virtual-key code of a Qt key (Qt::Key_Return -> 13, Qt::Key_F10 ->
// 121, Qt::Key_A -> 65); 0 for keys the table cannot name.
int virtualKeyOf(int qtKey);

}  // namespace kova::panels
