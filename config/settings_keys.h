// The keys of "KOVA.ini" and how each is kept: the key table's record. The
// rows themselves are in config/settings_table.cpp, one line a key; adding a
// setting is adding its name here and its row there.
#pragma once

#include <QString>

#include <span>

#include "config/panel_state.h"

namespace kova::config {

inline constexpr char kSectionKova[] = "KOVA";
inline constexpr char kKeyVersion[] = "Version";
inline constexpr char kVersionValue[] = "201RSX";
// "Tool"/"EncodeType" belongs to the encoder window alone (read when it opens,
// written when it closes); the settings load and save leave it be.
inline constexpr char kSectionTool[] = "Tool";
inline constexpr char kKeyEncodeType[] = "EncodeType";

inline constexpr int kHistoryCount = 10;  // "History"/"01" .. "10"
// An unused history entry: the caption of its menu item, which is what the
// file holds for it.
inline constexpr char kHistoryUnused[] = "None...";
inline constexpr int kEqBandCount = 10;  // "Setting"/"EQ0" .. "EQ9"

// In reading order: the order of the key table's rows.
enum class Key : int {
    Top,
    Left,
    FileName,
    FileVolume,
    VolumeType,
    MainVolume,
    LVolume,
    RVolume,
    Pitch,
    Repeat,
    FadeIn,
    FadeOut,
    SetWin,
    Window,
    EQ0,
    EQ1,
    EQ2,
    EQ3,
    EQ4,
    EQ5,
    EQ6,
    EQ7,
    EQ8,
    EQ9,
    EQUse,
    AutoTag,
    ShoutCut,
    PgmErrorCut,
    TAG2AutoCut,
    FileTAG,
    TimeFlag,
    Spectrum,
    Sampling,
    Flame,
    Channel,
    InFlame,
    OutFlame,
    InSleep,
    OutSleep,
    ViewMode,
    History01,
    History02,
    History03,
    History04,
    History05,
    History06,
    History07,
    History08,
    History09,
    History10,
    ViewFlame,
    MainPanel,
    AllFrame,
    QuickSeek,
    PanelRock,
    SendName,
    SoftVolume,
    StateModeS,
    ProgramTagEdit,
    SpectFFT,
    FolderPgm,
    M3uListPgm,
    LyricsUse,
    Lyrics3Priority,
    KaraokeTag,
    LyricsFolder,
    LyricsFilePlace,
    AtTag,
    AutoOpenClose,
    WinampTimer,
    Docking,
    TState,
    Task,
    Skin,
    SkinPath,
    NetPath,
    VEMode,
    Op,
    OffTHH,
    OffTNN,
    OffTSS,
    App1,
    EncodePlugin,
};
inline constexpr int kKeyCount = int(Key::EncodePlugin) + 1;

inline constexpr Key eqKey(int band) {
    return Key(int(Key::EQ0) + band);
}
inline constexpr Key historyKey(int index) {
    return Key(int(Key::History01) + index);
}

// How a key's text is read and written.
enum class Kind {
    Single,   // a twip position: single precision, shortest text
    Number,   // a whole number (decimals rounded)
    Text,     // used as it stands
    Boolean,  // "True"/"False"; only "True" reads as true
};

struct KeyRow {
    Key key;
    const char* section;
    const char* name;
    Kind kind;
    const char* initial;  // the value before the file is read
    // Numbers and singles: the values a control takes. A stored value outside
    // leaves the assignment undone (the key keeps its value).
    double min, max;
    int saveRank;                // place in the save, 1 first ("Version" comes before all)
    QString PanelState::*field;  // where the value lives; null: kept by Settings
};

// Every row, in reading order (row i is Key(i)).
std::span<const KeyRow> keyTable();
inline const KeyRow& keyRow(Key key) {
    return keyTable()[std::size_t(key)];
}

}  // namespace kova::config
