/*
 * Finds where a file's audio bytes lie and what kind of audio they are. probeFile opens the file
 * without blocking and steps past a MacBinary header if there is one. It then either walks the
 * RIFF chunks to find the data chunk, or skips ID3v2 tags at the front and trims ID3v1, Lyrics3
 * and APEv2 blocks off the end. On each MPEG path, findFrameChain confirms where the audio starts:
 * a frame counts only when the next header agrees with it, and every candidate goes through
 * parseMpegHeader. mpegBitRateVaries takes the probed layout, reads short runs of frames at four
 * points in the stream and reports whether their bit rates differ.
 */
#include "engine/core/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kova::engine {
namespace {

// How far into the audio range we look for the first frame. Real files often
// carry junk or padding before the audio; beyond this we call it "not audio".
constexpr std::int64_t kSyncSearchBytes = 64 * 1024;

// Little-endian 32-bit read, used for RIFF chunk sizes and APE tag fields; be32 below reads the
// big-endian MacBinary length.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Read-only view of one regular file; a path that fails to open or is not a regular file leaves
// ok() false. m_size is taken once at open, and every read is clamped to it.
class File {
public:
    // Non-blocking open: a named pipe or device must not stall the caller
    // (only regular files are audio files).
    explicit File(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        struct stat st {};
        // Directories, pipes and devices are closed right away, so callers see them as unreadable.
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode))
            m_size = st.st_size;
        else if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~File() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    std::int64_t size() const { return m_size; }
    // Reads up to n bytes at offset; returns the bytes read.
    std::vector<unsigned char> read(std::int64_t offset, std::int64_t n) const {
        std::vector<unsigned char> buf;
        // A negative or past-the-end offset, or a non-positive count, gives an empty buffer;
        // otherwise n is cut to the bytes left, e.g. offset 90 with n 20 on a 100-byte file reads
        // 10.
        if (offset < 0 || offset >= m_size || n <= 0) return buf;
        n = std::min(n, m_size - offset);
        buf.resize(std::size_t(n));
        ssize_t got = ::pread(m_fd, buf.data(), buf.size(), offset);
        // A failed pread (-1) or a read of 0 bytes leaves the buffer empty, so callers check the
        // size they got rather than an error code.
        buf.resize(got > 0 ? std::size_t(got) : 0);
        return buf;
    }

private:
    int m_fd = -1;
    std::int64_t m_size = 0;
};

// MacBinary: a 128-byte header in front of the data fork. Returns the data
// fork's length (what follows it is padding and the resource fork), or 0.
std::int64_t macBinaryDataLength(const std::vector<unsigned char>& h, std::int64_t fileSize) {
    // Bytes 0, 74 and 82 must be zero and byte 1 must be in 1..63, or the header is not taken as
    // MacBinary.
    if (h.size() < 128 || h[0] != 0 || h[74] != 0 || h[82] != 0) return 0;
    if (h[1] < 1 || h[1] > 63) return 0;
    const std::int64_t dataLen = be32(&h[83]);
    // A length of zero, or one that would run past the file after the 128-byte header, is refused.
    return dataLen > 0 && dataLen <= fileSize - 128 ? dataLen : 0;
}

// Size of an ID3v2 tag starting at p (header + body + footer), or 0.
std::int64_t id3v2Size(const unsigned char* p, std::size_t avail) {
    // Version or revision bytes of 0xFF rule out a tag; the four size bytes each carry 7 bits, so
    // a set top bit also means this is not a tag.
    if (avail < 10 || std::memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF || p[4] == 0xFF) return 0;
    for (int i = 6; i < 10; ++i)
        if (p[i] & 0x80) return 0;
    // Size bytes 00 00 02 01 give 2*128+1 = 257 body bytes, so the tag spans 267 bytes with its
    // 10-byte header.
    std::int64_t body = (std::int64_t(p[6]) << 21) | (p[7] << 14) | (p[8] << 7) | p[9];
    // A footer is counted only for major version 4 and up with bit 4 of the flags byte set, and it
    // adds 10 more bytes.
    const bool footer = p[3] >= 4 && (p[5] & 0x10);
    return 10 + body + (footer ? 10 : 0);
}

