// What the tray owner's menus do with files: send-to and deleting the file
// chosen in the file-selection window.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/program.h"
#include "platform/known_folders.h"
#include "player/form3.h"
#include "tools/pickers/ask.h"
#include "tools/pickers/file_list.h"
#include "tray/frm_send.h"
#include "tray/send_to.h"

namespace kova::app {

using panels::ActionId;

// Binds the three file actions of the tray menus to their handlers.
void Program::bindTrayActions() {
    actions.bind(ActionId::SendTo, [this] { mnSendTo_Click(); });
    actions.bind(ActionId::SendSelectedFile, [this] { mnSendTo1_Click(); });
    actions.bind(ActionId::DeleteSelectedFile, [this] { mnFDelete_Click(); });
}

tray::FrmSend* Program::frmSendLoaded() const {
    return m_frmSend;
}

// Shows the send-to window for one file; when no send-to folder can be had, it warns with the
// special folder's name and stops.
void Program::showSendTo(const QString& file) {
    const QString folder = tray::sendToFolder();
    if (folder.isEmpty()) {
        tools::ask(QMessageBox::Warning, tools::kProgramTitle,
                   QStringLiteral("送るフォルダを作れません: ") + platform::SpecialFolder(platform::kFolderSendTo));
        return;
    }
    // The window is created once with delete-on-close; folder and file are set again on every call
    // before the modal show.
    if (!m_frmSend) {
        m_frmSend = new tray::FrmSend(&form1);
        m_frmSend->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_frmSend->setFolder(folder);
    m_frmSend->setFile(file);
    m_frmSend->showModal();
}

void Program::mnSendTo_Click() {
    // "No file open" whenever none is: none was named, or the last open
    // failed (the error display).
    if (player.currentFile().trimmed().isEmpty() || player.openFailedLast()) {
        tools::ask(QMessageBox::Warning, tools::kProgramTitle, QStringLiteral("ファイルを開いていません"));
        return;
    }
    // The path is trimmed here as in the check above, so surrounding spaces never reach the
    // window.
    showSendTo(player.currentFile().trimmed());
}

// Sends the file selected in the picker's list, joined to that list's folder.
void Program::mnSendTo1_Click() {
    const player::Form3& f = form3();
    const QString name = f.File2->fileName();
    if (name.isEmpty()) {
        tools::ask(QMessageBox::Warning, tools::kProgramTitle, QStringLiteral("ファイルが選択されていません"));
        return;
    }
    showSendTo(QDir(f.File2->path()).filePath(name));
}

// Deletes the picker's selected file after a confirmation; a file the player has open is released
// first, after a second question.
void Program::mnFDelete_Click() {
    player::Form3& f = form3();
    const QString name = f.File2->fileName();
    if (name.isEmpty()) {
        tools::ask(QMessageBox::Warning, tools::kProgramTitle, QStringLiteral("ファイルが選択されていません"));
        return;
    }
    if (tools::ask(QMessageBox::Information, tools::kCheckTitle, name + QStringLiteral("を削除しますか？"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString path = QDir(f.File2->path()).filePath(name);
    const QFileInfo target(path);
    const QFileInfo current(player.currentFile().trimmed());
    // Paths match when their absolute forms are equal or, for an existing target, when their
    // canonical forms are equal after links resolve; canonical paths of missing files are empty,
    // so the exists() check keeps two missing files from matching.
    const bool inUse = !player.currentFile().trimmed().isEmpty() &&
                       (target.absoluteFilePath() == current.absoluteFilePath() ||
                        (target.exists() && target.canonicalFilePath() == current.canonicalFilePath()));
    if (inUse) {
        if (tools::ask(QMessageBox::Information, tools::kCheckTitle,
                       name + QStringLiteral("がKOVA PLAYERで使用中です。解除して続行しますか？"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            // Declining the release reports the cancel and leaves the file untouched.
            tools::ask(QMessageBox::Information, tools::kProgramTitle, QStringLiteral("処理を取り消しました"));
            return;
        }
        player.releaseFile();
    }
    if (!QFile::remove(path)) {
        tools::ask(QMessageBox::Warning, tools::kProgramTitle, QStringLiteral("削除に失敗しました"));
        return;
    }
    // The list is refreshed only after a successful removal.
    f.File2->refresh();
}

}  // namespace kova::app
