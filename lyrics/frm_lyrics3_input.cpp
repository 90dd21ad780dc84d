/*
 * Modal dialog for editing the Lyrics3 fields of one file, chosen by typing a path or dropping a
 * file. Opening a path reads the fields through readLyrics3Fields into the checkboxes and boxes
 * and unlocks editing; registering checks byte limits and writes them with writeLyrics3Fields,
 * deleting asks first, then removes the block and reloads, and the lyrics button stores the loaded
 * lyrics into the file. Messages and questions go through the showMessage and ask members, which
 * the constructor sets to message boxes. Every action uses the current text of txtFile at the time
 * of the click.
 */
#include "lyrics/frm_lyrics3_input.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QVBoxLayout>

#include "lyrics/lyrics3_edit.h"

namespace kova::lyrics {

frmLyrics3Input::frmLyrics3Input(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLyrics3Input"));
    setWindowTitle(QStringLiteral("KOVA-Lyrics3 Input system"));
    setModal(true);
    setAcceptDrops(true);
    // The flag picks the icon: true shows a critical box, false a warning.
    showMessage = [this](bool error, const QString& text) {
        QMessageBox(error ? QMessageBox::Critical : QMessageBox::Warning, QStringLiteral("KOVA PLAYER"), text,
                    QMessageBox::Ok, this)
            .exec();
    };
    // Returns true only for Yes; any other way of closing the box counts as no.
    ask = [this](const QString& q) {
        return QMessageBox(QMessageBox::Question, QStringLiteral("KOVA-CHECK"), q, QMessageBox::Yes | QMessageBox::No,
                           this)
                   .exec() == QMessageBox::Yes;
    };

    txtFile = new QLineEdit;
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setToolTip(QStringLiteral("Lyrics3を編集するファイル名を入力、またはD&Dします"));
    btOpen = new QPushButton(QStringLiteral("open"));
    btOpen->setObjectName(QStringLiteral("btOpen"));
    btOpen->setToolTip(QStringLiteral("左のファイルを開きます"));
    chkLyrField = new QCheckBox(QStringLiteral("LYRフィールドの利用"));
    chkTimeTag = new QCheckBox(QStringLiteral("タイムタグの利用"));
    chkTimeTag->setToolTip(QStringLiteral("カラオケで利用するタイムタグを使います"));
    txtAUT = new QLineEdit;
    txtEAL = new QLineEdit;
    txtEAR = new QLineEdit;
    txtETT = new QLineEdit;
    txtLRY = new QPlainTextEdit;
    txtINF = new QPlainTextEdit;
    txtIMG = new QPlainTextEdit;
    cmdLyricsSet = new QPushButton(QStringLiteral("歌詞ﾌｧｲﾙ登録"));
    cmdLyricsSet->setToolTip(QStringLiteral("現在開いているファイルに歌詞情報を登録します"));
    cmdLyrics3Delete = new QPushButton(QStringLiteral("削除"));
    cmdLyrics3Delete->setToolTip(QStringLiteral("ファイルのLyrics3情報を全て削除します"));
    cmdReg = new QPushButton(QStringLiteral("登録"));
    cmdReg->setToolTip(QStringLiteral("登録します"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"));
    // As the default button, Cancel is what Enter presses, so a stray Enter rejects the dialog
    // instead of writing the file.
    cmdCancel->setDefault(true);
    for (auto [w, n] : std::initializer_list<std::pair<QWidget*, const char*>>{{chkLyrField, "chkLyrField"},
                                                                               {chkTimeTag, "chkTimeTag"},
                                                                               {txtAUT, "txtAUT"},
                                                                               {txtEAL, "txtEAL"},
                                                                               {txtEAR, "txtEAR"},
                                                                               {txtETT, "txtETT"},
                                                                               {txtLRY, "txtLRY"},
                                                                               {txtINF, "txtINF"},
                                                                               {txtIMG, "txtIMG"},
                                                                               {cmdLyricsSet, "cmdLyricsSet"},
                                                                               {cmdLyrics3Delete, "cmdLyrics3Delete"},
                                                                               {cmdReg, "cmdReg"},
                                                                               {cmdCancel, "cmdCancel"}})
        w->setObjectName(QLatin1String(n));

    auto* top = new QHBoxLayout;
    top->addWidget(txtFile);
    top->addWidget(btOpen);
    auto* form = new QFormLayout;
    form->addRow(chkLyrField, chkTimeTag);
    form->addRow(QStringLiteral("作詞／作曲者名 ："), txtAUT);
    form->addRow(QStringLiteral("拡張アルバム名 ："), txtEAL);
    form->addRow(QStringLiteral("拡張アーティスト名 ："), txtEAR);
    form->addRow(QStringLiteral("拡張トラックタイトル ："), txtETT);
    form->addRow(QStringLiteral("歌詞 ："), txtLRY);
    form->addRow(QStringLiteral("情報 ："), txtINF);
    form->addRow(QStringLiteral("ﾘﾝｸ ："), txtIMG);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdLyricsSet, cmdLyrics3Delete, cmdReg, cmdCancel}) buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(form);
    v->addLayout(buttons);

    connect(btOpen, &QPushButton::clicked, this, &frmLyrics3Input::btOpen_Click);
    connect(cmdReg, &QPushButton::clicked, this, &frmLyrics3Input::cmdReg_Click);
    connect(cmdLyricsSet, &QPushButton::clicked, this, &frmLyrics3Input::cmdLyricsSet_Click);
    connect(cmdLyrics3Delete, &QPushButton::clicked, this, &frmLyrics3Input::cmdLyrics3Delete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setEditing(false);
    // Editing starts disabled until a file is opened; whether lyrics are loaded is read once here,
    // and setEditing uses that value for the lyrics button.
    m_lyricsLoaded = lyricsLoaded();
}

void frmLyrics3Input::setEditing(bool on) {
    // txtFile, btOpen and cmdCancel are not in this list and stay enabled, so another file can
    // always be opened or the dialog cancelled.
    for (QWidget* w : std::initializer_list<QWidget*>{chkLyrField, chkTimeTag, txtAUT, txtEAL, txtEAR, txtETT, txtLRY,
                                                      txtINF, txtIMG, cmdLyrics3Delete, cmdReg})
        w->setEnabled(on);
    // The lyrics button needs both an opened file and lyrics loaded at construction.
    cmdLyricsSet->setEnabled(on && m_lyricsLoaded);
}

void frmLyrics3Input::btOpen_Click() {
    const QString path = txtFile->text().trimmed();
    // The path is trimmed, and isFile rejects both missing paths and directories.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showMessage(false, QStringLiteral("正しいファイル名を指定してください"));
        return;
    }
    Lyrics3Fields f;
    readLyrics3Fields(path, f);  // no block: every box empty
    chkLyrField->setChecked(f.lyrField);
    chkTimeTag->setChecked(f.timeTag);
    txtAUT->setText(f.aut);
    txtEAL->setText(f.eal);
    txtEAR->setText(f.ear);
    txtETT->setText(f.ett);
    txtLRY->setPlainText(f.lyr);
    txtINF->setPlainText(f.inf);
    txtIMG->setPlainText(f.img);
    // Opening another path overwrites every box and checkbox, discarding unsaved edits.
    setEditing(true);
}

// The fields hold bytes, not characters: a text too long for its field is
// reported, never cut.
bool frmLyrics3Input::checkLimits() {
    const std::pair<QString, QString> shortOnes[] = {{txtAUT->text(), QStringLiteral("作詞／作曲者名")},
                                                     {txtEAL->text(), QStringLiteral("拡張アルバム名")},
                                                     {txtEAR->text(), QStringLiteral("拡張アーティスト名")},
                                                     {txtETT->text(), QStringLiteral("拡張トラックタイトル")}};
    for (const auto& [text, name] : shortOnes) {
        // Checks run in on-screen order and stop at the first field over its limit, so only one
        // message is shown per attempt.
        if (!fitsField(text, kShortFieldBytes)) {
            showMessage(false, name + QStringLiteral("が長すぎます（%1バイトまで）").arg(kShortFieldBytes));
            return false;
        }
    }
    const std::pair<QString, QString> longOnes[] = {{txtLRY->toPlainText(), QStringLiteral("歌詞")},
                                                    {txtINF->toPlainText(), QStringLiteral("情報")},
                                                    {txtIMG->toPlainText(), QStringLiteral("ﾘﾝｸ")}};
    for (const auto& [text, name] : longOnes) {
        if (!fitsField(text, kLongFieldBytes)) {
            showMessage(false, name + QStringLiteral("が長すぎます（%1バイトまで）").arg(kLongFieldBytes));
            return false;
        }
    }
    return true;
}

void frmLyrics3Input::cmdReg_Click() {
    // If any field is too long, nothing is written.
    if (!checkLimits()) return;
    Lyrics3Fields f;
    f.lyrField = chkLyrField->isChecked();
    f.timeTag = chkTimeTag->isChecked();
    f.aut = txtAUT->text();
    f.eal = txtEAL->text();
    f.ear = txtEAR->text();
    f.ett = txtETT->text();
    f.lyr = txtLRY->toPlainText();
    f.inf = txtINF->toPlainText();
    f.img = txtIMG->toPlainText();
    // Writes to the path as it now stands in the box, which may differ from the path that was
    // opened.
    if (!writeLyrics3Fields(txtFile->text(), f)) showMessage(true, QStringLiteral("登録に失敗しました"));
}

void frmLyrics3Input::cmdLyricsSet_Click() {
    if (!storeLoadedLyrics(txtFile->text())) showMessage(true, QStringLiteral("登録に失敗しました"));
}

void frmLyrics3Input::cmdLyrics3Delete_Click() {
    if (!ask(QStringLiteral("このファイルのLyrics3情報を全て削除しますか？"))) return;
    // After a removal the file is reopened so the boxes show what remains; that reload shows its
    // own message if the path no longer names a file.
    if (removeLyrics3(txtFile->text()))
        btOpen_Click();
    else
        showMessage(true, QStringLiteral("削除に失敗しました"));
}

void frmLyrics3Input::dragEnterEvent(QDragEnterEvent* e) {
    // Only drags carrying URLs are accepted, and dropEvent is reached only for accepted drags.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void frmLyrics3Input::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    // Only the first URL is used and only if it is a local file; the drop fills the path box but
    // does not open it.
    if (!urls.isEmpty() && urls.first().isLocalFile()) txtFile->setText(urls.first().toLocalFile());
}

}  // namespace kova::lyrics
