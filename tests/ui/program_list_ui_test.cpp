// The program list in the whole program: drops on the panel and on the
// list, the widened panel, the program button and key, the pickers.
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include "config/twips.h"
#include "panels/widgets/image_button.h"
#include "playlist/list_pickers.h"
#include "playlist/m3u_file.h"
#include "tools/pickers/ask.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using panels::ActionId;
using playlist::ProgramList;

// A drop as a file manager makes it: a text/uri-list of file addresses.
void dropUris(QWidget* target, const QStringList& paths) {
    // The mime data sits on the stack and both events point at it, so it must outlive both
    // sendEvent calls. Each path becomes an encoded file URL ended by CRLF, the line ending
    // text/uri-list uses.
    QMimeData mime;
    QByteArray uris;
    for (const QString& p : paths) uris += QUrl::fromLocalFile(p).toEncoded() + "\r\n";
    mime.setData(QStringLiteral("text/uri-list"), uris);
    // Both events hit the target's centre, and the drag-enter goes before the drop, in the order a
    // real drag delivers them.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

class ProgramListUi : public PanelTest {
protected:
    // The ask handler is cleared before the base teardown, so no later test keeps a lambda that
    // captures this fixture's questions.
    void TearDown() override {
        tools::setAskHandler({});
        PanelTest::TearDown();
    }
    // Each name gets its own copy of the one mono MP3 fixture in the temporary folder. The full
    // paths come back in the given order, which tests compare with the list's entries.
    QStringList copies(const QStringList& names) {
        QStringList out;
        for (const QString& n : names) {
            QFile::copy(fixture("l3_44k_mono.mp3"), dir.filePath(n));
            out << dir.filePath(n);
        }
        return out;
    }
    // Every question box is answered at once with b, and its text is recorded, so a test can check
    // which questions were asked and in what order.
    void answer(QMessageBox::StandardButton b) {
        tools::setAskHandler(
            [this, b](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
                questions << text;
                return b;
            });
    }
    QStringList questions;
};

TEST_F(ProgramListUi, ThreeFilesDroppedOnThePanelWaitInANormalProgram) {
    auto& p = start();
    const QStringList three = copies({"曲1.mp3", "曲2.mp3", "曲3.mp3"});
    dropUris(p.form1.lbTrackName, three);  // a label passes drops to the panel
    // Two drops of the same three files still leave three entries, unlike the drop on the list
    // further down, which appends even a file already there.
    dropUris(&p.form1, three);
    EXPECT_EQ(p.list.mode(), ProgramList::Mode::Normal);
    EXPECT_EQ(p.list.entries(), three);
    // Minus one means no entry is open yet: the program waits for Next.
    EXPECT_EQ(p.list.current(), -1);
    EXPECT_NE(p.form1.lbState->text(), "PLAY");
    // The panel widens to the list width, converted from twips by tw.
    EXPECT_EQ(p.form1.width(), tw(panels::Form1::kListWidthTwips));
    EXPECT_EQ(p.form1.MP3List->model()->rowCount(), 3);
    EXPECT_TRUE(p.form1.btUnPgm->isVisibleTo(&p.form1));
    EXPECT_FALSE(p.form1.btPgm->isVisibleTo(&p.form1));
    EXPECT_TRUE(p.form8.btNextS->isVisibleTo(&p.form8));
    EXPECT_EQ(p.form8.btPgmS->toolTip(), QStringLiteral("プログラム再生終了"));
    // Next opens the first and, as nothing played, does not play it.
    p.actions.trigger(ActionId::NextEntry);
    EXPECT_EQ(p.settings.st.diswin, three[0]);
    EXPECT_EQ(p.form1.MP3List->currentIndex().row(), 0);
    EXPECT_EQ(p.form1.windowTitle(), QStringLiteral("Track 1：KOVA PROGRAM MODE"));
    // Files dropped on the list are appended, nothing else changes.
    dropUris(p.form1.MP3List->viewport(), {three[1]});
    // The list drop adds three[1] a second time, giving four entries, and leaves the open entry at
    // 0.
    EXPECT_EQ(p.list.count(), 4);
    EXPECT_EQ(p.list.current(), 0);
}

TEST_F(ProgramListUi, EndingAsksListSaveAndNarrowsThePanel) {
    auto& p = start();
    const QStringList two = copies({"a.mp3", "b.mp3"});
    p.dropFiles(two);
    answer(QMessageBox::Yes);
    p.actions.trigger(ActionId::EndProgram);
    // Exactly one question is asked, the save question. Yes writes the list to the file named by
    // LbM3uList, which is read back below.
    EXPECT_EQ(questions, QStringList{ProgramList::kSaveQuestion});
    EXPECT_EQ(p.list.mode(), ProgramList::Mode::Off);
    EXPECT_EQ(p.form1.width(), tw(panels::Form1::kWidthTwips));
    EXPECT_TRUE(p.form1.btPgm->isVisibleTo(&p.form1));
    EXPECT_FALSE(p.form8.btNextS->isVisibleTo(&p.form8));
    const auto saved = playlist::readM3uFile(p.settings.st.LbM3uList);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 2);
    EXPECT_EQ(saved->at(1).path, two[1]);
}

