// The file-selection window in the whole program: OK, Cancel, the history
// and its settings keys, the lists following the current file.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "pick_env.h"
#include "player/form3.h"
#include "tools/frm_sub_menu.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"
#include "tools/pickers/picker_registry.h"

using namespace kova;
using player::Form3;

namespace {

// Each test gets, on top of PanelTest's setup, a music folder inside the fixture's temp folder. It
// holds two MP3 fixtures copied as a.mp3 and b.mp3, so the file list there shows exactly two audio
// files.
class Form3Test : public test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // canonicalPath resolves symbolic links in the temp path, so every expected path built
        // from music is in resolved form.
        music = QDir(dir.path()).canonicalPath() + "/music";
        QDir().mkpath(music);
        ASSERT_TRUE(QFile::copy(test::fixture("l3_44k_joint_cbr128.mp3"), music + "/a.mp3"));
        ASSERT_TRUE(QFile::copy(test::fixture("l3_44k_mono.mp3"), music + "/b.mp3"));
    }
    // Chooses `name` in `folder` and presses OK.
    void openThroughOk(Form3& w, const QString& folder, const QString& name) {
        // An ASSERT here returns from this helper only, not from the calling test. A failed
        // setPath or setFileName skips the OK press, and the test still goes on to its own checks.
        ASSERT_TRUE(w.Dir2->setPath(folder));
        ASSERT_TRUE(w.File2->setFileName(name)) << name.toStdString();
        w.Command1_Click();
    }
    // Gives n copies of Form3::kNone, the text an unused history item holds. The history reads as
    // ten items here, so none(10) is a history with nothing in it.
    QStringList none(int n) { return QStringList(n, Form3::kNone); }

    QString music;
};

}  // namespace

