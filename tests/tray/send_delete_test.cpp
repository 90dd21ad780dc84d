// Send-to and deleting the chosen file, in the running program: copies
// that never replace, programs started with the file as one argument, and
// the file being played released before it goes.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <unistd.h>

#include "panels/form1.h"
#include "panels/form8.h"
#include "player/form3.h"
#include "player/player.h"
#include "tools/pickers/file_list.h"
#include "tray/frm_send.h"
#include "tray/task_j.h"
#include "tray_env.h"

namespace kova::test {
namespace {

// Adds helpers for the send window: the send-to folder inside the test's data home, copies of the
// fixture, and a shell script that records the arguments it received.
class SendDeleteTest : public TrayTest {
protected:
    // SetUp points XDG_DATA_HOME at dir/data, so this path lies inside the test's folder; the
    // trailing slash lets entry names be appended directly.
    QString sendTo() const { return dir.filePath("data/kova/SendTo/"); }
    QString copyFixture(const QString& to) {
        // Parent folders are made first because QFile::copy creates none and fails when the target
        // already exists.
        QDir().mkpath(QFileInfo(to).path());
        EXPECT_TRUE(QFile::copy(fixture("l3_44k_joint_cbr128.mp3"), to));
        return to;
    }
    // A program that writes the arguments it got into `out`, one per
    // record, so a test sees exactly how the file arrived.
    QString recorder(const QString& out) {
        // Every call rewrites the same script; only the output path differs, so each case reads
        // its own file.
        const QString path = dir.filePath("recorder.sh");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to out.part and then renames it to out, so the output appears complete
        // at once and recorded never reads a half-written list.
        f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n<end>\\n' \"$a\"; done > '" + out + ".part'\nmv '" + out +
                 ".part' '" + out + "'\n")
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }
    QStringList recorded(const QString& out) {
        // The program is started without being waited for, so its output is polled for up to 10 s;
        // on timeout a marker list is returned so the comparison fails readably.
        if (!waitFor([&] { return QFileInfo::exists(out); }, 10000)) return {"<nothing recorded>"};
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Every argument ends with the separator, so splitting leaves an empty last piece:
        // "a\n<end>\nb\n<end>\n" gives a, b and "", and removing that yields a, b; an empty file
        // gives [""] and so no arguments.
        QStringList args = QString::fromUtf8(f.readAll()).split("\n<end>\n");
        args.removeLast();
        return args;
    }
    tray::FrmSend& sendWindow(const QString& file) {
        // The window must already be loaded by the send-to item; the file box is set on each call
        // so every case sends the same file.
        tray::FrmSend* w = program->frmSendLoaded();
        EXPECT_NE(w, nullptr);
        w->TxtSendFile->setText(file);
        return *w;
    }
    void pick(tray::FrmSend& w, const QString& entry) {
        // An exact match that finds exactly one entry is required, and choosing it must enable the
        // send button.
        const auto items = w.SendFileList->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        w.SendFileList->setCurrentItem(items.first());
        EXPECT_TRUE(w.Command1->isEnabled());
    }
};

TEST_F(SendDeleteTest, SendingNeedsAnOpenFile) {
    auto& p = startWithTray();
    item("mnSendTo")->trigger();
    EXPECT_EQ(askedTexts(), QStringList{"ファイルを開いていません"});
    EXPECT_EQ(p.frmSendLoaded(), nullptr);
    // A file that failed to open shows "ERROR": nothing is open either.
    p.player.openFile(dir.filePath("missing.mp3"));
    ASSERT_EQ(p.form1.lbTrackName->text(), "ERROR");
    item("mnSendTo")->trigger();
    EXPECT_EQ(askedTexts(), (QStringList{"ファイルを開いていません", "ファイルを開いていません"}));
    EXPECT_EQ(p.frmSendLoaded(), nullptr);
    const QString file = fixture("l3_44k_joint_cbr128.mp3");
    ASSERT_TRUE(p.player.openFile(file));
    item("mnSendTo")->trigger();
    ASSERT_NE(p.frmSendLoaded(), nullptr);
    EXPECT_TRUE(p.frmSendLoaded()->isVisible());
    EXPECT_EQ(p.frmSendLoaded()->TxtSendFile->text(), file);
    // First use made the folder with its one entry.
    EXPECT_EQ(p.frmSendLoaded()->SendFileList->count(), 1);
    EXPECT_EQ(p.frmSendLoaded()->SendFileList->item(0)->text(), "Documents");
}

TEST_F(SendDeleteTest, ACopyIntoAFolderAsksBeforeTakingAnotherName) {
    auto& p = startWithTray();
    const QString file = copyFixture(dir.filePath("music/song.mp3"));
    QDir().mkpath(dir.filePath("box"));
    QFile old(dir.filePath("box/song.mp3"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("mine");
    old.close();
    ASSERT_TRUE(p.player.openFile(file));
    item("mnSendTo")->trigger();
    // The folder enters the send-to list as a symbolic link; setFolder on the current folder
    // rereads the list so the new entry appears.
    ASSERT_TRUE(QFile::link(dir.filePath("box"), sendTo() + "box"));
    tray::FrmSend& w = sendWindow(file);
    w.setFolder(w.folder());
    pick(w, "box");
    EXPECT_EQ(w.LbInfo->text(), dir.filePath("box") + "/");
    answers = {QMessageBox::No};
    // Command1_Click is the send button's handler, called directly.
    w.Command1_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].icon, QMessageBox::Question);
    EXPECT_TRUE(asked[0].text.contains("song (2).mp3"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "mine");
    old.close();
    // After No nothing is written: the folder still holds only the old file, with its content
    // unchanged.
    EXPECT_EQ(QDir(dir.filePath("box")).entryList(QDir::Files), QStringList{"song.mp3"});
    answers = {QMessageBox::Yes};
    w.Command1_Click();
    EXPECT_EQ(QFileInfo(dir.filePath("box/song (2).mp3")).size(), QFileInfo(file).size());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "mine");
    EXPECT_EQ(asked.back().text, "コピーは完了しました　：" + dir.filePath("box/song (2).mp3"));
    EXPECT_TRUE(w.isVisible()) << "the window stays open";
}

TEST_F(SendDeleteTest, AProgramGetsTheFileAsOneArgumentWhateverItsName) {
    auto& p = startWithTray();
    // Blanks, quotes, a '%' code and shell characters in the name.
    const QString file = copyFixture(dir.filePath("music/my \"best\" song's %f $x;.mp3"));
    ASSERT_TRUE(p.player.openFile(file));
    item("mnSendTo")->trigger();
    const struct {
        const char* entry;
        QByteArray desktop;  // empty: a link to the program
        QStringList args;
    } cases[] = {
        {"recorder", {}, {file}},
        {"rec.desktop", "[Desktop Entry]\nType=Application\nName=Rec\nExec=\"@REC@\" --one %f\n", {"--one", file}},
        {"rec2.desktop", "[Desktop Entry]\nName=Rec2\nExec=@REC@ --name %c\n", {"--name", "Rec2", file}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Output files are numbered argv0.out, argv1.out, argv2.out, so a late write from one case
        // cannot satisfy the next.
        const QString out = dir.filePath(QStringLiteral("argv%1.out").arg(n++));
        const QString rec = recorder(out);
        const QString entry = sendTo() + c.entry;
        // A leftover entry of the same name is removed first, since QFile::link does not replace
        // an existing file.
        QFile::remove(entry);
        if (c.desktop.isEmpty()) {
            ASSERT_TRUE(QFile::link(rec, entry));
        } else {
            QFile d(entry);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            // @REC@ becomes the recorder's path; the first entry quotes it inside Exec, the second
            // does not.
            d.write(QByteArray(c.desktop).replace("@REC@", rec.toUtf8()));
        }
        tray::FrmSend& w = sendWindow(file);
        w.setFolder(w.folder());
        // A desktop entry is listed under its Name field, a link under its file name.
        const QString shown = c.desktop.isEmpty() ? c.entry : QString(c.entry).startsWith("rec2") ? "Rec2" : "Rec";
        pick(w, shown);
        EXPECT_EQ(w.LbInfo->text(), rec) << c.entry;
        w.Command1_Click();
        EXPECT_EQ(recorded(out), c.args) << c.entry;
        EXPECT_EQ(asked.back().icon, QMessageBox::Information) << c.entry;
    }
    // An entry that is neither folder nor program fails with the message.
    tray::FrmSend& w = sendWindow(file);
    // The link points at a path that does not exist, so the entry is neither a folder nor a
    // program.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), sendTo() + "broken"));
    w.setFolder(w.folder());
    pick(w, "broken");
    w.Command1_Click();
    EXPECT_TRUE(asked.back().text.startsWith("正しく選択されていないか、操作に失敗しました"));
    EXPECT_EQ(asked.back().icon, QMessageBox::Warning);
}

TEST_F(SendDeleteTest, DeletingTheChosenFile) {
    auto& p = startWithTray();
    const QString folder = dir.filePath("del");
    const QString a = copyFixture(folder + "/a.mp3");
    const QString b = copyFixture(folder + "/b.mp3");
    player::Form3& f3 = p.form3();
    ASSERT_TRUE(f3.File2->setPath(folder));
    // The file list's right button brings the file popup.
    emit f3.File2->contextRequested(QPoint(5, 5));
    EXPECT_TRUE(p.taskJ.FileList->isVisible());
    closeMenus();

    // Nothing chosen: said, nothing asked.
    f3.File2->setCurrentItem(nullptr);
    item("mnFDelete")->trigger();
    EXPECT_EQ(askedTexts(), QStringList{"ファイルが選択されていません"});
    asked.clear();

    // Not confirmed: kept.
    ASSERT_TRUE(f3.File2->setFileName("b.mp3"));
    answers = {QMessageBox::No};
    item("mnFDelete")->trigger();
    EXPECT_EQ(askedTexts(), QStringList{"b.mp3を削除しますか？"});
    EXPECT_EQ(asked[0].title, "KOVA-CHECK");
    EXPECT_TRUE(QFileInfo::exists(b));
    asked.clear();

    // The file playing, release refused: cancelled, still playing.
    ASSERT_TRUE(p.player.openFile(a));
    ASSERT_TRUE(f3.File2->setFileName("a.mp3"));
    // Two answers are queued: Yes to the delete question, then No to releasing the playing file,
    // which cancels and says so.
    answers = {QMessageBox::Yes, QMessageBox::No};
    item("mnFDelete")->trigger();
    EXPECT_EQ(askedTexts(),
              (QStringList{"a.mp3を削除しますか？", "a.mp3がKOVA PLAYERで使用中です。解除して続行しますか？",
                           "処理を取り消しました"}));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(p.player.getState(), 1);
    asked.clear();

    // Released and deleted; the panels forget the file.
    answers = {QMessageBox::Yes, QMessageBox::Yes};
    item("mnFDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(p.player.getState(), 0);
    EXPECT_TRUE(p.settings.st.diswin.isEmpty());
    EXPECT_TRUE(p.form1.lbTrackName->text().isEmpty());
    EXPECT_TRUE(p.form1.lbTotalSec->text().isEmpty());
    EXPECT_EQ(p.form1.windowTitle(), "KOVA PLAYER");
    EXPECT_EQ(p.form8.Sdiswin->text(), "ERROR!");
    EXPECT_EQ(p.form8.windowTitle(), "KOVA PLAYER");
    EXPECT_EQ(tray->tip, "：KOVA");
    EXPECT_TRUE(f3.File2->findItems("a.mp3", Qt::MatchExactly).isEmpty());
    // Only a.mp3 leaves the list, so b.mp3 remains as its one entry.
    EXPECT_EQ(f3.File2->count(), 1);
    asked.clear();

    // A file that cannot be deleted: said, and the file is still there.
    if (::geteuid() != 0) {
        // Without write permission on its folder, b.mp3 cannot be removed.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        ASSERT_TRUE(f3.File2->setFileName("b.mp3"));
        answers = {QMessageBox::Yes};
        item("mnFDelete")->trigger();
        EXPECT_EQ(asked.back().text, "削除に失敗しました");
        EXPECT_EQ(asked.back().icon, QMessageBox::Warning);
        EXPECT_TRUE(QFileInfo::exists(b));
        // Write permission is restored so the test folder can be cleaned up afterwards.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

}  // namespace
}  // namespace kova::test
