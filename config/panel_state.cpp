#include "config/panel_state.h"

#include <iterator>

namespace kova::config {
namespace {

using P = PanelState;
using C = PanelState::Control;
using S = PanelState::Stored;

// Field, initial value, control, how and where it is stored in KOVA.ini.
constexpr PanelState::Field kFields[] = {
    {"diswin", &P::diswin, "", C::Label, S::Text, "Setting", "FileName"},
    {"TxtFileVol", &P::TxtFileVol, "0", C::Text, S::Number, "Setting", "FileVolume"},
    {"TxtLRVol", &P::TxtLRVol, "0", C::Text, S::Number, "Setting", "VolumeType"},
    {"TxtSoftVol", &P::TxtSoftVol, "0", C::Text, S::Number, "Setting", "SoftVolume"},
    {"TxtQuickSeek", &P::TxtQuickSeek, "1", C::Text, S::Number, "Setting", "QuickSeek"},
    {"TxtAllFrame", &P::TxtAllFrame, "0", C::Text, S::Number, "Setting", "AllFrame"},
    {"TxtID3TAG2", &P::TxtID3TAG2, "0", C::Text, S::Number, "Setting", "TAG2AutoCut"},
    {"TxtAutoTag", &P::TxtAutoTag, "0", C::Text, S::Number, "Setting", "AutoTag"},
    {"TxtPgmError", &P::TxtPgmError, "0", C::Text, S::Number, "Setting", "PgmErrorCut"},
    {"TxtFileTAG", &P::TxtFileTAG, "0", C::Text, S::Number, "Setting", "FileTAG"},
    {"TxtShoutCut", &P::TxtShoutCut, "0", C::Text, S::Number, "Setting", "ShoutCut"},
    {"TxtsfFlag", &P::TxtsfFlag, "0", C::Text, S::Number, "Setting", "TimeFlag"},
    {"TxtPrgtagipt", &P::TxtPrgtagipt, "1", C::Text, S::Number, "Setting", "ProgramTagEdit"},
    {"TxtFFT", &P::TxtFFT, "1", C::Text, S::Number, "Setting", "SpectFFT"},
    {"TxtSetGE", &P::TxtSetGE, "1", C::Text, S::Number, "Setting", "EQUse"},
    {"TxtOFileName", &P::TxtOFileName, "0", C::Text, S::Number, "Setting", "SendName"},
    {"TxtTagOutPut", &P::TxtTagOutPut, "0", C::Text, S::Number, "Setting", "PanelRock"},
    {"TxtWindow", &P::TxtWindow, "0", C::Text, S::Number, "Setting", "Window"},
    {"TxtTask", &P::TxtTask, "0", C::Text, S::Number, "StartUp", "Task"},
    {"TxtTaskState", &P::TxtTaskState, "0", C::Text, S::Number, "StartUp", "TState"},
    {"txtChan", &P::txtChan, "0", C::Text, S::Number, "Config", "Channel"},
    {"TxtViewMode", &P::TxtViewMode, "0", C::Text, S::Number, "Config", "ViewMode"},
    {"TxtStUpTime", &P::TxtStUpTime, "0", C::Text, S::Number, "Setting", "Op"},
    {"TxtStartUp", &P::TxtStartUp, "0", C::Text, S::NotStored, nullptr, nullptr},
    {"TxtLyricsUse", &P::TxtLyricsUse, "0", C::Text, S::Number, "Lyrics", "LyricsUse"},
    {"TxtLyrics3", &P::TxtLyrics3, "0", C::Text, S::Number, "Lyrics", "Lyrics3Priority"},
    {"TxtKaraoke", &P::TxtKaraoke, "0", C::Text, S::Number, "Lyrics", "KaraokeTag"},
    {"TxtLyricsPlace", &P::TxtLyricsPlace, "0", C::Text, S::Text, "Lyrics", "LyricsFolder"},
    {"TxtLyricsFord", &P::TxtLyricsFord, "", C::Text, S::Text, "Lyrics", "LyricsFilePlace"},
    {"TxtAtTag", &P::TxtAtTag, "0", C::Text, S::Text, "Lyrics", "AtTag"},
    {"TxtAutoOpen", &P::TxtAutoOpen, "0", C::Text, S::Number, "Lyrics", "AutoOpenClose"},
    {"TxtWinAMP", &P::TxtWinAMP, "0", C::Text, S::Number, "Lyrics", "WinampTimer"},
    {"TxtDocing", &P::TxtDocing, "0", C::Text, S::Number, "Lyrics", "Docking"},
    {"TxtLyrScreen", &P::TxtLyrScreen, "0", C::Text, S::NotStored, nullptr, nullptr},
    {"TxtVE", &P::TxtVE, "0", C::Label, S::Text, "Setting", "VEMode"},
    {"VEMeirei", &P::VEMeirei, "", C::Label, S::NotStored, nullptr, nullptr},
    {"SendEnd", &P::SendEnd, "", C::Text, S::NotStored, nullptr, nullptr},
    {"TxtSeek", &P::TxtSeek, "", C::Text, S::NotStored, nullptr, nullptr},
    {"TxtVol", &P::TxtVol, "", C::Text, S::NotStored, nullptr, nullptr},
    {"txtRECV", &P::txtRECV, "", C::Text, S::NotStored, nullptr, nullptr},
    {"txtSEND", &P::txtSEND, "", C::Text, S::NotStored, nullptr, nullptr},
    {"TxtSkin", &P::TxtSkin, "", C::Label, S::Text, "Setting", "Skin"},
    {"TxtSkinPath", &P::TxtSkinPath, "", C::Label, S::Text, "Setting", "SkinPath"},
    {"TxtNetPath", &P::TxtNetPath, "", C::Label, S::Text, "Setting", "NetPath"},
    {"LbFolderPass", &P::LbFolderPass, "", C::Label, S::Text, "Setting", "FolderPgm"},
    {"LbM3uList", &P::LbM3uList, "", C::Label, S::Text, "Setting", "M3uListPgm"},
    {"LbSpectrum", &P::LbSpectrum, "", C::Label, S::Number, "Setting", "Spectrum"},
    {"LbFront", &P::LbFront, "0", C::Label, S::Number, "Setting", "MainPanel"},
    {"LbFrontState", &P::LbFrontState, "", C::Label, S::NotStored, nullptr, nullptr},
    {"lbPowOff", &P::lbPowOff, "", C::Label, S::NotStored, nullptr, nullptr},
    {"lbSDown", &P::lbSDown, "", C::Label, S::NotStored, nullptr, nullptr},
    {"lbTimer", &P::lbTimer, "", C::Label, S::NotStored, nullptr, nullptr},
};

static_assert(std::size(kFields) == PanelState::kFieldCount);
// Every member is a field and the table has no gaps: 52 QStrings, nothing else.
static_assert(sizeof(PanelState) == PanelState::kFieldCount * sizeof(QString));

consteval bool membersDistinct() {
    for (size_t i = 0; i < std::size(kFields); ++i)
        for (size_t j = i + 1; j < std::size(kFields); ++j)
            if (kFields[i].member == kFields[j].member) return false;
    return true;
}
static_assert(membersDistinct(), "two rows of the field table name the same member");

consteval bool storageConsistent() {
    for (const auto& f : kFields)
        if ((f.stored == S::NotStored) != (f.iniSection == nullptr) ||
            (f.iniSection == nullptr) != (f.iniKey == nullptr))
            return false;
    return true;
}
static_assert(storageConsistent(), "a stored field needs a section and a key, and only then");

}  // namespace

PanelState::PanelState() {
    for (const Field& f : kFields) this->*f.member = QString::fromLatin1(f.initial);
}

std::span<const PanelState::Field> PanelState::fields() {
    return kFields;
}

QStringList PanelState::fieldNames() {
    QStringList names;
    names.reserve(kFieldCount);
    for (const Field& f : kFields) names << QString::fromLatin1(f.name);
    return names;
}

const PanelState::Field* PanelState::findField(QStringView name) {
    for (const Field& f : kFields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString PanelState::field(QStringView name) const {
    const Field* f = findField(name);
    return f ? this->*f->member : QString();
}

bool PanelState::setField(QStringView name, const QString& value) {
    const Field* f = findField(name);
    if (!f) return false;
    this->*f->member = value;
    return true;
}

}  // namespace kova::config
