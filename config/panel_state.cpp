/*
 * Binds each PanelState member to its name, its starting text and the kind of control it is shown
 * in, all through one constant table, and finds fields by that name. The constructor gives every
 * member its table text first. Then each settings key that names a field overwrites that field
 * with the key's initial text, so stored fields start at the key's value. Lookups by name walk the
 * table ignoring ASCII case, and field() and setField() go through the member pointer found.
 * Compile-time checks tie the table to the struct's members.
 */
#include "config/panel_state.h"

#include "config/settings_keys.h"

#include <iterator>

namespace kova::config {
namespace {

using P = PanelState;
using C = PanelState::Control;

// Field, initial value and control.
constexpr PanelState::Field kFields[] = {
    {"diswin", &P::diswin, "", C::Label},
    {"TxtFileVol", &P::TxtFileVol, "0", C::Text},
    {"TxtLRVol", &P::TxtLRVol, "0", C::Text},
    {"TxtSoftVol", &P::TxtSoftVol, "0", C::Text},
    {"TxtQuickSeek", &P::TxtQuickSeek, "1", C::Text},
    {"TxtAllFrame", &P::TxtAllFrame, "0", C::Text},
    {"TxtID3TAG2", &P::TxtID3TAG2, "0", C::Text},
    {"TxtAutoTag", &P::TxtAutoTag, "0", C::Text},
    {"TxtPgmError", &P::TxtPgmError, "0", C::Text},
    {"TxtFileTAG", &P::TxtFileTAG, "0", C::Text},
    {"TxtShoutCut", &P::TxtShoutCut, "0", C::Text},
    {"TxtsfFlag", &P::TxtsfFlag, "0", C::Text},
    {"TxtPrgtagipt", &P::TxtPrgtagipt, "1", C::Text},
    {"TxtFFT", &P::TxtFFT, "1", C::Text},
    {"TxtSetGE", &P::TxtSetGE, "1", C::Text},
    {"TxtOFileName", &P::TxtOFileName, "0", C::Text},
    {"TxtTagOutPut", &P::TxtTagOutPut, "0", C::Text},
    {"TxtWindow", &P::TxtWindow, "0", C::Text},
    {"TxtTask", &P::TxtTask, "0", C::Text},
    {"TxtTaskState", &P::TxtTaskState, "0", C::Text},
    {"txtChan", &P::txtChan, "0", C::Text},
    {"TxtViewMode", &P::TxtViewMode, "0", C::Text},
    {"TxtStUpTime", &P::TxtStUpTime, "0", C::Text},
    {"TxtStartUp", &P::TxtStartUp, "0", C::Text},
    {"TxtLyricsUse", &P::TxtLyricsUse, "0", C::Text},
    {"TxtLyrics3", &P::TxtLyrics3, "0", C::Text},
    {"TxtKaraoke", &P::TxtKaraoke, "0", C::Text},
    {"TxtLyricsPlace", &P::TxtLyricsPlace, "0", C::Text},
    {"TxtLyricsFord", &P::TxtLyricsFord, "", C::Text},
    {"TxtAtTag", &P::TxtAtTag, "0", C::Text},
    {"TxtAutoOpen", &P::TxtAutoOpen, "0", C::Text},
    {"TxtWinAMP", &P::TxtWinAMP, "0", C::Text},
    {"TxtDocing", &P::TxtDocing, "0", C::Text},
    {"TxtLyrScreen", &P::TxtLyrScreen, "0", C::Text},
    {"TxtVE", &P::TxtVE, "0", C::Label},
    {"VEMeirei", &P::VEMeirei, "", C::Label},
    {"SendEnd", &P::SendEnd, "", C::Text},
    {"TxtSeek", &P::TxtSeek, "", C::Text},
    {"TxtVol", &P::TxtVol, "", C::Text},
    {"txtRECV", &P::txtRECV, "", C::Text},
    {"txtSEND", &P::txtSEND, "", C::Text},
    {"TxtSkin", &P::TxtSkin, "", C::Label},
    {"TxtSkinPath", &P::TxtSkinPath, "", C::Label},
    {"TxtNetPath", &P::TxtNetPath, "", C::Label},
    {"LbFolderPass", &P::LbFolderPass, "", C::Label},
    {"LbM3uList", &P::LbM3uList, "", C::Label},
    {"LbSpectrum", &P::LbSpectrum, "", C::Label},
    {"LbFront", &P::LbFront, "0", C::Label},
    {"LbFrontState", &P::LbFrontState, "", C::Label},
    {"lbPowOff", &P::lbPowOff, "", C::Label},
    {"lbSDown", &P::lbSDown, "", C::Label},
    {"lbTimer", &P::lbTimer, "", C::Label},
};

// A row added or removed without a matching change to kFieldCount stops the build here.
static_assert(std::size(kFields) == PanelState::kFieldCount);
// Every member is a field and the table has no gaps: 52 QStrings, nothing else.
static_assert(sizeof(PanelState) == PanelState::kFieldCount * sizeof(QString));

// Compares member pointers pairwise at compile time, 52 rows giving 1326 pairs. Two rows naming
// one member would leave some other member without a row, and the count and size checks alone
// cannot see that.
consteval bool membersDistinct() {
    for (size_t i = 0; i < std::size(kFields); ++i)
        for (size_t j = i + 1; j < std::size(kFields); ++j)
            if (kFields[i].member == kFields[j].member) return false;
    return true;
}
static_assert(membersDistinct(), "two rows of the field table name the same member");

}  // namespace

PanelState::PanelState() {
    // Runs before the key loop so that, for a stored field, the key's initial text is the one that
    // stays.
    for (const Field& f : kFields) this->*f.member = QString::fromLatin1(f.initial);
    // Keys with a null field pointer keep their value in Settings rather than in PanelState and
    // are skipped.
    for (const KeyRow& k : keyTable())
        if (k.field) this->*k.field = QString::fromLatin1(k.initial);
}

std::span<const PanelState::Field> PanelState::fields() {
    return kFields;
}

QStringList PanelState::fieldNames() {
    QStringList names;
    names.reserve(kFieldCount);
    // Names as spelled in the table, which is the canonical case even though lookups ignore case.
    for (const Field& f : kFields) names << QString::fromLatin1(f.name);
    return names;
}

const PanelState::Field* PanelState::findField(QStringView name) {
    // Linear scan where the first matching row wins. For example, "txtfilevol" finds the
    // TxtFileVol row.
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
    // Stores any text unchecked and raises no signal, unlike Settings::set, so nothing is told of
    // the change.
    this->*f->member = value;
    return true;
}

}  // namespace kova::config
