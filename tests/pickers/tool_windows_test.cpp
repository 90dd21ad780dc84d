// The path entry window, the file menu and the CD wait window.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "pick_env.h"
#include "player/frm_cd.h"
#include "tools/frm_network.h"
#include "tools/frm_sub_menu.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/folder_list.h"
#include "tools/pickers/picker_registry.h"

using namespace kova;
using namespace kova::tools;

namespace {

// A picker window of the list, visible, with its lists in `start`.
struct SomePicker {
    QWidget window;
    // Both lists are children of window, so window deletes them.
    DriveList* drive = new DriveList(&window);
    FolderList* folder = new FolderList(&window);
    // Registered as frmM3uPic and shown, so the tool windows can act on its lists.
    explicit SomePicker(const QString& start) {
        folder->setPath(start);
        registerPicker(PickerId::frmM3uPic, &window, drive, folder);
        window.show();
    }
};

// base is the temp folder with links resolved, and it holds music/deep. netPath is the text the
// tool windows are built on and write back. answers records every message box of a test and
// removes its handler when the fixture ends.
class ToolWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = QDir(dir.path()).canonicalPath();
        QDir(base).mkpath("music/deep");
    }
    QTemporaryDir dir;
    QString base;
    QString netPath;
    test::Answers answers;
};

}  // namespace

// Return on a typed file path does four things. It sends the picker to the file's folder, stores
// that folder with a trailing slash in netPath, moves the drive list to the matching entry and
// closes the window. The QPointer allows the window to be deleted on close.
TEST_F(ToolWindowsTest, PathEntryGoesToTheFolderOfATypedOrDroppedPath) {
    SomePicker picker(base);
    QPointer<frmNetwork> w = new frmNetwork(netPath);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KOVA-Direct/Network Open"));
    w->showModal();
    w->TxtNetwork->setText(base + "/music/song.mp3");
    QTest::keyClick(w->TxtNetwork, Qt::Key_Return);
    EXPECT_EQ(picker.folder->path(), base + "/music") << "the file name drops out";
    EXPECT_EQ(netPath, base + "/music/");
    EXPECT_EQ(picker.drive->drive(), picker.drive->currentEntry()->driveText());
    ASSERT_TRUE(w.isNull() || !w->isVisible());

    w = new frmNetwork(netPath);
    w->showModal();
    // Of the dropped paths only the first is put into the text, and Command1 then acts as Return
    // did.
    w->dropPaths({base + "/music/deep/x.wav", "/ignored"});
    EXPECT_EQ(w->TxtNetwork->text(), base + "/music/deep/x.wav");
    w->Command1_Click();
    EXPECT_EQ(picker.folder->path(), base + "/music/deep");
    EXPECT_TRUE(answers.shown.isEmpty());
}

// A path in a missing folder gives one warning only, and the window stays open.
TEST_F(ToolWindowsTest, ReturnOnABadPathSaysSoOnce) {
    SomePicker picker(base);
    QPointer<frmNetwork> w = new frmNetwork(netPath);
    w->showModal();
    w->TxtNetwork->setText(base + "/gone/song.mp3");
    QTest::keyClick(w->TxtNetwork, Qt::Key_Return);
    EXPECT_EQ(answers.shown.size(), 1);
    EXPECT_TRUE(w->isVisible());
    w->close();
}

TEST_F(ToolWindowsTest, PathEntryRefusesWhatCannotBeOpened) {
    SomePicker picker(base);
    QPointer<frmNetwork> w = new frmNetwork(netPath);
    w->showModal();
    // A relative text and a missing folder are both refused. The warning quotes the text as typed,
    // the picker stays at base and netPath stays empty.
    for (const QString& text : {QStringLiteral("music"), base + "/gone/song.mp3"}) {
        answers.shown.clear();
        w->TxtNetwork->setText(text);
        w->Command1_Click();
        ASSERT_EQ(answers.shown.size(), 1) << text.toStdString();
        EXPECT_EQ(answers.shown[0].text, QStringLiteral("入力されたパス ") + text + QStringLiteral(" は開けません"));
        EXPECT_EQ(answers.shown[0].icon, QMessageBox::Warning);
        EXPECT_TRUE(w->isVisible()) << "the window stays for a correction";
        EXPECT_EQ(picker.folder->path(), base);
    }
    EXPECT_TRUE(netPath.isEmpty());
    w->close();
}

// The first Escape only clears the text; the second, on empty text, closes the window.
TEST_F(ToolWindowsTest, EscapeFirstEmptiesTheTextThenCloses) {
    QPointer<frmNetwork> w = new frmNetwork(netPath);
    w->showModal();
    w->TxtNetwork->setText(QStringLiteral("/somewhere"));
    QTest::keyClick(w->TxtNetwork, Qt::Key_Escape);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->TxtNetwork->text().isEmpty());
    QTest::keyClick(w->TxtNetwork, Qt::Key_Escape);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// This test makes no picker. OK closes the entry window without storing a path, and the desktop
// button closes the menu.
TEST_F(ToolWindowsTest, WithNoPickerOpenTheButtonsJustClose) {
    QPointer<frmNetwork> w = new frmNetwork(netPath);
    w->showModal();
    w->TxtNetwork->setText(base + "/music/");
    w->Command1_Click();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(netPath.isEmpty());
    QPointer<frmSubMenu> menu = new frmSubMenu(netPath);
    menu->show();
    menu->imgDeskTop_Click();
    EXPECT_TRUE(menu.isNull() || !menu->isVisible());
}

TEST_F(ToolWindowsTest, FileMenuUnfoldsInSevenTicks) {
    QPointer<frmSubMenu> menu = new frmSubMenu(netPath);
    menu->OTimer.stop();  // tick by hand
    EXPECT_EQ(menu->size(), QSize(17, 7)) << "the first tick ran at load: 250 x 100 twips";
    // Counting starts at one because the constructor already ran the first tick. Six ticks by hand
    // reach 101 x 25, and the cap of 20 stops the loop if the flags never come true.
    int ticks = 1;
    while (!(menu->heightDone && menu->widthDone) && ticks < 20) {
        menu->OTimer_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(menu->size(), QSize(101, 25));
    EXPECT_EQ(menu->imgNetwork->toolTip(), QStringLiteral("Direct input/Network"));
    delete menu;

    // The network button hands TxtNetPath to the path entry window.
    netPath = base + "/music/";
    menu = new frmSubMenu(netPath);
    menu->imgNetwork_Click();
    auto* entry = qobject_cast<frmNetwork*>(QApplication::activeModalWidget());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->TxtNetwork->text(), base + "/music/");
    entry->close();
}

// frmCD starts a ten-second single-shot timer when built. Restarting it with interval 0 runs the
// tick at once, and waitFor polls for up to five seconds for the window to hide.
TEST(CdWaitWindow, WaitsTenSecondsThenCloses) {
    player::frmCD w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KOVA CD-ROM reading..."));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("CD-ROMを読み込んでいます しばらくお待ちください"));
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_TRUE(w.Timer1.isSingleShot());
    EXPECT_EQ(w.Timer1.interval(), 10000);
    w.show();
    w.Timer1.setInterval(0);  // the tick itself, without the wait
    w.Timer1.start();
    EXPECT_TRUE(test::waitFor([&] { return !w.isVisible(); }, 5000));
}
