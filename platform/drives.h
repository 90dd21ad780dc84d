// Drives on Linux: the mount points a picker's drive list offers, the kind
// of each ("HDD", "CD-ROM", ...) and the CD tray door. Qt Core only.
//
// A "drive" here is a folder that a picker can jump to: `/`, the user's home
// folder, every mount of a real device or network share, removable media
// under /media, /run/media and /mnt, and optical drives without a disc (they
// have a device but no folder, so they cannot be read until a disc comes).
// All functions run on the user-interface thread; nothing is cached.
#pragma once

#include <QList>
#include <QString>

namespace kova::platform {

struct DriveEntry {
    QString root;    // mount point (or the home folder); empty for an empty optical drive
    QString device;  // e.g. "/dev/sda1", "/dev/sr0", "server:/share"; may be empty
    QString fsType;  // e.g. "ext4", "iso9660", "nfs"; empty when not mounted
    bool isHome = false;

    // What the drive list shows: the folder (or the device) and the kind.
    QString displayText() const;
    // The text the drive-list property yields: the root, else the device.
    QString driveText() const { return root.isEmpty() ? device : root; }
    bool operator==(const DriveEntry&) const = default;
};

// One line of /proc/self/mounts, with the octal escapes (\040 for a blank)
// undone.
struct MountLine {
    QString device, mountPoint, fsType;
};
QList<MountLine> parseMounts(const QByteArray& procMountsText);

// The drives worth offering, from the mount table text and the optical
// devices present: `/` first, then the home folder, then the others by
// folder name. Pseudo file systems (proc, sysfs, cgroup, overlay of
// containers ...) and mounts of single files are left out.
QList<DriveEntry> drivesFromMounts(const QList<MountLine>& mounts, const QString& home,
                                   const QStringList& opticalDevices);
// The same for this machine now.
QList<DriveEntry> listDrives();

// Drive type codes, as the kind texts below are numbered.
enum DriveTypeCode {
    kDriveUnknown = 0,    // "Not been recognized"
    kDriveNoRoot = 1,     // "Specified doesn't exist"
    kDriveRemovable = 2,  // "FDD"
    kDriveFixed = 3,      // "HDD"
    kDriveRemote = 4,     // "Network drive."
    kDriveCdRom = 5,      // "CD-ROM"
    kDriveRam = 6,        // "RAM"
};

// The kind of a mounted file system: iso9660/udf on an optical device is a
// CD-ROM, network file systems are network drives, tmpfs/ramfs is RAM,
// everything else a hard disk.
int driveTypeOf(const QString& fsType, const QString& device);
// Whether `device` names an optical drive (/dev/srN, /dev/cdrom ...).
bool isOpticalDevice(const QString& device);

// The text of a drive type code; an empty text for codes outside 0..6.
QString driveKindText(int code);

// DriveKind: the kind text of a drive. `drive` is a drive text (a mount
// point, a folder, or an optical device path). A folder that does not exist
// is "Specified doesn't exist"; an existing folder takes the kind of the
// mount it lies on; an optical device is "CD-ROM" with or without a disc.
QString DriveKind(const QString& drive);
// The same for an entry of the drive list, which may be a made-up one: its
// own file-system type and device decide when its folder is gone.
QString DriveKind(const DriveEntry& drive);

// The mount point `path` lies on (the longest mount point that is a prefix
// of it); "/" when nothing else matches.
QString mountPointOf(const QString& path);

// Opens or closes the tray of an optical drive (CD-ROM eject / close-tray
// ioctls). False when the device cannot be opened or refuses; callers go on
// either way.
bool cdDoor(const QString& device, bool open);

}  // namespace kova::platform
