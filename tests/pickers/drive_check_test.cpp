// The drive check: drives that cannot be read, the CD tray question, retry
// and the way back.
#include "pick_env.h"
#include "tools/pickers/drive_check.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"

using namespace kova;
using namespace kova::tools;

namespace {

// A temporary folder holding music/one.mp3 is listed as one fake vfat drive, and the drive, folder
// and file lists are linked by connectPickerLists. The drive-check hooks are replaced so that tray
// moves are recorded in doors and disc waits are counted in waits; TearDown restores the hooks.
class DriveCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = QDir(dir.path()).canonicalPath();
        QDir(base).mkpath("music");
        test::touch(base + "/music/one.mp3");
        fakes = {{base, QStringLiteral("/dev/sdz1"), QStringLiteral("vfat"), false}};
        // The source is called on every refresh, so entries a test adds to fakes appear at its
        // next choose().
        drives.setDriveSource([this] { return test::withFakes(fakes); });
        connectPickerLists(&drives, &folder, &files);
        files.setPattern(QStringLiteral("*.mp3"));
        auto& hooks = driveCheckHooks();
        hooks.door = [this](const QString& device, bool open) {
            doors << (open ? "open " : "close ") + device;
            // Returning true reports the tray move as done.
            return true;
        };
        hooks.waitForDisc = [this] { ++waits; };
        ASSERT_TRUE(folder.setPath(base + "/music"));
        drives.selectQuietly(base);
    }
    void TearDown() override { resetDriveCheckHooks(); }

    // Matching "text  [" selects the whole drive text rather than a prefix, so "/" does not pick
    // "/home  [...". FAIL only ends this helper; the calling test goes on after the recorded
    // failure.
    void choose(const QString& driveText) {
        drives.refreshDrives();
        for (int i = 0; i < drives.count(); ++i)
            if (drives.itemText(i).startsWith(driveText + "  [")) {
                drives.setCurrentIndex(i);
                return;
            }
        FAIL() << "no drive " << driveText.toStdString();
    }

    QTemporaryDir dir;
    QString base;
    QList<platform::DriveEntry> fakes;
    DriveList drives;
    FolderList folder;
    FileList files;
    test::Answers answers;
    QStringList doors;
    int waits = 0;
};

}  // namespace

TEST_F(DriveCheckTest, AReadableDriveMovesTheListsWithoutAQuestion) {
    choose(QStringLiteral("/"));
    EXPECT_EQ(folder.path(), QStringLiteral("/"));
    EXPECT_EQ(files.path(), QStringLiteral("/"));
    EXPECT_TRUE(answers.shown.isEmpty());
}

TEST_F(DriveCheckTest, AnUnreadableDriveAsksRetryOrCancelAndCancelGoesBack) {
    // Nothing exists at this mount point, so the drive cannot be read. Retry and then Cancel give
    // the same message twice.
    fakes += {{base + "/unplugged", QStringLiteral("/dev/sdy1"), QStringLiteral("vfat"), false}};
    answers.queue = {QMessageBox::Retry, QMessageBox::Cancel};
    choose(base + "/unplugged");
    EXPECT_EQ(answers.texts(), (QStringList{kDeviceNotReady, kDeviceNotReady}));
    EXPECT_EQ(answers.shown[0].title, QStringLiteral("KOVA-CHECK"));
    EXPECT_EQ(answers.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(answers.shown[0].buttons, QMessageBox::Retry | QMessageBox::Cancel);
    EXPECT_EQ(folder.path(), base + "/music") << "the folder list stays where it was";
    // After Cancel, the drive list returns to base, the drive of the folder still shown.
    EXPECT_EQ(drives.drive(), base) << "the drive list is back on the folder's drive";
    EXPECT_TRUE(doors.isEmpty());
}

TEST_F(DriveCheckTest, RetrySucceedsOnceTheDriveIsThere) {
    fakes += {{base + "/late", QStringLiteral("/dev/sdy1"), QStringLiteral("vfat"), false}};
    // This handler replaces the queued answers. Creating the folder while the question is up lets
    // the single Retry find the drive readable.
    tools::setAskHandler([this](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        answers.shown.append({QMessageBox::Information, {}, text, {}});
        QDir(base).mkpath("late");  // the medium arrives while the box is up
        return QMessageBox::Retry;
    });
    choose(base + "/late");
    EXPECT_EQ(answers.shown.size(), 1);
    EXPECT_EQ(folder.path(), base + "/late");
}

TEST_F(DriveCheckTest, AnEmptyCdDriveOffersTheTray) {
    // An entry with no mount point and no file system is an optical drive with no disc.
    fakes += {{QString(), QStringLiteral("/dev/sr6"), QString(), false}};
    // Yes: tray out, insert message, tray in, wait, try again; then No falls
    // through to retry/cancel.
    answers.queue = {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel};
    choose(QStringLiteral("/dev/sr6"));
    EXPECT_EQ(answers.texts(), (QStringList{kCdNotReadyAsk, kInsertCd, kCdNotReadyAsk, kDeviceNotReady}));
    EXPECT_EQ(answers.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes opens the tray and closes it again once the insert message is confirmed, with one wait
    // in between.
    EXPECT_EQ(doors, (QStringList{"open /dev/sr6", "close /dev/sr6"}));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(folder.path(), base + "/music");
    EXPECT_EQ(drives.drive(), base);
}

TEST_F(DriveCheckTest, TheSkinWindowsWordingAndAnEndlessRetryStillEnd) {
    DriveList skinDrives;
    FolderList skinFolder;
    skinDrives.setDriveSource([this] { return test::withFakes({{base + "/never", "/dev/sdx1", "vfat", false}}); });
    // The second set of lists has no file list and uses kDeviceNotFitted as its wording. Retry is
    // answered every time, yet setDrive must still return, with the folder left at base.
    connectPickerLists(&skinDrives, &skinFolder, nullptr, kDeviceNotFitted);
    skinFolder.setPath(base);
    answers.fallback = QMessageBox::Retry;
    skinDrives.setDrive(base + "/never");
    ASSERT_FALSE(answers.shown.isEmpty());
    EXPECT_EQ(answers.shown.first().text, kDeviceNotFitted);
    EXPECT_EQ(skinFolder.path(), base);
}

TEST_F(DriveCheckTest, CancelWhenTheFallbackVanishedTooGoesHome) {
    fakes += {{base + "/unplugged", QStringLiteral("/dev/sdy1"), QStringLiteral("vfat"), false}};
    // With the music folder gone, the fallback cannot be read either, so Cancel ends in the home
    // folder without a second question.
    ASSERT_TRUE(QDir(base + "/music").removeRecursively());
    answers.queue = {QMessageBox::Cancel};
    choose(base + "/unplugged");
    EXPECT_EQ(answers.shown.size(), 1) << "asked once, not again for the vanished fallback";
    EXPECT_EQ(folder.path(), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(files.path(), folder.path());
    EXPECT_EQ(drives.drive(), QDir::homePath());
}
