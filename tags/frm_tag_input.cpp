/*
 * Edits the tag of one file in a modal dialog. The constructor only builds the boxes; Tagload
 * fills them and picks ID3 or SI mode from the engine's file type; cmdReg_Click writes them back
 * through TagService in that mode. Tagload must therefore run before INPUT. A failed write goes to
 * showFailure and keeps the dialog open, and only success accepts it.
 */
#include "tags/frm_tag_input.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "tags/file_info.h"
#include "tags/tag_service.h"

namespace kova::tags {

namespace {
QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}
// Stores text as UTF-8 in a fixed field and always leaves the last byte zero; maxLength counts
// characters, not bytes. With a 5-byte field, "abcé" is 5 bytes, one too many, so é is dropped and
// "abc" is stored.
void put(char* field, std::size_t size, const QString& text) {
    std::memset(field, 0, size);
    QByteArray b = text.toUtf8();
    // Cut at a character boundary within the field.
    while (b.size() > qsizetype(size - 1)) b = QString::fromUtf8(b).chopped(1).toUtf8();
    std::memcpy(field, b.constData(), std::size_t(b.size()));
}
}  // namespace

frmTagInput::frmTagInput(TagService& tags, const QString& path, QWidget* parent)
    : QDialog(parent), m_tags(tags), m_path(path.trimmed()) {
    setObjectName(QStringLiteral("frmTagInput"));
    setWindowTitle(QStringLiteral("KOVA INFO-ID3TAG EDITER"));
    setModal(true);
    txtTrack = makeEdit(this, "txtTrack", 30);
    txtArtist = makeEdit(this, "txtArtist", 30);
    txtAlbum = makeEdit(this, "txtAlbum", 30);
    txtYYYYMM = makeEdit(this, "txtYYYYMM", 4);
    txtComment = makeEdit(this, "txtComment", 30);
    cbGenre = new QComboBox(this);
    cbGenre->setObjectName(QStringLiteral("cbGenre"));
    cbGenre->setEditable(true);
    txtListICOP = makeEdit(this, "txtListICOP", 255);
    txtListITCH = makeEdit(this, "txtListITCH", 255);
    txtListISRC = makeEdit(this, "txtListISRC", 255);
    txtListIKEY = makeEdit(this, "txtListIKEY", 255);
    txtListISFT = makeEdit(this, "txtListISFT", 255);
    txtListISFT->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ﾄﾗｯｸ/ﾀｲﾄﾙ　："), txtTrack);
    form->addRow(QStringLiteral("ｱｰﾃｨｽﾄ　　："), txtArtist);
    form->addRow(QStringLiteral("ｱﾙﾊﾞﾑ　　　："), txtAlbum);
    form->addRow(QStringLiteral("年　　　　　："), txtYYYYMM);
    form->addRow(QStringLiteral("ｺﾒﾝﾄ　　　："), txtComment);
    form->addRow(QStringLiteral("ｼﾞｬﾝﾙ　　　："), cbGenre);
    form->addRow(new QLabel(QStringLiteral(" SI Field 情報"), this),
                 new QLabel(QStringLiteral("(Riff形式のファイルで使用)"), this));
    form->addRow(QStringLiteral("著作権 ："), txtListICOP);
    form->addRow(QStringLiteral("技術者 ："), txtListITCH);
    form->addRow(QStringLiteral("ｿｰｽ ："), txtListISRC);
    form->addRow(QStringLiteral("ｷｰﾜｰﾄﾞ ："), txtListIKEY);
    form->addRow(QStringLiteral("ｿﾌﾄｳｪｱ ："), txtListISFT);
    cmdReg = new QPushButton(QStringLiteral("INPUT"), this);
    cmdReg->setObjectName(QStringLiteral("cmdReg"));
    cmdReg->setToolTip(QStringLiteral("書き込み"));
    cmdReg->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("キャンセル"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdReg);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(cmdReg, &QPushButton::clicked, this, &frmTagInput::cmdReg_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    showFailure = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("KOVA PLAYER"), text); };
}

