// Drives: the mount table, the drive list's entries and DriveKind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/drives.h"

using namespace kova::platform;

namespace {

// Reads the running system's mount table. An empty list here makes the later root assertion fail.
QList<MountLine> machineMounts() {
    QFile f(QStringLiteral("/proc/self/mounts"));
    return f.open(QIODevice::ReadOnly) ? parseMounts(f.readAll()) : QList<MountLine>();
}

// The last match is returned, since a later mount at the same point hides the earlier ones.
const MountLine* lastMountAt(const QList<MountLine>& mounts, const QString& point) {
    const MountLine* found = nullptr;
    for (const MountLine& m : mounts)
        if (m.mountPoint == point) found = &m;
    return found;
}

}  // namespace

TEST(Drives, ParseMountsUndoesEscapes) {
    // The octal escape \040 becomes a space, and the blank line yields no entry, so four lines
    // give three mounts.
    const QList<MountLine> m = parseMounts(
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sdb1 /media/user/MY\\040STICK vfat rw 0 0\n"
        "\n"
        "server:/share /mnt/net nfs4 rw 0 0\n");
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[1].mountPoint, QStringLiteral("/media/user/MY STICK"));
    EXPECT_EQ(m[1].fsType, QStringLiteral("vfat"));
    EXPECT_EQ(m[2].device, QStringLiteral("server:/share"));
}

TEST(Drives, EntriesKeepUserPlacesAndDropSystemMounts) {
    const QList<MountLine> mounts = parseMounts(
        "proc /proc proc rw 0 0\n"
        "overlay / overlay rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
        "/dev/sdb1 /run/media/ann/STICK vfat rw 0 0\n"
        "/dev/sr0 /media/ann/DISC iso9660 ro 0 0\n"
        "srv:/m /srv/music nfs rw 0 0\n"
        "tmpfs /mnt/ram tmpfs rw 0 0\n"
        "/dev/sdc1 /data xfs rw 0 0\n");
    // "/" comes first and the home folder second, followed by the kept mounts in path order. The
    // discless optical drive /dev/sr1 comes last, while /dev/sr0 appears through its mount. The
    // /proc, /run, /boot/efi and /snap mounts are dropped, but the tmpfs at /mnt/ram is kept.
    const QList<DriveEntry> d = drivesFromMounts(mounts, QStringLiteral("/home/ann"), {"/dev/sr0", "/dev/sr1"});
    QStringList texts;
    for (const DriveEntry& e : d) texts << e.driveText();
    EXPECT_EQ(texts, (QStringList{"/", "/home/ann", "/data", "/home", "/media/ann/DISC", "/mnt/ram",
                                  "/run/media/ann/STICK", "/srv/music", "/dev/sr1"}));
    EXPECT_TRUE(d[1].isHome);
    EXPECT_EQ(d[1].fsType, QStringLiteral("ext4")) << "home takes the kind of the mount it lies on";
    EXPECT_TRUE(d.last().root.isEmpty()) << "an optical drive without a disc has no folder";
}

TEST(Drives, KindOfFileSystemsAndTheirTexts) {
    struct Case {
        const char *fs, *device;
        int code;
    } cases[] = {
        {"iso9660", "/dev/sr0", kDriveCdRom},
        {"udf", "/dev/cdrom", kDriveCdRom},
        {"iso9660", "/dev/loop0", kDriveRemovable},
        {"nfs4", "srv:/x", kDriveRemote},
        {"cifs", "//srv/x", kDriveRemote},
        {"fuse.sshfs", "me@srv:", kDriveRemote},
        {"tmpfs", "tmpfs", kDriveRam},
        {"ext4", "/dev/sda1", kDriveFixed},
        {"vfat", "/dev/sdb1", kDriveFixed},
        {"", "", kDriveUnknown},
    };
    // The device counts as well as the file system: iso9660 on a loop device is removable rather
    // than CD-ROM, and vfat on /dev/sdb1 counts as fixed.
    for (const Case& c : cases) EXPECT_EQ(driveTypeOf(c.fs, c.device), c.code) << c.fs << " " << c.device;
    const char* texts[] = {
        "Not been recognized", "Specified doesn't exist", "FDD", "HDD", "Network drive.", "CD-ROM", "RAM"};
    // Codes 0 to 6 index the texts, and any code outside that range gives an empty string.
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(driveKindText(code), QLatin1String(texts[code]));
    EXPECT_EQ(driveKindText(7), QString());
    EXPECT_EQ(driveKindText(-1), QString());
}

TEST(Drives, DriveKindOnThisMachinesMountPoints) {
    const QList<MountLine> mounts = machineMounts();
    const MountLine* root = lastMountAt(mounts, QStringLiteral("/"));
    ASSERT_NE(root, nullptr);
    const QString rootKind = driveKindText(driveTypeOf(root->fsType, root->device));
    EXPECT_EQ(DriveKind(QStringLiteral("/")), rootKind);
    EXPECT_FALSE(rootKind.isEmpty());
    // A plain folder takes the kind of the mount it lies on.
    QTemporaryDir tmp;
    const MountLine* tmpMount = nullptr;
    // The longest mount point that is a parent of the temporary path wins. With >=, a later mount
    // of equal length replaces an earlier one, as in lastMountAt, and root is used when none
    // matches.
    for (const MountLine& m : mounts)
        if (tmp.path().startsWith(m.mountPoint + "/") &&
            (!tmpMount || m.mountPoint.size() >= tmpMount->mountPoint.size()))
            tmpMount = &m;
    const MountLine* under = tmpMount ? tmpMount : root;
    EXPECT_EQ(DriveKind(tmp.path()), driveKindText(driveTypeOf(under->fsType, under->device)));
    if (const MountLine* shm = lastMountAt(mounts, QStringLiteral("/dev/shm")); shm && shm->fsType == "tmpfs") {
        EXPECT_EQ(DriveKind(QStringLiteral("/dev/shm")), QStringLiteral("RAM"));
    }
    // Made-up drives.
    EXPECT_EQ(DriveKind(QStringLiteral("/no/such/drive")), QStringLiteral("Specified doesn't exist"));
    EXPECT_EQ(DriveKind(QString()), QStringLiteral("Specified doesn't exist"));
    // A missing folder on an optical device still reports CD-ROM, while a missing folder on a vfat
    // device reports that it does not exist.
    EXPECT_EQ(DriveKind(DriveEntry{QStringLiteral("/no/such/disc"), QStringLiteral("/dev/sr7"), {}, false}),
              QStringLiteral("CD-ROM"));
    EXPECT_EQ(DriveKind(DriveEntry{QStringLiteral("/no/such/stick"), QStringLiteral("/dev/sdz1"),
                                   QStringLiteral("vfat"), false}),
              QStringLiteral("Specified doesn't exist"));
    // The machine's drive list starts with "/" and offers the home folder.
    const QList<DriveEntry> list = listDrives();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().root, QStringLiteral("/"));
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const DriveEntry& e) { return e.isHome; }));
    EXPECT_EQ(mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(Drives, DoorOfAMissingDeviceFailsQuietly) {
    // Both opening a device that does not exist and closing an empty device name return false.
    EXPECT_FALSE(cdDoor(QStringLiteral("/dev/sr97"), true));
    EXPECT_FALSE(cdDoor(QString(), false));
}
