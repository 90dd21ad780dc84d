/*
 * Moves MPEG audio between bare MPEG files and RIFF wrappers, and cuts MacBinary headers.
 * convertContainer probes and reads the whole source. It then unwraps an RMP3 or WAVE-MPEG file
 * back to MPEG, or wraps a bare stream as RMP3 (the whole file as data) or as WAVE (fmt, fact,
 * id3, data). An ID3v1 tail becomes a LIST/INFO chunk, and back again. Each result is built in
 * memory and written in one go.
 */
#include "engine/convert/riff_convert.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/convert/safe_output.h"
#include "engine/core/file_probe.h"

namespace kova::engine {
namespace {

// One ID3v1 text field: the INFO chunk id it maps to and its byte range in the 128-byte tag.
struct Id3v1Field {
    const char* infoId;
    int offset;
    int length;
};
// ID3v1.1: the comment is 28 bytes when byte 125 is 0 and 126 the track.
constexpr Id3v1Field kFields[] = {
    {"INAM", 3, 30}, {"IART", 33, 30}, {"IPRD", 63, 30}, {"ICRD", 93, 4}, {"ICMT", 97, 30},
};

std::uint32_t le32(const unsigned char* p) {
    // Little-endian; the top byte is widened before shifting so it stays out of the int's sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
void putChunk(std::string& out, const char* id, std::string_view body) {
    out.append(id, 4);
    put32(out, std::uint32_t(body.size()));
    out.append(body);
    // RIFF chunks start on even offsets: an odd body gets one pad byte that the size does not
    // count.
    if (body.size() % 2) out.push_back('\0');
}

bool isId3v1(std::string_view tail) {
    return tail.size() == 128 && tail.substr(0, 3) == "TAG";
}

// LIST/INFO body from an ID3v1 tag; empty when the tag holds no text.
std::string infoFromId3v1(std::string_view tag) {
    std::string info = "INFO";
    const auto* b = reinterpret_cast<const unsigned char*>(tag.data());
    // Version 1.1 means byte 125 is zero and byte 126 holds a nonzero track; the comment then ends
    // at byte 124.
    const bool v11 = b[125] == 0 && b[126] != 0;
    for (const auto& f : kFields) {
        const int len = (v11 && f.offset == 97) ? 28 : f.length;
        std::string_view text = tag.substr(std::size_t(f.offset), std::size_t(len));
        // The text ends at the first NUL or at the field's end; trailing spaces are trimmed next.
        text = text.substr(0, std::min(text.find('\0'), text.size()));
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        if (!text.empty()) putChunk(info, f.infoId, std::string(text) + '\0');
    }
    if (v11) putChunk(info, "ITRK", std::to_string(b[126]) + '\0');
    // Genre 0xFF means none; any other genre is written as decimal text, so 17 gives "17".
    if (b[127] != 0xFF) putChunk(info, "IGNR", std::to_string(b[127]) + '\0');
    // When no field had text, only the INFO form type was written.
    return info.size() > 4 ? info : std::string();
}

// An ID3v1.1 tag from a LIST/INFO body; empty when it holds none of our texts.
std::string id3v1FromInfo(std::string_view info) {
    // Starts from an empty tag: "TAG", zeros, and genre 0xFF (none).
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag[127] = char(0xFF);
    bool any = false;
    for (std::size_t at = 4; at + 8 <= info.size();) {
        const auto* h = reinterpret_cast<const unsigned char*>(info.data() + at);
        // A size past the body's end is cut at the end, as in parseRiff.
        const std::size_t size = std::min<std::size_t>(le32(h + 4), info.size() - at - 8);
        std::string_view id = info.substr(at, 4), text = info.substr(at + 8, size);
        text = text.substr(0, std::min(text.find('\0'), text.size()));
        for (const auto& f : kFields)
            if (id == f.infoId) {
                // Replacing as many bytes as are inserted keeps the tag at 128 bytes. Longer texts
                // are cut to the field; shorter ones leave the zero fill.
                tag.replace(std::size_t(f.offset), std::min<std::size_t>(text.size(), std::size_t(f.length)),
                            text.substr(0, std::size_t(f.length)));
                any = true;
            }
        if (id == "ITRK" || id == "IGNR") {
            int n = 0;
            // Track and genre must be one to three digits and at most 255 to fit one byte: "12"
            // gives 12, while "300" or "1a" is dropped.
            bool digits = !text.empty() && text.size() <= 3;
            for (char c : text) digits = digits && c >= '0' && c <= '9';
            if (digits) {
                for (char c : text) n = n * 10 + (c - '0');
                if (n <= 255) {
                    if (id == "ITRK") {
                        // Writing a track makes it a version 1.1 tag: byte 125 zero, byte 126 the
                        // number.
                        tag[125] = 0;
                        tag[126] = char(n);
                    } else {
                        tag[127] = char(n);
                    }
                    any = true;
                }
            }
        }
        at += 8 + size + (size % 2);
    }
    return any ? tag : std::string();
}

struct RiffParts {
    bool ok = false;
    std::string_view form, fmt, data, info, id3;
};

// Chunks are read within the file: a size past the end is cut at the end.
RiffParts parseRiff(std::string_view file) {
    RiffParts r;
    if (file.size() < 12 || file.substr(0, 4) != "RIFF") return r;
    r.form = file.substr(8, 4);
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const auto* h = reinterpret_cast<const unsigned char*>(file.data() + at);
        const std::size_t size = std::min<std::size_t>(le32(h + 4), file.size() - at - 8);
        const std::string_view id = file.substr(at, 4), body = file.substr(at + 8, size);
        // The last fmt and LIST/INFO chunks win; only the first data and id3 chunks are kept.
        if (id == "fmt ")
            r.fmt = body;
        else if (id == "data" && r.data.empty())
            r.data = body;
        else if ((id == "id3 " || id == "ID3 ") && r.id3.empty())
            r.id3 = body;
        else if (id == "LIST" && body.substr(0, 4) == "INFO")
            r.info = body;
        at += 8 + size + (size % 2);
    }
    // Without a data chunk there is nothing to unwrap.
    r.ok = !r.data.empty();
    return r;
}

// Counts the frames of an MPEG stream and their samples.
std::int64_t mpegSamples(std::string_view data, const MpegHeader& first) {
    std::int64_t samples = 0;
    std::size_t at = 0;
    MpegHeader h;
    while (at + 4 <= data.size() && parseMpegHeader(reinterpret_cast<const unsigned char*>(data.data() + at), h) &&
           h.frameBytes > 0) {
        samples += h.samplesPerFrame;
        at += std::size_t(h.frameBytes);
    }
    return samples > 0 ? samples : first.samplesPerFrame;
}

std::string waveFmt(const MpegHeader& h, std::size_t dataBytes, std::int64_t samples) {
    const int channels = h.mode == 3 ? 1 : 2;
    const std::uint32_t avgBytes =
        samples > 0 ? std::uint32_t(double(dataBytes) * h.sampleRate / double(samples)) : h.bitrateKbps * 125;
    std::string f;
    put16(f, h.layer == 3 ? 0x55 : 0x50);
    put16(f, std::uint16_t(channels));
    put32(f, std::uint32_t(h.sampleRate));
    put32(f, avgBytes);
    put16(f, 1);  // block align: any byte may start a read
    put16(f, 0);
    if (h.layer == 3) {  // MPEGLAYER3WAVEFORMAT
        put16(f, 12);
        put16(f, 1);  // MPEGLAYER3_ID_MPEG
        put32(f, 0);
        put16(f, std::uint16_t(h.frameBytes > 0 ? h.frameBytes : 1));
        put16(f, 1);
        put16(f, 1393);  // the usual codec delay
    } else {             // MPEG1WAVEFORMAT
        put16(f, 22);
        put16(f, h.layer == 1 ? 1 : 2);
        put32(f, std::uint32_t(h.bitrateKbps) * 1000);
        put16(f, std::uint16_t(1 << h.mode));
        put16(f, 0);
        put16(f, std::uint16_t(h.emphasis + 1));
        put16(f, std::uint16_t((h.privateBit ? 1 : 0) | (h.copyright ? 2 : 0) | (h.original ? 4 : 0) | (h.crc ? 8 : 0) |
                               (h.version == 1 ? 0x10 : 0)));
        put32(f, 0);
        put32(f, 0);
    }
    return f;
}

std::string riffFile(const char* form, const std::string& chunks) {
    std::string out = "RIFF";
    // The RIFF size counts the form type and the chunks, not the first 8 bytes.
    put32(out, std::uint32_t(4 + chunks.size()));
    out.append(form, 4);
    out.append(chunks);
    return out;
}

ConvertError writeResult(const std::string& target, const std::string& bytes) {
    SafeOutput out;
    if (!out.open(target)) return kConvertCannotCreate;
    if (!out.write(bytes.data(), bytes.size()) || !out.commit()) return kConvertWriteFailed;
    return kConvertOk;
}

}  // namespace

ConvertError convertContainer(const std::string& source, const std::string& target, RiffKind kind) {
    const FileLayout layout = probeFile(source);
    std::string file;
    if (layout.kind == FileLayout::Kind::None || !readWholeFile(source, file)) return kConvertUnreadable;
    // Only MPEG audio is converted, and a MacBinary-wrapped file must first go through
    // cutMacBinary.
    if (layout.kind != FileLayout::Kind::Mpeg || (layout.type & kTypeMacBinary)) return kConvertWrongKind;
    const bool riff = layout.type & (kTypeRiffRmp3 | kTypeRiffWaveMpeg);
    const std::string_view all(file);

    if (kind == RiffKind::PlainMpeg) {
        // Unwrapping needs a RIFF source, and wrapping refuses one below, so a wrapped file is
        // never wrapped twice.
        if (!riff) return kConvertWrongKind;
        const RiffParts r = parseRiff(all);
        if (!r.ok) return kConvertUnreadable;
        // The output is the id3 chunk (the tag that stood in front), then the MPEG data, then an
        // ID3v1 tag built from INFO if the data has none of its own.
        std::string out(r.id3);
        out.append(r.data);
        const bool hasTag = r.data.size() >= 128 && isId3v1(r.data.substr(r.data.size() - 128));
        if (!hasTag && !r.info.empty()) out.append(id3v1FromInfo(r.info));
        return writeResult(target, out);
    }
    if (riff) return kConvertWrongKind;

    const std::string_view tail = all.substr(std::size_t(layout.audioEnd));
    // Only the last 128 bytes after the audio are looked at for an ID3v1 tag.
    const std::string info = isId3v1(tail.size() >= 128 ? tail.substr(tail.size() - 128) : std::string_view())
                                 ? infoFromId3v1(tail.substr(tail.size() - 128))
                                 : std::string();
    std::string chunks;
    if (kind == RiffKind::Rmp3) {
        // The whole MP3 file, tags included, is the data: unwrapping gives it
        // back byte for byte.
        putChunk(chunks, "data", all);
        if (!info.empty()) putChunk(chunks, "LIST", info);
        return writeResult(target, riffFile("RMP3", chunks));
    }
    // The WAVE data is the MPEG frames alone: leading bytes go to the id3 chunk, and an ID3v1 tail
    // becomes LIST/INFO.
    const std::string_view data =
        all.substr(std::size_t(layout.audioStart), std::size_t(layout.audioEnd - layout.audioStart));
    const std::int64_t samples = mpegSamples(data, layout.firstHeader);
    putChunk(chunks, "fmt ", waveFmt(layout.firstHeader, data.size(), samples));
    std::string fact;
    put32(fact, std::uint32_t(samples));
    putChunk(chunks, "fact", fact);
    // What stood in front of the audio (an ID3v2 tag) travels in the chunk
    // WAVE taggers use for it.
    if (layout.audioStart > 0) putChunk(chunks, "id3 ", all.substr(0, std::size_t(layout.audioStart)));
    putChunk(chunks, "data", data);
    if (!info.empty()) putChunk(chunks, "LIST", info);
    return writeResult(target, riffFile("WAVE", chunks));
}

ConvertError cutMacBinary(const std::string& path) {
    const FileLayout layout = probeFile(path);
    // A negative type from the probe counts as no MacBinary.
    if (!(layout.type >= 0 && (layout.type & kTypeMacBinary))) return kConvertWrongKind;
    std::string file;
    if (!readWholeFile(path, file) || file.size() < 128) return kConvertUnreadable;
    const auto* h = reinterpret_cast<const unsigned char*>(file.data());
    // Bytes 83 to 86 of the 128-byte MacBinary header hold the data fork length, big-endian.
    const std::size_t length = (std::size_t(h[83]) << 24) | (h[84] << 16) | (h[85] << 8) | h[86];
    // A zero length, or one running past the file, refuses the cut.
    if (length == 0 || length > file.size() - 128) return kConvertWrongKind;
    // The file is rewritten under its own path with only its data fork.
    return writeResult(path, file.substr(128, length));
}

}  // namespace kova::engine
