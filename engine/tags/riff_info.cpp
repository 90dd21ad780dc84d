// The SI fields: the LIST INFO chunk of a RIFF file ("WAVE" or "RMP3" form),
// read and written by walking the chunks ourselves (TagLib knows no RMP3).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cp932.h"
#include "engine/tags/safe_rewrite.h"
#include "engine/tags/tag_fault.h"
#include "engine/vbmp3.h"

namespace kova::engine {
namespace {

constexpr std::array<const char*, 17> kInfoIds{"INAM", "IART", "IPRD", "ICMT", "ICRD", "IGNR", "ICOP", "IENG", "ISRC",
                                               "ISFT", "IKEY", "ITCH", "ISBJ", "ISRF", "IMED", "ICMS", "ILNG"};

int infoIndex(const char* id) {
    for (std::size_t i = 0; i < kInfoIds.size(); ++i)
        if (std::memcmp(kInfoIds[i], id, 4) == 0) return int(i);
    return -1;
}

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void putLe32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

struct Chunk {
    char id[4];
    long long offset;  // of the chunk header
    std::uint32_t size;
    bool isInfo;  // a LIST chunk of type INFO
};

struct RiffLayout {
    long long riffEnd = 0;  // end of the RIFF form (bytes after it are kept as they are)
    char form[4]{};
    std::vector<Chunk> chunks;
};

bool readAt(int fd, long long offset, void* buf, std::size_t n) {
    return ::pread(fd, buf, n, offset) == static_cast<ssize_t>(n);
}

// Walks the chunks; false when this is no RIFF file or a chunk runs past the
// end of the file (a damaged file is not rewritten).
bool parseRiff(int fd, long long fileSize, RiffLayout& out) {
    unsigned char h[12];
    if (fileSize < 12 || !readAt(fd, 0, h, 12) || std::memcmp(h, "RIFF", 4) != 0) return false;
    std::memcpy(out.form, h + 8, 4);
    if (std::memcmp(out.form, "WAVE", 4) != 0 && std::memcmp(out.form, "RMP3", 4) != 0) return false;
    out.riffEnd = std::min<long long>(8 + (long long)le32(h + 4), fileSize);
    long long pos = 12;
    while (pos + 8 <= out.riffEnd) {
        unsigned char c[12];
        if (!readAt(fd, pos, c, 8)) return false;
        Chunk ch{};
        std::memcpy(ch.id, c, 4);
        ch.offset = pos;
        ch.size = le32(c + 4);
        const long long next = pos + 8 + ch.size + (ch.size & 1);
        if (pos + 8 + (long long)ch.size > fileSize) return false;
        if (std::memcmp(ch.id, "LIST", 4) == 0 && ch.size >= 4 && readAt(fd, pos + 8, c + 8, 4))
            ch.isInfo = std::memcmp(c + 8, "INFO", 4) == 0;
        out.chunks.push_back(ch);
        // A form whose size says less than its last chunk holds: the chunk counts.
        if (pos + 8 + (long long)ch.size > out.riffEnd) out.riffEnd = std::min(next, fileSize);
        pos = next;
    }
    return true;
}

struct InfoItem {
    char id[4];
    std::string value;  // raw bytes, without the ending NUL
};

std::vector<InfoItem> readInfo(int fd, const Chunk& list) {
    std::vector<InfoItem> items;
    std::string body(list.size - 4, '\0');
    if (!readAt(fd, list.offset + 12, body.data(), body.size())) return items;
    std::size_t p = 0;
    while (p + 8 <= body.size()) {
        InfoItem it{};
        std::memcpy(it.id, body.data() + p, 4);
        const std::uint32_t n = le32(reinterpret_cast<const unsigned char*>(body.data() + p + 4));
        if (p + 8 + n > body.size()) break;
        it.value = body.substr(p + 8, n);
        if (const auto nul = it.value.find('\0'); nul != std::string::npos) it.value.resize(nul);
        items.push_back(it);
        p += 8 + n + (n & 1);
    }
    return items;
}

std::string renderInfo(const std::vector<InfoItem>& items) {
    std::string body = "INFO";
    for (const InfoItem& it : items) {
        if (it.value.empty()) continue;
        body.append(it.id, 4);
        const std::uint32_t n = std::uint32_t(it.value.size() + 1);
        putLe32(body, n);
        body += it.value;
        body += '\0';
        if (n & 1) body += '\0';
    }
    if (body.size() == 4) return {};
    std::string chunk = "LIST";
    putLe32(chunk, std::uint32_t(body.size()));
    return chunk + body;
}

struct OpenFile {
    int fd = -1;
    long long size = 0;
    explicit OpenFile(const char* path) {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            size = st.st_size;
        } else if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace
}  // namespace kova::engine

using namespace kova::engine;

int32_t vbmp3_getListInfoExVB(const char* path, ListInfoRecord* info) {
    if (!info) return 0;
    std::memset(info, 0, sizeof *info);
    if (!path) return 0;
    OpenFile f(path);
    RiffLayout layout;
    if (f.fd < 0 || !parseRiff(f.fd, f.size, layout)) return 0;
    for (const Chunk& c : layout.chunks) {
        if (!c.isInfo) continue;
        for (const InfoItem& it : readInfo(f.fd, c)) {
            const int i = infoIndex(it.id);
            if (i >= 0) putField(info->text[i], sizeof info->text[i], textFromBytes(it.value));
        }
    }
    return 1;
}

int32_t vbmp3_setListInfoExVB(const char* path, const ListInfoRecord* info) {
    setTagFault(kTagFaultNone);
    if (!path || !info) {
        setTagFault(kTagFaultUnreadable);
        return 0;
    }
    if (const Vbmp3TagFault f = checkReplaceable(path); f != kTagFaultNone) {
        setTagFault(f);
        return 0;
    }
    const std::string file = path;
    const Vbmp3TagFault fault = replaceFile(file, [&](const std::string&, int out) {
        OpenFile f(file.c_str());
        RiffLayout layout;
        if (f.fd < 0) return kTagFaultUnreadable;
        if (!parseRiff(f.fd, f.size, layout)) return kTagFaultDamaged;
        // The fields of the table come from the record; other INFO fields stay.
        std::vector<InfoItem> items;
        for (std::size_t i = 0; i < kInfoIds.size(); ++i) {
            InfoItem it{};
            std::memcpy(it.id, kInfoIds[i], 4);
            it.value = std::string(fieldText(info->text[i], sizeof info->text[i]));
            items.push_back(it);
        }
        bool placed = false;
        const std::string head(layout.form, 4);
        // The output: the RIFF header, then each chunk copied, with the new
        // INFO list in place of the first old one (or at the end).
        std::string newInfo;
        for (const Chunk& c : layout.chunks)
            if (c.isInfo)
                for (const InfoItem& it : readInfo(f.fd, c))
                    if (infoIndex(it.id) < 0) items.push_back(it);
        newInfo = renderInfo(items);
        long long total = 4;
        for (const Chunk& c : layout.chunks) {
            if (c.isInfo) {
                if (!placed) total += (long long)newInfo.size();
                placed = true;
                continue;
            }
            total += 8 + c.size + (c.size & 1);
        }
        if (!placed) total += (long long)newInfo.size();
        if (total > 0xFFFFFFFFLL - 8) return kTagFaultDamaged;
        std::string riff = "RIFF";
        putLe32(riff, std::uint32_t(total));
        riff += head;
        if (!writeAll(out, riff.data(), riff.size())) return kTagFaultWrite;
        placed = false;
        for (const Chunk& c : layout.chunks) {
            if (c.isInfo) {
                if (!placed && !writeAll(out, newInfo.data(), newInfo.size())) return kTagFaultWrite;
                placed = true;
                continue;
            }
            const long long len = 8 + (long long)c.size;
            if (!copyRange(f.fd, c.offset, len, out)) return kTagFaultWrite;
            if ((c.size & 1) && !writeAll(out, "", 1)) return kTagFaultWrite;
        }
        if (!placed && !writeAll(out, newInfo.data(), newInfo.size())) return kTagFaultWrite;
        // Whatever followed the RIFF form (an ID3v1 tag some tools add) stays.
        if (f.size > layout.riffEnd && !copyRange(f.fd, layout.riffEnd, f.size - layout.riffEnd, out))
            return kTagFaultWrite;
        return kTagFaultNone;
    });
    setTagFault(fault);
    return fault == kTagFaultNone ? 1 : 0;
}