// Finds the first offset in [start, end) where two consecutive valid frames
// (or one frame that fills the range exactly) begin. -1 when none.
std::int64_t findFrameChain(const File& f, std::int64_t start, std::int64_t end, MpegHeader& first) {
    // Reads 4 KiB past the search limit, so a frame starting near the limit still has its
    // successor header in the buffer; start offsets beyond kSyncSearchBytes are never tried.
    const std::int64_t window = std::min(end - start, kSyncSearchBytes + 4096);
    const auto buf = f.read(start, window);
    const std::int64_t n = std::int64_t(buf.size());
    for (std::int64_t i = 0; i + 4 <= n && i <= kSyncSearchBytes; ++i) {
        if (buf[std::size_t(i)] != 0xFF) continue;
        MpegHeader h;
        if (!parseMpegHeader(&buf[std::size_t(i)], h)) continue;
        if (h.frameBytes <= 0) {
            // Free format: no frame length in the header. Two more headers
            // of the same kind at one steady distance make it a stream.
            const auto same = [&](std::int64_t at) {
                MpegHeader o;
                return at + 4 <= n && buf[std::size_t(at)] == 0xFF && parseMpegHeader(&buf[std::size_t(at)], o) &&
                       o.frameBytes <= 0 && o.version == h.version && o.layer == h.layer &&
                       o.sampleRate == h.sampleRate;
            };
            // Tries each spacing d from 24 to 8192 bytes; the third header may also sit one byte
            // early or late, as a frame with a padding slot would place it.
            for (std::int64_t d = 24; d <= 8192 && i + 2 * d + 4 <= n; ++d) {
                if (same(i + d) && (same(i + 2 * d) || same(i + 2 * d + 1) || same(i + 2 * d - 1))) {
                    first = h;
                    return start + i;
                }
            }
            continue;
        }
        const std::int64_t next = start + i + h.frameBytes;
        // A frame that ends exactly at the range end is accepted on its own, so a range holding
        // just one frame is still found.
        if (next == end) {
            first = h;
            return start + i;
        }
        unsigned char nb[4];
        std::int64_t rel = i + h.frameBytes;
        // The successor header comes from the buffer when it lies inside it, else from a separate
        // 4-byte read; a short read drops this candidate.
        if (rel + 4 <= n) {
            std::memcpy(nb, &buf[std::size_t(rel)], 4);
        } else {
            auto more = f.read(next, 4);
            if (more.size() < 4) continue;
            std::memcpy(nb, more.data(), 4);
        }
        MpegHeader h2;
        // The successor must agree in version, layer and rate, but not in bit rate, so
        // variable-rate streams still lock on.
        if (parseMpegHeader(nb, h2) && h2.version == h.version && h2.layer == h.layer &&
            h2.sampleRate == h.sampleRate) {
            first = h;
            return start + i;
        }
    }
    return -1;
}

