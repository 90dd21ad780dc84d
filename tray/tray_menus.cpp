// The tray owner's five popup menus, built from the action registry.
#include <QMenu>

#include "config/settings.h"
#include "panels/action_registry.h"
#include "player/player.h"
#include "tools/pickers/ask.h"
#include "tray/task_j.h"

namespace kova::tray {

using panels::ActionId;

// Makes one menu entry mirror the registry action `id`. It copies the action's checkable, checked
// and enabled state once, then follows its enabledChanged and toggled signals. The action is
// dereferenced without a check, so the registry must hold one for every id passed here. The new
// item is parented to `menu`, so it is deleted with that menu.
QAction* TaskJ::addItem(QMenu* menu, const char* name, const QString& caption, ActionId id) {
    // The item is a view of the action: it shows the action's enabled state
    // and check mark and triggers it. It keeps no state of its own.
    QAction* source = m_parts.actions.action(id);
    auto* item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(source->isCheckable());
    item->setChecked(source->isChecked());
    item->setEnabled(source->isEnabled());
    // The item is the receiver of these connections, so they end when the item is deleted with its
    // menu; the action itself is left untouched.
    connect(source, &QAction::enabledChanged, item, &QAction::setEnabled);
    connect(source, &QAction::toggled, item, &QAction::setChecked);
    // Choosing the item goes through the registry's trigger(id), not the source action, so the
    // registry's binding for `id` decides what happens.
    connect(item, &QAction::triggered, this, [this, item, source, id] {
        m_parts.actions.trigger(id);
        // Choosing a checkable item toggled its own mark; the action's is
        // the truth (mute, for one, follows the bars).
        item->setChecked(source->isChecked());
    });
    menu->addAction(item);
    return item;
}

// The object name is set on both the submenu and its menuAction. item() searches for QAction
// children, so it finds the submenu's entry by name. addMenu parents the submenu to `menu`, so
// that recursive search reaches nested items as well.
QMenu* TaskJ::addSubmenu(QMenu* menu, const char* name, const QString& caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

// Builds the five top-level menus without a parent, which is why the destructor deletes them
// itself. One action can appear in several menus, such as NormalProgram or EncodeMp3. Each
// appearance is a separate view of that one registry action, so all of them show the same enabled
// state and check mark.
void TaskJ::buildMenus() {
    // Separators are QActions too, so naming them lets item() find them like any other entry.
    auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    mnuPopup = new QMenu(QStringLiteral("PopUp"));
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    addItem(mnuPopup, "mnuh", QStringLiteral("メインパネルを開く(&O)..."), ActionId::MainPanel);
    separator(mnuPopup, "LL3");
    QMenu* mnuk = addSubmenu(mnuPopup, "mnuk", QStringLiteral("機能(&F)"));
    addItem(mnuk, "mnus", QStringLiteral("再生(&P)"), ActionId::Play);
    addItem(mnuk, "mnUn", QStringLiteral("停止(&S)"), ActionId::Stop);
    addItem(mnuk, "mnup", QStringLiteral("一時停止(&M)"), ActionId::Pause);
    addItem(mnuk, "mnuo", QStringLiteral("ファイルを開く(&O)"), ActionId::OpenFile);
    separator(mnuk, "LL7");
    addItem(mnuk, "mnEQ", QStringLiteral("イコライザ(&E)"), ActionId::Equalizer);
    separator(mnuk, "LL31");
    QMenu* muPgm = addSubmenu(mnuk, "muPgm", QStringLiteral("プログラムモード(&L)"));
    addItem(muPgm, "mnNorPgm", QStringLiteral("Normal PROGRAM(&N)"), ActionId::NormalProgram);
    addItem(muPgm, "mnFolPgm", QStringLiteral("Folder PROGRAM(&F)"), ActionId::FolderProgram);
    separator(muPgm, "LL20");
    addItem(muPgm, "mnPgmNext", QStringLiteral("次の曲(&S)"), ActionId::NextEntry);
    addItem(muPgm, "mnPgmPrev", QStringLiteral("前の曲(&R)"), ActionId::PreviousEntry);
    separator(muPgm, "LL22");
    addItem(muPgm, "mnUnPgm", QStringLiteral("Un PROGRAM(&U)"), ActionId::EndProgram);
    separator(mnuk, "LL5");
    QMenu* mnSettingP = addSubmenu(mnuk, "mnSettingP", QStringLiteral("SETTING項目(&T)"));
    addItem(mnSettingP, "mnRepeat", QStringLiteral("1曲リピート(&R)"), ActionId::Repeat);
    addItem(mnSettingP, "mnFadeIn", QStringLiteral("フェードイン(&I)"), ActionId::FadeIn);
    addItem(mnSettingP, "mnFadeOut", QStringLiteral("フェードアウト(&O)"), ActionId::FadeOut);
    addItem(mnSettingP, "mnFadeOutNow", QStringLiteral("即フェードアウト(&N)"), ActionId::FadeOutNow);
    separator(mnSettingP, "LL30");
    addItem(mnSettingP, "mnMute", QStringLiteral("ミュート(&M)"), ActionId::Mute);
    QMenu* mnConvert1 = addSubmenu(mnSettingP, "mnConvert1", QStringLiteral("コンバート(&V)"));
    QMenu* mnMpegC = addSubmenu(mnConvert1, "mnMpegC", QStringLiteral("Mpeg コンバート(&M)"));
    addItem(mnMpegC, "mnEncMP3", QStringLiteral("エンコード MP3(&E)"), ActionId::EncodeMp3);
    addItem(mnMpegC, "mnDecWav", QStringLiteral("デコード WAV(&D)"), ActionId::DecodeWav);
    addItem(mnConvert1, "mnMidi", QStringLiteral("MIDIコンバート(&S)"), ActionId::MidiConvert);
    separator(mnConvert1, "LL28");
    QMenu* mnMp3toRiff = addSubmenu(mnConvert1, "mnMp3toRiff", QStringLiteral("MP3からRiffへ"));
    addItem(mnMp3toRiff, "mnRiffMp3", QStringLiteral("Riff MP3"), ActionId::RiffMp3);
    addItem(mnMp3toRiff, "mnRiffWav", QStringLiteral("Riff Wav"), ActionId::RiffWav);
    addItem(mnConvert1, "mnRifftoMp3", QStringLiteral("RiffからMP3へ"), ActionId::RiffToMp3);
    separator(mnConvert1, "LL29");
    addItem(mnConvert1, "mnMacBinaryCut", QStringLiteral("Macバイナリカット(&B)"), ActionId::CutMacBinary);
    separator(mnSettingP, "LL6");
    // The settings window opens once the menu has gone (ConfigTimer).
    QAction* mnconfig =
        addItem(mnSettingP, "mnconfig", QStringLiteral("コンフィグモード(&C)"), ActionId::SettingsWindow);
    // Drops the lambda that addItem connected to this item (its receiver is `this`), so choosing
    // the item only starts ConfigTimer. The timer's timeout then triggers SettingsWindow through
    // the registry. The item's check mark is not synced again here.
    disconnect(mnconfig, &QAction::triggered, this, nullptr);
    connect(mnconfig, &QAction::triggered, this, [this] { ConfigTimer.start(); });
    separator(mnuk, "LL21");
    addItem(mnuk, "mnSendTo", QStringLiteral("送る(&T)"), ActionId::SendTo);
    QMenu* mnuj = addSubmenu(mnuPopup, "mnuj", QStringLiteral("情報(&I)"));
    addItem(mnuj, "mnTAG", QStringLiteral("File Info(&F)"), ActionId::FileInformation);
    addItem(mnuj, "mnProp", QStringLiteral("Mpeg Info(&M)"), ActionId::MpegInformation);
    separator(mnuPopup, "LL4");
    addItem(mnuPopup, "ssVER", QStringLiteral("バージョン情報(&A)..."), ActionId::AboutWindow);
    separator(mnuPopup, "LL2");
    addItem(mnuPopup, "ssFIN", QStringLiteral("終了(&X)"), ActionId::Quit);

    PopUpPgm = new QMenu(QStringLiteral("F1PopUp"));
    PopUpPgm->setObjectName(QStringLiteral("PopUpPgm"));
    addItem(PopUpPgm, "NorPgm", QStringLiteral("Normal PROGRAM"), ActionId::NormalProgram);
    addItem(PopUpPgm, "FolPgm", QStringLiteral("Folder PROGRAM"), ActionId::FolderProgram);

    PopUpConv = new QMenu(QStringLiteral("ConvPopUp"));
    PopUpConv->setObjectName(QStringLiteral("PopUpConv"));
    QMenu* mnMpeg = addSubmenu(PopUpConv, "mnMpeg", QStringLiteral("Mpeg Convert"));
    addItem(mnMpeg, "mnEnc", QStringLiteral("ENCODE MP3"), ActionId::EncodeMp3);
    addItem(mnMpeg, "mnDec", QStringLiteral("DECODE WAV"), ActionId::DecodeWav);
    addItem(PopUpConv, "mnMidConv", QStringLiteral("MIDI Convert"), ActionId::MidiConvert);
    separator(PopUpConv, "LL10");
    QMenu* mnChgRiff = addSubmenu(PopUpConv, "mnChgRiff", QStringLiteral("MP3→RIFF"));
    addItem(mnChgRiff, "mnChgRmp", QStringLiteral("RIFF MP3"), ActionId::RiffMp3);
    addItem(mnChgRiff, "mnChgWav", QStringLiteral("RIFF WAV"), ActionId::RiffWav);
    addItem(PopUpConv, "mnChgMp3", QStringLiteral("RIFF→MP3"), ActionId::RiffToMp3);
    separator(PopUpConv, "LL11");
    addItem(PopUpConv, "mnCutMacBin", QStringLiteral("Cut Mac Binary"), ActionId::CutMacBinary);

    PgmDel = new QMenu(QStringLiteral("PgmDelPopUp"));
    PgmDel->setObjectName(QStringLiteral("PgmDel"));
    addItem(PgmDel, "SinglezDel", QStringLiteral("Single File"), ActionId::ListRemoveSelected);
    addItem(PgmDel, "AllDel", QStringLiteral("All Files"), ActionId::ListRemoveAll);

    FileList = new QMenu(QStringLiteral("FilePopUp"));
    FileList->setObjectName(QStringLiteral("FileList"));
    addItem(FileList, "mnSendTo1", QStringLiteral("送る(&T)"), ActionId::SendSelectedFile);
    addItem(FileList, "mnFDelete", QStringLiteral("削除(&D)"), ActionId::DeleteSelectedFile);

    // These bindings capture `this` and open the popups at the cursor. They are made only after
    // every menu pointer has been set above.
    panels::ActionRegistry& a = m_parts.actions;
    a.bind(ActionId::MainMenu, [this] { MainF10(QCursor::pos()); });
    a.bind(ActionId::ConversionMenu, [this] { mnuConvert(QCursor::pos()); });
}

// Searches the menus in this fixed order, and findChild looks through nested submenus too. When a
// name appears more than once, the match in the earliest menu wins. The check is on objectName,
// not the visible caption.
QAction* TaskJ::item(const QString& name) const {
    for (QMenu* m : {mnuPopup, PopUpPgm, PopUpConv, PgmDel, FileList})
        if (auto* a = m->findChild<QAction*>(name)) return a;
    return nullptr;
}

void TaskJ::popup(QMenu* menu, const QPoint& globalPos) {
    // Shown and left to itself: the items act when chosen, and nothing
    // waits for the menu to close.
    menu->popup(globalPos);
}

void TaskJ::MainF10(const QPoint& globalPos) {
    popup(mnuPopup, globalPos);
}

void TaskJ::MainFile(const QPoint& globalPos) {
    popup(FileList, globalPos);
}

void TaskJ::PgmClick(const QPoint& globalPos) {
    popup(PopUpPgm, globalPos);
}

void TaskJ::mnuConvert(const QPoint& globalPos) {
    popup(PopUpConv, globalPos);
}

void TaskJ::DelClick(const QPoint& globalPos) {
    popup(PgmDel, globalPos);
}

// Only EncodeMp3, DecodeWav and MidiConvert get a stop question. For example, RiffMp3 with a
// non-empty `open` is bound to `open` directly, while EncodeMp3 is bound to stopAndOpen with the
// encode question.
void TaskJ::setConversionWindow(ActionId id, std::function<void()> open) {
    QString question;
    if (id == ActionId::EncodeMp3)
        question = QStringLiteral("エンコードするために、再生中の音楽をストップします。よろしいですか？");
    else if (id == ActionId::DecodeWav)
        question = QStringLiteral("デコードするために、再生中の音楽をストップします。よろしいですか？");
    else if (id == ActionId::MidiConvert)
        question = QStringLiteral("変換するために、再生中の音楽をストップします。よろしいですか？");
    if (!open) {
        // Binding an empty function is what the registry is given in order to disable the item
        // again.
        m_parts.actions.bind(id, {});
    } else if (question.isEmpty()) {
        m_parts.actions.bind(id, std::move(open));
    } else {
        // The lambda keeps its own copy of the question and takes over `open`, so the binding
        // stays valid after this call returns.
        m_parts.actions.bind(id, [this, question, open = std::move(open)] { stopAndOpen(question, open); });
    }
}

// Stops playback, ends program play, then runs `open`, in that order, so the window opens with
// nothing playing. Each step is triggered through the registry, so it takes the same path as the
// matching menu item.
void TaskJ::stopAndOpen(const QString& question, const std::function<void()>& open) {
    player::Player& p = m_parts.player;
    // The question is asked only when getState() is not 0. A paused player (state 2) still asks,
    // while a stopped one goes straight on to stopping and opening. Any answer other than Yes,
    // including closing the box, leaves everything as it was.
    if (p.getState() != 0 && tools::ask(QMessageBox::Question, tools::kCheckTitle, question,
                                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_parts.actions.trigger(ActionId::Stop);
    // Program play ends with it (a no-op while there is no program list).
    m_parts.actions.trigger(ActionId::EndProgram);
    open();
}

}  // namespace kova::tray
