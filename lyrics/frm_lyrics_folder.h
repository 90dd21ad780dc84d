// The lyrics folder picker "Folder Select": chooses the folder searched for
// lyrics text files; the chosen folder ends in a "/".
#pragma once

#include <QDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTreeView>

namespace kova::lyrics {

class frmLyricsFolder : public QDialog {
    Q_OBJECT

public:
    explicit frmLyricsFolder(const QString& start, QWidget* parent = nullptr);

    QTreeView* Dir2;
    QPushButton *Command1, *Command2;

    // The folder OK takes, ending in "/"; empty when none is selected.
    QString chosenFolder() const;
    void selectFolder(const QString& path);

private:
    QFileSystemModel m_model;
};

}  // namespace kova::lyrics
