#include "engine/tags/safe_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace kova::engine {
namespace {

std::string resolved(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Vbmp3TagFault checkReplaceable(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kTagFaultUnreadable;
    if (access(path.c_str(), R_OK) != 0) return kTagFaultUnreadable;
    const std::string real = resolved(path);
    // A file without any write bit was marked read-only by its user: also
    // when we run with the power to write it anyway.
    if ((st.st_mode & 0222) == 0) return kTagFaultReadOnly;
    // Renaming over a read-only file would succeed in a writable folder; the
    // user marked the file read-only, so it is not replaced.
    if (access(real.c_str(), W_OK) != 0 || access(folderOf(real).c_str(), W_OK | X_OK) != 0) return kTagFaultReadOnly;
    return kTagFaultNone;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool copyRange(int fromFd, long long offset, long long length, int toFd) {
    std::vector<char> buf(1 << 20);
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<long long>(length, (long long)buf.size()));
        const ssize_t n = ::pread(fromFd, buf.data(), want, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (!writeAll(toFd, buf.data(), static_cast<std::size_t>(n))) return false;
        offset += n;
        length -= n;
    }
    return true;
}

Vbmp3TagFault replaceFile(const std::string& path,
                          const std::function<Vbmp3TagFault(const std::string& tempPath, int fd)>& fill) {
    if (const Vbmp3TagFault f = checkReplaceable(path); f != kTagFaultNone) return f;
    const std::string real = resolved(path);
    struct stat st {};
    if (stat(real.c_str(), &st) != 0) return kTagFaultUnreadable;
    const auto slash = real.rfind('/');
    std::string temp = folderOf(real) + "/." + real.substr(slash == std::string::npos ? 0 : slash + 1) + ".kova-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno == EACCES || errno == EROFS ? kTagFaultReadOnly : kTagFaultWrite;
    // The owner first: changing it may clear set-id bits that fchmod then sets.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not ours to give away; the group alone may still be possible.
        (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    Vbmp3TagFault fault = fchmod(fd, st.st_mode & 07777) == 0 ? kTagFaultNone : kTagFaultWrite;
    if (fault == kTagFaultNone) fault = fill(temp, fd);
    if (fault == kTagFaultNone && fsync(fd) != 0) fault = kTagFaultWrite;
    if (::close(fd) != 0 && fault == kTagFaultNone) fault = kTagFaultWrite;
    if (fault == kTagFaultNone && rename(temp.c_str(), real.c_str()) != 0) fault = kTagFaultWrite;
    if (fault != kTagFaultNone) {
        unlink(temp.c_str());
        return fault;
    }
    // The rename itself must reach the disk before we say it is done.
    const int dir = ::open(folderOf(real).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return kTagFaultNone;
}

}  // namespace kova::engine