// Moves `end` back over ID3v1, Lyrics3 (v1 and v2) and APEv2 blocks.
std::int64_t trimTrailingTags(const File& f, std::int64_t start, std::int64_t end) {
    // Up to eight passes, because blocks can be stacked (e.g. an APE tag in front of an ID3v1
    // tag); a pass that moves nothing ends the loop.
    for (int guard = 0; guard < 8; ++guard) {
        const std::int64_t before = end;
        if (end - start >= 128) {
            auto t = f.read(end - 128, 3);
            // ID3v1 is a fixed 128-byte block that begins with "TAG".
            if (t.size() == 3 && std::memcmp(t.data(), "TAG", 3) == 0) end -= 128;
        }
        if (end - start >= 15) {
            auto t = f.read(end - 15, 15);
            // Lyrics3 v2 ends with a 6-digit size and "LYRICS200"; the size counts the block from
            // LYRICSBEGIN up to the footer, so 000100 puts its start 115 bytes before end.
            if (t.size() == 15 && std::memcmp(&t[6], "LYRICS200", 9) == 0) {
                std::int64_t sz = 0;
                bool digits = true;
                for (int i = 0; i < 6; ++i) {
                    // A non-digit still goes into sz, but digits turns false and the block is not
                    // removed.
                    if (t[std::size_t(i)] < '0' || t[std::size_t(i)] > '9') digits = false;
                    sz = sz * 10 + (t[std::size_t(i)] - '0');
                }
                const std::int64_t blockStart = end - 15 - sz;
                if (digits && blockStart >= start) {
                    auto b = f.read(blockStart, 11);
                    if (b.size() == 11 && std::memcmp(b.data(), "LYRICSBEGIN", 11) == 0) end = blockStart;
                }
            } else if (t.size() == 15 && std::memcmp(&t[6], "LYRICSEND", 9) == 0) {
                // Lyrics3 v1: search back at most 5100 bytes for the start marker.
                const std::int64_t from = std::max(start, end - 9 - 5100 - 11);
                auto b = f.read(from, end - 9 - from);
                // Scans backwards, so the LYRICSBEGIN nearest the end marker is the one taken.
                for (std::int64_t i = std::int64_t(b.size()) - 11; i >= 0; --i) {
                    if (std::memcmp(&b[std::size_t(i)], "LYRICSBEGIN", 11) == 0) {
                        end = from + i;
                        break;
                    }
                }
            }
        }
        if (end - start >= 32) {
            auto t = f.read(end - 32, 32);
            if (t.size() == 32 && std::memcmp(t.data(), "APETAGEX", 8) == 0) {
                // The 32-byte footer's size field counts the items and the footer; the header flag
                // adds 32, so size 1000 with a header removes 1032 bytes.
                const std::uint32_t size = le32(&t[12]);  // items + footer
                const bool hasHeader = t[23] & 0x80;
                const std::int64_t total = std::int64_t(size) + (hasHeader ? 32 : 0);
                // A size under 32 cannot even cover the footer, and a tag reaching before start is
                // left in place.
                if (size >= 32 && end - total >= start) end -= total;
            }
        }
        if (end == before) break;
    }
    return end;
}

// What walkRiff learned: the form type, the fmt tag (-1 if none was seen), the data chunk's range,
// and whether a fmt chunk was malformed.
struct RiffInfo {
    bool riff = false;
    bool broken = false;
    char form[4] = {};
    int formatTag = -1;
    std::int64_t dataStart = -1, dataEnd = -1;
    bool dataSizeZero = false;  // the data chunk says 0 bytes
};

// Walks at most 4096 chunks after the 12-byte RIFF header; a fmt chunk that is too short or has
// out-of-range channels or rate ends the walk with broken set.
RiffInfo walkRiff(const File& f, std::int64_t base) {
    RiffInfo r;
    auto head = f.read(base, 12);
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0) return r;
    r.riff = true;
    std::memcpy(r.form, &head[8], 4);
    std::int64_t pos = base + 12;
    const std::int64_t end = f.size();
    for (int guard = 0; guard < 4096 && pos + 8 <= end; ++guard) {
        auto ch = f.read(pos, 8);
        if (ch.size() < 8) break;
        const std::int64_t size = le32(&ch[4]);
        const std::int64_t body = pos + 8;
        if (std::memcmp(ch.data(), "fmt ", 4) == 0) {
            auto fmt = f.read(body, std::min<std::int64_t>(size, 64));
            // Fewer than 14 bytes cannot hold the tag, channel count and rate read below.
            if (size < 14 || fmt.size() < 14) {
                r.broken = true;
                return r;
            }
            r.formatTag = le16(fmt.data());
            const int channels = le16(&fmt[2]);
            const std::uint32_t rate = le32(&fmt[4]);
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
                r.broken = true;
                return r;
            }
        } else if (std::memcmp(ch.data(), "data", 4) == 0) {
            r.dataStart = body;
            // A data size running past the file is cut at the file's end.
            r.dataEnd = std::min(end, body + size);  // sizes past the end are cut
            if (size == 0 && body < end) {
                // Never filled in (a recording cut off): the rest is data.
                r.dataSizeZero = true;
                r.dataEnd = end;
            }
            // Stops at data once a fmt was seen, or at once for RMP3; a WAVE whose fmt comes after
            // its data keeps walking to find it.
            if (r.formatTag >= 0 || std::memcmp(r.form, "RMP3", 4) == 0) break;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one extra byte.
        pos = body + size + (size & 1);
    }
    return r;
}

}  // namespace

