// Removing what stands in front of the MPEG data: ID3v2 tags and MacBinary
// headers. Both write a new file beside the old one and rename it into place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/file_probe.h"
#include "engine/tags/safe_rewrite.h"
#include "engine/tags/tag_fault.h"
#include "engine/vbmp3.h"

namespace kova::engine {
namespace {

// Size of the ID3v2 tag at `offset` (header, body and footer), or 0.
long long id3v2SizeAt(int fd, long long offset) {
    unsigned char h[10];
    if (::pread(fd, h, 10, offset) != 10 || std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF) return 0;
    long long size = 0;
    for (int i = 6; i < 10; ++i) {
        if (h[i] & 0x80) return 0;
        size = size << 7 | h[i];
    }
    return 10 + size + ((h[5] & 0x10) ? 10 : 0);
}

// Writes the bytes [from, to) of `path` as the new file.
int32_t keepRange(const char* path,
                  const std::function<bool(int fd, long long size, long long& from, long long& to)>& range) {
    setTagFault(kTagFaultNone);
    if (!path) {
        setTagFault(kTagFaultUnreadable);
        return 0;
    }
    const std::string file = path;
    const Vbmp3TagFault fault = replaceFile(file, [&](const std::string&, int out) {
        const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return kTagFaultUnreadable;
        struct stat st {};
        long long from = 0, to = 0;
        Vbmp3TagFault f = kTagFaultNone;
        if (fstat(in, &st) != 0 || !range(in, st.st_size, from, to))
            f = kTagFaultUnreadable;
        else if (!copyRange(in, from, to - from, out))
            f = kTagFaultWrite;
        ::close(in);
        return f;
    });
    setTagFault(fault);
    return fault == kTagFaultNone ? 1 : 0;
}

}  // namespace
}  // namespace kova::engine

using namespace kova::engine;

int32_t vbmp3_cutID3v2(const char* path) {
    if (path && (probeFile(path).type & ~kTypeId3v2Front) != 0) {
        setTagFault(kTagFaultUnreadable);
        return 0;
    }
    return keepRange(path, [](int fd, long long size, long long& from, long long& to) {
        // Some taggers leave more than one tag in front.
        for (long long n; (n = id3v2SizeAt(fd, from)) > 0 && from + n <= size;) from += n;
        to = size;
        return from > 0;
    });
}
