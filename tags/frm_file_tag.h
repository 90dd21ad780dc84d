// frmFileTag, the tag preview ("KOVA-INFO File Select"): the ID3v1 tag of the
// file highlighted in a picker, read from the file itself. It places itself
// under the picker it follows (Timer1, 100 ms). GUI thread only.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "tags/file_info.h"

class QLabel;

namespace kova::tags {

// The ID3v1 tag in the last 128 bytes of `path`; nullopt-like empty texts
// with `found` false when there is none (or the file cannot be read).
struct Id3v1Preview {
    bool found = false;
    TagTexts texts;  // genre as a decimal number
};
Id3v1Preview readId3v1(const QString& path);

class frmFileTag : public QDialog {
    Q_OBJECT
public:
    explicit frmFileTag(QWidget* parent = nullptr);

    QLabel *lbTrack, *lbArtist, *lbAlbum, *lbYear, *lbComment, *lbGenre;
    QString txtFileName() const { return m_fileName; }
    void setFileName(const QString& path);  // the read follows each change
    // The windows to sit under, first visible wins.
    std::function<QWidget*()> anchor = [] { return nullptr; };
    QTimer Timer1;

signals:
    // The user closed the preview (not a picker hiding it).
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Tagload();
    void place();
    QString m_fileName;
    bool m_hidingForPicker = false;

public:
    // A picker closed: hides without counting as the user's close.
    void hideForPicker();
};

}  // namespace kova::tags
