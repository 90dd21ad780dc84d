// The key table of "KOVA.ini": what the main panel's start-up load reads and
// what its exit save writes, as typed records, with no window code.
//
// The main panel fills a StoredSettings from its controls and the panel-state
// record and hands it to saveSettings(); at start-up it calls loadSettings()
// and applies every member that came back present, leaving the others at the
// values the panel already has.
//
// All functions here run on the user-interface thread; nothing is shared.
#pragma once

#include "config/ini.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace kova::config {

inline constexpr char kSectionKova[] = "KOVA";
inline constexpr char kSectionPosition[] = "Position";
inline constexpr char kSectionSetting[] = "Setting";
inline constexpr char kSectionConfig[] = "Config";
inline constexpr char kSectionHistory[] = "History";
inline constexpr char kSectionLyrics[] = "Lyrics";
inline constexpr char kSectionStartUp[] = "StartUp";
inline constexpr char kSectionOutOption[] = "OutOption";
inline constexpr char kSectionTool[] = "Tool";

// "KOVA"/"Version": a file is read only when it holds exactly this text.
inline constexpr char kKeyVersion[] = "Version";
inline constexpr char kVersionValue[] = "201RSX";
// "Tool"/"EncodeType" belongs to the encoder window alone (read when it opens,
// written when it closes); the start-up load and the exit save leave it be.
inline constexpr char kKeyEncodeType[] = "EncodeType";

inline constexpr int kHistoryCount = 10;  // "History"/"01" .. "10"
inline constexpr int kEqBandCount = 10;   // "Setting"/"EQ0" .. "EQ9"

// Every key of the table, once, named after its key in the file. `Slot` is
// the plain type for StoredSettings and std::optional for LoadedSettings.
// Positions and heights are twips; volume bars run 0 (loudest) .. 100 (silent).
template <template <class> class Slot>
struct SettingsKeys {
    // --- Position
    Slot<double> Top{};   // main panel top, twips
    Slot<double> Left{};  // main panel left, twips

    // --- Setting
    Slot<int> Op{};            // TxtStUpTime: non-zero skips the startup screen
    Slot<QString> FileName{};  // diswin: the file to reopen
    Slot<int> FileVolume{};    // TxtFileVol: 1 = volume stored per file
    Slot<int> VolumeType{};    // TxtLRVol: 1 = one common volume bar
    Slot<int> MainVolume{};    // MainVol position (common mode)
    Slot<int> LVolume{};       // scLVol position (separate mode)
    Slot<int> RVolume{};       // scRVol position (separate mode)
    Slot<int> Pitch{};         // hscPitch position, per cent 50..300
    Slot<int> Repeat{};        // chrepeat: 1 = one-track repeat
    Slot<int> FadeIn{};        // chkFadeIn
    Slot<int> FadeOut{};       // chkFadeOut
    // Main panel height, twips. On load: a whole number, present only when
    // it lies in 2250..3140.
    Slot<double> SetWin{};
    Slot<int> Window{};                        // TxtWindow: 1 = start in the shade panel
    std::array<Slot<int>, kEqBandCount> EQ{};  // equalizer bars 0..9, -128..128
    Slot<int> EQUse{};                         // TxtSetGE: 1 = equalizer in use
    Slot<int> AutoTag{};                       // TxtAutoTag
    Slot<int> ShoutCut{};                      // TxtShoutCut: 1 = keyboard shortcuts off
    Slot<int> PgmErrorCut{};                   // TxtPgmError
    Slot<int> TAG2AutoCut{};                   // TxtID3TAG2
    Slot<int> FileTAG{};                       // TxtFileTAG
    Slot<int> TimeFlag{};                      // TxtsfFlag: 0 m:s, 1 frames, 2 samples
    Slot<int> Spectrum{};                      // LbSpectrum: 1 oscilloscope, 2 spectrum, 3 memory
    Slot<int> MainPanel{};                     // LbFront: 1 = always on top (20 loads as 0)
    Slot<int> AllFrame{};                      // TxtAllFrame
    Slot<int> QuickSeek{};                     // TxtQuickSeek
    Slot<int> PanelRock{};                     // TxtTagOutPut: 1 = panel locked to the screen
    Slot<int> SendName{};                      // TxtOFileName
    Slot<int> SoftVolume{};                    // TxtSoftVol: 1 = engine software volume
    // Written "True"/"False": the shade panel shows its state label. On load
    // only the exact text "True" is true; a missing key loads as false.
    Slot<bool> StateModeS{};
    Slot<int> ProgramTagEdit{};  // TxtPrgtagipt
    Slot<int> SpectFFT{};        // TxtFFT: 0 rect, 1 hanning, 2 hamming, 3 blackman
    Slot<QString> FolderPgm{};   // LbFolderPass: folder of folder playback
    // LbM3uList: the program-list file. On load an empty or missing value
    // becomes IniPath() + "KOVA.m3u".
    Slot<QString> M3uListPgm{};
    Slot<QString> Skin{};      // TxtSkin: skin file name
    Slot<QString> SkinPath{};  // TxtSkinPath: skin folder
    Slot<QString> NetPath{};   // TxtNetPath: last network path entered
    Slot<QString> VEMode{};    // TxtVE: "1" = effect program link on
    Slot<QString> OffTHH{};    // power-off time boxes: hours,
    Slot<QString> OffTNN{};    //   minutes,
    Slot<QString> OffTSS{};    //   seconds (texts as typed)

