// The drive, folder and file parts on real folders.
#include <QSignalSpy>
#include <QTest>

#include "pick_env.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"

using namespace kova;
using namespace kova::tools;
using kova::test::touch;

namespace {

// The audio pattern is a set of wildcards joined by semicolons, each matched regardless of case.
const QString kAudio = QStringLiteral("*.mp3;*.mp2;*.mp1;*.mpg;*.rmp;*.wav");

// What a double click sends a widget: press, release, double click, release.
void doubleClick(QWidget* w, const QPoint& at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Returns the text of every row in order, for comparing a list widget with a QStringList.
QStringList itemTexts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

}  // namespace

// notes.txt, noext, the dot file .hidden.mp3 and the folder named folder.mp3 are left out. The
// rest sort by name ignoring case, with A.MP3 before a.mp3 as listed in expected.
TEST(FileListPart, PatternIgnoresCaseHidesDotFilesAndSortsStably) {
    QTemporaryDir dir;
    for (const char* name :
         {"b.mp3", "A.MP3", "a.mp3", "c.Wav", "notes.txt", ".hidden.mp3", "x.rmp", "y.mpg", "noext", "z.mp1", "Z.mp2"})
        touch(dir.filePath(name));
    QDir(dir.path()).mkdir(QStringLiteral("folder.mp3"));
    const QStringList expected{"A.MP3", "a.mp3", "b.mp3", "c.Wav", "x.rmp", "y.mpg", "z.mp1", "Z.mp2"};
    EXPECT_EQ(matchingFiles(dir.path(), kAudio), expected);
    // *.* matches the ten visible files, noext included, while the folder and the hidden file stay
    // out.
    EXPECT_EQ(matchingFiles(dir.path(), QStringLiteral("*.*")).size(), 10) << "every visible file, also without a dot";

    FileList list;
    list.setPattern(kAudio);
    QSignalSpy changed(&list, &FileList::pathChanged);
    // setPath fills the rows and raises pathChanged once. No file is selected until setFileName.
    ASSERT_TRUE(list.setPath(dir.path()));
    EXPECT_EQ(itemTexts(list), expected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(list.fileName().isEmpty()) << "nothing chosen yet";
    ASSERT_TRUE(list.setFileName(QStringLiteral("c.Wav")));
    EXPECT_EQ(list.fileName(), QStringLiteral("c.Wav"));

    QSignalSpy clicks(&list, &FileList::fileClicked), doubles(&list, &FileList::fileDoubleClicked);
    list.show();
    // Row 2 is b.mp3 in the expected order. A left click selects it and raises fileClicked.
    const QRect r = list.visualItemRect(list.item(2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.fileName(), QStringLiteral("b.mp3"));
    doubleClick(list.viewport(), r.center());
    EXPECT_EQ(doubles.count(), 1);
    QSignalSpy context(&list, &FileList::contextRequested);
    // A right-button press raises contextRequested and also selects the row under the mouse.
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(context.count(), 1);
    EXPECT_EQ(list.fileName(), QStringLiteral("A.MP3")) << "the right button chooses the file under it";

    // A folder that is gone is refused; the list stays.
    EXPECT_FALSE(list.setPath(dir.filePath("gone")));
    EXPECT_EQ(list.path(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(changed.count(), 1);
}

// subfolderNames sorts ignoring case, hides dot folders and lists only direct children, no files.
TEST(FolderListPart, ShowsThePathAndSubfoldersAndGoesThereOnDoubleClick) {
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    for (const char* sub : {"beta", "Alpha", ".secret", "gamma/deeper"}) QDir(base).mkpath(QLatin1String(sub));
    touch(base + "/file.mp3");
    EXPECT_EQ(subfolderNames(base), (QStringList{"Alpha", "beta", "gamma"}));

    FolderList list;
    QSignalSpy changed(&list, &FolderList::changed);
    ASSERT_TRUE(list.setPath(base + "/"));
    EXPECT_EQ(list.path(), base) << "kept without the trailing slash";
    EXPECT_EQ(changed.count(), 1);
    // The list shows /, then one row per path component, then the subfolders. For a base of
    // /tmp/x, depth is 2 and the six rows are /, tmp, x, Alpha, beta, gamma.
    const int depth = int(base.split('/', Qt::SkipEmptyParts).size());
    ASSERT_EQ(list.count(), depth + 1 + 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("/"));
    EXPECT_EQ(list.item(depth)->text().trimmed(), QFileInfo(base).fileName());
    EXPECT_EQ(list.item(depth + 1)->text().trimmed(), QStringLiteral("Alpha"));
    EXPECT_FALSE(itemTexts(list).join(',').contains(".secret"));

    // The widget is made tall enough for every row, so each row's rectangle is on screen for the
    // clicks.
    list.resize(300, 40 * list.count());
    list.show();
    // Row depth + 3 is gamma, the third subfolder; a double click enters it and raises changed.
    doubleClick(list.viewport(), list.visualItemRect(list.item(depth + 3)).center());
    EXPECT_EQ(list.path(), base + "/gamma");
    EXPECT_EQ(changed.count(), 2);
    // Up again through the path line; setting the same path raises nothing.
    doubleClick(list.viewport(), list.visualItemRect(list.item(depth)).center());
    EXPECT_EQ(list.path(), base);
    // Setting the path already shown returns true without raising changed, which stays at three.
    EXPECT_TRUE(list.setPath(base));
    EXPECT_EQ(changed.count(), 3);

    // A subfolder that vanished after listing: the double click leaves the
    // list where it is and lists again.
    ASSERT_TRUE(QDir(base + "/beta").removeRecursively());
    // Row depth + 2 is beta, already removed from disk. The path stays, the rows are read again,
    // and only Alpha and gamma are left.
    doubleClick(list.viewport(), list.visualItemRect(list.item(depth + 2)).center());
    EXPECT_EQ(list.path(), base);
    EXPECT_EQ(list.count(), depth + 1 + 2);
    // A file path and an empty path are both refused.
    EXPECT_FALSE(list.setPath(base + "/file.mp3")) << "a file is no folder";
    EXPECT_FALSE(list.setPath(QString()));
}

// The source gives / and home plus two made-up entries, four rows in all. The first made-up entry
// shows its folder followed by two spaces and a bracketed tag. The second, with no folder, shows
// its device tagged [CD-ROM].
TEST(DriveListPart, SelectsTheDriveHoldingAPathAndRaisesChange) {
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    DriveList drives;
    drives.setDriveSource([&] {
        return test::withFakes({{base, QStringLiteral("/dev/sdz1"), QStringLiteral("vfat"), false},
                                {QString(), QStringLiteral("/dev/sr5"), QString(), false}});
    });
    ASSERT_EQ(drives.count(), 4);
    EXPECT_TRUE(drives.itemText(2).startsWith(base + "  [")) << drives.itemText(2).toStdString();
    EXPECT_EQ(drives.itemText(3), QStringLiteral("/dev/sr5  [CD-ROM]"));
    QSignalSpy changed(&drives, &DriveList::changed);
    // setDrive picks the entry with the longest folder holding the path: base wins over /, and
    // /usr falls back to /. Each change raises changed.
    ASSERT_TRUE(drives.setDrive(base + "/some/where"));
    EXPECT_EQ(drives.drive(), base) << "the longest folder holding the path";
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(drives.setDrive(QStringLiteral("/usr")));
    EXPECT_EQ(drives.drive(), QStringLiteral("/"));
    // selectQuietly selects without raising changed, so the count stays at two.
    ASSERT_TRUE(drives.selectQuietly(QStringLiteral("/dev/sr5")));
    EXPECT_EQ(drives.drive(), QStringLiteral("/dev/sr5"));
    EXPECT_EQ(changed.count(), 2);
    // A relative path lies on no drive and is refused.
    EXPECT_FALSE(drives.setDrive(QStringLiteral("relative/path")));
}
