/*
 * Reads and writes the settings file through one table of keys. Each row holds a section and key
 * name, an element index and three function pointers built from a single member accessor: one
 * turns a StoredSettings member into text, one reads the key into the matching optional slot of
 * LoadedSettings, and one copies a filled slot back into StoredSettings. loadSettings fills a
 * LoadedSettings after the version check and adjusts special values; applyLoaded then merges it,
 * so any slot the read left empty keeps the stored value. Saves write Version, then every row in a
 * separate order checked at compile time to be a permutation of the table.
 */
#include "config/settings_file.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

namespace kova::config {
namespace {

// ---------------------------------------------------------------------------
// Values of one member as text (saving) and from text (loading)

QString toText(double v) {
    // Goes through float, so 0.1 is saved as "0.1", the shortest text of the nearest float, not
    // the longer digits of the double.
    return singleText(v);
}
QString toText(int v) {
    return QString::number(v);
}
// Exactly the word readSlot for bool treats as true; any other text reads back as false.
QString toText(bool v) {
    return v ? QStringLiteral("True") : QStringLiteral("False");
}
QString toText(const QString& v) {
    return v;
}

// One element of the member a key stands for; `index` picks the element of
// the two array members, others ignore it.
template <class T>
const T& element(const T& v, int) {
    return v;
}
// QStringList::value gives a default QString for an index past the end, so a short History list
// still yields text for every row.
QString element(const QStringList& list, int index) {
    return list.value(index);
}
int element(const std::array<int, kEqBandCount>& bands, int index) {
    return bands[size_t(index)];
}

// Trims surrounding blanks, and a result that is not finite counts as unreadable. For example, "
// 12.5 " gives 12.5.
std::optional<double> parseSingle(QStringView text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Halves go to the even neighbour; std::round would send them away from 0.
double roundHalfEven(double v) {
    // Worked cases: 2.5 has low 2 and rest 0.5, and 2 is even, giving 2. 3.5 gives 4. -1.5 has low
    // -2, which is even, giving -2.
    const double low = std::floor(v);
    const double rest = v - low;
    if (rest > 0.5) return low + 1;
    if (rest < 0.5) return low;
    return std::fmod(low, 2.0) == 0.0 ? low : low + 1;
}

// Loading: how a key's text becomes the member's value.
void readSlot(std::optional<double>& slot, const IniFile& ini, const SettingsKeyName& k, int) {
    // Parsed only when the key is present, so an absent key and a present but unreadable one both
    // leave the slot empty.
    if (ini.contains(k.section, k.key)) slot = parseSingle(ini.value(k.section, k.key));
}

// Parsed whether or not the key exists; the slot is filled only when the text returned for the key
// parses as a number within int.
void readSlot(std::optional<int>& slot, const IniFile& ini, const SettingsKeyName& k, int) {
    slot = parseWholeNumber(ini.value(k.section, k.key));
}

// Always filled: anything but exactly "True", including a missing key, loads as false, so applying
// always overwrites the stored flag.
void readSlot(std::optional<bool>& slot, const IniFile& ini, const SettingsKeyName& k, int) {
    slot = ini.value(k.section, k.key) == QLatin1String("True");
}

// Always filled with the key's text, present or not, so applying always replaces the stored text.
void readSlot(std::optional<QString>& slot, const IniFile& ini, const SettingsKeyName& k, int) {
    slot = ini.value(k.section, k.key);
}

// Whichever History row comes first creates the list with kHistoryCount entries; each row then
// sets only its own element.
void readSlot(std::optional<QStringList>& slot, const IniFile& ini, const SettingsKeyName& k, int index) {
    if (!slot) slot = QStringList(kHistoryCount);
    (*slot)[index] = ini.value(k.section, k.key);
}

// Each band has its own optional, so an unreadable band leaves only that band unchanged when
// applied.
void readSlot(std::array<std::optional<int>, kEqBandCount>& bands, const IniFile& ini, const SettingsKeyName& k,
              int index) {
    readSlot(bands[size_t(index)], ini, k, index);
}

// Applying: a present loaded value replaces the stored one.
template <class T>
void mergeSlot(const std::optional<T>& from, T& to, int) {
    if (from) to = *from;
}

// Pads the stored list with null strings up to kHistoryCount so the index is in range, then copies
// only this row's element.
void mergeSlot(const std::optional<QStringList>& from, QStringList& to, int index) {
    if (!from) return;
    while (to.size() < kHistoryCount) to.append(QString());
    to[index] = from->value(index);
}

void mergeSlot(const std::array<std::optional<int>, kEqBandCount>& from, std::array<int, kEqBandCount>& to, int index) {
    mergeSlot(from[size_t(index)], to[size_t(index)], index);
}

// ---------------------------------------------------------------------------
// The key table

struct KeyDef {
    // Section and key name as written in the file.
    SettingsKeyName name;
    int index;  // element of EQ or History; 0 for the other members
    // Saving: the member, or its element, as file text.
    QString (*text)(const StoredSettings&, int index);
    // Loading: fills the matching LoadedSettings slot from the file.
    void (*read)(const IniFile&, const SettingsKeyName&, int index, LoadedSettings&);
    // Applying: moves a filled loaded value into StoredSettings.
    void (*merge)(const LoadedSettings&, StoredSettings&, int index);
};

// `Get` is a captureless lambda naming the member; it serves both records.
template <class Get>
QString textOf(const StoredSettings& s, int index) {
    // Instantiated once per accessor type, so each row's pointer reaches exactly its member with
    // no switch on the key.
    return toText(element(Get{}(s), index));
}

template <class Get>
void readInto(const IniFile& ini, const SettingsKeyName& k, int index, LoadedSettings& l) {
    readSlot(Get{}(l), ini, k, index);
}

template <class Get>
void mergeInto(const LoadedSettings& l, StoredSettings& s, int index) {
    // The same accessor serves both records, yielding the optional member of LoadedSettings and
    // the plain member of StoredSettings with the same name.
    mergeSlot(Get{}(l), Get{}(s), index);
}

template <class Get>
constexpr KeyDef key(const char* section, const char* name, Get, int index = 0) {
    // Captureless lambdas are default-constructible, so the templates rebuild the accessor from
    // its type alone; the argument only supplies that type.
    return {{section, name}, index, &textOf<Get>, &readInto<Get>, &mergeInto<Get>};
}

// Expands to a generic lambda returning a reference to member m of whichever record it is given,
// with its constness kept.
#define KOVA_MEMBER(m)     \
    [](auto& r) -> auto& { \
        return r.m;        \
    }

constexpr const char* P = kSectionPosition;
constexpr const char* S = kSectionSetting;
constexpr const char* C = kSectionConfig;
constexpr const char* H = kSectionHistory;
constexpr const char* L = kSectionLyrics;
constexpr const char* U = kSectionStartUp;
constexpr const char* O = kSectionOutOption;

// Every key in the order the start-up load reads it.
constexpr KeyDef kKeys[] = {
    key(P, "Top", KOVA_MEMBER(Top)),
    key(P, "Left", KOVA_MEMBER(Left)),
    key(S, "FileName", KOVA_MEMBER(FileName)),
    key(S, "FileVolume", KOVA_MEMBER(FileVolume)),
    key(S, "VolumeType", KOVA_MEMBER(VolumeType)),
    key(S, "MainVolume", KOVA_MEMBER(MainVolume)),
    key(S, "LVolume", KOVA_MEMBER(LVolume)),
    key(S, "RVolume", KOVA_MEMBER(RVolume)),
    key(S, "Pitch", KOVA_MEMBER(Pitch)),
    key(S, "Repeat", KOVA_MEMBER(Repeat)),
    key(S, "FadeIn", KOVA_MEMBER(FadeIn)),
    key(S, "FadeOut", KOVA_MEMBER(FadeOut)),
    key(S, "SetWin", KOVA_MEMBER(SetWin)),
    key(S, "Window", KOVA_MEMBER(Window)),
    key(S, "EQ0", KOVA_MEMBER(EQ), 0),
    key(S, "EQ1", KOVA_MEMBER(EQ), 1),
    key(S, "EQ2", KOVA_MEMBER(EQ), 2),
    key(S, "EQ3", KOVA_MEMBER(EQ), 3),
    key(S, "EQ4", KOVA_MEMBER(EQ), 4),
    key(S, "EQ5", KOVA_MEMBER(EQ), 5),
    key(S, "EQ6", KOVA_MEMBER(EQ), 6),
    key(S, "EQ7", KOVA_MEMBER(EQ), 7),
    key(S, "EQ8", KOVA_MEMBER(EQ), 8),
    key(S, "EQ9", KOVA_MEMBER(EQ), 9),
    key(S, "EQUse", KOVA_MEMBER(EQUse)),
    key(S, "AutoTag", KOVA_MEMBER(AutoTag)),
    key(S, "ShoutCut", KOVA_MEMBER(ShoutCut)),
    key(S, "PgmErrorCut", KOVA_MEMBER(PgmErrorCut)),
    key(S, "TAG2AutoCut", KOVA_MEMBER(TAG2AutoCut)),
    key(S, "FileTAG", KOVA_MEMBER(FileTAG)),
    key(S, "TimeFlag", KOVA_MEMBER(TimeFlag)),
    key(S, "Spectrum", KOVA_MEMBER(Spectrum)),
    key(C, "Sampling", KOVA_MEMBER(Sampling)),
    key(C, "Flame", KOVA_MEMBER(Flame)),
    key(C, "Channel", KOVA_MEMBER(Channel)),
    key(C, "InFlame", KOVA_MEMBER(InFlame)),
    key(C, "OutFlame", KOVA_MEMBER(OutFlame)),
    key(C, "InSleep", KOVA_MEMBER(InSleep)),
    key(C, "OutSleep", KOVA_MEMBER(OutSleep)),
    key(C, "ViewMode", KOVA_MEMBER(ViewMode)),
    key(H, "01", KOVA_MEMBER(History), 0),
    key(H, "02", KOVA_MEMBER(History), 1),
    key(H, "03", KOVA_MEMBER(History), 2),
    key(H, "04", KOVA_MEMBER(History), 3),
    key(H, "05", KOVA_MEMBER(History), 4),
    key(H, "06", KOVA_MEMBER(History), 5),
    key(H, "07", KOVA_MEMBER(History), 6),
    key(H, "08", KOVA_MEMBER(History), 7),
    key(H, "09", KOVA_MEMBER(History), 8),
    key(H, "10", KOVA_MEMBER(History), 9),
    key(C, "ViewFlame", KOVA_MEMBER(ViewFlame)),
    key(S, "MainPanel", KOVA_MEMBER(MainPanel)),
    key(S, "AllFrame", KOVA_MEMBER(AllFrame)),
    key(S, "QuickSeek", KOVA_MEMBER(QuickSeek)),
    key(S, "PanelRock", KOVA_MEMBER(PanelRock)),
    key(S, "SendName", KOVA_MEMBER(SendName)),
    key(S, "SoftVolume", KOVA_MEMBER(SoftVolume)),
    key(S, "StateModeS", KOVA_MEMBER(StateModeS)),
    key(S, "ProgramTagEdit", KOVA_MEMBER(ProgramTagEdit)),
    key(S, "SpectFFT", KOVA_MEMBER(SpectFFT)),
    key(S, "FolderPgm", KOVA_MEMBER(FolderPgm)),
    key(S, "M3uListPgm", KOVA_MEMBER(M3uListPgm)),
    key(L, "LyricsUse", KOVA_MEMBER(LyricsUse)),
    key(L, "Lyrics3Priority", KOVA_MEMBER(Lyrics3Priority)),
    key(L, "KaraokeTag", KOVA_MEMBER(KaraokeTag)),
    key(L, "LyricsFolder", KOVA_MEMBER(LyricsFolder)),
    key(L, "LyricsFilePlace", KOVA_MEMBER(LyricsFilePlace)),
    key(L, "AtTag", KOVA_MEMBER(AtTag)),
    key(L, "AutoOpenClose", KOVA_MEMBER(AutoOpenClose)),
    key(L, "WinampTimer", KOVA_MEMBER(WinampTimer)),
    key(L, "Docking", KOVA_MEMBER(Docking)),
    key(U, "TState", KOVA_MEMBER(TState)),
    key(U, "Task", KOVA_MEMBER(Task)),
    key(S, "Skin", KOVA_MEMBER(Skin)),
    key(S, "SkinPath", KOVA_MEMBER(SkinPath)),
    key(S, "NetPath", KOVA_MEMBER(NetPath)),
    key(S, "VEMode", KOVA_MEMBER(VEMode)),
    // Read at start-up and by the settings window rather than by the panel's
    // load, but they belong to the same file and are saved with it.
    key(S, "Op", KOVA_MEMBER(Op)),
    key(S, "OffTHH", KOVA_MEMBER(OffTHH)),
    key(S, "OffTNN", KOVA_MEMBER(OffTNN)),
    key(S, "OffTSS", KOVA_MEMBER(OffTSS)),
    key(O, "App1", KOVA_MEMBER(App1)),
    key(O, "EncodePlugin", KOVA_MEMBER(EncodePlugin)),
};

#undef KOVA_MEMBER

// kSaveOrder must list exactly this many rows.
constexpr size_t kKeyCount = std::size(kKeys);

// The row of a key; a name missing from the table stops the compilation.
consteval size_t at(const char* section, const char* name) {
    // Compares both names as string_views, so a match does not depend on the pointers being the
    // same literal.
    for (size_t i = 0; i < kKeyCount; ++i)
        if (std::string_view(kKeys[i].name.section) == section && std::string_view(kKeys[i].name.key) == name) return i;
    // A throw reached during a consteval call is not a constant expression, so a misspelled name
    // in kSaveOrder fails the build instead of picking a wrong row.
    throw "no such key in the table";
}

// The exit save's order ("Version" comes before all of these). Sections
// appear in a new file in the order of their first key here.
constexpr size_t kSaveOrder[] = {
    at(S, "Op"),
    at(P, "Top"),
    at(P, "Left"),
    at(U, "Task"),
    at(U, "TState"),
    at(S, "FileName"),
    at(S, "M3uListPgm"),
    at(S, "LVolume"),
    at(S, "RVolume"),
    at(S, "FileVolume"),
    at(S, "MainVolume"),
    at(S, "VolumeType"),
    at(S, "Pitch"),
    at(S, "Repeat"),
    at(S, "FadeIn"),
    at(S, "FadeOut"),
    at(S, "TimeFlag"),
    at(S, "Window"),
    at(S, "Skin"),
    at(S, "SkinPath"),
    at(S, "SetWin"),
    at(S, "MainPanel"),
    at(S, "OffTHH"),
    at(S, "OffTNN"),
    at(S, "OffTSS"),
    at(S, "AutoTag"),
    at(S, "ShoutCut"),
    at(S, "PgmErrorCut"),
    at(S, "TAG2AutoCut"),
    at(S, "FileTAG"),
    at(S, "AllFrame"),
    at(S, "QuickSeek"),
    at(S, "PanelRock"),
    at(S, "SoftVolume"),
    at(S, "SendName"),
    at(S, "ProgramTagEdit"),
    at(S, "SpectFFT"),
    at(S, "Spectrum"),
    at(S, "FolderPgm"),
    at(S, "NetPath"),
    at(S, "VEMode"),
    at(S, "StateModeS"),
    at(H, "01"),
    at(H, "02"),
    at(H, "03"),
    at(H, "04"),
    at(H, "05"),
    at(H, "06"),
    at(H, "07"),
    at(H, "08"),
    at(H, "09"),
    at(H, "10"),
    at(O, "App1"),
    at(O, "EncodePlugin"),
    at(S, "EQUse"),
    at(S, "EQ0"),
    at(S, "EQ1"),
    at(S, "EQ2"),
    at(S, "EQ3"),
    at(S, "EQ4"),
    at(S, "EQ5"),
    at(S, "EQ6"),
    at(S, "EQ7"),
    at(S, "EQ8"),
    at(S, "EQ9"),
    at(C, "Sampling"),
    at(C, "Flame"),
    at(C, "Channel"),
    at(C, "InFlame"),
    at(C, "OutFlame"),
    at(C, "InSleep"),
    at(C, "OutSleep"),
    at(C, "ViewMode"),
    at(C, "ViewFlame"),
    at(L, "LyricsUse"),
    at(L, "Lyrics3Priority"),
    at(L, "KaraokeTag"),
    at(L, "LyricsFolder"),
    at(L, "LyricsFilePlace"),
    at(L, "AtTag"),
    at(L, "AutoOpenClose"),
    at(L, "WinampTimer"),
    at(L, "Docking"),
};

// Left out of the save in controlled mode.
constexpr size_t kTStateRow = at(U, "TState");

// With equal sizes and each row counted exactly once, the save order is a permutation of the
// table: no key is dropped or written twice.
consteval bool saveOrderCoversEveryKeyOnce() {
    if (std::size(kSaveOrder) != kKeyCount) return false;
    for (size_t row = 0; row < kKeyCount; ++row) {
        int seen = 0;
        for (size_t saved : kSaveOrder) seen += saved == row ? 1 : 0;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(saveOrderCoversEveryKeyOnce(), "the save order must hold every key exactly once");

}  // namespace

// ---------------------------------------------------------------------------

std::optional<int> parseWholeNumber(QStringView text) {
    // Examples: "2.5" gives 2, "-1.5" gives -2, and "3e9" parses as a double but lies outside int,
    // so it gives nullopt.
    const std::optional<double> v = parseSingle(text);
    if (!v) return std::nullopt;
    const double whole = roundHalfEven(*v);
    // The bounds are checked on the double before the cast, since converting an out-of-range
    // double to int is undefined.
    if (whole < double(std::numeric_limits<int>::min()) || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

QString singleText(double value) {
    float f = static_cast<float>(value);
    if (!std::isfinite(f) || f == 0.0f) return QStringLiteral("0");  // also turns -0 into 0
    char buffer[64];
    // Fixed format without a precision gives the shortest digits that read back as the same float
    // and never an exponent. Even the largest float, about 39 digits, fits in 64 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
    if (result.ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

LoadedSettings loadSettings(const IniFile& ini) {
    LoadedSettings l;
    // Without the exact version text no key is read, and versionOk stays false.
    if (ini.value(kSectionKova, kKeyVersion) != QLatin1String(kVersionValue)) return l;
    l.versionOk = true;

    for (const KeyDef& k : kKeys) k.read(ini, k.name, k.index, l);

    // Values with a meaning of their own.
    if (l.ViewFlame == 0) l.ViewFlame = 20;
    // A comparison with an empty optional is false, so only values actually loaded are rewritten:
    // ViewFlame 0 becomes 20, and MainPanel or TState 20 becomes 0.
    if (l.MainPanel == 20) l.MainPanel = 0;
    if (l.TState == 20) l.TState = 0;
    // Rounded to whole units and kept only within 2250 to 3140. For example, 2800.5 loads as 2800,
    // while 3200 loads as empty, so applying keeps the stored value.
    if (l.SetWin) {
        const double height = roundHalfEven(*l.SetWin);
        l.SetWin = (height >= 2250 && height <= 3140) ? std::optional<double>(height) : std::nullopt;
    }
    // The QString read always fills this slot, so the dereference is reached only with a value; an
    // empty list path falls back to KOVA.m3u in IniPath().
    if (l.M3uListPgm->isEmpty()) l.M3uListPgm = IniPath() + QStringLiteral("KOVA.m3u");
    return l;
}

LoadedSettings loadSettingsFile() {
    IniFile ini;
    // The load result is ignored here; the version check in loadSettings decides whether anything
    // is read.
    ini.load(iniFilePath());
    return loadSettings(ini);
}

bool saveSettings(IniFile& ini, const StoredSettings& s, bool controlledMode) {
    // The names are fixed and valid, so setValue cannot refuse them.
    ini.setValue(kSectionKova, kKeyVersion, QLatin1String(kVersionValue));
    // Rows go in kSaveOrder, not table order. In controlled mode only the TState row is skipped,
    // leaving any TState entry already in ini untouched.
    for (size_t row : kSaveOrder) {
        if (controlledMode && row == kTStateRow) continue;
        const KeyDef& k = kKeys[row];
        // The row's text function writes its own element for EQ and History rows.
        ini.setValue(k.name.section, k.name.key, k.text(s, k.index));
    }
    return ini.save();
}

bool saveSettingsFile(const StoredSettings& s, bool controlledMode) {
    IniFile ini;
    // The existing file is loaded first so that keys outside the table survive. Only
    // LoadResult::Failed stops the save before anything is written.
    if (ini.load(iniFilePath()) == IniFile::LoadResult::Failed) return false;
    return saveSettings(ini, s, controlledMode);
}

void applyLoaded(const LoadedSettings& loaded, StoredSettings& into) {
    // Every row merges its own slot, and slots the load never filled keep the stored values.
    for (const KeyDef& k : kKeys) k.merge(loaded, into, k.index);
}

std::vector<SettingsKeyName> settingsReadOrder() {
    std::vector<SettingsKeyName> names;
    // One name per table row, Version excluded, in the order loadSettings reads them.
    names.reserve(kKeyCount);
    for (const KeyDef& k : kKeys) names.push_back(k.name);
    return names;
}

std::vector<SettingsKeyName> settingsSaveOrder(bool controlledMode) {
    std::vector<SettingsKeyName> names;
    // One extra place for Version, which comes first as in saveSettings; the same TState skip
    // keeps this list equal to what a save writes.
    names.reserve(kKeyCount + 1);
    names.push_back({kSectionKova, kKeyVersion});
    for (size_t row : kSaveOrder)
        if (!(controlledMode && row == kTStateRow)) names.push_back(kKeys[row].name);
    return names;
}

}  // namespace kova::config
