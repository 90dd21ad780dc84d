// The panel-state record: the main panel's settings and flags, each kept as
// text ("0"/"1", a small number or a path) under the name every part of the
// program uses for it. The members carry those names so that code reads like
// the feature it implements (state.TxtFileVol == "1").
//
// Owned by the main panel and used on the user-interface thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace kova::config {

struct PanelState {
    QString diswin;          // full path of the current file; empty when none
    QString TxtFileVol;      // "1": volume remembered per file
    QString TxtLRVol;        // "1": one common volume bar
    QString TxtSoftVol;      // "1": engine software volume
    QString TxtQuickSeek;    // "1": engine quick seek
    QString TxtAllFrame;     // "1": scan all frames on open
    QString TxtID3TAG2;      // "1": remove ID3v2 tags automatically
    QString TxtAutoTag;      // "1": fill an empty tag title from the file name
    QString TxtPgmError;     // "1": drop list entries that fail to open
    QString TxtFileTAG;      // "1": tag preview opens with file selection
    QString TxtShoutCut;     // "1": keyboard shortcuts disabled
    QString TxtsfFlag;       // time display: "0" m:s, "1" frames, "2" samples
    QString TxtPrgtagipt;    // "1": list play stops while the tag editor is open
    QString TxtFFT;          // FFT window: "0" rect, "1" hanning, "2" hamming, "3" blackman
    QString TxtSetGE;        // "1": graphic equalizer in use
    QString TxtOFileName;    // "1": pass the file name to the external application
    QString TxtTagOutPut;    // "1": main panel locked to the screen edges
    QString TxtWindow;       // "1": the shade panel is in use
    QString TxtTask;         // "1": tray only, no panel
    QString TxtTaskState;    // "1": no tray icon
    QString txtChan;         // "1": decode every file as mono
    QString TxtViewMode;     // "1": oscilloscope/spectrum view off
    QString TxtStUpTime;     // "1": skip the startup screen
    QString TxtStartUp;      // "1": do not save settings at exit
    QString TxtLyricsUse;    // "1": lyrics display on
    QString TxtLyrics3;      // "1": Lyrics3 data before a lyrics file
    QString TxtKaraoke;      // "1": karaoke tags disabled
    QString TxtLyricsPlace;  // "0": lyrics beside the audio file; else in TxtLyricsFord
    QString TxtLyricsFord;   // the lyrics folder
    QString TxtAtTag;        // "1": lyrics tool window opens at start
    QString TxtAutoOpen;     // "1": lyrics window opens on play, closes on stop
    QString TxtWinAMP;       // "1": Winamp-compatible lyrics timing
    QString TxtDocing;       // "1": lyrics window docks to the main panel
    QString TxtLyrScreen;    // "1": lyrics full screen
    QString TxtVE;           // "1": effect program link on
    QString VEMeirei;        // command text for the effect link
    QString SendEnd;         // outgoing buffers of the effect link
    QString TxtSeek;
    QString TxtVol;
    QString txtRECV;       // command line forwarded by a second start
    QString txtSEND;       // this start's command line, to forward
    QString TxtSkin;       // skin file name
    QString TxtSkinPath;   // skin folder
    QString TxtNetPath;    // last network path entered
    QString LbFolderPass;  // folder of folder-program mode
    QString LbM3uList;     // program-list file
    QString LbSpectrum;    // view: "1" oscilloscope, "2" spectrum, "3" memory
    QString LbFront;       // "1": main panel always on top
    QString LbFrontState;  // result of the last always-on-top request
    QString lbPowOff;      // "1": power-off timer armed
    QString lbSDown;       // "1": at the power-off time only quit
    QString lbTimer;       // power-off time "HH:NN:SS"

    // Whether the main panel shows the field as a text box or as a label.
    enum class Control { Text, Label };
    struct Field {
        const char* name;
        QString PanelState::*member;
        // Before the settings file is read. A field that is stored starts at
        // its key's initial value instead (config/settings_table.cpp).
        const char* initial;
        Control control;
    };

    static constexpr int kFieldCount = 52;

    // Every field starts at its initial value.
    PanelState();

    // All fields in table order (the order of the member list above).
    static std::span<const Field> fields();
    static QStringList fieldNames();
    // Looks a field up by name, ignoring ASCII case as the panel's control
    // names do; nullptr for an unknown name.
    static const Field* findField(QStringView name);

    // The field's text; a null QString for an unknown name.
    QString field(QStringView name) const;
    // False (and nothing changed) for an unknown name.
    bool setField(QStringView name, const QString& value);

    bool operator==(const PanelState&) const = default;
};

}  // namespace kova::config
