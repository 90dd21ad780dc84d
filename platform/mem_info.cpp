#include "platform/mem_info.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace kova::platform {
namespace {

// Value in kB of the line "key: <number> kB", or -1 when absent.
int64_t field(std::string_view text, std::string_view key) {
    size_t at = 0;
    for (;;) {
        at = text.find(key, at);
        if (at == std::string_view::npos) return -1;
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        const size_t colon = at + key.size();
        if (lineStart && colon < text.size() && text[colon] == ':') break;
        at = colon;
    }
    size_t i = at + key.size() + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > (INT64_MAX - 9) / 10) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

clsMemInfo::clsMemInfo(std::string path) : m_path(std::move(path)) {}

clsMemInfo::~clsMemInfo() {
    if (m_fd >= 0) ::close(m_fd);
}

int clsMemInfo::UseRatio() {
    // MemTotal, MemFree and MemAvailable are the first lines; the older fallback
    // fields Buffers and Cached follow right after, well inside this buffer.
    char buffer[1024];
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_fd < 0) m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) return 0;
        // procfs regenerates the text on every read from offset 0.
        ssize_t n;
        do {
            n = ::pread(m_fd, buffer, sizeof buffer, 0);
        } while (n < 0 && errno == EINTR);
        if (n > 0) return useRatioFromText(std::string_view(buffer, size_t(n)));
        ::close(m_fd);  // reopen once: the file may have been replaced
        m_fd = -1;
    }
    return 0;
}

int clsMemInfo::useRatioFromText(std::string_view text) {
    const int64_t total = field(text, "MemTotal");
    if (total <= 0) return 0;
    int64_t available = field(text, "MemAvailable");
    if (available < 0) {
        const int64_t free = field(text, "MemFree");
        const int64_t buffers = field(text, "Buffers");
        const int64_t cached = field(text, "Cached");
        if (free < 0) return 0;
        available = free + (buffers > 0 ? buffers : 0) + (cached > 0 ? cached : 0);
    }
    if (available > total) available = total;
    const int64_t used = total - available;
    // Rounded to nearest, halves up: 49.5 % shows as 50 %.
    const int64_t percent = (used * 200 + total) / (total * 2);
    return int(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

}  // namespace kova::platform
