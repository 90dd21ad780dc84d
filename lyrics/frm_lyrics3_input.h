// The Lyrics3 editor "KOVA-Lyrics3 Input system": reads, writes and removes
// the Lyrics3 block of one file (modal). The text boxes limit by the bytes
// their field holds and warn instead of cutting a character in half.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace kova::lyrics {

class frmLyrics3Input : public QDialog {
    Q_OBJECT

public:
    explicit frmLyrics3Input(QWidget* parent = nullptr);

    QLineEdit* txtFile;
    QPushButton* btOpen;
    QCheckBox *chkLyrField, *chkTimeTag;
    QLineEdit *txtAUT, *txtEAL, *txtEAR, *txtETT;
    QPlainTextEdit *txtLRY, *txtINF, *txtIMG;
    QPushButton *cmdLyricsSet, *cmdLyrics3Delete, *cmdReg, *cmdCancel;

    // How messages and the "削除" question are shown (replaced by tests).
    // `error`: the error icon, else a warning.
    std::function<void(bool error, const QString& text)> showMessage;
    std::function<bool(const QString& question)> ask;

    void btOpen_Click();
    void cmdReg_Click();
    void cmdLyricsSet_Click();
    void cmdLyrics3Delete_Click();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void setEditing(bool on);
    bool checkLimits();
    bool m_lyricsLoaded = false;
};

}  // namespace kova::lyrics
