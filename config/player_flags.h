// The main panel's run-time flags: state that lives for one process and is
// never stored (the settings live in PanelState). Each start begins with
// these values; start-up then sets what it says (for example UserStopped).
//
// Owned by the main panel and used on the user-interface thread only.
#pragma once

#include <QString>

namespace kova::config {

struct PlayerFlags {
    // --- transport
    // Set whenever playback starts, cleared by Stop; a file opened while it
    // is set starts playing.
    bool PlayOnOpen = false;
    // Set by Stop and by start-up, cleared when playback starts; blocks the
    // one-track repeat, so only a track that ended by itself repeats.
    bool UserStopped = false;
    // The next state poll also refreshes the tray, then clears this.
    bool TrayRefresh = false;
    // Set while the program list is written to its file; opening a file does
    // nothing meanwhile.
    bool ListWriting = false;
    // Play position from the last state poll, whole seconds.
    int PlaySec = 0;
    // Time display mode, the numeric copy of TxtsfFlag: 0 minutes:seconds,
    // 1 frames, anything else samples.
    int TimeMode = 0;

    // --- program list
    bool PgmMode = false;        // program-list playback
    bool FolderPgmMode = false;  // folder playback
    // Set while a next/previous step moves the list selection itself, so the
    // selection handlers do not open the file.
    bool ListChangeGuard = false;
    // Folder of folder playback, with a trailing separator; prefix of each entry.
    QString FolderPath;
    // Index of the last list entry (count - 1), recomputed by each step.
    int LastIndex = 0;
    // The panel was moved to fit on screen (widened list, opened settings
    // row); a title drag clears it so closing does not move the panel back.
    bool PanelShifted = false;
    int SavedLeft = 0;  // twips, left edge before the move
    int SavedTop = 0;   // twips, top edge before the move

    // --- application
    // Command-line "/d": the panels and the tray are not offered to the user.
    bool ControlledMode = false;
    // kShutdownSaving once the exit save has begun; the effect-link check
    // box ignores changes from then on.
    int ShutdownPhase = 0;
    static constexpr int kShutdownSaving = 3;
    // Next step of the screen-position cycle (1..5 once used), shared by both
    // panels and set by the command line.
    int ScrState = 0;

    // --- mute memory
    bool MuteFlag = false;  // the mute button has muted (and not restored)
    int MuteLVol = 0;       // engine scale 0..100, volumes to restore
    int MuteRVol = 0;
};

}  // namespace kova::config
