/*
 * Shows the ID3v1 tag read straight from the file named by setFileName, reading it again only when
 * that name changes, and follows the anchor window through a 100 ms timer that moves the dialog
 * just below it. readId3v1 gives the six texts or found false. closeEvent emits closedByUser
 * except while hideForPicker has its flag set.
 */
#include "tags/frm_file_tag.h"

#include <QCloseEvent>
#include <QFile>
#include <QFormLayout>
#include <QLabel>

#include "config/text_codec.h"

namespace kova::tags {

Id3v1Preview readId3v1(const QString& path) {
    Id3v1Preview out;
    QFile f(path.trimmed());
    if (path.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() < 128) return out;
    if (!f.seek(f.size() - 128)) return out;
    const QByteArray b = f.read(128);
    if (b.size() != 128 || !b.startsWith("TAG")) return out;
    // Each field ends at its first NUL byte and is then decoded and trimmed, so a 30-byte title
    // holding "Song" and then NULs gives "Song".
    auto text = [&](int at, int n) {
        QByteArray part = b.mid(at, n);
        if (const auto nul = part.indexOf('\0'); nul >= 0) part.truncate(nul);
        return config::decodeText(part).trimmed();
    };
    out.found = true;
    out.texts = {text(3, 30), text(33, 30), text(63, 30),
                 text(93, 4), text(97, 30), QString::number(static_cast<unsigned char>(b[127]))};
    return out;
}

frmFileTag::frmFileTag(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFileTag"));
    setWindowTitle(QStringLiteral("KOVA-INFO File Select"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    auto* form = new QFormLayout(this);
    QLabel** labels[] = {&lbTrack, &lbArtist, &lbAlbum, &lbYear, &lbComment, &lbGenre};
    const char* names[] = {"lbTrack", "lbArtist", "lbAlbum", "lbYear", "lbComment", "lbGenre"};
    const char* captions[] = {"ﾄﾗｯｸ/ﾀｲﾄﾙ：", "ｱｰﾃｨｽﾄ：", "ｱﾙﾊﾞﾑ：", "年：", "ｺﾒﾝﾄ：", "ｼﾞｬﾝﾙ："};
    for (int i = 0; i < 6; ++i) {
        *labels[i] = new QLabel(this);
        (*labels[i])->setObjectName(QLatin1String(names[i]));
        (*labels[i])->setTextFormat(Qt::PlainText);
        (*labels[i])->setMinimumWidth(240);
        form->addRow(QString::fromUtf8(captions[i]), *labels[i]);
    }
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &frmFileTag::place);
    Timer1.start();
}

void frmFileTag::setFileName(const QString& path) {
    if (path == m_fileName) return;
    m_fileName = path;
    Tagload();
}

void frmFileTag::Tagload() {
    // The labels are cleared first so that a file without a tag shows blank rows instead of the
    // previous file's tag.
    for (QLabel* l : {lbTrack, lbArtist, lbAlbum, lbYear, lbComment, lbGenre}) l->clear();
    const Id3v1Preview p = readId3v1(m_fileName);
    if (!p.found) return;
    lbTrack->setText(p.texts.track);
    lbArtist->setText(p.texts.artist);
    lbAlbum->setText(p.texts.album);
    lbYear->setText(p.texts.year);
    lbComment->setText(p.texts.comment);
    lbGenre->setText(p.texts.genre);
}

void frmFileTag::place() {
    if (!isVisible()) return;
    if (QWidget* w = anchor(); w && w->isVisible()) {
        const QRect g = w->frameGeometry();
        // Sits right under the anchor's frame: a frame with top 100 and height 300 puts this
        // dialog's top at 400. With no visible anchor the dialog stays where it is.
        move(g.left(), g.top() + g.height());
    }
}

void frmFileTag::hideForPicker() {
    m_hidingForPicker = true;
    hide();
    m_hidingForPicker = false;
}

void frmFileTag::closeEvent(QCloseEvent* event) {
    if (!m_hidingForPicker) emit closedByUser();
    QDialog::closeEvent(event);
}

}  // namespace kova::tags