// Checks the 11 sync bits first; reserved version, layer 0, bit-rate index 15, rate index 3 and
// emphasis 2 each make it not a header.
bool parseMpegHeader(const unsigned char* p, MpegHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int verBits = (p[1] >> 3) & 3;  // 0 = 2.5, 1 reserved, 2 = 2, 3 = 1
    const int layerBits = (p[1] >> 1) & 3;
    const int brIndex = p[2] >> 4;
    const int srIndex = (p[2] >> 2) & 3;
    if (verBits == 1 || layerBits == 0 || brIndex == 15 || srIndex == 3) return false;
    // A reserved emphasis value means this is not a header worth trusting.
    if ((p[3] & 3) == 2) return false;
    // Version bits 3, 2 and 0 map to 1, 2 and 3 (the header's 3 means 2.5).
    h.version = verBits == 3 ? 1 : verBits == 2 ? 2 : 3;
    h.layer = 4 - layerBits;
    h.crc = !(p[1] & 1);
    static const int kRates[3] = {44100, 48000, 32000};
    // The rate halves with each version step: index 1 at version 2.5 gives 48000 >> 2 = 12000.
    h.sampleRate = kRates[srIndex] >> (h.version - 1);
    static const int kBr[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    // Row 0 holds MPEG-1 rates and row 1 is shared by versions 2 and 2.5; index 0 yields 0, the
    // free-format case.
    h.bitrateKbps = kBr[h.version == 1 ? 0 : 1][h.layer - 1][brIndex];
    h.padding = (p[2] >> 1) & 1;
    h.privateBit = p[2] & 1;
    h.mode = p[3] >> 6;
    h.copyright = (p[3] >> 3) & 1;
    h.original = (p[3] >> 2) & 1;
    h.emphasis = p[3] & 3;
    if (h.layer == 1) {
        h.samplesPerFrame = 384;
        h.frameBytes = h.bitrateKbps ? (12000 * h.bitrateKbps / h.sampleRate + h.padding) * 4 : 0;
    } else {
        // Only Layer III at versions 2 and 2.5 has 576 samples per frame.
        h.samplesPerFrame = (h.layer == 3 && h.version != 1) ? 576 : 1152;
        const int coef = h.samplesPerFrame / 8;
        // Layer III, MPEG-1, 128 kbit/s at 44100 Hz: 144*1000*128/44100 = 417 bytes, or 418 with
        // padding.
        h.frameBytes = h.bitrateKbps ? coef * 1000 * h.bitrateKbps / h.sampleRate + h.padding : 0;
    }
    return true;
}

// On every early return kind stays None and type -1, though fileSize may already be set.
FileLayout probeFile(const std::string& path) {
    FileLayout out;
    File f(path);
    // Fewer than 4 bytes cannot hold even one frame header.
    if (!f.ok() || f.size() < 4) return out;
    out.fileSize = f.size();

    std::int64_t base = 0;
    std::int64_t fileEnd = f.size();  // end of what may hold audio
    int type = 0;
    auto head = f.read(0, 128);
    // A MacBinary data fork moves the base past the 128-byte header, and fileEnd is capped at the
    // end of the fork, so the padding and resource fork after it are never searched; head is
    // re-read from the fork.
    if (const std::int64_t dataLen = macBinaryDataLength(head, f.size())) {
        base = 128;
        fileEnd = 128 + dataLen;
        type |= kTypeMacBinary;
        head = f.read(base, 128);
    }
    if (head.size() < 4) return out;

    if (std::memcmp(head.data(), "RIFF", 4) == 0) {
        const RiffInfo r = walkRiff(f, base);
        if (r.broken || r.dataStart < 0 || r.dataEnd <= r.dataStart) return out;
        const bool rmp3 = std::memcmp(r.form, "RMP3", 4) == 0;
        const bool wave = std::memcmp(r.form, "WAVE", 4) == 0;
        // These three format tags are treated as PCM, and the whole RIFF file is handed on as the
        // range.
        if (wave && (r.formatTag == 1 || r.formatTag == 3 || r.formatTag == 0xFFFE)) {
            if (type & kTypeMacBinary) return out;  // PCM inside MacBinary: not supported
            out.kind = FileLayout::Kind::Pcm;
            out.type = type | kTypePcmWave;
            out.audioStart = 0;
            out.audioEnd = f.size();
            // The chunk's size field sits in the 4 bytes just before its body.
            if (r.dataSizeZero) out.unsizedDataField = r.dataStart - 4;
            return out;
        }
        // Otherwise only an RMP3 form, or a WAVE with format tag 0x55 or 0x50, goes on to a frame
        // search inside the data chunk.
        if (!rmp3 && !(wave && (r.formatTag == 0x55 || r.formatTag == 0x50))) return out;
        const std::int64_t at = findFrameChain(f, r.dataStart, r.dataEnd, out.firstHeader);
        if (at < 0) return out;
        out.kind = FileLayout::Kind::Mpeg;
        out.type = type | (rmp3 ? kTypeRiffRmp3 : kTypeRiffWaveMpeg);
        out.audioStart = at;
        out.audioEnd = r.dataEnd;
        return out;
    }

    std::int64_t start = base;
    if (std::int64_t tag = id3v2Size(head.data(), head.size())) {
        type |= kTypeId3v2Front;
        // A size past the end of the file is a broken tag: look for audio
        // right after its header instead.
        start = base + tag < f.size() ? base + tag : base + 10;
        // Taggers that add a tag in front of an old one leave several.
        for (int more = 0; more < 8 && start + 10 < fileEnd; ++more) {
            const auto next = f.read(start, 10);
            const std::int64_t size = id3v2Size(next.data(), next.size());
            if (size == 0 || start + size >= fileEnd) break;
            start += size;
        }
    }
    // Tags at the end are trimmed back toward start, so a file that is all tags yields end <=
    // start and no audio.
    const std::int64_t end = trimTrailingTags(f, start, fileEnd);
    if (end <= start) return out;
    const std::int64_t at = findFrameChain(f, start, end, out.firstHeader);
    if (at < 0) return out;
    out.kind = FileLayout::Kind::Mpeg;
    out.type = type;
    out.audioStart = at;
    out.audioEnd = end;
    return out;
}

// A free-format first frame (bit rate 0), or a layout that is not MPEG, is reported as not
// varying.
bool mpegBitRateVaries(const std::string& path, const FileLayout& layout) {
    constexpr int kRuns = 4;
    constexpr int kFramesPerRun = 32;
    constexpr std::int64_t kLongestFrame = 2048;  // Layer II at 384 kbit/s and 32 kHz: 1729 bytes
    const MpegHeader& first = layout.firstHeader;
    if (layout.kind != FileLayout::Kind::Mpeg || first.bitrateKbps == 0) return false;
    File f(path);
    if (!f.ok()) return false;
    const std::int64_t span = layout.audioEnd - layout.audioStart;
    for (int run = 0; run < kRuns; ++run) {
        std::int64_t at = layout.audioStart;
        if (run > 0) {
            MpegHeader found;
            // Later runs begin searching at a quarter, half and three quarters of the span, e.g.
            // 1,000,000, 2,000,000 and 3,000,000 bytes into a 4,000,000-byte stream; a run with no
            // frame chain found is skipped.
            at = findFrameChain(f, layout.audioStart + span * run / kRuns, layout.audioEnd, found);
            if (at < 0) continue;
        }
        // Room for 32 of the longest frames, 65536 bytes, or less when the audio ends sooner.
        const auto buf = f.read(at, std::min(layout.audioEnd - at, kFramesPerRun * kLongestFrame));
        std::size_t pos = 0;
        for (int n = 0; n < kFramesPerRun && pos + 4 <= buf.size(); ++n) {
            MpegHeader h;
            // Stop at anything that is not the next frame of this stream.
            if (!parseMpegHeader(&buf[pos], h) || h.version != first.version || h.layer != first.layer ||
                h.sampleRate != first.sampleRate || h.frameBytes <= 0)
                break;
            // The first frame whose rate differs from the first frame's answers the question at
            // once.
            if (h.bitrateKbps != first.bitrateKbps) return true;
            pos += std::size_t(h.frameBytes);
        }
    }
    return false;
}

}  // namespace kova::engine
