/*
 * Builds the tag viewer dialog: eight plain-text labels in a form, plus the Mpeg info, Edit and
 * Close buttons. showInfo() copies one InfoView into the labels, the caption and the edit button.
 * Close and, depending on a setting, Escape only hide the dialog, so the same widgets are refilled
 * on the next showInfo(). The Mpeg and Edit buttons call mpegClicked() and editClicked().
 */
#include "tags/form4.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "config/settings.h"

namespace kova::tags {

namespace {
// Plain text keeps tag or path characters such as '<' from being read as rich-text markup; the
// minimum width keeps the columns from collapsing when the texts are short.
QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(260);
    return l;
}
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}
}  // namespace

Form4::Form4(config::Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("form4"));
    setWindowTitle(QStringLiteral("KOVA INFO-ID3TAG"));
    // A fixed-size tool window, with no resize grip.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::Tool);
    lbTagTrack = makeLabel(this, "lbTagTrack");
    lbTagArtist = makeLabel(this, "lbTagArtist");
    lbTagAlbum = makeLabel(this, "lbTagAlbum");
    lbTagYear = makeLabel(this, "lbTagYear");
    lbTagComment = makeLabel(this, "lbTagComment");
    lbTagGenre = makeLabel(this, "lbTagGenre");
    lbFileName = makeLabel(this, "lbFileName");
    LbSt = makeLabel(this, "LbSt");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ﾄﾗｯｸ/ﾀｲﾄﾙ　："), lbTagTrack);
    form->addRow(QStringLiteral("ｱｰﾃｨｽﾄ　　："), lbTagArtist);
    form->addRow(QStringLiteral("ｱﾙﾊﾞﾑ　　　："), lbTagAlbum);
    form->addRow(QStringLiteral("年　　　　　："), lbTagYear);
    form->addRow(QStringLiteral("ｺﾒﾝﾄ　　　："), lbTagComment);
    form->addRow(QStringLiteral("ｼﾞｬﾝﾙ　　　："), lbTagGenre);
    form->addRow(QStringLiteral("ﾌｧｲﾙ　　　："), lbFileName);
    form->addRow(QStringLiteral("形式　　　　："), LbSt);
    btMpeg = makeButton(this, "btMpeg", QStringLiteral("Mpeg info"), QStringLiteral("ファイルの詳細を開く"));
    btinfo = makeButton(this, "btinfo", QStringLiteral("Edit ID3TAG"), QStringLiteral("タグの書き込み"));
    btClose = makeButton(this, "btClose", QStringLiteral("Close"), QStringLiteral("閉じる"));
    // As the default button, Close also answers Enter, which hides the dialog.
    btClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btMpeg);
    buttons->addWidget(btinfo);
    buttons->addStretch();
    buttons->addWidget(btClose);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    // The dialog is hidden, not destroyed, so the widgets and the owner's pointer to it stay
    // valid.
    connect(btClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(btMpeg, &QPushButton::clicked, this, [this] { mpegClicked(); });
    connect(btinfo, &QPushButton::clicked, this, [this] { editClicked(); });
    // Centres the dialog's current rectangle on the available area of its screen; no move happens
    // without a screen.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// The caption switches between the ID3 tag and SI field wording according to the file kind set by
// infoData.
void Form4::showInfo(const InfoView& info) {
    setWindowTitle(info.caption);
    lbTagTrack->setText(info.tags.track);
    lbTagArtist->setText(info.tags.artist);
    lbTagAlbum->setText(info.tags.album);
    lbTagYear->setText(info.tags.year);
    lbTagComment->setText(info.tags.comment);
    lbTagGenre->setText(info.tags.genre);
    lbFileName->setText(info.fileName);
    LbSt->setText(info.format);
    btinfo->setText(info.editCaption);
    btinfo->setToolTip(info.editTip);
    // The edit button stays disabled for files of kind None and for PCM files.
    btinfo->setEnabled(info.editEnabled);
}

void Form4::keyPressEvent(QKeyEvent* event) {
    // Escape hides the dialog only when the TxtShoutCut setting is not "1"; otherwise this handler
    // does nothing with it.
    if (event->key() == Qt::Key_Escape && m_settings.st.TxtShoutCut != QLatin1String("1")) hide();
}

}  // namespace kova::tags
