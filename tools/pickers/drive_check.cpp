#include "tools/pickers/drive_check.h"

#include <QApplication>

#include <QDir>
#include <QFileInfo>

#include "player/frm_cd.h"
#include "platform/drives.h"
#include "tools/pickers/ask.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"

namespace kova::tools {
namespace {

// More rounds than anyone clicks Retry; a handler that always answers Retry
// (a test) still ends.
constexpr int kMaxRounds = 100;

}  // namespace

DriveCheckHooks& driveCheckHooks() {
    static DriveCheckHooks hooks;
    if (!hooks.door) hooks.door = &platform::cdDoor;
    if (!hooks.waitForDisc)
        hooks.waitForDisc = [] {
            player::frmCD wait(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                 : QApplication::activeWindow());
            wait.exec();
        };
    return hooks;
}

void resetDriveCheckHooks() {
    driveCheckHooks() = {};
}

void runDriveCheck(DriveList& drive, FolderList& folder, const QString& notReadyText) {
    for (int round = 0; round < kMaxRounds; ++round) {
        const platform::DriveEntry* entry = drive.currentEntry();
        if (!entry) return;
        if (!entry->root.isEmpty() && folder.setPath(entry->root)) return;

        const platform::DriveEntry chosen = *entry;
        if (platform::DriveKind(chosen) == QLatin1String("CD-ROM") &&
            ask(QMessageBox::Information, kCheckTitle, kCdNotReadyAsk, QMessageBox::Yes | QMessageBox::No) ==
                QMessageBox::Yes) {
            DriveCheckHooks& hooks = driveCheckHooks();
            hooks.door(chosen.device, true);
            ask(QMessageBox::Information, kCheckTitle, kInsertCd, QMessageBox::Ok);
            hooks.door(chosen.device, false);
            hooks.waitForDisc();
            // A disc that came in is mounted somewhere new: read the drives again.
            drive.refreshDrives();
            drive.selectQuietly(chosen.device.isEmpty() ? chosen.root : chosen.device);
            continue;
        }
        if (ask(QMessageBox::Information, kCheckTitle, notReadyText, QMessageBox::Retry | QMessageBox::Cancel) ==
            QMessageBox::Retry) {
            // A disc mounted meanwhile lists the drive under its mount.
            drive.refreshDrives();
            drive.selectQuietly(chosen.device.isEmpty() ? chosen.root : chosen.device);
            continue;
        }
        break;
    }
    // Back to the drive of the folder list. When that folder has gone too,
    // the home folder is the one place sure to be there; asking again would
    // go round for ever.
    QString back = folder.path();
    if (back.isEmpty() || !QFileInfo(back).isDir()) {
        back = QDir::homePath();
        drive.refreshDrives();
        folder.setPath(back);
    }
    drive.selectQuietly(back);
}

void connectPickerLists(DriveList* drive, FolderList* folder, FileList* file, const QString& notReadyText) {
    QObject::connect(drive, &DriveList::changed, folder,
                     [drive, folder, notReadyText] { runDriveCheck(*drive, *folder, notReadyText); });
    if (file) QObject::connect(folder, &FolderList::changed, file, [folder, file] { file->setPath(folder->path()); });
}

}  // namespace kova::tools