TEST_F(Form3Test, HistoryKeepsEveryOpenAndAHistoryOpenLeavesItAlone) {
    auto& p = start();
    Form3& w = p.form3();
    // There are ten actions, History[0] to History[9], named History01 to History10.
    EXPECT_EQ(w.history(), none(10)) << "unused items read None...";
    EXPECT_EQ(w.History[0]->objectName(), QStringLiteral("History01"));
    EXPECT_EQ(w.History[9]->objectName(), QStringLiteral("History10"));

    const QString a = music + "/a.mp3", b = music + "/b.mp3";
    // OK on a file plays it: the file becomes settings.st.diswin and the main form's state label
    // reads PLAY.
    openThroughOk(w, music, "a.mp3");
    EXPECT_EQ(p.settings.st.diswin, a);
    EXPECT_EQ(p.form1.lbState->text(), QStringLiteral("PLAY"));
    openThroughOk(w, music, "a.mp3");
    // Every OK records, a repeat too, so the same path fills two items.
    EXPECT_EQ(w.history(), QStringList({a, a}) + none(8)) << "the same file twice takes two items";

    // From History05: plays it and records nothing. The history lives in the
    // settings; the menu shows it.
    p.settings.setHistory({"/x/1.mp3", "/x/2.mp3", "/x/3.mp3", "/x/4.mp3", b, "/x/6.mp3"});
    const QStringList before = w.history();
    // History[4] is the fifth item, b. Triggering it sets FromHistory and plays b without putting
    // it into the history again.
    w.History[4]->trigger();
    EXPECT_TRUE(w.FromHistory);
    EXPECT_EQ(p.settings.st.diswin, b);
    EXPECT_EQ(p.form1.lbState->text(), QStringLiteral("PLAY"));
    EXPECT_EQ(w.history(), before);
    // The next OK records again, and the oldest item drops out.
    p.settings.setHistory({"/x/1.mp3", "/x/2.mp3", "/x/3.mp3", "/x/4.mp3", b, "/x/6.mp3", "/x/7.mp3", "/x/8.mp3",
                           "/x/9.mp3", "/x/10.mp3"});
    // With ten items set, OK puts a first and pushes the tenth, /x/10.mp3, off the end, which
    // leaves /x/9.mp3 last. FromHistory goes back to false.
    openThroughOk(w, music, "a.mp3");
    EXPECT_FALSE(w.FromHistory);
    EXPECT_EQ(w.history().first(), a);
    EXPECT_EQ(w.history().last(), QStringLiteral("/x/9.mp3"));

    // An unused item: the error display, and the history stays.
    const QStringList now = w.history();
    p.settings.setHistory(QStringList{a});
    // With one item set, History[3] holds kNone. Triggering it marks the error in the main form's
    // track name and in this window's title. The history stays as it was: a, then nine unused
    // items.
    w.History[3]->trigger();
    EXPECT_EQ(p.form1.lbTrackName->text(), QStringLiteral("ERROR"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Error!"));
    EXPECT_EQ(w.history(), QStringList{a} + none(9));
}

TEST_F(Form3Test, AnAmpersandInAPathShowsAsItIs) {
    auto& p = start();
    // QAction reads & as a mnemonic marker, so the action text doubles it to show it literally.
    // history() still returns the path as stored.
    p.form3().setHistory({"/music/Rock & Roll.mp3"});
    EXPECT_EQ(p.form3().History[0]->text(), QStringLiteral("/music/Rock && Roll.mp3"));
    EXPECT_EQ(p.form3().history().first(), QStringLiteral("/music/Rock & Roll.mp3"));
}

// The chosen folder is deleted between the choice and OK. A warning naming the full path is
// recorded and the title goes back to kCaption. The window stays open, and neither the current
// file nor the history changes.
TEST_F(Form3Test, OkOnAFolderThatVanishedWarnsAndKeepsTheCurrentFile) {
    auto& p = start();
    Form3& w = p.form3();
    openThroughOk(w, music, "b.mp3");
    ASSERT_EQ(p.settings.st.diswin, music + "/b.mp3");
    const QString other = QDir(dir.path()).canonicalPath() + "/other";
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(music + "/a.mp3", other + "/c.mp3"));
    // bteject_Click shows this window again after the first OK hid it.
    p.bteject_Click();
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(w.Dir2->setPath(other));
    ASSERT_TRUE(w.File2->setFileName("c.mp3"));
    ASSERT_TRUE(QDir(other).removeRecursively());
    w.Command1_Click();
    // The PanelTest fixture fills messages. The expected text is the fixed warning followed by the
    // path.
    EXPECT_EQ(messages, QStringList{QStringLiteral("ファイルを開く事ができません") + other + "/c.mp3"});
    EXPECT_EQ(w.windowTitle(), Form3::kCaption);
    EXPECT_EQ(p.settings.st.diswin, music + "/b.mp3");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.history().first(), music + "/b.mp3");

    // No file chosen: the same warning.
    messages.clear();
    ASSERT_TRUE(w.Dir2->setPath(music));
    // With no file selected the path is the folder plus a slash, and OK gives the same warning
    // with that path.
    w.File2->clearSelection();
    w.Command1_Click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("ファイルを開く事ができません") + music + "/"});
}

