#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {
namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void addCandidate(QList<FolderCandidate>& list, const QString& path, bool mayCreate) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return;
    const QString clean = QDir::cleanPath(path);
    for (const FolderCandidate& c : list) {
        if (c.path == clean) return;
    }
    list.append({clean, mayCreate});
}

// The home folder of the real user, from the password database: $HOME may
// still be the first user's after su.
QString homeOfUser() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return QFile::decodeName(entry->pw_dir);
    return {};
}

// Makes the last component of `path` with mode 0700; its parents as usual.
// Returns the error number, 0 when made, EEXIST when something is there.
int makeFolder(const QString& path) {
    const QString parent = QFileInfo(path).path();
    if (!QDir().mkpath(parent)) return EACCES;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0) return errno;
    // The umask may have taken bits away; nobody else can have touched the
    // folder since, because it never allowed more than its owner.
    if (::chmod(native.constData(), 0700) != 0) return errno;
    return 0;
}

}  // namespace

QString privateFolderProblem(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return errnoText(errno);
    if (S_ISLNK(info.st_mode)) return QStringLiteral("is a symbolic link");
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("is not a folder");
    if (info.st_uid != ::getuid())
        return QStringLiteral("belongs to user %1, not to user %2").arg(info.st_uid).arg(::getuid());
    if ((info.st_mode & 0777) != 0700)
        return QStringLiteral("has access mode %1, not 0700").arg(info.st_mode & 0777, 4, 8, QLatin1Char('0'));
    return {};
}

FolderChoice choosePrivateFolder(const QList<FolderCandidate>& candidates) {
    FolderChoice choice;
    for (const FolderCandidate& c : candidates) {
        struct stat info {};
        const bool exists = ::lstat(QFile::encodeName(c.path).constData(), &info) == 0;
        if (!exists && c.mayCreate) {
            if (const int error = makeFolder(c.path); error != 0 && error != EEXIST) {
                choice.refusals << c.path + QStringLiteral(": cannot be made: ") + errnoText(error);
                continue;
            }
        }
        const QString problem = privateFolderProblem(c.path);
        if (problem.isEmpty()) {
            choice.folder = c.path;
            return choice;
        }
        choice.refusals << c.path + QStringLiteral(": ") + problem;
    }
    return choice;
}

QList<FolderCandidate> runtimeFolderCandidates() {
    QList<FolderCandidate> list;
    const QString override = qEnvironmentVariable("KOVA_RUNTIME_DIR");
    if (!override.isEmpty()) {
        addCandidate(list, QDir(override).absolutePath(), true);
        return list;
    }
    addCandidate(list, qEnvironmentVariable("XDG_RUNTIME_DIR"), false);
    const QString own = QStringLiteral("/kova-player-") + QString::number(::getuid());
    addCandidate(list, QDir::tempPath() + own, true);
    addCandidate(list, QStringLiteral("/tmp") + own, true);
    const QString xdgCache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!xdgCache.isEmpty()) addCandidate(list, xdgCache + QStringLiteral("/kova/run"), true);
    const QString home = homeOfUser();
    if (!home.isEmpty()) addCandidate(list, home + QStringLiteral("/.cache/kova/run"), true);
    return list;
}

}  // namespace kova::platform
