// The program list's three pickers, built from the shared picker parts
// (drive list, folder list, file list) and registered so the file menu and
// the path entry serve them:
//   Listpic    "KOVA PROGRAM-File Select(Audio file)": one audio file to append
//   frmM3uPic  "File Select(M3U List File)": the list file of a normal program
//   frmFolder  "Folder Select": the folder of a folder program
// Each is made once and hidden by OK and Cancel, so it keeps its drive and
// folder between uses; presetTo() points it at the current file's folder
// before each use. They say what was chosen by a signal; the program acts.
// User-interface thread only.
#pragma once

#include <QDialog>

#include "tools/pickers/picker_registry.h"

class QPushButton;

namespace kova::config {
class Settings;
}
namespace kova::tools {
class DriveList;
class FolderList;
class FileList;
}  // namespace kova::tools

namespace kova::playlist {

class ListPicker : public QDialog {
    Q_OBJECT

public:
    // `pattern` empty: a folder picker without a file list.
    ListPicker(tools::PickerId id, const QString& caption, const QString& pattern, config::Settings& settings,
               QWidget* parent = nullptr);

    tools::DriveList* Drive2;
    tools::FolderList* Dir2;
    tools::FileList* File2 = nullptr;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel
    QPushButton* Command4;  // the file menu ">"

    // Drive and folder of `path`'s folder; a path that names no folder
    // leaves the picker where it was.
    void presetTo(const QString& path);
    // The chosen file's full path; empty when none is chosen.
    QString chosenFile() const;
    // Centred on the screen, modal to the application; returns at once.
    void showModal();

    void Command1_Click();  // OK (a double click on a file too)

signals:
    void chosen(const QString& path);  // a file, or the folder of frmFolder

protected:
    void reject() override;

private:
    config::Settings& m_settings;
};

// The three windows, with their captions, patterns and button tips.
ListPicker* makeListpic(config::Settings& settings, QWidget* parent);
ListPicker* makeM3uPic(config::Settings& settings, QWidget* parent);
ListPicker* makeFolderPicker(config::Settings& settings, QWidget* parent);

}  // namespace kova::playlist
