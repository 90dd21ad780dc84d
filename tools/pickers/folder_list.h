// FolderList: the folder part of a picker. Shows the current folder's path
// from `/` down (one line per folder, indented) and then its subfolders;
// a double click (or Enter) on any line goes there.
//
// Raises changed() whenever its path changes, by the user or by setPath();
// the window's handler then points the file list at path(). Hidden folders
// are not shown; a folder that cannot be listed shows no subfolders.
// User-interface thread only.
#pragma once

#include <QListWidget>

namespace kova::tools {

class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    // The current folder, without a trailing '/' (except "/" itself).
    QString path() const { return m_path; }
    // Goes to `folder` (a trailing '/' is fine). False, with nothing
    // changed, when it is not an existing folder we may read. Raises
    // changed() when the path differs from the current one.
    bool setPath(const QString& folder);
    // Lists the subfolders of the current path again.
    void refresh();

    // The folder of the highlighted line; empty when none.
    QString selectedFolder() const;

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(QListWidgetItem* item);

    QString m_path;
};

// Folder names of `folder`, hidden ones left out, in name order (case
// ignored first, then exact, so the order never depends on the file system).
QStringList subfolderNames(const QString& folder);

// Sorts names case-insensitively with a case-sensitive tie-break.
void sortNames(QStringList& names);

}  // namespace kova::tools