void frmTagInput::Tagload() {
    cbGenre->clear();
    // Each genre number 0 to 255 becomes the item at that same index, zero-padded to three digits,
    // so 7 gives "007 - " followed by the engine's name. The ID3 read and write both rely on the
    // index being the genre number.
    for (int i = 0; i < 256; ++i) {
        TagInfoRecord g{};
        g.genre = i;
        vbmp3_getGenre(&g);
        cbGenre->addItem(QStringLiteral("%1 - %2")
                             .arg(i, 3, 10, QLatin1Char('0'))
                             .arg(fieldText(g.genreName, sizeof g.genreName).trimmed()));
    }
    for (QLineEdit* e : {txtListICOP, txtListITCH, txtListISRC, txtListIKEY, txtListISFT}) e->setEnabled(false);
    const QByteArray p8 = m_path.toUtf8();
    const int k = vbmp3_getFileType(p8.constData());
    // An unknown file type leaves every box empty and TagIsId3 as it was.
    if (k == -1) return;
    if (k & 3) {
        TagIsId3 = false;
        // A result whose low 16 bits are 0 counts as a failed read: the boxes stay empty and
        // disabled, but TagIsId3 is already false.
        if (!(vbmp3_getListInfoExVB(p8.constData(), &m_list) & 0xFFFF)) return;
        setWindowTitle(QStringLiteral("KOVA INFO-SI Field EDITER"));
        // Fields 0 to 5 fill the ID3-like boxes, with the genre as free text; field 7 has no box,
        // and field 9 is shown read-only.
        auto f = [&](int i) { return fieldText(m_list.text[i], sizeof m_list.text[i]); };
        txtTrack->setText(f(0));
        txtArtist->setText(f(1));
        txtAlbum->setText(f(2));
        txtComment->setText(f(3));
        txtYYYYMM->setText(f(4));
        cbGenre->setEditText(f(5));
        for (QLineEdit* e : {txtListICOP, txtListITCH, txtListISRC, txtListIKEY, txtListISFT}) e->setEnabled(true);
        txtListICOP->setText(f(6));
        txtListISRC->setText(f(8));
        txtListISFT->setText(f(9));
        txtListIKEY->setText(f(10));
        txtListITCH->setText(f(11));
        return;
    }
    TagIsId3 = true;
    TagInfoRecord r{};
    if (!(vbmp3_getFileTagInfo(p8.constData(), &r) & 0xFFFF)) return;
    const TagTexts t = tagTexts(r);
    txtTrack->setText(t.track);
    txtArtist->setText(t.artist);
    txtAlbum->setText(t.album);
    txtYYYYMM->setText(t.year);
    txtComment->setText(t.comment);
    // A genre outside 0 to 255 leaves the first item, which the clear and refill made current.
    if (r.genre >= 0 && r.genre < 256) cbGenre->setCurrentIndex(r.genre);
}

void frmTagInput::cmdReg_Click() {
    // A path that is not a regular file writes nothing and leaves the dialog open without a
    // message.
    if (!QFileInfo(m_path).isFile()) return;
    QString failure;
    if (TagIsId3) {
        TagInfoRecord r{};
        put(r.title, sizeof r.title, txtTrack->text());
        put(r.artist, sizeof r.artist, txtArtist->text());
        put(r.album, sizeof r.album, txtAlbum->text());
        put(r.year, sizeof r.year, txtYYYYMM->text());
        put(r.comment, sizeof r.comment, txtComment->text());
        // The genre is the index of the item whose text matches exactly; edited text that matches
        // no item gives -1.
        r.genre = cbGenre->findText(cbGenre->currentText(), Qt::MatchExactly);
        failure = m_tags.writeId3(r);
    } else {
        // Starting from the copy read by Tagload keeps field 7 and every field not listed below.
        // Field 9 is not taken from its box, and writeSi sets it anyway.
        ListInfoRecord r = m_list;
        const std::pair<int, QString> fields[] = {
            {0, txtTrack->text()},     {1, txtArtist->text()},      {2, txtAlbum->text()},    {3, txtComment->text()},
            {4, txtYYYYMM->text()},    {5, cbGenre->currentText()}, {6, txtListICOP->text()}, {8, txtListISRC->text()},
            {10, txtListIKEY->text()}, {11, txtListITCH->text()}};
        for (const auto& [i, text] : fields) put(r.text[i], sizeof r.text[i], text);
        failure = m_tags.writeSi(r);
    }
    if (!failure.isEmpty()) {
        showFailure(failure);
        return;
    }
    accept();
}

}  // namespace kova::tags
