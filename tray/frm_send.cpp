/*
 * Builds the send-to window and carries out a send. setFolder fills the list from the entries of
 * the send-to folder; each item keeps the entry's file name and shows the resolved name. Choosing
 * an entry resolves it against the file box, describes the target and enables Send. Send resolves
 * the entry again, then starts the program or copies the file. The folder is joined to entry names
 * by plain concatenation, so it needs its trailing '/'.
 */
#include "tray/frm_send.h"

#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>

#include "config/twips.h"
#include "panels/widgets/dropped_files.h"
#include "platform/program_start.h"
#include "tools/pickers/ask.h"
#include "tray/send_to.h"

namespace kova::tray {
namespace {

const QString kFailed = QStringLiteral("正しく選択されていないか、操作に失敗しました");

void placeTw(QWidget* w, int l, int t, int width, int h) {
    // Each of the four values passes through kova::tw before it reaches setGeometry.
    w->setGeometry(kova::tw(l), kova::tw(t), kova::tw(width), kova::tw(h));
}

}  // namespace

FrmSend::FrmSend(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(kCaption);
    setFixedSize(kova::tw(4680), kova::tw(3090));
    setAcceptDrops(true);
    Label1 = new QLabel(QStringLiteral("リストの中から送り先を指定してください："), this);
    placeTw(Label1, 120, 60, 4400, 240);
    SendFileList = new QListWidget(this);
    placeTw(SendFileList, 120, 330, 2900, 1500);
    LbInfo = new QLabel(this);
    LbInfo->setFrameShape(QFrame::Box);
    LbInfo->setWordWrap(true);
    LbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTw(LbInfo, 120, 1890, 4400, 420);
    Command1 = new QPushButton(QStringLiteral("Send"), this);
    Command1->setToolTip(QStringLiteral("リストで指定された場所へファイルを送ります"));
    // Send stays off until an entry is chosen.
    Command1->setEnabled(false);
    placeTw(Command1, 3180, 330, 1335, 420);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setToolTip(QStringLiteral("キャンセル"));
    placeTw(Command2, 3180, 840, 1335, 420);
    Label2 = new QLabel(QStringLiteral("送るファイル名(手動で変更可能)："), this);
    placeTw(Label2, 120, 2370, 4400, 240);
    TxtSendFile = new QLineEdit(this);
    TxtSendFile->setToolTip(QStringLiteral("手動、またはD&Dでファイル名を変更できます"));
    TxtSendFile->setAcceptDrops(false);  // the window takes the drop
    placeTw(TxtSendFile, 120, 2640, 4400, 300);

    // currentRowChanged fires for keyboard moves as well as clicks, so the description follows
    // either.
    connect(SendFileList, &QListWidget::currentRowChanged, this, [this] { SendFileList_Click(); });
    connect(Command1, &QPushButton::clicked, this, &FrmSend::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

void FrmSend::setFolder(const QString& folder) {
    m_folder = folder;
    SendFileList->clear();
    QFileIconProvider icons;
    for (const QString& name : sendToEntries(folder)) {
        const QString path = folder + name;
        // Resolved with no file, only to get the display name and the icon name.
        const SendTarget t = ResolveShortcut(path, QString());
        QIcon icon = t.iconName.isEmpty() ? QIcon() : QIcon::fromTheme(t.iconName);
        // Without a theme icon, the icon of the file or folder the entry finally points to is
        // used.
        if (icon.isNull()) icon = icons.icon(QFileInfo(QFileInfo(path).canonicalFilePath()));
        auto* item = new QListWidgetItem(icon, t.name, SendFileList);
        // The entry's own file name is kept here, because the shown text may be a desktop file's
        // Name.
        item->setData(Qt::UserRole, name);
        item->setToolTip(path);
    }
}

void FrmSend::setFile(const QString& path) {
    TxtSendFile->setText(path);
}

void FrmSend::showModal() {
    // Centres the window's own rectangle on the free area of the primary screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    // Uses show() rather than exec(): the call returns while the window stays modal.
    show();
    raise();
    activateWindow();
}

void FrmSend::SendFileList_Click() {
    QListWidgetItem* item = SendFileList->currentItem();
    if (!item) return;
    // Resolved with the current text, so the description shows the file as it would be sent.
    const QString file = QFileInfo(TxtSendFile->text().trimmed()).absoluteFilePath();
    const SendTarget t = ResolveShortcut(m_folder + item->data(Qt::UserRole).toString(), file);
    // A program entry shows only the program. Folders show their path, and invalid entries show
    // their error.
    LbInfo->setText(t.kind == SendTarget::Program ? t.program : t.describe());
    // Send is enabled for every chosen entry; whatever is wrong with an entry is reported when
    // sending.
    Command1->setEnabled(true);
}

void FrmSend::Command1_Click() {
    QListWidgetItem* item = SendFileList->currentItem();
    const QString typed = TxtSendFile->text().trimmed();
    // An absolute path: a name that starts with '-' cannot pass for an
    // option of the program it is sent to.
    const QFileInfo file(typed);
    // No entry, an empty box, or a name that is not an existing file stops here with the failure
    // message.
    if (!item || typed.isEmpty() || !file.isFile()) {
        tools::ask(QMessageBox::Warning, tools::kProgramTitle, kFailed);
        return;
    }
    const QString path = file.absoluteFilePath();
    const QString entry = m_folder + item->data(Qt::UserRole).toString();
    // Resolved again here, so an entry or file that changed since the click is taken as it is now.
    const SendTarget t = ResolveShortcut(entry, path);
    QString verb, destination;
    if (t.kind == SendTarget::Program) {
        // The file is already among t.arguments, put there by ResolveShortcut.
        if (!platform::startProgram(t.program, t.arguments)) {
            tools::ask(QMessageBox::Warning, tools::kProgramTitle, kFailed);
            return;
        }
        verb = QStringLiteral("コマンド");
        destination = t.program + QLatin1Char(' ') + path;
    } else if (t.kind == SendTarget::Folder) {
        QString name = file.fileName();
        CopyOutcome outcome = copyInto(path, t.folder, name);
        // Exists covers a target that was already there and one that appeared during the copy.
        if (outcome == CopyOutcome::Exists) {
            // Nothing is replaced: the copy may take a free name instead.
            const QString other = freeName(t.folder, name);
            const QString question = t.folder + name + QStringLiteral(" は既にあります。\n") + other +
                                     QStringLiteral(" としてコピーしますか？");
            if (tools::ask(QMessageBox::Question, tools::kCheckTitle, question, QMessageBox::Yes | QMessageBox::No) !=
                QMessageBox::Yes)
                return;
            name = other;
            // The second attempt may still report Exists, and that counts as failure below.
            outcome = copyInto(path, t.folder, name);
        }
        if (outcome != CopyOutcome::Copied) {
            tools::ask(QMessageBox::Warning, tools::kProgramTitle, kFailed);
            return;
        }
        verb = QStringLiteral("コピー");
        destination = t.folder + name;
    } else {
        // Invalid targets add the reason given by ResolveShortcut.
        tools::ask(QMessageBox::Warning, tools::kProgramTitle, kFailed + QStringLiteral("\n") + t.error);
        return;
    }
    tools::ask(QMessageBox::Information, tools::kProgramTitle,
               verb + QStringLiteral("は完了しました　：") + destination);
}

void FrmSend::dragEnterEvent(QDragEnterEvent* e) {
    // Only drags that carry at least one file are accepted, and a drop uses only the first file.
    if (!panels::droppedFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void FrmSend::dropEvent(QDropEvent* e) {
    const QStringList files = panels::droppedFiles(e->mimeData());
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    TxtSendFile->setText(files.first());
}

}  // namespace kova::tray
