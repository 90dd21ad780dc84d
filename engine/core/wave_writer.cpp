/*
 * Writes 16-bit PCM WAVE data into a private temporary file beside the destination and renames it
 * into place only when complete. open() writes a header with a zero data size, write() appends
 * samples up to the 32-bit RIFF limit, and finish() rewrites the header, syncs and renames. Any
 * failure, and abandon(), deletes the temporary file.
 */
#include "engine/core/wave_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kova::engine {
namespace {

// RIFF sizes are 32-bit: stop adding data before the header would overflow.
constexpr std::uint64_t kMaxData = 0xFFFFFFFFull - 36;

// write() may take fewer bytes than asked, so this loops; a zero return becomes ENOSPC so the
// errno saved by the caller means something.
bool writeAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w == 0) errno = ENOSPC;  // nothing taken: the device is full
        if (w <= 0) return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// The process's umask, read without changing it (umask() would change it for
// every thread for a moment).
mode_t currentUmask() {
    // If no line matches, the 022 default stays.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 022;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        std::fclose(f);
        return mode_t(mask);
    }
    return 022;
}

void put16(unsigned char* p, std::uint16_t v) {
    p[0] = v & 0xFF;
    p[1] = v >> 8;
}
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

}  // namespace

WaveWriter::~WaveWriter() {
    abandon();
}

bool WaveWriter::open(const std::string& path, int rate, int channels) {
    abandon();
    // Rejected before anything is created, so a failed open leaves no file behind.
    if (path.empty() || rate <= 0 || channels < 1) return false;
    m_path = path;
    m_rate = rate;
    m_channels = channels;
    m_dataBytes = 0;
    m_failed = false;
    m_errno = 0;
    m_tempPath = path + ".kova-tmp-XXXXXX";
    // mkstemp rewrites the six X characters in place, which is why the string's mutable buffer is
    // passed.
    m_fd = ::mkstemp(m_tempPath.data());
    if (m_fd < 0) return false;
    // mkstemp makes the file private; a finished WAVE file gets the usual
    // permissions of a new file.
    ::fchmod(m_fd, 0666 & ~currentUmask());
    return writeHeader(0);
}

bool WaveWriter::writeHeader(std::uint32_t dataBytes) {
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, std::uint16_t(m_channels));
    put32(h + 24, std::uint32_t(m_rate));
    // At 44100 Hz stereo this is 44100*2*2 = 176400 bytes per second, and the block align below is
    // 4.
    put32(h + 28, std::uint32_t(m_rate * m_channels * 2));
    put16(h + 32, std::uint16_t(m_channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
    // pwrite leaves the offset alone; seeking to the end keeps later appends after the data.
    return ::pwrite(m_fd, h, sizeof h, 0) == ssize_t(sizeof h) && ::lseek(m_fd, 0, SEEK_END) >= 0;
}

bool WaveWriter::write(const std::int16_t* samples, std::size_t frames) {
    if (m_fd < 0 || m_failed) return false;
    std::size_t bytes = frames * std::size_t(m_channels) * 2;
    // Near the limit only whole frames that still fit are written; the rest is dropped and the
    // call still returns true.
    if (m_dataBytes + bytes > kMaxData)
        bytes = std::size_t(kMaxData - m_dataBytes) / (std::size_t(m_channels) * 2) * (std::size_t(m_channels) * 2);
    if (!writeAll(m_fd, samples, bytes)) {
        m_errno = errno;
        m_failed = true;
        return false;
    }
    m_dataBytes += bytes;
    return true;
}

bool WaveWriter::finish() {
    if (m_fd < 0) return false;
    bool ok = !m_failed && writeHeader(std::uint32_t(m_dataBytes)) && ::fsync(m_fd) == 0;
    ok = ::close(m_fd) == 0 && ok;
    m_fd = -1;
    if (ok) ok = std::rename(m_tempPath.c_str(), m_path.c_str()) == 0;
    if (!ok) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    return ok;
}

void WaveWriter::abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // finish() clears this too, so a later abandon() leaves the renamed file alone.
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

}  // namespace kova::engine
