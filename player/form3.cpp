/*
 * Implements the file-selection dialog. It points a drive, folder and file list at a folder, opens
 * the chosen file through Player::openFile, and offers a ten-item history menu. Player signals
 * feed back into it: a failed open changes the caption, a normal open hides the dialog, and the
 * start of playback moves the lists to the playing file's folder. The history is held twice. The
 * actions' data keeps the raw paths, and their texts are menu-escaped copies. Both are refreshed
 * from Settings whenever a History key changes.
 */
#include "player/form3.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "config/settings.h"
#include "player/player.h"
#include "platform/known_folders.h"
#include "tools/frm_sub_menu.h"
#include "tools/pickers/drive_check.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"
#include "tools/pickers/picker_registry.h"
#include "tools/pickers/picker_button.h"

namespace kova::player {
namespace {

// The folder part of a path: everything up to its last '/'.
QString folderOf(const QString& path) {
    // Example: "/music/a.mp3" gives "/music/". A path with no '/' gives an empty string, which
    // pointListsAt ignores.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// A menu caption shows '&' as a mnemonic marker unless it is doubled.
QString menuText(const QString& path) {
    // Example: "Rock & Roll" becomes "Rock && Roll", so the menu shows a single '&' and no
    // underlined letter.
    QString t = path;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

Form3::Form3(Player& player, config::Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_player(player),
      m_settings(settings) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(kCaption);
    buildControls();
    // Set after buildControls so that it exists before any click can reach Command1_Click. A hook
    // owner may later replace it.
    showWarning = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("KOVA PLAYER"), text); };
    setHistory(m_settings.history());
    connect(&m_settings, &config::Settings::changed, this, [this](config::Key key) {
        // Relies on History01..History10 being consecutive enumerators, so the int range covers
        // exactly the ten history keys.
        if (int(key) >= int(config::Key::History01) && int(key) <= int(config::Key::History10))
            setHistory(m_settings.history());
    });
    // An open through this window: a failure shows in the caption, a
    // success closes the window.
    connect(&m_player, &Player::openFailed, this, [this] { setWindowTitle(QStringLiteral("Error!")); });
    // Hiding here, rather than in Command1_Click, keeps the dialog open when the open fails. The
    // caption is also restored for the next use.
    connect(&m_player, &Player::normalOpened, this, [this] {
        hideWithPreview();
        setWindowTitle(QStringLiteral("File Select(Audio file)"));
    });
    // Each start of playback, including one from another window, moves the lists to the folder of
    // the playing file.
    connect(&m_player, &Player::playStarted, this, &Form3::FilePath);

    // This connection is made before the file list's own signals are connected.
    tools::connectPickerLists(Drive2, Dir2, File2);
    connect(File2, &tools::FileList::fileClicked, this, &Form3::File2_Click);
    connect(File2, &tools::FileList::fileDoubleClicked, this, &Form3::Command1_Click);
    connect(File2, &tools::FileList::contextRequested, this, &Form3::filePopupRequested);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form3::Command4_Click);
    // Each lambda captures its own copy of i, so action i always opens history slot i.
    for (int i = 0; i < kHistoryCount; ++i)
        connect(History[std::size_t(i)], &QAction::triggered, this, [this, i] { History_Click(i); });

    // The file menu's folder buttons set LbSysDir and run FilePath2 here.
    tools::registerPicker(tools::PickerId::Form3, this, Drive2, Dir2, [this](const QString& folder) {
        LbSysDir->setText(folder);
        FilePath2();
    });