    // --- Config
    Slot<int> Sampling{};   // txtSam: 0 44.1 kHz, 1 22.05 kHz, 2 11.025 kHz
    Slot<int> Flame{};      // txtFre: output rate limit
    Slot<int> Channel{};    // txtChan: 1 = decode as mono
    Slot<int> InFlame{};    // engine option 1
    Slot<int> OutFlame{};   // engine option 2
    Slot<int> InSleep{};    // engine option 3
    Slot<int> OutSleep{};   // engine option 4
    Slot<int> ViewMode{};   // TxtViewMode: 1 = view off
    Slot<int> ViewFlame{};  // view timer interval, ms (0 loads as 20)

    // --- History: "01" .. "10", the file history menu captions. On load
    // always kHistoryCount entries; saving takes missing entries as empty.
    Slot<QStringList> History{};

    // --- Lyrics
    Slot<int> LyricsUse{};            // TxtLyricsUse
    Slot<int> Lyrics3Priority{};      // TxtLyrics3
    Slot<int> KaraokeTag{};           // TxtKaraoke: 1 = karaoke tags off
    Slot<QString> LyricsFolder{};     // TxtLyricsPlace: "0" beside the audio file
    Slot<QString> LyricsFilePlace{};  // TxtLyricsFord: the lyrics folder
    Slot<QString> AtTag{};            // TxtAtTag
    Slot<int> AutoOpenClose{};        // TxtAutoOpen
    Slot<int> WinampTimer{};          // TxtWinAMP
    Slot<int> Docking{};              // TxtDocing

    // --- StartUp
    Slot<int> TState{};  // TxtTaskState: 1 = no tray icon (20 loads as 0)
    Slot<int> Task{};    // TxtTask: 1 = tray only

    // --- OutOption
    Slot<QString> App1{};          // external application command
    Slot<QString> EncodePlugin{};  // external encoder program

    bool operator==(const SettingsKeys&) const = default;
};

template <class T>
using PlainSlot = T;

// What the exit save writes.
struct StoredSettings : SettingsKeys<PlainSlot> {
    bool operator==(const StoredSettings&) const = default;
};

// What the start-up load found. A member is nullopt when its key is missing
// or, for a number, not a number: the caller then keeps its initial value
// (no value is carried over from another key). Text keys are always present
// (a missing one reads as empty), as is StateModeS.
struct LoadedSettings : SettingsKeys<std::optional> {
    // "KOVA"/"Version" equals kVersionValue exactly (case-sensitive). When
    // false nothing else was read and every member is nullopt.
    bool versionOk = false;
    bool operator==(const LoadedSettings&) const = default;
};

// A number of the settings file: surrounding blanks ignored, decimals
// rounded to the nearest whole number (halves to the even one). nullopt for
// an empty text, anything that is not a number, or a value outside int.
std::optional<int> parseWholeNumber(QStringView text);

// A single-precision number in its shortest text, never in exponent form:
// 1500 -> "1500", 1234.5 -> "1234.5", -150 -> "-150".
QString singleText(double value);

// Reads every key of the table from `ini`, in the table's order.
LoadedSettings loadSettings(const IniFile& ini);
// Loads iniFilePath() and reads it as above (a missing file reads nothing).
LoadedSettings loadSettingsFile();

// Writes "Version" and then every key of the saving order into `ini`;
// "StartUp"/"TState" is left out in controlled mode. Keys that the file holds
// besides these stay as they are, in their places. Then saves `ini`
// atomically and returns whether that worked (the file is unchanged if not).
bool saveSettings(IniFile& ini, const StoredSettings& s, bool controlledMode);
// Loads iniFilePath() afresh (so keys other windows wrote meanwhile survive)
// and saves into it as above. False when the file exists but cannot be read.
bool saveSettingsFile(const StoredSettings& s, bool controlledMode);

// Copies every present member of `loaded` over `into`.
void applyLoaded(const LoadedSettings& loaded, StoredSettings& into);

struct SettingsKeyName {
    const char* section;
    const char* key;
};
// The keys loadSettings reads, in reading order ("Version" not included).
std::vector<SettingsKeyName> settingsReadOrder();
// The keys saveSettings writes, in writing order, "Version" first.
std::vector<SettingsKeyName> settingsSaveOrder(bool controlledMode);

}  // namespace kova::config
