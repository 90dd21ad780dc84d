// frmTagInput, the tag editor: the ID3 fields of a standard MPEG file or the
// SI fields of a RIFF file. Modal. INPUT writes through the tag service; a
// failed write says why and keeps the editor open with the user's input.
// GUI thread only.
#pragma once

#include <QDialog>

#include <functional>

#include "engine/vbmp3.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kova::tags {

class TagService;

class frmTagInput : public QDialog {
    Q_OBJECT
public:
    frmTagInput(TagService& tags, const QString& path, QWidget* parent = nullptr);

    QLineEdit *txtArtist, *txtTrack, *txtAlbum, *txtComment, *txtYYYYMM;
    QComboBox* cbGenre;
    QLineEdit *txtListICOP, *txtListITCH, *txtListISRC, *txtListIKEY, *txtListISFT;
    QPushButton *cmdReg, *cmdCancel;
    bool TagIsId3 = true;

    // Fills the editor for `path`.
    void Tagload();
    void cmdReg_Click();
    // Replaced by tests: how a failed write is told.
    std::function<void(const QString&)> showFailure;

private:
    TagService& m_tags;
    QString m_path;
    ListInfoRecord m_list{};  // as read: fields the editor has no box for stay
};

}  // namespace kova::tags
