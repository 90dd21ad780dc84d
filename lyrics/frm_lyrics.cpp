/*
 * Builds a non-modal dialog of fourteen read-only boxes that show the tag record of the loaded
 * lyrics, with a row of two labels, two checkboxes and three buttons beneath them. The constructor
 * only lays out widgets and forwards clicks as the class's own signals, so any conversion or
 * saving happens in whoever listens. fill() copies a list of texts into the boxes by position.
 * Closing the window emits closed() before the base dialog handles the close.
 */
#include "lyrics/frm_lyrics.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kova::lyrics {

frmLyrics::frmLyrics(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLyrics"));
    setWindowTitle(QStringLiteral("KOVA-Lyrics @TAG Viewer"));
    setModal(false);
    auto* form = new QFormLayout;
    // Creates one read-only line edit, stores it through the reference into the member pointer,
    // and adds it as a labelled row, so the order of the calls below is the on-screen order of the
    // rows.
    const auto box = [&](QLineEdit*& edit, const char* name, const QString& label) {
        edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        form->addRow(label, edit);
    };
    box(txtAtAirtist, "txtAtAirtist", QStringLiteral("アーティスト名"));
    box(txtAtTitle, "txtAtTitle", QStringLiteral("タイトル"));
    box(txtAtAlbum, "txtAtAlbum", QStringLiteral("アルバム名"));
    box(txtAtBgfile, "txtAtBgfile", QStringLiteral("背景ファイル名"));
    box(txtAtBgfolder, "txtAtBgfolder", QStringLiteral("背景フォルダ名"));
    box(txtAtTimeRatio, "txtAtTimeRatio", QStringLiteral("時間比"));
    box(txtAtOffset, "txtAtOffset", QStringLiteral("補正時間[ms]"));
    box(txtAtSilencemSec, "txtAtSilencemSec", QStringLiteral("無音部時間[ms]"));
    box(txtAtTaggingBy, "txtAtTaggingBy", QStringLiteral("タグ作成者"));
    box(txtAtEditedBy, "txtAtEditedBy", QStringLiteral("タグ修正者"));
    box(txtAtSilence, "txtAtSilence", QStringLiteral("無音フレーム数"));
    box(txtAtFlames, "txtAtFlames", QStringLiteral("総フレーム数"));
    box(txtAtTotalSec, "txtAtTotalSec", QStringLiteral("演奏総時間[s]"));
    box(txtAtTimeType, "txtAtTimeType", QStringLiteral("再生時間種別"));

    lbTime = new QLabel(QStringLiteral("Winamp時間"));
    lbTime->setObjectName(QStringLiteral("lbTime"));
    lbKaraoke = new QLabel;
    lbKaraoke->setObjectName(QStringLiteral("lbKaraoke"));
    chkViewNoTag = new QCheckBox(QStringLiteral("タグ無し行表示"));
    chkViewNoTag->setObjectName(QStringLiteral("chkViewNoTag"));
    chkViewNoTag->setToolTip(QStringLiteral("タグの無い行の情報を出力します"));
    // Both checkboxes start checked; setChecked does not emit clicked, so untaggedLinesToggled
    // fires only on a user click.
    chkViewNoTag->setChecked(true);
    chkViewType = new QCheckBox(QStringLiteral("タグ毎表示"));
    chkViewType->setObjectName(QStringLiteral("chkViewType"));
    chkViewType->setChecked(true);
    cmdN2W = new QPushButton(QStringLiteral("N->W"));
    cmdN2W->setObjectName(QStringLiteral("cmdN2W"));
    cmdW2N = new QPushButton(QStringLiteral("W->N"));
    cmdW2N->setObjectName(QStringLiteral("cmdW2N"));
    cmdSave = new QPushButton(QStringLiteral("歌詞保存"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral("読み込んだ歌詞をファイルに保存します"));

    auto* row = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbTime, lbKaraoke, chkViewNoTag, chkViewType, cmdN2W, cmdW2N, cmdSave})
        row->addWidget(w);
    // Giving the layout this dialog as parent installs it, and the two nested layouts and their
    // widgets are reparented to the dialog through it.
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(row);

    // clicked carries the new checked state, which becomes the bool of untaggedLinesToggled.
    connect(chkViewNoTag, &QCheckBox::clicked, this, &frmLyrics::untaggedLinesToggled);
    connect(cmdN2W, &QPushButton::clicked, this, &frmLyrics::convertToWinamp);
    connect(cmdW2N, &QPushButton::clicked, this, &frmLyrics::convertToEngine);
    connect(cmdSave, &QPushButton::clicked, this, &frmLyrics::saveRequested);
}

void frmLyrics::fill(const QStringList& texts) {
    // This order is the positional contract with callers: texts[0] goes to txtAtAirtist and
    // texts[13] to txtAtTimeType.
    QLineEdit* boxes[] = {txtAtAirtist,   txtAtTitle,  txtAtAlbum,       txtAtBgfile,    txtAtBgfolder,
                          txtAtTimeRatio, txtAtOffset, txtAtSilencemSec, txtAtTaggingBy, txtAtEditedBy,
                          txtAtSilence,   txtAtFlames, txtAtTotalSec,    txtAtTimeType};
    // Texts past the fourteenth are ignored, and a shorter list leaves the remaining boxes with
    // their previous text; a list of three sets only the first three boxes.
    for (int i = 0; i < 14 && i < texts.size(); ++i) boxes[i]->setText(texts[i]);
}

void frmLyrics::closeEvent(QCloseEvent* e) {
    // Listeners hear of every close event first; the base dialog then handles it as usual.
    emit closed();
    QDialog::closeEvent(e);
}

}  // namespace kova::lyrics