TEST_F(ProgramListUi, TheWidenedPanelStaysOnScreenAndGoesBack) {
    auto& p = start();
    const QRect work = p.form1.screen()->availableGeometry();
    // The panel is set 5 pixels from the work area's right edge, so widening it in place would run
    // off screen. It must shift left, which PanelShifted records.
    p.form1.move(work.right() - p.form1.width() - 5, work.top() + 20);
    const int left = p.form1.x();
    p.dropFiles(copies({"a.mp3", "b.mp3"}));
    EXPECT_TRUE(p.player.flags.PanelShifted);
    EXPECT_LE(p.form1.frameGeometry().right(), work.right() + 1);
    p.actions.trigger(ActionId::ListHide);
    // Hiding the list puts the panel back at the x it had before the shift.
    EXPECT_EQ(p.form1.x(), left);
    EXPECT_FALSE(p.player.flags.PanelShifted);
    EXPECT_TRUE(p.form1.btPgmOpA->isVisibleTo(&p.form1));
    EXPECT_EQ(p.list.mode(), ProgramList::Mode::Normal);  // the program plays on
}

TEST_F(ProgramListUi, TheProgramKeyAsksForTheMenuOrEndsTheProgram) {
    auto& p = start();
    int menus = 0;
    QObject::connect(program.get(), &app::Program::programMenuRequested, [&menus] { ++menus; });
    p.actions.triggerKey(76);  // L
    EXPECT_EQ(menus, 1);
    p.dropFiles(copies({"a.mp3", "b.mp3"}));
    // Once a program runs, the same key ends it instead of asking for the menu. No answers the
    // save question, and the menu count stays at 1.
    answer(QMessageBox::No);
    p.actions.triggerKey(76);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(p.list.mode(), ProgramList::Mode::Off);
}

TEST_F(ProgramListUi, ThePickersStartProgramsAndAddFiles) {
    auto& p = start();
    const QString album = dir.filePath("アルバム");
    QDir().mkpath(album);
    // The folder gets two MP3 files, one with an upper-case extension, and a text file. The count
    // of 2 below shows that only the MP3 files enter the program.
    for (const char* n : {"02 二.MP3", "01 一.mp3", "notes.txt"})
        QFile::copy(fixture("l3_44k_mono.mp3"), album + "/" + QString::fromUtf8(n));
    // Folder program through frmFolder.
    playlist::ListPicker& folder = p.folderPicker();
    // Presetting to a file selects its folder in Dir2.
    folder.presetTo(album + "/01 一.mp3");
    EXPECT_EQ(folder.Dir2->path(), album);
    folder.Command1_Click();
    EXPECT_EQ(p.list.mode(), ProgramList::Mode::Folder);
    EXPECT_EQ(p.list.count(), 2);
    // The entry opened is the preset file.
    EXPECT_EQ(p.settings.st.diswin, album + "/01 一.mp3");
    EXPECT_TRUE(p.form1.Mp3Folder->isVisibleTo(&p.form1));
    EXPECT_FALSE(p.form1.btup->isVisibleTo(&p.form1));
    p.actions.trigger(ActionId::EndProgram);
    // A list file through frmM3uPic; then Listpic appends a file.
    const QString m3u = album + "/list.m3u";
    ASSERT_TRUE(playlist::writeM3uFile(m3u, {album + "/02 二.MP3"}));
    playlist::ListPicker& lists = p.m3uPic();
    lists.presetTo(m3u);
    // setFileName selects the list file in File2 and reports whether it could.
    ASSERT_TRUE(lists.File2->setFileName("list.m3u"));
    lists.Command1_Click();
    EXPECT_EQ(p.settings.st.LbM3uList, m3u);
    EXPECT_EQ(p.list.entries(), QStringList{album + "/02 二.MP3"});
    playlist::ListPicker& add = p.listpic();
    add.presetTo(m3u);
    add.show();
    // Without a chosen file, Command1 leaves the picker open and adds nothing.
    add.Command1_Click();  // no file chosen: stays open
    EXPECT_TRUE(add.isVisible());
    ASSERT_TRUE(add.File2->setFileName("01 一.mp3"));
    add.Command1_Click();
    EXPECT_FALSE(add.isVisible());
    // The chosen file is appended after the list's single entry, so it sits at index 1.
    EXPECT_EQ(p.list.count(), 2);
    EXPECT_EQ(p.list.entry(1), album + "/01 一.mp3");
}

}  // namespace
}  // namespace kova::test
