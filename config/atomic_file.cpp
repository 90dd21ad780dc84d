#include "config/atomic_file.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::config {
namespace {

bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files are named "." + target name + ".tmp-" + pid + "-" + count.
constexpr std::string_view kTempInfix = ".tmp-";

std::string tempPrefix(const std::string& targetName) {
    return "." + targetName + std::string(kTempInfix);
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when `name` is one of our temporary files for `targetName`.
bool isOurTempName(std::string_view name, const std::string& targetName) {
    const std::string prefix = tempPrefix(targetName);
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    return dash != std::string_view::npos && allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

// Opens a fresh temporary file beside `target`; returns the descriptor. The
// file is locked (flock) for as long as the descriptor is open, which tells
// removeStaleTempFiles() that a save is still writing it.
int openTemp(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string base = folderOf(target) + "/" + tempPrefix(nameOf(target)) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A fresh file nobody else can hold; a file system without locks
            // leaves the age rule of removeStaleTempFiles() alone.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The path a save of `path` replaces: a symlink is followed, as
// writeFileAtomically() does.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) return resolved;
    }
    return path;
}

// Whether our temporary file `name` in the folder `dirFd` is left over: no
// save holds its lock, or it is older than `maxAge`.
bool isStale(int dirFd, const char* name, std::chrono::seconds maxAge) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool stale = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto modified = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec));
        const bool old = std::chrono::system_clock::now() - modified > maxAge;
        // The lock is released when `fd` closes; a save that starts after
        // this check uses a new name.
        stale = old || ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ::close(fd);
    return stale;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the rename itself already happened
        ::close(fd);
    }
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    if (path.empty()) return fail(error, "empty path", EINVAL);

    std::string target = path;
    struct stat st {};
    bool exists = false;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (!::realpath(path.c_str(), resolved)) return fail(error, "cannot follow link " + path, errno);
            target = resolved;
            if (::stat(target.c_str(), &st) != 0) return fail(error, "cannot stat " + target, errno);
        }
        if (!S_ISREG(st.st_mode))
            return fail(error, target + " is not a regular file", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        exists = true;
    } else if (errno != ENOENT) {
        return fail(error, "cannot stat " + path, errno);
    }

    std::string tempPath;
    const int fd = openTemp(target, tempPath);
    if (fd < 0) return fail(error, "cannot create a temporary file beside " + target, errno);

    auto abandon = [&](const std::string& what) {
        const int err = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        return fail(error, what, err);
    };

    if (exists) {
        // Owner first: a change of owner clears set-id bits that fchmod restores.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // Only root (or the owner, for the group) may do this; a file that
            // changes owner on save is still better than no save.
            [[maybe_unused]] const int ignored = ::fchown(fd, st.st_uid, st.st_gid);
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) return abandon("cannot copy permissions to " + tempPath);
    }
    if (!writeAll(fd, data)) return abandon("cannot write " + tempPath);
    if (::fsync(fd) != 0) return abandon("cannot sync " + tempPath);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return fail(error, "cannot close " + tempPath, err);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return fail(error, "cannot replace " + target, err);
    }
    syncFolder(folderOf(target));
    return true;
}

int removeStaleTempFiles(const QString& targetPath) {
    const std::string target = resolvedTarget(QFile::encodeName(targetPath).toStdString());
    const std::string targetName = nameOf(target);
    if (targetName.empty()) return 0;
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurTempName(entry->d_name, targetName)) continue;
        if (isStale(::dirfd(dir), entry->d_name, kStaleTempAge) && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace kova::config
