#pragma once

// clsMemInfo: how much physical memory is in use, for the memory meter that the
// clock tick refreshes every 100 ms. Plain C++, no Qt.

#include <string>
#include <string_view>

namespace kova::platform {

class clsMemInfo {
public:
    // `path` is for tests; the program reads the kernel's /proc/meminfo.
    explicit clsMemInfo(std::string path = "/proc/meminfo");
    ~clsMemInfo();
    clsMemInfo(const clsMemInfo&) = delete;
    clsMemInfo& operator=(const clsMemInfo&) = delete;

    // Percentage of physical memory in use, 0..100 (rounded to nearest);
    // 0 when the status cannot be read. Cheap: one pread into a stack buffer on a
    // file kept open, no allocation.
    int UseRatio();

    // The same computation on the text of a meminfo file. Uses MemAvailable; on
    // kernels without it, MemFree + Buffers + Cached.
    static int useRatioFromText(std::string_view text);

private:
    std::string m_path;
    int m_fd = -1;
};

}  // namespace kova::platform
