/*
 * Writes a conversion's result into a temporary file made by mkstemp beside the target. The
 * temporary is renamed over the target only after a successful fsync and close, and it is unlinked
 * on any failure, on abandon and on destruction. The first failing call records its errno, and
 * after that write and writeAt refuse, so the caller can check once at commit.
 */
#include "engine/convert/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kova::engine {
namespace {

// Reads the umask from /proc/self/status because umask() can only read the mask by changing it. If
// the file or its Umask line is missing, 022 is used, which gives 0644.
mode_t newFileMode() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned m = 022;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &m) == 1) break;
        std::fclose(f);
        mask = mode_t(m);
    }
    return 0666 & ~mask;
}

}  // namespace

SafeOutput::~SafeOutput() {
    abandon();
}

bool SafeOutput::fail() {
    // Only the first failure's errno is kept. A failure that left errno at 0 is recorded as EIO,
    // so failure() is never 0 after one.
    if (m_errno == 0) m_errno = errno ? errno : EIO;
    return false;
}

bool SafeOutput::open(const std::string& target) {
    abandon();
    m_errno = 0;
    m_written = 0;
    if (target.empty()) {
        errno = ENOENT;
        return fail();
    }
    m_target = target;
    m_temp = target + ".kova-tmp-XXXXXX";
    // mkstemp rewrites the XXXXXX in place, so m_temp then holds the real temporary name that is
    // later renamed or unlinked.
    m_fd = ::mkstemp(m_temp.data());
    if (m_fd < 0) {
        m_temp.clear();
        return fail();
    }
    struct stat st {};
    ::fchmod(m_fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode());
    return true;
}

bool SafeOutput::write(const void* data, std::size_t n) {
    if (m_fd < 0 || m_errno) return false;
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(m_fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes is taken as a full disk instead of looping forever.
        if (w == 0) errno = ENOSPC;
        if (w <= 0) return fail();
        p += w;
        n -= std::size_t(w);
        m_written += std::uint64_t(w);
    }
    return true;
}

bool SafeOutput::writeAt(std::int64_t offset, const void* data, std::size_t n) {
    if (m_fd < 0 || m_errno) return false;
    if (::pwrite(m_fd, data, n, offset) != ssize_t(n)) return fail();
    return true;
}

bool SafeOutput::commit() {
    if (m_fd < 0) return false;
    bool ok = m_errno == 0 && (::fsync(m_fd) == 0 || fail());
    if (::close(m_fd) != 0 && ok) ok = fail();
    m_fd = -1;
    if (ok && std::rename(m_temp.c_str(), m_target.c_str()) != 0) ok = fail();
    // On any failure the temporary is removed, and because the rename never ran, the target keeps
    // its old content.
    if (!ok) ::unlink(m_temp.c_str());
    m_temp.clear();
    return ok;
}

void SafeOutput::abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool readWholeFile(const std::string& path, std::string& out, std::uint64_t maxBytes) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only regular files of at most maxBytes are read. If fewer bytes arrive than fstat reported,
    // out keeps what was read and the result is false.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) <= maxBytes;
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += std::size_t(r);
        }
        out.resize(got);
        ok = got == std::size_t(st.st_size);
    }
    ::close(fd);
    return ok;
}

}  // namespace kova::engine
