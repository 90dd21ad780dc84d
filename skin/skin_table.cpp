/*
 * Builds the fixed table of skin steps once, on the first call to skinTable, and gives each
 * SkinKey its name as text. makeTable lists the rows in rising step order, with the main panel's
 * pictures first, then the shade panel's, then texts, lists and bars. Most picture rows come from
 * button(), where one control takes the bitmap and is then placed. The other rows spell out their
 * bitmaps, controls and keys in full. Rows with no bitmaps only apply keys. Row 24 has an empty
 * section and no keys, so it only hands out pictures.
 */
#include "skin/skin_table.h"

namespace kova::skin {
namespace {

using K = SkinKey;
// One-letter aliases keep each row on one line; M rows belong to the main panel and S rows to the
// shade panel.
constexpr SkinPanel M = SkinPanel::Main;
constexpr SkinPanel S = SkinPanel::Shade;

// A button row: one bitmap for one control, which the keys then place.
SkinRow button(int step, SkinPanel panel, std::string_view section, std::string_view bitmap, std::string_view control) {
    // The control is both the picture target and the key target, and the keys run Top then Left.
    // For example, button(2, M, "BtPLAY", "play.bmp", "btplay") gives play.bmp to btplay and then
    // places btplay by BtPLAY's Top and Left.
    return {step, panel, section, {bitmap}, {control}, {control}, {K::Top, K::Left}};
}

// Shared key lists, used in the order given. labelKeys sets the text colour, then the place and
// width. boxKeys also sets the background colour after the text colour. Row 1 applies Back both to
// Form1 and to the three check boxes on it, while Main.bmp goes to Form1 alone.
std::vector<SkinRow> makeTable() {
    const std::vector<SkinKey> labelKeys{K::Label, K::Top, K::Left, K::Width};
    const std::vector<SkinKey> boxKeys{K::Label, K::Back, K::Top, K::Left, K::Width};
    const std::vector<SkinKey> place{K::Top, K::Left};
    return {
        // The main panel's pictures and places.
        {1, M, "MAINPANEL", {"Main.bmp"}, {"Form1"}, {"Form1", "chrepeat", "chkFadeIn", "chkFadeOut"}, {K::Back}},
        button(2, M, "BtPLAY", "play.bmp", "btplay"),
        button(3, M, "BtSTOP", "stop.bmp", "btstop"),
        button(4, M, "BtPAUSE", "pause.bmp", "btPause"),
        button(5, M, "BtOPEN", "eject.bmp", "bteject"),
        button(6, M, "BtINFO", "info.bmp", "btinfo"),
        button(7, M, "BtCONVERT", "convert.bmp", "cmdConvert"),
        {8,
         M,
         "BtFFT",
         {"fft1.bmp", "fft2.bmp", "mem.bmp"},
         {"Wave1", "Wave2", "btMem"},
         {"Wave1", "Wave2", "btMem"},
         place},
        button(9, M, "BtSETTING", "set.bmp", "btset"),
        button(10, M, "BtABOUT", "about.bmp", "about"),
        button(11, M, "BtSMALL", "small.bmp", "btMin"),
        button(12, M, "BtQUIT", "quit.bmp", "end"),
        button(13, M, "BtMUTE", "mute.bmp", "btmute"),
        button(14, M, "BtSCREEN", "scr.bmp", "btScr"),
        button(15, M, "BtFADEOUT", "fadeout.bmp", "cmdFadeOutNow"),
        button(16, M, "BtEQ", "eq.bmp", "btgEQ"),
        {17, M, "BtPROGRAM", {"list.bmp", "Unlist.bmp"}, {"btPgm", "btUnPgm"}, {"btPgm", "btUnPgm"}, place},
        button(18, M, "Btx1", "x1.bmp", "cmdNomal"),
        button(19, M, "Btx2", "x2.bmp", "cmdx2"),
        button(20, M, "Btx3", "x3.bmp", "cmdx3"),
        button(21, M, "BtCONFIG", "config.bmp", "btConfig"),
        {22,
         M,
         "BtPgmOPEN",
         {"PgmOpen.bmp", "PgmOpenX.bmp"},
         {"btPgmOpA", "btPgmOpB"},
         {"btPgmOpA", "btPgmOpB"},
         place},
        // The view's picture goes to picWave, its place to the frame.
        {23, M, "PicWAVE", {"fftWin.bmp"}, {"picWave"}, {"picWaveFrm"}, place},
        {24,
         M,
         "",
         {"listpic.bmp", "del.bmp", "sel.bmp", "add.bmp", "prev.bmp", "next.bmp", "up.bmp", "down.bmp", "PgmClose.bmp"},
         {"btPicPgm", "btPgmDel", "btSel", "btAdd", "btRet", "btNext", "btup", "btdown", "btPgmOpC"},
         {},
         {}},
        // The shade panel.
        {25, S, "BtSTITLE", {"shade\\TitleBarS.bmp"}, {"Form8"}, {"Form8"}, place},
        button(26, S, "BtSPLAY", "shade\\playS.bmp", "btPlayS"),
        button(27, S, "BtSSTOP", "shade\\stopS.bmp", "btstopS"),
        button(28, S, "BtSPAUSE", "shade\\pauseS.bmp", "btpauseS"),
        button(29, S, "BtSNEXT", "shade\\nextS.bmp", "btNextS"),
        button(30, S, "BtSPREV", "shade\\prevS.bmp", "btRetS"),
        button(31, S, "BtSOPEN", "shade\\ejectS.bmp", "btejectS"),
        button(32, S, "BtSPROGRAM", "shade\\listS.bmp", "btPgmS"),
        button(33, S, "BtSNORMAL", "shade\\normalS.bmp", "btnomS"),
        button(34, S, "BtSQUIT", "shade\\quitS.bmp", "btendS"),
        button(35, S, "BtSEQ", "shade\\eqS.bmp", "btEQS"),
        button(36, S, "BtSCONFIG", "config.bmp", "btconfigS"),
        // Texts, lists and bars.
        {37, M, "LbARTIST", {}, {}, {"lbArtistName"}, labelKeys},
        {38, M, "LbBIT", {}, {}, {"lbBitRate"}, labelKeys},
        {39, M, "LbCHANNEL", {}, {}, {"lbChannels"}, labelKeys},
        {40, M, "LbPlayTIME", {}, {}, {"lbPlaytime"}, labelKeys},
        {41, M, "LbSAMPLING", {}, {}, {"lbSamplingRate"}, labelKeys},
        {42, M, "LbSPEED", {}, {}, {"lbspd"}, boxKeys},
        {43, M, "LbAllTIME", {}, {}, {"lbTotalSec"}, labelKeys},
        {44, M, "LbTRACK", {}, {}, {"lbTrackName"}, labelKeys},
        {45, M, "LbNowTIME", {}, {}, {"jikan", "TimJikan"}, labelKeys},
        {46, M, "LbSTATE", {}, {}, {"lbState"}, boxKeys},
        {47, S, "LbSSTATE", {}, {}, {"lbStateS"}, boxKeys},
        {48, M, "ListPROGRAM", {}, {}, {"MP3List", "Mp3Folder"}, boxKeys},
        {49, S, "LbSPATH", {}, {}, {"Sdiswin"}, boxKeys},
        {50, M, "LbMEMORY", {}, {}, {"LblUseRatio"}, {K::Label, K::Back}},
        {51, M, "BarVolume", {}, {}, {"VolBox"}, place},
        {52, M, "BarSeek", {}, {}, {"SeekBox"}, place},
        {53, M, "BarPitch", {}, {}, {"hscPitch"}, place},
        {55, M, "FFTLine", {}, {}, {"lineCenter"}, {K::Color}},
        {56, M, "OpREPEAT", {}, {}, {"chrepeat"}, {K::Label}},
        {57, M, "OpFADEIN", {}, {}, {"chkFadeIn"}, {K::Label}},
        {58, M, "OpFADEOUT", {}, {}, {"chkFadeOut"}, {K::Label}},
        {59, M, "TxtPITCH", {}, {}, {"Label5"}, {K::Label}},
        {60, M, "TxtPITCHn", {}, {}, {"txtPitch"}, {K::Label}},
        {61, M, "TxtPROGRAMLIST", {}, {}, {"Label6"}, {K::Label}},
    };
}

}  // namespace

// The static local is built on the first call only, and C++11 makes that first initialisation
// thread-safe. The vector lives until the program ends, so every returned span stays valid.
std::span<const SkinRow> skinTable() {
    static const std::vector<SkinRow> table = makeTable();
    return table;
}

// Returns the key's spelling as text, for example K::Top gives "Top"; the switch covers each
// enumerator.
std::string_view skinKeyName(SkinKey key) {
    switch (key) {
        case K::Back:
            return "Back";
        case K::Label:
            return "Label";
        case K::Color:
            return "Color";
        case K::Top:
            return "Top";
        case K::Left:
            return "Left";
        case K::Width:
            return "Width";
    }
    // Reached only for a value that is none of the enumerators; the caller then gets an empty
    // name.
    return "";
}

}  // namespace kova::skin
