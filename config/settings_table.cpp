// The key table of "KOVA.ini": one row a key, in the order the start-up load
// reads them. Each row says where the key is, how its text is read, its value
// before the file is read, the range a control takes, its place in the save
// and the panel-state field it lives in.
#include <iterator>

#include "config/settings_keys.h"

namespace kova::config {
namespace {

using P = PanelState;
// Text and boolean rows carry this empty range too. For a number row such as FileVolume (1..0), a
// stored 7 is accepted. MainVolume's 0..100 refuses a stored 150, and the key keeps its value.
constexpr double kNoMin = 1, kNoMax = 0;  // min > max: any value
// Positions are clamped into this many twips each way rather than refused:
// a panel placed far off the screen is brought back by the edge rules.
constexpr double kFarTwips = 1.0e7;

// These are the section names exactly as the file spells them; a change here moves every key of
// that section. Rows follow reading order, not section order, so Setting and Config rows are
// interleaved. Top and Left are the only Single rows and take save ranks 2 and 3, right after Op
// at 1.
constexpr const char* Po = "Position";
// Setting holds most rows, including most ranged ones: volumes 0..100, Pitch 50..300, Repeat and
// the fades 0..1, SetWin 2250..3140 starting at 2250, and EQ bands -128..128. The EQ bands are
// saved at ranks 56..65, just after EQUse at 55.
constexpr const char* S = "Setting";
// ViewFlame is the only Config row with a range (10..200). A stored 5 is refused and ViewFlame
// keeps 20, its initial value.
constexpr const char* C = "Config";
// History rows 01..10 start as kHistoryUnused rather than empty, which is what the file holds for
// an unused entry.
constexpr const char* H = "History";
constexpr const char* L = "Lyrics";
// TState and Task have ranks 5 and 4, so Task is written before TState even though TState is read
// first. The save leaves TState out in controlled mode.
constexpr const char* U = "StartUp";
// App1 and EncodePlugin come last in reading order and have a null field, so their values are kept
// by Settings rather than in PanelState.
constexpr const char* O = "OutOption";
// Aliases for the kind column: Sg is a twip position read in single precision, N a whole number, T
// text as stored, and B the True/False flag.
constexpr Kind Sg = Kind::Single;
constexpr Kind N = Kind::Number;
constexpr Kind T = Kind::Text;
constexpr Kind B = Kind::Boolean;

// clang-format off
constexpr KeyRow kRows[] = {
//   key                   section key                kind initial   min      max     save field
    {Key::Top,             Po, "Top",                  Sg, "0",     -kFarTwips, kFarTwips, 2, nullptr},
    {Key::Left,            Po, "Left",                 Sg, "0",     -kFarTwips, kFarTwips, 3, nullptr},
    {Key::FileName,        S,  "FileName",             T,  "",      kNoMin, kNoMax,  6, &P::diswin},
    {Key::FileVolume,      S,  "FileVolume",           N,  "0",     kNoMin, kNoMax, 10, &P::TxtFileVol},
    {Key::VolumeType,      S,  "VolumeType",           N,  "0",     kNoMin, kNoMax, 12, &P::TxtLRVol},
    {Key::MainVolume,      S,  "MainVolume",           N,  "100",   0,      100,    11, nullptr},
    {Key::LVolume,         S,  "LVolume",              N,  "0",     0,      100,     8, nullptr},
    {Key::RVolume,         S,  "RVolume",              N,  "0",     0,      100,     9, nullptr},
    {Key::Pitch,           S,  "Pitch",                N,  "100",   50,     300,    13, nullptr},
    {Key::Repeat,          S,  "Repeat",               N,  "0",     0,      1,      14, nullptr},
    {Key::FadeIn,          S,  "FadeIn",               N,  "0",     0,      1,      15, nullptr},
    {Key::FadeOut,         S,  "FadeOut",              N,  "0",     0,      1,      16, nullptr},
    {Key::SetWin,          S,  "SetWin",               N,  "2250",  2250,   3140,   21, nullptr},
    {Key::Window,          S,  "Window",               N,  "0",     kNoMin, kNoMax, 18, &P::TxtWindow},
    {Key::EQ0,             S,  "EQ0",                  N,  "0",     -128,   128,    56, nullptr},
    {Key::EQ1,             S,  "EQ1",                  N,  "0",     -128,   128,    57, nullptr},
    {Key::EQ2,             S,  "EQ2",                  N,  "0",     -128,   128,    58, nullptr},
    {Key::EQ3,             S,  "EQ3",                  N,  "0",     -128,   128,    59, nullptr},
    {Key::EQ4,             S,  "EQ4",                  N,  "0",     -128,   128,    60, nullptr},
    {Key::EQ5,             S,  "EQ5",                  N,  "0",     -128,   128,    61, nullptr},
    {Key::EQ6,             S,  "EQ6",                  N,  "0",     -128,   128,    62, nullptr},
    {Key::EQ7,             S,  "EQ7",                  N,  "0",     -128,   128,    63, nullptr},
    {Key::EQ8,             S,  "EQ8",                  N,  "0",     -128,   128,    64, nullptr},
    {Key::EQ9,             S,  "EQ9",                  N,  "0",     -128,   128,    65, nullptr},
    {Key::EQUse,           S,  "EQUse",                N,  "1",     kNoMin, kNoMax, 55, &P::TxtSetGE},
    {Key::AutoTag,         S,  "AutoTag",              N,  "0",     kNoMin, kNoMax, 26, &P::TxtAutoTag},
    {Key::ShoutCut,        S,  "ShoutCut",             N,  "0",     kNoMin, kNoMax, 27, &P::TxtShoutCut},
    {Key::PgmErrorCut,     S,  "PgmErrorCut",          N,  "0",     kNoMin, kNoMax, 28, &P::TxtPgmError},
    {Key::TAG2AutoCut,     S,  "TAG2AutoCut",          N,  "0",     kNoMin, kNoMax, 29, &P::TxtID3TAG2},
    {Key::FileTAG,         S,  "FileTAG",              N,  "0",     kNoMin, kNoMax, 30, &P::TxtFileTAG},
    {Key::TimeFlag,        S,  "TimeFlag",             N,  "0",     kNoMin, kNoMax, 17, &P::TxtsfFlag},
    {Key::Spectrum,        S,  "Spectrum",             N,  "",      kNoMin, kNoMax, 38, &P::LbSpectrum},
    {Key::Sampling,        C,  "Sampling",             N,  "0",     kNoMin, kNoMax, 66, nullptr},
    {Key::Flame,           C,  "Flame",                N,  "24000", kNoMin, kNoMax, 67, nullptr},
    {Key::Channel,         C,  "Channel",              N,  "0",     kNoMin, kNoMax, 68, &P::txtChan},
    {Key::InFlame,         C,  "InFlame",              N,  "30",    kNoMin, kNoMax, 69, nullptr},
    {Key::OutFlame,        C,  "OutFlame",             N,  "20",    kNoMin, kNoMax, 70, nullptr},
    {Key::InSleep,         C,  "InSleep",              N,  "5",     kNoMin, kNoMax, 71, nullptr},
    {Key::OutSleep,        C,  "OutSleep",             N,  "0",     kNoMin, kNoMax, 72, nullptr},
    {Key::ViewMode,        C,  "ViewMode",             N,  "0",     kNoMin, kNoMax, 73, &P::TxtViewMode},
    {Key::History01,       H,  "01",                   T,  kHistoryUnused, kNoMin, kNoMax, 43, nullptr},
    {Key::History02,       H,  "02",                   T,  kHistoryUnused, kNoMin, kNoMax, 44, nullptr},
    {Key::History03,       H,  "03",                   T,  kHistoryUnused, kNoMin, kNoMax, 45, nullptr},
    {Key::History04,       H,  "04",                   T,  kHistoryUnused, kNoMin, kNoMax, 46, nullptr},
    {Key::History05,       H,  "05",                   T,  kHistoryUnused, kNoMin, kNoMax, 47, nullptr},
    {Key::History06,       H,  "06",                   T,  kHistoryUnused, kNoMin, kNoMax, 48, nullptr},
    {Key::History07,       H,  "07",                   T,  kHistoryUnused, kNoMin, kNoMax, 49, nullptr},
    {Key::History08,       H,  "08",                   T,  kHistoryUnused, kNoMin, kNoMax, 50, nullptr},
    {Key::History09,       H,  "09",                   T,  kHistoryUnused, kNoMin, kNoMax, 51, nullptr},
    {Key::History10,       H,  "10",                   T,  kHistoryUnused, kNoMin, kNoMax, 52, nullptr},
    {Key::ViewFlame,       C,  "ViewFlame",            N,  "20",    10,     200,    74, nullptr},
    {Key::MainPanel,       S,  "MainPanel",            N,  "0",     kNoMin, kNoMax, 22, &P::LbFront},
    {Key::AllFrame,        S,  "AllFrame",             N,  "0",     kNoMin, kNoMax, 31, &P::TxtAllFrame},
    {Key::QuickSeek,       S,  "QuickSeek",            N,  "1",     kNoMin, kNoMax, 32, &P::TxtQuickSeek},
    {Key::PanelRock,       S,  "PanelRock",            N,  "0",     kNoMin, kNoMax, 33, &P::TxtTagOutPut},
    {Key::SendName,        S,  "SendName",             N,  "0",     kNoMin, kNoMax, 35, &P::TxtOFileName},
    {Key::SoftVolume,      S,  "SoftVolume",           N,  "0",     kNoMin, kNoMax, 34, &P::TxtSoftVol},
    {Key::StateModeS,      S,  "StateModeS",           B,  "True",  kNoMin, kNoMax, 42, nullptr},
    {Key::ProgramTagEdit,  S,  "ProgramTagEdit",       N,  "1",     kNoMin, kNoMax, 36, &P::TxtPrgtagipt},
    {Key::SpectFFT,        S,  "SpectFFT",             N,  "1",     kNoMin, kNoMax, 37, &P::TxtFFT},
    {Key::FolderPgm,       S,  "FolderPgm",            T,  "",      kNoMin, kNoMax, 39, &P::LbFolderPass},
    {Key::M3uListPgm,      S,  "M3uListPgm",           T,  "",      kNoMin, kNoMax,  7, &P::LbM3uList},
    {Key::LyricsUse,       L,  "LyricsUse",            N,  "0",     kNoMin, kNoMax, 75, &P::TxtLyricsUse},
    {Key::Lyrics3Priority, L,  "Lyrics3Priority",      N,  "0",     kNoMin, kNoMax, 76, &P::TxtLyrics3},
    {Key::KaraokeTag,      L,  "KaraokeTag",           N,  "0",     kNoMin, kNoMax, 77, &P::TxtKaraoke},
    {Key::LyricsFolder,    L,  "LyricsFolder",         T,  "0",     kNoMin, kNoMax, 78, &P::TxtLyricsPlace},
    {Key::LyricsFilePlace, L,  "LyricsFilePlace",      T,  "",      kNoMin, kNoMax, 79, &P::TxtLyricsFord},
    {Key::AtTag,           L,  "AtTag",                T,  "0",     kNoMin, kNoMax, 80, &P::TxtAtTag},
    {Key::AutoOpenClose,   L,  "AutoOpenClose",        N,  "0",     kNoMin, kNoMax, 81, &P::TxtAutoOpen},
    {Key::WinampTimer,     L,  "WinampTimer",          N,  "0",     kNoMin, kNoMax, 82, &P::TxtWinAMP},
    {Key::Docking,         L,  "Docking",              N,  "0",     kNoMin, kNoMax, 83, &P::TxtDocing},
    {Key::TState,          U,  "TState",               N,  "0",     kNoMin, kNoMax,  5, &P::TxtTaskState},
    {Key::Task,            U,  "Task",                 N,  "0",     kNoMin, kNoMax,  4, &P::TxtTask},
    {Key::Skin,            S,  "Skin",                 T,  "",      kNoMin, kNoMax, 19, &P::TxtSkin},
    {Key::SkinPath,        S,  "SkinPath",             T,  "",      kNoMin, kNoMax, 20, &P::TxtSkinPath},
    {Key::NetPath,         S,  "NetPath",              T,  "",      kNoMin, kNoMax, 40, &P::TxtNetPath},
    {Key::VEMode,          S,  "VEMode",               T,  "0",     kNoMin, kNoMax, 41, &P::TxtVE},
    // Read by start-up and the settings window rather than by the panel's
    // load, but they belong to the same file and are saved with it.
    {Key::Op,              S,  "Op",                   N,  "0",     kNoMin, kNoMax,  1, &P::TxtStUpTime},
    {Key::OffTHH,          S,  "OffTHH",               T,  "",      kNoMin, kNoMax, 23, nullptr},
    {Key::OffTNN,          S,  "OffTNN",               T,  "",      kNoMin, kNoMax, 24, nullptr},
    {Key::OffTSS,          S,  "OffTSS",               T,  "",      kNoMin, kNoMax, 25, nullptr},
    {Key::App1,            O,  "App1",                 T,  "",      kNoMin, kNoMax, 53, nullptr},
    {Key::EncodePlugin,    O,  "EncodePlugin",         T,  "",      kNoMin, kNoMax, 54, nullptr},
};
// clang-format on

static_assert(std::size(kRows) == kKeyCount, "one row for every key");

// Checks at compile time that row i describes Key(i). keyRow() indexes the table by the key's
// number, so a row out of place would hand callers another key's section, name and range with no
// error at run time.
consteval bool rowsInKeyOrder() {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (int(kRows[i].key) != int(i)) return false;
    return true;
}
static_assert(rowsInKeyOrder(), "row i must describe Key(i)");

// Each rank from 1 to kKeyCount must be held by exactly one row. There are as many ranks as rows,
// so a rank used twice (say two rows at 5) also leaves some rank unheld. A rank below 1 or above
// kKeyCount leaves one unheld too, and any of these faults stops the build.
consteval bool saveRanksArePermutation() {
    for (int rank = 1; rank <= kKeyCount; ++rank) {
        int seen = 0;
        // Counts the rows that hold this rank, which takes one whole pass over the table per rank,
        // done only at compile time.
        for (const KeyRow& r : kRows) seen += r.saveRank == rank ? 1 : 0;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(saveRanksArePermutation(), "each key has its own place in the save");

// The first test skips rows with a null field, so any number of rows may lack a field. The check
// fails only when two rows name the same PanelState member, since both keys would then read and
// write one value.
consteval bool fieldsDistinct() {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        for (std::size_t j = i + 1; j < std::size(kRows); ++j)
            if (kRows[i].field && kRows[i].field == kRows[j].field) return false;
    return true;
}
static_assert(fieldsDistinct(), "two keys cannot share a panel-state field");

}  // namespace

// Returns the constant array itself. It has static storage, so the span and the references
// keyRow() takes from it stay valid for the whole run.
std::span<const KeyRow> keyTable() {
    return kRows;
}

}  // namespace kova::config
