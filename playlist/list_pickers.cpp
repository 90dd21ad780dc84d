/*
 * Builds and runs one kind of picker dialog: a drive list, a folder list and, when a pattern is
 * given, a file list, with OK, Cancel and a menu button. OK emits chosen with a file path, or with
 * the folder path when there is no file list, and then hides the dialog; Cancel only hides it. The
 * three factory functions differ only in caption, pattern, object name and OK tip.
 */
#include "playlist/list_pickers.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "config/settings.h"
#include "tools/frm_sub_menu.h"
#include "tools/pickers/drive_check.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"
#include "tools/pickers/picker_button.h"

namespace kova::playlist {

ListPicker::ListPicker(tools::PickerId id, const QString& caption, const QString& pattern, config::Settings& settings,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings) {
    setWindowTitle(caption);
    Drive2 = new tools::DriveList(this);
    Drive2->setObjectName(QStringLiteral("Drive2"));
    Dir2 = new tools::FolderList(this);
    Dir2->setObjectName(QStringLiteral("Dir2"));
    // An empty pattern leaves File2 null; later code tests it or passes it on as null.
    if (!pattern.isEmpty()) {
        File2 = new tools::FileList(this);
        File2->setObjectName(QStringLiteral("File2"));
        File2->setPattern(pattern);
    }
    auto button = [this](const char* name, const QString& text) { return tools::pickerButton(this, name, text); };
    Command1 = button("Command1", QStringLiteral("OK"));
    Command1->setDefault(true);
    Command2 = button("Command2", QStringLiteral("Cancel"));
    Command2->setToolTip(QStringLiteral("キャンセル"));
    Command4 = button("Command4", QStringLiteral(">"));
    Command4->setToolTip(QStringLiteral("ファイルメニュー"));
    Command4->setFixedWidth(32);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(Drive2, 0, 0);
    grid->addWidget(Dir2, 1, 0, 2, 1);
    if (File2) grid->addWidget(File2, 0, 1, 3, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Command1, 0, 0);
    buttons->addWidget(Command2, 1, 0);
    // Row 2 takes the spare height, which pushes the menu button to the bottom.
    buttons->setRowStretch(2, 1);
    buttons->addWidget(Command4, 3, 0);
    // The buttons sit in column 2 beside the file list, or in column 1 in a folder picker.
    grid->addLayout(buttons, 0, File2 ? 2 : 1, 3, 1);
    setFixedSize(File2 ? 560 : 380, 320);

    tools::connectPickerLists(Drive2, Dir2, File2);
    if (File2) connect(File2, &tools::FileList::fileDoubleClicked, this, &ListPicker::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &ListPicker::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ListPicker::reject);
    connect(Command4, &QPushButton::clicked, this,
            [this] { tools::frmSubMenu::popUpAtCursor(m_settings.st.TxtNetPath, this); });
    tools::registerPicker(id, this, Drive2, Dir2);
}

void ListPicker::presetTo(const QString& path) {
    const QFileInfo info(path);
    // A folder path is used as it is; a file path gives its containing folder.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // An empty path, or one whose folder does not exist, leaves drive and folder untouched.
    if (path.isEmpty() || !QFileInfo(folder).isDir()) return;
    Drive2->refreshDrives();
    Drive2->selectQuietly(folder);
    Dir2->setPath(folder);
}

QString ListPicker::chosenFile() const {
    // No file list, or no file selected, gives an empty path, which Command1_Click treats as
    // nothing chosen.
    if (!File2 || File2->fileName().isEmpty()) return {};
    QString folder = Dir2->path();
    // Adds a slash only when missing, so the root "/" gives "/a.mp3", not "//a.mp3".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + File2->fileName();
}

void ListPicker::Command1_Click() {
    // A file picker with no file chosen stays open.
    const QString path = File2 ? chosenFile() : Dir2->path();
    if (path.isEmpty()) return;
    // Hidden before the signal, so receivers act with the picker already closed.
    hide();
    emit chosen(path);
}

void ListPicker::reject() {
    // Cancel, Escape and the close button all end here; hiding without emitting chosen keeps the
    // picker for reuse.
    hide();
}

void ListPicker::showModal() {
    setWindowModality(Qt::ApplicationModal);
    // Without a primary screen the position is left as it was.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    show();
    activateWindow();
}

ListPicker* makeListpic(config::Settings& settings, QWidget* parent) {
    auto* w = new ListPicker(tools::PickerId::Listpic, QStringLiteral("KOVA PROGRAM-File Select(Audio file)"),
                             QStringLiteral("*.mp3;*.mp2;*.mp1;*.mpg;*.rmp;*.wav"), settings, parent);
    w->setObjectName(QStringLiteral("Listpic"));
    w->Command1->setToolTip(QStringLiteral("ファイルを開く"));
    return w;
}

ListPicker* makeM3uPic(config::Settings& settings, QWidget* parent) {
    // Lists of other players are often ".m3u8"; both are offered.
    auto* w = new ListPicker(tools::PickerId::frmM3uPic, QStringLiteral("File Select(M3U List File)"),
                             QStringLiteral("*.m3u;*.m3u8"), settings, parent);
    w->setObjectName(QStringLiteral("frmM3uPic"));
    w->Command1->setToolTip(QStringLiteral("ファイルを開く"));
    return w;
}

ListPicker* makeFolderPicker(config::Settings& settings, QWidget* parent) {
    // The empty pattern makes this a folder picker whose OK emits the folder path.
    auto* w = new ListPicker(tools::PickerId::frmFolder, QStringLiteral("Folder Select"), QString(), settings, parent);
    w->setObjectName(QStringLiteral("frmFolder"));
    w->Command1->setToolTip(QStringLiteral("開く"));
    return w;
}

}  // namespace kova::playlist