TEST_F(Form3Test, OpenButtonShowsTheWindowAtTheCurrentFileAndOkHidesIt) {
    auto& p = start();
    p.settings.st.diswin = music + "/b.mp3";
    // Opening diswin for playback points Dir2 at the file's folder even before the window is
    // shown.
    p.player.NormalOpen();
    Form3& w = p.form3();
    EXPECT_EQ(w.Dir2->path(), music) << "playback points the lists at the file's folder";
    // Dir2 is moved to / first, to show that opening the window brings the lists back to the
    // current file's folder.
    ASSERT_TRUE(w.Dir2->setPath(QStringLiteral("/")));
    p.bteject_Click();
    EXPECT_TRUE(w.isVisible());
    // While the window is shown its title names MPx or WAV; after a file is opened it reads Audio
    // file.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("File Select(MPx or WAV Audio file)"));
    EXPECT_EQ(w.Dir2->path(), music);
    EXPECT_EQ(w.File2->count(), 2);
    EXPECT_EQ(w.Command1->toolTip(), QStringLiteral("ファイルを開く"));
    // A double click on a file is OK.
    w.File2->setFileName("a.mp3");
    // Emitting fileDoubleClicked directly takes the same path as OK: the file plays, the window
    // hides and the main title shows the path.
    emit w.File2->fileDoubleClicked();
    EXPECT_EQ(p.settings.st.diswin, music + "/a.mp3");
    EXPECT_FALSE(w.isVisible()) << "opening hides the window";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("File Select(Audio file)"));
    EXPECT_EQ(p.form1.windowTitle(), music + "/a.mp3：KOVA");
    p.bteject_Click();
    // Command2 hides the window without opening anything.
    w.Command2_Click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Form3Test, HistoryAndFolderComeFromTheSettingsAndGoBack) {
    // The ini names a.mp3 as the current file and holds three history keys: a real file, a missing
    // file and an empty value.
    writeIni(QStringLiteral(
                 "[KOVA]\nVersion=201RSX\n[Setting]\nFileName=%1/a.mp3\n[History]\n01=%1/a.mp3\n02=/gone.mp3\n03=\n")
                 .arg(music)
                 .toUtf8());
    auto& p = start();
    Form3& w = p.form3();
    // The missing file is kept as loaded. The empty 03 reads as unused, like 04 to 10.
    EXPECT_EQ(w.history(), QStringList({music + "/a.mp3", "/gone.mp3"}) + none(8));
    EXPECT_EQ(w.Dir2->path(), music) << "the reopened file's folder";
    // Drive2 is moved to the drive entry that holds that folder.
    EXPECT_EQ(w.Drive2->drive(), w.Drive2->currentEntry()->driveText());
    openThroughOk(w, music, "b.mp3");
    // After the OK on b, saving writes b as 01 and shifts the loaded items down one key. Unused
    // items are written with the kNone text.
    p.SavKOVAini();
    const QString ini = iniText();
    EXPECT_TRUE(
        ini.contains(QStringLiteral("[History]\n01=%1/b.mp3\n02=%1/a.mp3\n03=/gone.mp3\n04=None...\n").arg(music)))
        << ini.toStdString();
}

// imgProg_Click sets LbSysDir to config::IniPath() and moves Dir2 to the fixture's temp folder.
// Only the first visible picker in the registry order is moved, so the Listpic picker stays at /
// until Form3 is hidden.
TEST_F(Form3Test, FileMenuFolderButtonsServeTheFileSelectionWindowFirst) {
    auto& p = start();
    Form3& w = p.form3();
    p.bteject_Click();
    // Another picker, visible too, comes later in the order.
    QWidget other;
    tools::DriveList otherDrive(&other);
    tools::FolderList otherFolder(&other);
    otherFolder.setPath(QStringLiteral("/"));
    // Registering under PickerId::Listpic places this picker after the file-selection window in
    // the order.
    tools::registerPicker(tools::PickerId::Listpic, &other, &otherDrive, &otherFolder);
    other.show();

    auto* menu = new tools::frmSubMenu(p.settings.st.TxtNetPath);
    menu->imgProg_Click();
    EXPECT_EQ(w.LbSysDir->text(), config::IniPath());
    EXPECT_EQ(w.Dir2->path(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(otherFolder.path(), QStringLiteral("/"));

    // With Form3 hidden, the next press moves the other picker's folder list instead.
    w.hide();
    menu = new tools::frmSubMenu(p.settings.st.TxtNetPath);
    menu->imgProg_Click();
    EXPECT_EQ(otherFolder.path(), QDir::cleanPath(dir.path())) << "the next visible picker";
}