    // Start where the user keeps things: the home folder.
    pointListsAt(QDir::homePath());
}

Form3::~Form3() = default;

void Form3::buildControls() {
    Drive2 = new tools::DriveList(this);
    Drive2->setObjectName(QStringLiteral("Drive2"));
    Dir2 = new tools::FolderList(this);
    Dir2->setObjectName(QStringLiteral("Dir2"));
    File2 = new tools::FileList(this);
    File2->setObjectName(QStringLiteral("File2"));
    File2->setPattern(kPattern);
    LbSysDir = new QLabel(this);
    LbSysDir->setObjectName(QStringLiteral("LbSysDir"));
    LbSysDir->hide();

    auto button = [this](const char* name, const QString& text, const QString& tip) {
        return tools::pickerButton(this, name, text, tip);
    };
    // With setDefault, Enter in the dialog triggers OK.
    Command1 = button("Command1", QStringLiteral("OK"), QStringLiteral("ファイルを開く"));
    Command1->setDefault(true);
    Command2 = button("Command2", QStringLiteral("Cancel"), QStringLiteral("キャンセル"));
    Command3 = button("Command3", QStringLiteral("History"), QStringLiteral("最近開いたファイル"));
    Command4 = button("Command4", QStringLiteral(">"), QStringLiteral("ファイルメニュー"));
    Command4->setFixedWidth(32);

    PopUpHistory = new QMenu(this);
    PopUpHistory->setObjectName(QStringLiteral("PopUpHistory"));
    for (int i = 0; i < kHistoryCount; ++i) {
        QAction* a = PopUpHistory->addAction(kNone);
        // Zero-padded to two digits: i = 0 gives "History01" and i = 9 gives "History10".
        a->setObjectName(QStringLiteral("History%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The path lives in the action's data, while the text is only for display. history() reads
        // the data so that escaped '&' never reaches a path.
        a->setData(kNone);
        History[std::size_t(i)] = a;
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(Drive2, 0, 0);
    grid->addWidget(Dir2, 1, 0, 2, 1);
    grid->addWidget(File2, 0, 1, 3, 1);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(6);
    buttons->addWidget(Command1, 0, 0, 1, 2);
    buttons->addWidget(Command2, 1, 0, 1, 2);
    // The stretchable empty row 2 pushes the History and ">" buttons to the bottom of the button
    // column.
    buttons->setRowStretch(2, 1);
    buttons->addWidget(Command3, 3, 0);
    buttons->addWidget(Command4, 3, 1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    setFixedSize(560, 320);
}

void Form3::pointListsAt(const QString& folder) {
    // An empty string, a missing path or a plain file returns before any list is touched, so the
    // lists keep their previous folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    // The drive list is refreshed before the folder's drive is selected on it. The folder list is
    // set last.
    Drive2->refreshDrives();
    Drive2->setDrive(folder);
    Dir2->setPath(folder);
}

void Form3::FilePath() {
    // Trimmed in the same way Player trims diswin before opening it.
    pointListsAt(folderOf(m_player.currentFile().trimmed()));
}

void Form3::FilePath2() {
    pointListsAt(LbSysDir->text());
}

QStringList Form3::history() const {
    QStringList out;
    for (const QAction* a : History) out << a->data().toString();
    return out;
}

void Form3::setHistory(const QStringList& paths) {
    for (int i = 0; i < kHistoryCount; ++i) {
        // Example: paths {"a.mp3", ""} gives "a.mp3", then "None..." for slot 2 and for the eight
        // missing slots.
        const QString p = i < paths.size() && !paths[i].isEmpty() ? paths[i] : kNone;
        History[std::size_t(i)]->setData(p);
        History[std::size_t(i)]->setText(menuText(p));
    }
}

void Form3::Command1_Click() {
    FromHistory = false;
    const QString name = File2->fileName();
    QString folder = Dir2->path();
    // Avoids a doubled separator: a root folder "/" already ends with '/', giving "/a.mp3".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString path = folder + name;
    // The title changes before the checks. The failure branch below puts kCaption back; otherwise
    // the Player signals connected in the constructor replace it.
    setWindowTitle(QStringLiteral("Now Loading : ") + name);
    // A folder that went away (or may no longer be read) or no chosen file:
    // there is nothing to open, and the current file stays as it is.
    const QFileInfo dir(Dir2->path());
    if (name.isEmpty() || !dir.isDir() || !dir.isReadable()) {
        showWarning(QStringLiteral("ファイルを開く事ができません") + path);
        setWindowTitle(kCaption);
        return;
    }
    // fromHistory defaults to false, so Player records this path at the head of the history.
    m_player.openFile(path);
}

void Form3::Command2_Click() {
    hideWithPreview();
}

void Form3::reject() {
    hideWithPreview();
}

void Form3::Command3_Click() {
    // The point is the button's bottom-left corner in screen coordinates, so the menu drops down
    // just below the button.
    PopUpHistory->popup(Command3->mapToGlobal(QPoint(0, Command3->height())));
}

void Form3::Command4_Click() {
    tools::frmSubMenu::popUpAtCursor(m_settings.st.TxtNetPath, this);
}

void Form3::History_Click(int index) {
    // An out-of-range index returns before FromHistory changes.
    if (index < 0 || index >= kHistoryCount) return;
    FromHistory = true;
    // Passing true makes NormalOpen skip recordHistory, so reopening a history item does not add
    // it again.
    m_player.openFile(History[std::size_t(index)]->data().toString(), true);
}

void Form3::File2_Click() {
    // The preview is fed only when the TxtFileTAG setting is exactly "1".
    if (m_settings.st.TxtFileTAG != QLatin1String("1")) return;
    QString folder = Dir2->path();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    tagPreviewShowFile(folder + File2->fileName());
}

void Form3::hideWithPreview() {
    // The preview is hidden before the dialog itself, on every path out: Cancel, Escape, close and
    // a successful open.
    tagPreviewHide();
    hide();
}

void Form3::showModal() {
    setWindowModality(Qt::ApplicationModal);
    // Example: an available area of 1920×1040 at the origin has centre (959, 519). The 560×320
    // rect has centre (279, 159), so the dialog moves to (680, 360).
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // show() rather than exec(), so the caller continues at once while input to other windows is
    // blocked.
    show();
    activateWindow();
}

void Form3::closeEvent(QCloseEvent* event) {
    tagPreviewHide();
    QDialog::closeEvent(event);
}

}  // namespace kova::player
