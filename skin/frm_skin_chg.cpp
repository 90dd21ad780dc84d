/*
 * Builds and runs the skin selection dialog. The constructor lays out the controls and hands the
 * three lists to connectPickerLists and registerPicker. It then wires the clicks to the handlers.
 * Clicking a file fills SkinDataFile and SkinDataPath from the folder list and file name, loads
 * that file and shows its name and description. OK, or a double click, hands those two fields to
 * applySkin and closes only when it returns true. Default calls restoreBuiltIn and closes, and
 * every close destroys the dialog.
 */
#include "skin/frm_skin_chg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "config/twips.h"
#include "skin/skin_file.h"
#include "tools/frm_sub_menu.h"
#include "tools/pickers/drive_check.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"
#include "tools/pickers/picker_registry.h"
#include "tools/pickers/picker_button.h"

namespace kova::skin {

frmSkinChg::frmSkinChg(QString& netPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_netPath(netPath) {
    setObjectName(QStringLiteral("frmSkinChg"));
    setWindowTitle(kCaption);
    // Each close, by button or title bar, deletes the dialog, so no pointer to it may be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    tools::connectPickerLists(Drive2, Dir2, File2, tools::kDeviceNotFitted);
    connect(File2, &tools::FileList::fileClicked, this, &frmSkinChg::File2_Click);
    // A double click runs the OK handler, which applies whatever SkinDataFile and SkinDataPath
    // hold at that moment.
    connect(File2, &tools::FileList::fileDoubleClicked, this, &frmSkinChg::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSkinChg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSkinChg::Command2_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmSkinChg::cmdDefault_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSkinChg::Command4_Click);
    tools::registerPicker(tools::PickerId::frmSkinChg, this, Drive2, Dir2);
}

frmSkinChg::~frmSkinChg() = default;

void frmSkinChg::buildControls() {
    auto button = [this](const char* name, const QString& text, const QString& tip) {
        return tools::pickerButton(this, name, text, tip);
    };
    Command4 = button("Command4", QStringLiteral(">"), QStringLiteral("ファイルメニュー"));
    Command4->setFixedWidth(32);
    Drive2 = new tools::DriveList(this);
    Drive2->setObjectName(QStringLiteral("Drive2"));
    Dir2 = new tools::FolderList(this);
    Dir2->setObjectName(QStringLiteral("Dir2"));
    File2 = new tools::FileList(this);
    File2->setObjectName(QStringLiteral("File2"));
    File2->setPattern(kSkinPattern);
    Label1 = new QLabel(QStringLiteral("-Panel design Data-"), this);
    LbFSkinName = new QLabel(this);
    LbFSkinName->setObjectName(QStringLiteral("LbFSkinName"));
    LbFSkinPrep = new QLabel(this);
    LbFSkinPrep->setObjectName(QStringLiteral("LbFSkinPrep"));
    for (QLabel* l : {LbFSkinName, LbFSkinPrep}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);  // a skin's text is never markup
    }
    Command1 = button("Command1", QStringLiteral("OK"), QStringLiteral("設定の反映"));
    // Enter anywhere in the dialog presses OK.
    Command1->setDefault(true);
    Command2 = button("Command2", QStringLiteral("Close"), QStringLiteral("閉じる"));
    cmdDefault = button("cmdDefault", QStringLiteral("Default"), QStringLiteral("標準のパネルデザインに戻す"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(Command4);
    top->addWidget(Drive2, 1);
    grid->addLayout(top, 0, 0);
    // Dir2 spans rows 1 to 4 under the drive row, and File2 spans all five rows of the middle
    // column. The right column's five rows (heading, name, description, OK/Close, Default) set the
    // height.
    grid->addWidget(Dir2, 1, 0, 4, 1);
    grid->addWidget(File2, 0, 1, 5, 1);
    grid->addWidget(Label1, 0, 2);
    grid->addWidget(LbFSkinName, 1, 2);
    grid->addWidget(LbFSkinPrep, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 3, 2);
    grid->addWidget(cmdDefault, 4, 2, Qt::AlignBottom);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    // 6360 twips wide as designed; taller, since three lists and two text
    // lines do not fit the design's 127 pixels.
    setFixedSize(tw(6360) + 136, 260);
}

void frmSkinChg::pointListsAt(const QString& folder) {
    // An empty or non-folder argument leaves all three lists as they were. Otherwise the drive
    // list is refreshed before the drive is chosen, and then the folder list follows.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    Drive2->refreshDrives();
    Drive2->setDrive(folder);
    Dir2->setPath(folder);
}

void frmSkinChg::File2_Click() {
    QString path = Dir2->path();
    // Ensures one '/' between folder and name. For "C:/skins" and "a.kvs", SkinDataFile becomes
    // "C:/skins/a.kvs" and SkinDataPath becomes "C:/skins/".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    SkinDataFile = path + File2->fileName();
    SkinDataPath = path;
    SkinFile f;
    // The fields are set before loading and whatever load returns, so OK passes them to applySkin
    // even for a file that did not load.
    f.load(SkinDataFile, SkinDataPath);
    LbFSkinName->setText(f.name());
    LbFSkinPrep->setText(f.prep());
}

void frmSkinChg::Command1_Click() {
    // With applySkin unset, OK does nothing. A false return keeps the window open so another skin
    // can be picked.
    if (applySkin && applySkin(SkinDataFile, SkinDataPath)) close();
}

void frmSkinChg::Command2_Click() {
    close();
}

void frmSkinChg::cmdDefault_Click() {
    // Closes whether or not restoreBuiltIn is set.
    if (restoreBuiltIn) restoreBuiltIn();
    close();
}

void frmSkinChg::Command4_Click() {
    tools::frmSubMenu::popUpAtCursor(m_netPath, this);
}

void frmSkinChg::showModal() {
    // Set before show(), because modality set on a visible window has no effect until it is shown
    // again. show() returns at once, unlike exec().
    setWindowModality(Qt::ApplicationModal);
    // Centres on the primary screen's available area using the fixed size. With no primary screen,
    // the window keeps its position.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    raise();
    activateWindow();
}

}  // namespace kova::skin
