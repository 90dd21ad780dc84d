// The drive check every picker runs when its drive list changes: move the
// folder list to the chosen drive; when that drive cannot be read, offer to
// open the CD tray (for an optical drive), wait for the disc, or let the
// user retry or go back to the drive the folder list is on.
//
// Blocks in its message boxes (through ask(), see ask.h) and in the CD wait
// window. User-interface thread only.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kova::tools {

class DriveList;
class FolderList;
class FileList;

inline const QString kDeviceNotReady = QStringLiteral("デバイスが準備されていません");
// The skin window's wording of the same message.
inline const QString kDeviceNotFitted = QStringLiteral("デバイスが装備されていません");
inline const QString kCdNotReadyAsk = QStringLiteral("CD-ROMが準備されていません CDトレイをオープンしますか？");
inline const QString kInsertCd = QStringLiteral("CDトレイにCD-ROMを挿入し OKボタンをクリックしてください");

// What the rule does outside the lists; tests replace these.
struct DriveCheckHooks {
    // Opens (true) or closes the tray of an optical device.
    std::function<bool(const QString& device, bool open)> door;
    // Waits for the disc to be read (the CD wait window, 10 seconds).
    std::function<void()> waitForDisc;
};
// The hooks in force; reset() brings back the real door and wait window.
DriveCheckHooks& driveCheckHooks();
void resetDriveCheckHooks();

// Runs the rule once for the drive list's current drive.
void runDriveCheck(DriveList& drive, FolderList& folder, const QString& notReadyText = kDeviceNotReady);

// Wires a picker's parts the usual way: drive change -> drive check ->
// folder list; folder change -> file list (when there is one).
void connectPickerLists(DriveList* drive, FolderList* folder, FileList* file = nullptr,
                        const QString& notReadyText = kDeviceNotReady);

}  // namespace kova::tools
