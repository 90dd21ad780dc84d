// The program list in the program: its actions, its pickers, its menus and
// what the panels show of its mode.
#include <QCursor>
#include <QMenu>
#include <QMetaMethod>

#include "app/program.h"
#include "panels/widgets/image_button.h"
#include "playlist/list_pickers.h"
#include "tools/pickers/ask.h"

namespace kova::app {

using panels::ActionId;
using playlist::ProgramList;

// Binds each program-list action to its handler and gives the list its question and warning
// callbacks; the pickers' work happens in their `chosen` handlers, connected once in the getters
// below.
void Program::bindListActions() {
    panels::ActionRegistry& a = actions;
    // Only an explicit Yes counts as consent; No or closing the box returns false, so ListSave
    // then skips ListAdd.
    list.confirm = [](const QString& question) {
        return tools::ask(QMessageBox::Question, tools::kCheckTitle, question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // Goes through showMessage so that a test which replaces it also sees the list's warnings.
    list.warn = [this](const QString& text) { showMessage(QMessageBox::Warning, tools::kProgramTitle, text); };

    a.bind(ActionId::ProgramButton, [this] { programButton(); });
    a.bind(ActionId::NextEntry, [this] { list.NextEntry(); });
    a.bind(ActionId::NormalProgram, [this] { list.Normalpgm(); });
    // Each opening presets the picker to diswin (trimmed), so it overrides the LbFolderPass preset
    // that folderPicker() gives only at creation.
    a.bind(ActionId::FolderProgram, [this] {
        playlist::ListPicker& p = folderPicker();
        p.presetTo(settings.st.diswin.trimmed());
        p.showModal();
    });
    a.bind(ActionId::EndProgram, [this] { list.endProgram(); });
    a.bind(ActionId::ListAddFile, [this] {
        playlist::ListPicker& p = listpic();
        p.presetTo(settings.st.diswin.trimmed());
        p.showModal();
    });
    a.bind(ActionId::ListChoose, [this] {
        // In Folder mode a new folder is chosen; in every other mode, Off included, an M3U list is
        // chosen.
        playlist::ListPicker& p = list.mode() == ProgramList::Mode::Folder ? folderPicker() : m3uPic();
        p.presetTo(settings.st.diswin.trimmed());
        p.showModal();
    });
    a.bind(ActionId::ListSave, [this] {
        if (list.confirm(QStringLiteral("リストをセーブしますか？"))) list.ListAdd();
    });
    a.bind(ActionId::ListRemoveMenu, [this] {
        popUpMenu(&Program::removalMenuRequested, {ActionId::ListRemoveSelected, ActionId::ListRemoveAll});
    });
    a.bind(ActionId::ListRemoveSelected, [this] { list.removeSelected(); });
    a.bind(ActionId::ListRemoveAll, [this] { list.removeAll(); });
    a.bind(ActionId::ListMoveUp, [this] { list.moveUp(); });
    a.bind(ActionId::ListMoveDown, [this] { list.moveDown(); });
    a.bind(ActionId::ListShow, [this] { form1.showListArea(true); });
    a.bind(ActionId::ListHide, [this] { form1.showListArea(false); });

    const std::pair<ActionId, const char*> captions[] = {
        {ActionId::NormalProgram, "Normal PROGRAM"},   {ActionId::FolderProgram, "Folder PROGRAM"},
        {ActionId::ListRemoveSelected, "Single File"}, {ActionId::ListRemoveAll, "All Files"},
        {ActionId::EndProgram, "Un PROGRAM"},          {ActionId::NextEntry, "次の曲"},
    };
    for (const auto& [id, text] : captions) a.action(id)->setText(QString::fromUtf8(text));
}

// The lambda runs on every modeChanged and once directly, because the connection alone would leave
// the actions in their initial state until the first mode change.
void Program::followList() {
    const auto follow = [this](ProgramList::Mode mode) {
        const bool on = mode != ProgramList::Mode::Off;
        // What the tray's entries show: end, next and previous only in a
        // program; the starts only outside one.
        actions.action(ActionId::EndProgram)->setEnabled(on);
        // Changing NextEntry's enabled state emits QAction::changed, which makeMpris connects to
        // the remote control's refresh.
        actions.action(ActionId::NextEntry)->setEnabled(on);
        actions.action(ActionId::NormalProgram)->setEnabled(!on);
        actions.action(ActionId::FolderProgram)->setEnabled(!on);
        form8.setProgramButtons(on);
        form8.btPgmS->setToolTip(on ? QStringLiteral("プログラム再生終了") : QStringLiteral("プログラム再生開始"));
    };
    connect(&list, &ProgramList::modeChanged, this, follow);
    follow(list.mode());
}

// During a program the button only ends it; otherwise PgmWindow runs before the program menu pops
// up at the pointer.
void Program::programButton() {
    if (list.mode() != ProgramList::Mode::Off) {
        list.endProgram();
        return;
    }
    form1.PgmWindow();
    popUpMenu(&Program::programMenuRequested, {ActionId::NormalProgram, ActionId::FolderProgram});
}

// Emits the given signal at the cursor position when a tray owner listens; otherwise it builds a
// throwaway QMenu over form1 holding the same actions.
void Program::popUpMenu(void (Program::*signal)(const QPoint&), std::initializer_list<ActionId> items) {
    const QPoint at = QCursor::pos();
    // The check is made per signal, so a removal menu can fall back while the program menu is
    // connected, or the other way round.
    if (isSignalConnected(QMetaMethod::fromSignal(signal))) {
        emit(this->*signal)(at);
        return;
    }
    auto* menu = new QMenu(&form1);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (ActionId id : items) menu->addAction(actions.action(id));
    menu->popup(at);
}

// Made hidden on first use, parented to form1, and reused afterwards; each chosen path is appended
// as a single entry.
playlist::ListPicker& Program::listpic() {
    if (!m_listpic) {
        m_listpic = playlist::makeListpic(settings, &form1);
        connect(m_listpic, &playlist::ListPicker::chosen, this, [this](const QString& path) {
            player.flags.ListChangeGuard = false;
            list.append({path});
        });
    }
    return *m_listpic;
}

playlist::ListPicker& Program::m3uPic() {
    if (!m_m3uPic) {
        m_m3uPic = playlist::makeM3uPic(settings, &form1);
        connect(m_m3uPic, &playlist::ListPicker::chosen, this, [this](const QString& path) {
            // The path is stored under M3uListPgm before Normalpgm runs.
            settings.set(config::Key::M3uListPgm, path);
            list.Normalpgm();
        });
    }
    return *m_m3uPic;
}

playlist::ListPicker& Program::folderPicker() {
    if (!m_folderPicker) {
        m_folderPicker = playlist::makeFolderPicker(settings, &form1);
        // This preset is applied only when the picker is created.
        m_folderPicker->presetTo(settings.st.LbFolderPass);
        connect(m_folderPicker, &playlist::ListPicker::chosen, this, [this](const QString& folder) {
            settings.set(config::Key::FolderPgm, folder);
            list.FoldPgm();
        });
    }
    return *m_folderPicker;
}

}  // namespace kova::app
