// The lyrics tag viewer "KOVA-Lyrics @TAG Viewer": the information record of
// the loaded lyrics, which clock they use and whether they carry tags.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kova::lyrics {

class frmLyrics : public QDialog {
    Q_OBJECT

public:
    explicit frmLyrics(QWidget* parent = nullptr);

    // The fourteen boxes, in the order of atTagTexts().
    QLineEdit *txtAtAirtist, *txtAtTitle, *txtAtAlbum, *txtAtBgfile, *txtAtBgfolder, *txtAtTimeRatio, *txtAtOffset,
        *txtAtSilencemSec, *txtAtTaggingBy, *txtAtEditedBy, *txtAtSilence, *txtAtFlames, *txtAtTotalSec, *txtAtTimeType;
    QLabel *lbTime, *lbKaraoke;
    QCheckBox *chkViewNoTag, *chkViewType;
    QPushButton *cmdN2W, *cmdW2N, *cmdSave;

    void fill(const QStringList& texts);

signals:
    void untaggedLinesToggled(bool on);
    void convertToWinamp();
    void convertToEngine();
    // Our addition: the user asks to keep the loaded lyrics as a file.
    void saveRequested();
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace kova::lyrics
