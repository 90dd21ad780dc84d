/*
 * Builds the small frameless file menu: three button groups that send the first visible picker to
 * the desktop, the documents folder or the program folder, or open the path entry dialog. The menu
 * starts at one tick's size and grows on each tick of a 1 ms timer. Width and height grow at
 * different rates until both reach their full twip size. The buttons are placed once at their
 * final spots, so they are clipped until the window is big enough. Every action closes the menu,
 * which deletes itself.
 */
#include "tools/frm_sub_menu.h"

#include <QCursor>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "config/ini.h"
#include "panels/win_move.h"
#include "platform/known_folders.h"
#include "tools/frm_network.h"
#include "tools/pickers/picker_registry.h"

namespace kova::tools {
namespace {

constexpr int kButtonPx = 19;

// Twips are turned into pixels and rounded to the nearest whole pixel.
int px(double twips) {
    return qRound(twips / kTwipsPerPixel);
}

}  // namespace

frmSubMenu::frmSubMenu(QString& netPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_netPath(netPath) {
    setObjectName(QStringLiteral("frmSubMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A thin raised frame stands in for the dialog border.
    setStyleSheet(QStringLiteral("kova--tools--frmSubMenu { border: 1px solid palette(dark); }"));
    Picture1 = new QWidget(this);
    Picture2 = new QWidget(this);
    Picture3 = new QWidget(this);
    auto tool = [this](QWidget* box, const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(box);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(15, 15));
        b->setAutoRaise(true);
        b->setToolTip(tip);
        b->setFixedSize(kButtonPx, kButtonPx);
        return b;
    };
    imgDeskTop = tool(Picture1, "imgDeskTop", QStyle::SP_DesktopIcon, QStringLiteral("Desktop folder"));
    imgMyDocs = tool(Picture1, "imgMyDocs", QStyle::SP_DirHomeIcon, QStringLiteral("My Documents folder"));
    imgProg = tool(Picture1, "imgProg", QStyle::SP_ComputerIcon, QStringLiteral("KOVA install folder"));
    imgNetwork = tool(Picture2, "imgNetwork", QStyle::SP_DriveNetIcon, QStringLiteral("Direct input/Network"));
    imgExit = tool(Picture3, "imgExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit Submenu"));
    layoutButtons();
    connect(imgDeskTop, &QToolButton::clicked, this, &frmSubMenu::imgDeskTop_Click);
    connect(imgMyDocs, &QToolButton::clicked, this, &frmSubMenu::imgMyDocs_Click);
    connect(imgProg, &QToolButton::clicked, this, &frmSubMenu::imgProg_Click);
    connect(imgNetwork, &QToolButton::clicked, this, &frmSubMenu::imgNetwork_Click);
    connect(imgExit, &QToolButton::clicked, this, &frmSubMenu::imgExit_Click);

    // Load: start folded and unfold tick by tick; the first tick runs now.
    OTimer.setInterval(1);
    connect(&OTimer, &QTimer::timeout, this, &frmSubMenu::OTimer_Timer);
    OTimer.start();
    // Running the first tick at once means the window never shows at zero size.
    OTimer_Timer();
}

void frmSubMenu::layoutButtons() {
    // The buttons are centred vertically on the final height. For example, if the height came to
    // 25 px, then top = (25 - 19) / 2 = 3.
    const int top = (px(kHeightTwips) - kButtonPx) / 2;
    // The three folder buttons sit side by side from x = 2 to 59. Picture2 starts at 61 and
    // Picture3 at 82, which leaves 2 px gaps between the groups.
    Picture1->setGeometry(2, top, 3 * kButtonPx, kButtonPx);
    imgDeskTop->move(0, 0);
    imgMyDocs->move(kButtonPx, 0);
    imgProg->move(2 * kButtonPx, 0);
    Picture2->setGeometry(4 + 3 * kButtonPx, top, kButtonPx, kButtonPx);
    Picture3->setGeometry(6 + 4 * kButtonPx, top, kButtonPx, kButtonPx);
}

// The height goes 100, 200, 300, then is capped at 375 on tick 4. The width goes up by 250 a tick
// and is capped at 1515 on tick 7, so the timer stops on tick 7.
void frmSubMenu::OTimer_Timer() {
    if (!heightDone) {
        heightTwips += 100;
        if (heightTwips >= kHeightTwips) {
            heightTwips = kHeightTwips;
            heightDone = true;
        }
    }
    if (!widthDone) {
        widthTwips += 250;
        if (widthTwips >= kWidthTwips) {
            widthTwips = kWidthTwips;
            widthDone = true;
        }
    }
    // The max() keeps each side at least 1 px, even if a rounded size would come out as 0.
    setFixedSize(std::max(1, px(widthTwips)), std::max(1, px(heightTwips)));
    if (heightDone && widthDone) OTimer.stop();
}

void frmSubMenu::goTo(const QString& folder) {
    // An empty folder skips the picker, but the menu still closes.
    if (!folder.isEmpty())
        if (const auto picker = firstVisiblePicker()) picker->goToFolder(platform::withTrailingSlash(folder));
    close();
}

void frmSubMenu::imgDeskTop_Click() {
    goTo(platform::SpecialFolder(platform::kFolderDesktop));
}
void frmSubMenu::imgMyDocs_Click() {
    goTo(platform::SpecialFolder(platform::kFolderPersonal));
}
void frmSubMenu::imgProg_Click() {
    goTo(config::IniPath());
}

void frmSubMenu::imgNetwork_Click() {
    // The entry dialog gets the menu's parent, not the menu, because the menu closes and deletes
    // itself right after this line.
    auto* entry = new frmNetwork(m_netPath, parentWidget());
    // The dialog opens with the last path that an OK stored.
    if (!m_netPath.isEmpty()) entry->TxtNetwork->setText(m_netPath);
    entry->showModal();
    close();
}

void frmSubMenu::imgExit_Click() {
    close();
}

frmSubMenu* frmSubMenu::popUpAtCursor(QString& netPath, QWidget* parent) {
    auto* menu = new frmSubMenu(netPath, parent);
    const QPoint cursor = QCursor::pos();
    // The pointer position in pixels is scaled to twips, and fitSubMenu keeps the menu inside the
    // parent's work area.
    const QPointF at = panels::fitSubMenu(QPointF(cursor.x() * kTwipsPerPixel, cursor.y() * kTwipsPerPixel),
                                          panels::GetWorkArea(parent));
    panels::moveTwips(menu, at);
    menu->setWindowModality(Qt::ApplicationModal);
    menu->show();
    return menu;
}

}  // namespace kova::tools
