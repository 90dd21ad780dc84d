/*
 * Describes every ActionId and translates keys for the panels. kActions is checked at compile time
 * to hold one row per id, in id order, so actionTable and actionName can index it by id.
 * actionForKey searches kPanelKeys row by row, and virtualKeyOf maps Qt key codes into the
 * Windows-style codes that table uses. A key press therefore goes from Qt key to virtual key to
 * action.
 */
#include "panels/actions.h"

#include <Qt>

#include <iterator>

namespace kova::panels {
namespace {

using A = ActionId;

constexpr ActionInfo kActions[] = {
    {A::Play, "Play", false},
    {A::Stop, "Stop", false},
    {A::Pause, "Pause", false},
    {A::OpenFile, "OpenFile", false},
    {A::Previous, "Previous", false},
    {A::PreviousEntry, "PreviousEntry", false},
    {A::Mute, "Mute", true},
    {A::Repeat, "Repeat", true},
    {A::FadeIn, "FadeIn", true},
    {A::FadeOut, "FadeOut", true},
    {A::FadeOutNow, "FadeOutNow", false},
    {A::SpeedNormal, "SpeedNormal", false},
    {A::Speed2, "Speed2", false},
    {A::Speed3, "Speed3", false},
    {A::PitchReset, "PitchReset", false},
    {A::Equalizer, "Equalizer", false},
    {A::ViewOscilloscope, "ViewOscilloscope", false},
    {A::ViewSpectrum, "ViewSpectrum", false},
    {A::ViewMemory, "ViewMemory", false},
    {A::NextView, "NextView", false},
    {A::TimeDisplay, "TimeDisplay", false},
    {A::SettingsRow, "SettingsRow", false},
    {A::ShadePanel, "ShadePanel", false},
    {A::ScreenPosition, "ScreenPosition", false},
    {A::Minimize, "Minimize", false},
    {A::Quit, "Quit", false},
    {A::AboutWindow, "AboutWindow", false},
    {A::SettingsWindow, "SettingsWindow", false},
    {A::FileInformation, "FileInformation", false},
    {A::ProgramButton, "ProgramButton", false},
    {A::ExternalApplication, "ExternalApplication", false},
    {A::ConversionMenu, "ConversionMenu", false},
    {A::MainMenu, "MainMenu", false},
    {A::AlwaysOnTop, "AlwaysOnTop", true},
    {A::NextEntry, "NextEntry", false},
    {A::NormalProgram, "NormalProgram", false},
    {A::FolderProgram, "FolderProgram", false},
    {A::EndProgram, "EndProgram", false},
    {A::ListAddFile, "ListAddFile", false},
    {A::ListChoose, "ListChoose", false},
    {A::ListSave, "ListSave", false},
    {A::ListRemoveMenu, "ListRemoveMenu", false},
    {A::ListRemoveSelected, "ListRemoveSelected", false},
    {A::ListRemoveAll, "ListRemoveAll", false},
    {A::ListMoveUp, "ListMoveUp", false},
    {A::ListMoveDown, "ListMoveDown", false},
    {A::ListShow, "ListShow", false},
    {A::ListHide, "ListHide", false},
    {A::MainPanel, "MainPanel", false},
    {A::SendTo, "SendTo", false},
    {A::SendSelectedFile, "SendSelectedFile", false},
    {A::DeleteSelectedFile, "DeleteSelectedFile", false},
    {A::MpegInformation, "MpegInformation", false},
    {A::EncodeMp3, "EncodeMp3", false},
    {A::DecodeWav, "DecodeWav", false},
    {A::MidiConvert, "MidiConvert", false},
    {A::RiffMp3, "RiffMp3", false},
    {A::RiffWav, "RiffWav", false},
    {A::RiffToMp3, "RiffToMp3", false},
    {A::CutMacBinary, "CutMacBinary", false},
};
// Adding or removing a row without changing the enum breaks the build here.
static_assert(std::size(kActions) == kActionCount);

// The table is walked in a constant expression, and any row whose id differs from its position
// makes the result false.
consteval bool inIdOrder() {
    for (std::size_t i = 0; i < std::size(kActions); ++i)
        if (int(kActions[i].id) != int(i)) return false;
    return true;
}
static_assert(inIdOrder(), "row i must describe ActionId(i)");

}  // namespace

std::span<const ActionInfo> actionTable() {
    return kActions;
}

const char* actionName(ActionId id) {
    const int i = int(id);
    // A value outside the enum's range, such as one cast from a bad integer, gives "?" instead of
    // reading past the table.
    return i >= 0 && i < kActionCount ? kActions[i].name : "?";
}

std::optional<ActionId> actionForKey(int virtualKey) {
    for (const KeyBinding& k : kPanelKeys)
        if (k.virtualKey == virtualKey) return k.action;
    return std::nullopt;
}

int virtualKeyOf(int qtKey) {
    switch (qtKey) {
        // Return and the keypad Enter both become 13, so either one plays.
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
    // Function keys run on from 112: F1 gives 112, F5 gives 116 and F10 gives 121.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // No row of kPanelKeys has 0, so actionForKey finds nothing for such keys.
    return 0;
}

}  // namespace kova::panels
