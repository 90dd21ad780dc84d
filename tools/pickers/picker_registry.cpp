/*
 * Keeps one list of registered picker windows, ordered by PickerId, which firstVisiblePicker scans
 * from front to back. registerPicker replaces any entry with the same id and ties the entry's
 * removal to the window's destruction.
 */
#include "tools/pickers/picker_registry.h"

#include <algorithm>
#include <vector>

#include "tools/pickers/drive_list.h"
#include "tools/pickers/folder_list.h"

namespace kova::tools {
namespace {

std::vector<Picker>& pickers() {
    // The list is a function-local static, so it is built on first use.
    static std::vector<Picker> list;
    return list;
}

}  // namespace

void moveListsTo(DriveList* drive, FolderList* folder, const QString& path) {
    if (drive) drive->setDrive(path);
    if (folder) folder->setPath(path);
}

void registerPicker(PickerId id, QWidget* window, DriveList* drive, FolderList* folder,
                    std::function<void(const QString& folder)> goToFolder) {
    auto& list = pickers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Picker& p) { return p.id == id; }), list.end());
    if (!goToFolder)
        goToFolder = [d = QPointer<DriveList>(drive), f = QPointer<FolderList>(folder)](const QString& path) {
            moveListsTo(d.data(), f.data(), path);
        };
    list.push_back({id, window, drive, folder, std::move(goToFolder)});
    std::stable_sort(list.begin(), list.end(), [](const Picker& a, const Picker& b) { return a.id < b.id; });
    QObject::connect(window, &QObject::destroyed, [id, window] {
        auto& l = pickers();
        l.erase(
            std::remove_if(l.begin(), l.end(),
                           [&](const Picker& p) { return p.id == id && (p.window.isNull() || p.window == window); }),
            l.end());
    });
}

std::optional<Picker> firstVisiblePicker() {
    for (const Picker& p : pickers())
        if (p.window && p.window->isVisible()) return p;
    return std::nullopt;
}

}  // namespace kova::tools
