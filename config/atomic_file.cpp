#include "config/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// Opens a fresh temporary file beside `target`; returns the descriptor.
int openTemp(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string base = folderOf(target) + "/." + nameOf(target) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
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

}  // namespace kova::config
