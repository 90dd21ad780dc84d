// The picker windows that the file menu and the path entry window act on.
// Each picker window registers itself once (usually in its constructor);
// the first visible one, in the fixed order of PickerId, is the one served.
// User-interface thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kova::tools {

class DriveList;
class FolderList;

// In the order the windows are tried.
enum class PickerId { Form3, Form7, frmDecPic, frmFolder, frmLyricsFolder, frmM3uPic, FrmMidPic, frmSkinChg, Listpic };

struct Picker {
    PickerId id{};
    QPointer<QWidget> window;
    QPointer<DriveList> drive;
    QPointer<FolderList> folder;
    // What the file menu's folder buttons do with this picker; by default
    // the drive list goes to the folder's drive and the folder list to it.
    std::function<void(const QString& folder)> goToFolder;
};

// Registers (or re-registers) the window; it drops out when destroyed.
void registerPicker(PickerId id, QWidget* window, DriveList* drive, FolderList* folder,
                    std::function<void(const QString& folder)> goToFolder = {});

// The first registered picker whose window is visible.
std::optional<Picker> firstVisiblePicker();

// The default folder move: drive list then folder list (a folder that
// cannot be opened leaves the folder list where it is).
void moveListsTo(DriveList* drive, FolderList* folder, const QString& path);

}  // namespace kova::tools
