/*
 * Builds the drive list from the kernel's mount table. parseMounts splits /proc/self/mounts into
 * device, mount point and type, and wanted keeps `/`, media folders, network shares and real
 * devices. drivesFromMounts then orders these and adds the home folder and empty optical drives;
 * listDrives feeds it the live table and the optical nodes found in /dev. Kind texts come from
 * driveTypeOf on the type of the mount that mountOf finds, the longest mount point holding a path.
 */
#include "platform/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kova::platform {
namespace {

// Undoes the kernel's octal escapes of blanks, tabs, newlines and backslashes.
QString unescapeMountField(const QByteArray& field) {
    // Only a backslash followed by three characters that read as octal is decoded, so \040 becomes
    // a blank; any other backslash is kept as it stands.
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

bool isUnder(const QString& path, const QString& folder) {
    // The appended slash keeps /mediafoo from counting as under /media; it also means no path
    // counts as under `/`, which mountOf handles separately.
    return path.startsWith(folder + QLatin1Char('/'));
}

int depthBelow(const QString& path, const QString& folder) {
    // Counts the path parts after the folder: /run/media/USER/stick below /run/media leaves
    // USER/stick, depth 2.
    return int(path.mid(folder.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

bool isNetworkFs(const QString& fs) {
    static const QSet<QString> kinds{"nfs",        "nfs4", "cifs", "smb3", "smbfs",     "sshfs",
                                     "fuse.sshfs", "9p",   "afs",  "ceph", "glusterfs", "fuse.rclone"};
    return kinds.contains(fs);
}

bool isPseudoFs(const QString& fs) {
    static const QSet<QString> kinds{"proc",     "sysfs",       "devtmpfs",        "devpts",    "cgroup",
                                     "cgroup2",  "securityfs",  "pstore",          "bpf",       "debugfs",
                                     "tracefs",  "mqueue",      "hugetlbfs",       "configfs",  "fusectl",
                                     "autofs",   "binfmt_misc", "rpc_pipefs",      "nsfs",      "efivarfs",
                                     "squashfs", "fuse.portal", "fuse.gvfsd-fuse", "selinuxfs", "nfsd"};
    return kinds.contains(fs);
}

// Places where the system keeps its own mounts; a user never picks music there.
bool isSystemPlace(const QString& mp) {
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib", "/var/snap", "/etc", "/usr"})
        if (mp == QLatin1String(p) || isUnder(mp, QLatin1String(p))) return true;
    return false;
}

// Removable media and hand-made mounts: /mnt/X, /media/X, /media/USER/X,
// /run/media/USER/X.
bool isMediaPlace(const QString& mp) {
    // /run/media needs exactly USER/X, /media takes X or USER/X, and /mnt takes only X; deeper
    // mount points are not media places.
    if (isUnder(mp, QStringLiteral("/run/media"))) return depthBelow(mp, QStringLiteral("/run/media")) == 2;
    if (isUnder(mp, QStringLiteral("/media"))) return depthBelow(mp, QStringLiteral("/media")) <= 2;
    if (isUnder(mp, QStringLiteral("/mnt"))) return depthBelow(mp, QStringLiteral("/mnt")) == 1;
    return false;
}

bool wanted(const MountLine& m) {
    // The order of the tests matters: the media test must come before the system test because
    // /run/media lies under /run. A tmpfs on /tmp fails at the last line, since its device is no
    // /dev/ path.
    if (m.mountPoint == QLatin1String("/")) return true;
    if (isPseudoFs(m.fsType)) return false;
    if (isMediaPlace(m.mountPoint)) return true;
    if (isSystemPlace(m.mountPoint)) return false;
    if (isNetworkFs(m.fsType)) return true;
    return m.device.startsWith(QLatin1String("/dev/")) && !m.device.startsWith(QLatin1String("/dev/loop"));
}

QList<MountLine> readMounts() {
    QFile f(QStringLiteral("/proc/self/mounts"));
    // An unreadable table gives an empty list, and every lookup on it then finds no mount.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseMounts(f.readAll());
}

// The mount line of the longest mount point that holds `path`.
const MountLine* mountOf(const QList<MountLine>& mounts, const QString& path) {
    const MountLine* best = nullptr;
    for (const MountLine& m : mounts) {
        const bool holds = m.mountPoint == QLatin1String("/") || path == m.mountPoint || isUnder(path, m.mountPoint);
        // `/` is matched explicitly because isUnder cannot match it. With >=, a later line for the
        // same mount point wins, which is the mount that covers the earlier one. The returned
        // pointer points into `mounts`, so that list must outlive it.
        if (holds && (!best || m.mountPoint.size() >= best->mountPoint.size())) best = &m;
    }
    return best;
}

QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; cleanPath then still removes .
    // and .. parts and doubled slashes.
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}

}  // namespace

QString DriveEntry::displayText() const {
    const QString kind = DriveKind(*this);
    return driveText() + QStringLiteral("  [") + kind + QLatin1Char(']');
}

QList<MountLine> parseMounts(const QByteArray& text) {
    QList<MountLine> out;
    for (const QByteArray& line : text.split('\n')) {
        // simplified collapses runs of whitespace, so single blanks separate the fields; blanks
        // inside a field arrive as \040. Lines with fewer than three fields, including the empty
        // last line, are skipped, and fields after the type are ignored.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 3 || f[0].isEmpty()) continue;
        out.append({unescapeMountField(f[0]), unescapeMountField(f[1]), QString::fromUtf8(f[2])});
    }
    return out;
}

QList<DriveEntry> drivesFromMounts(const QList<MountLine>& mounts, const QString& home,
                                   const QStringList& opticalDevices) {
    // A later mount on the same folder covers the earlier one.
    QList<DriveEntry> found;
    for (const MountLine& m : mounts) {
        if (!wanted(m)) continue;
        // Removing the earlier entry before appending leaves one entry per folder, carrying the
        // device and type of the last mount there.
        found.erase(
            std::remove_if(found.begin(), found.end(), [&](const DriveEntry& d) { return d.root == m.mountPoint; }),
            found.end());
        found.append({m.mountPoint, m.device, m.fsType, false});
    }
    std::sort(found.begin(), found.end(), [](const DriveEntry& a, const DriveEntry& b) {
        // `/` sorts before everything; the other roots follow in QString order, so /media/x comes
        // before /mnt/y.
        if ((a.root == QLatin1String("/")) != (b.root == QLatin1String("/"))) return a.root == QLatin1String("/");
        return a.root < b.root;
    });
    // A table without `/` still yields `/` first, with no device or type, so DriveKind asks the
    // mount table about it.
    if (found.isEmpty() || found.first().root != QLatin1String("/"))
        found.prepend({QStringLiteral("/"), {}, {}, false});

    if (!home.isEmpty()) {
        auto same = std::find_if(found.begin(), found.end(), [&](const DriveEntry& d) { return d.root == home; });
        if (same != found.end()) {
            same->isHome = true;
        } else {
            // Home is compared exactly, so it must already be canonical to match a mount point.
            // Otherwise it goes right after `/`, taking the device and type of the mount that
            // holds it among all the given mounts.
            const MountLine* m = mountOf(mounts, home);
            found.insert(1, {home, m ? m->device : QString(), m ? m->fsType : QString(), true});
        }
    }
    // Optical drives without a disc; one with a disc is already listed by its mount.
    for (const QString& dev : opticalDevices) {
        const bool mounted =
            std::any_of(found.begin(), found.end(), [&](const DriveEntry& d) { return d.device == dev; });
        if (!mounted) found.append({QString(), dev, QString(), false});
    }
    return found;
}

QList<DriveEntry> listDrives() {
    QList<MountLine> mounts = readMounts();
    // Bind mounts of single files (containers do this) are no drives.
    // Only mounts that can be drives are looked at, and network ones are not
    // touched at all: a dead server would block the call.
    mounts.erase(std::remove_if(mounts.begin(), mounts.end(),
                                [](const MountLine& m) {
                                    return !wanted(m) || (!isNetworkFs(m.fsType) && !QFileInfo(m.mountPoint).isDir());
                                }),
                 mounts.end());
    QStringList optical;
    const QDir dev(QStringLiteral("/dev"));
    // QDir::System is needed for device nodes to be listed at all; isOpticalDevice then keeps only
    // the names its pattern accepts.
    for (const QString& name : dev.entryList({QStringLiteral("sr*")}, QDir::System | QDir::AllEntries))
        if (isOpticalDevice(QStringLiteral("/dev/") + name)) optical << QStringLiteral("/dev/") + name;
    return drivesFromMounts(mounts, canonical(QDir::homePath()), optical);
}

int driveTypeOf(const QString& fsType, const QString& device) {
    // An iso9660 or udf file system on anything but an optical device, such as a USB stick holding
    // a disc image, counts as removable.
    if (fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf"))
        return isOpticalDevice(device) ? kDriveCdRom : kDriveRemovable;
    if (isNetworkFs(fsType)) return kDriveRemote;
    if (fsType == QLatin1String("tmpfs") || fsType == QLatin1String("ramfs")) return kDriveRam;
    if (fsType.isEmpty()) return kDriveUnknown;
    return kDriveFixed;
}

bool isOpticalDevice(const QString& device) {
    // The pattern is anchored at both ends: /dev/sr0 and /dev/cdrom match, but /dev/sr0p1 and
    // /dev/sda do not.
    static const QRegularExpression re(QStringLiteral("^/dev/(sr\\d+|scd\\d+|cdrom\\d*|dvd\\d*|cdrw\\d*|dvdrw\\d*)$"));
    return re.match(device).hasMatch();
}

QString driveKindText(int code) {
    switch (code) {
        case kDriveUnknown:
            return QStringLiteral("Not been recognized");
        case kDriveNoRoot:
            return QStringLiteral("Specified doesn't exist");
        case kDriveRemovable:
            return QStringLiteral("FDD");
        case kDriveFixed:
            return QStringLiteral("HDD");
        case kDriveRemote:
            return QStringLiteral("Network drive.");
        case kDriveCdRom:
            return QStringLiteral("CD-ROM");
        case kDriveRam:
            return QStringLiteral("RAM");
        default:
            return QString();
    }
}

QString DriveKind(const QString& drive) {
    // The optical test must come before the isDir test, because a device node is no folder and
    // would otherwise be reported as missing. Any other non-folder, a plain file included, is
    // reported as not existing.
    if (drive.isEmpty()) return driveKindText(kDriveNoRoot);
    if (isOpticalDevice(drive) && QFileInfo::exists(drive)) return driveKindText(kDriveCdRom);
    if (!QFileInfo(drive).isDir()) return driveKindText(kDriveNoRoot);
    const QList<MountLine> mounts = readMounts();
    const MountLine* m = mountOf(mounts, canonical(drive));
    // When the mount table cannot be read, no mount is found and the kind is "Not been
    // recognized".
    return driveKindText(m ? driveTypeOf(m->fsType, m->device) : kDriveUnknown);
}

QString DriveKind(const DriveEntry& drive) {
    if (!drive.root.isEmpty() && QFileInfo(drive.root).isDir()) {
        // A listed mount whose kind we know; otherwise (home) ask the mount table.
        if (!drive.fsType.isEmpty() && !drive.isHome) return driveKindText(driveTypeOf(drive.fsType, drive.device));
        return DriveKind(drive.root);
    }
    // Once the folder is gone, an entry naming an optical device is still a CD-ROM; anything else
    // is reported as not existing.
    if (isOpticalDevice(drive.device)) return driveKindText(kDriveCdRom);
    return driveKindText(kDriveNoRoot);
}

QString mountPointOf(const QString& path) {
    const QList<MountLine> mounts = readMounts();
    const MountLine* m = mountOf(mounts, canonical(path));
    return m ? m->mountPoint : QStringLiteral("/");
}

bool cdDoor(const QString& device, bool open) {
    if (device.isEmpty()) return false;
    // O_NONBLOCK lets the drive be opened even when it holds no disc.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    if (open) ::ioctl(fd, CDROM_LOCKDOOR, 0);  // a locked door would refuse to open
    // The unlock's result is ignored. Success means only that the eject or close-tray ioctl
    // returned 0, and the descriptor is closed either way.
    const int rc = ::ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    ::close(fd);
    return rc == 0;
}

}  // namespace kova::platform
