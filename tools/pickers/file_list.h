// FileList: the file part of a picker. Lists the files of one folder that
// match a pattern such as "*.mp3;*.wav" (case ignored, so "SONG.MP3"
// matches), hidden files left out, in a stable name order.
//
// Events, as the picker windows use them: pathChanged() when the folder
// changes, fileClicked() when a file is chosen with the mouse or the keys,
// fileDoubleClicked() on a double click or Enter, contextRequested() on the
// right mouse button (after the file under the pointer became the current
// one). User-interface thread only.
#pragma once

#include <QListWidget>

namespace kova::tools {

class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Shows the files of `folder`. False, with nothing changed, when it is
    // not an existing folder.
    bool setPath(const QString& folder);
    QString pattern() const { return m_pattern; }
    // Patterns separated by ';'. Re-lists the folder.
    void setPattern(const QString& pattern);
    // Lists the folder again, keeping the chosen file when it is still there.
    void refresh();

    // The chosen file's name (no folder); empty when none is chosen.
    QString fileName() const;
    // Chooses the file of that name; false when the list has none.
    bool setFileName(const QString& name);

signals:
    void pathChanged();
    void fileClicked();
    void fileDoubleClicked();
    void contextRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

// The names of the files in `folder` matching `pattern` (';'-separated
// wildcards, case ignored; "*.*" matches every file), hidden ones left out,
// sorted as sortNames() does.
QStringList matchingFiles(const QString& folder, const QString& pattern);

}  // namespace kova::tools
