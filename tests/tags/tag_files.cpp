/*
 * Builds tagged test files byte for byte and gives them access to the fixture folder. readAll,
 * writeAll and fixture do the file input and output; conv wraps iconv to turn UTF-8 into CP932 or
 * UTF-16. id3v1 lays out the fixed 128-byte tail tag, id3v2 builds a header and frames with
 * big-endian or syncsafe sizes, and apeTag writes items followed by a 32-byte footer. The
 * functions share no state and may be called in any order.
 */
#include "tag_files.h"

#include <iconv.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kova::tests {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened yields an empty string rather than an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates any existing file and throws if the open or the write failed.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string fixture(const std::string& name) {
    // KOVA_FIXTURE_DIR must be defined at build time for this to compile.
    return std::string(KOVA_FIXTURE_DIR) + "/" + name;
}

static std::string conv(const char* to, const std::string& in) {
    iconv_t cd = iconv_open(to, "UTF-8");
    // Four bytes out per input byte plus four leaves enough room: UTF-16 needs at most two bytes
    // per input byte plus a two-byte BOM, and CP932 never needs more bytes than the UTF-8 input.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size(), room = out.size();
    char* dst = out.data();
    // Any character the target encoding lacks stops the conversion and throws.
    if (iconv(cd, &src, &left, &dst, &room) == std::size_t(-1)) throw std::runtime_error("iconv");
    iconv_close(cd);
    // Drops the unused room, leaving exactly the converted bytes.
    out.resize(out.size() - room);
    return out;
}

std::string toCp932(const std::string& utf8) {
    return conv("CP932", utf8);
}

// Cuts or pads with NUL bytes to exactly n bytes; the cut ignores character boundaries.
static std::string fixed(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, '\0');
    return out;
}

std::string id3v1(const std::string& title, const std::string& artist, const std::string& album,
                  const std::string& year, const std::string& comment, int genre, int track) {
    // Layout: "TAG" 3 bytes, title, artist and album 30 bytes each, and year 4 bytes, for 127
    // bytes with the comment and the genre byte that follow.
    std::string t =
        "TAG" + fixed(toCp932(title), 30) + fixed(toCp932(artist), 30) + fixed(toCp932(album), 30) + fixed(year, 4);
    if (track > 0)
        t += fixed(toCp932(comment), 28) + '\0' + char(track);
    else
        t += fixed(toCp932(comment), 30);
    return t + char(genre);
}

static std::string be32(unsigned v, bool syncsafe) {
    // A syncsafe value keeps 7 bits per byte with the top bit zero; for example 200 (128 + 72)
    // becomes the bytes 00 00 01 48.
    if (syncsafe) v = (v & 0x7F) | (v & 0x3F80) << 1 | (v & 0x1FC000) << 2 | (v & 0xFE00000) << 3;
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string id3v2(int version, const std::string& title, const std::string& artist, const std::string& album) {
    const bool v4 = version == 4;
    auto text = [&](const std::string& s) {
        // Version 4 text uses encoding byte 3 and raw UTF-8; version 3 uses encoding byte 1 with
        // the iconv UTF-16 output.
        return v4 ? std::string(1, '\x03') + s : std::string(1, '\x01') + conv("UTF-16", s);  // BOM first
    };
    auto frame = [&](const char* id, const std::string& body) {
        // Frame header: a 4-byte id, a size that is syncsafe only in version 4, and two zero flag
        // bytes.
        return std::string(id, 4) + be32(unsigned(body.size()), v4) + std::string(2, '\0') + body;
    };
    std::string frames = frame("TIT2", text(title)) + frame("TPE1", text(artist)) + frame("TALB", text(album));
    // COMM body: the encoding byte, the language "eng", an empty description ended by NUL, then
    // the text.
    frames += frame("COMM", std::string(v4 ? "\x03" : "\x00", 1) + "eng" + std::string(1, '\0') + "v2 comment");
    frames += std::string(64, '\0');  // padding
    // Ten-byte header: "ID3", the version, a zero revision, zero flags, and the syncsafe size of
    // everything after the header, padding included.
    return std::string("ID3") + char(version) + '\0' + '\0' + be32(unsigned(frames.size()), true) + frames;
}

static std::string le32(unsigned v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string apeTag(const std::string& title, const std::string& artist) {
    auto item = [](const std::string& key, const std::string& value) {
        // Each item is the value length and zero flags, both little-endian, then the key ended by
        // NUL, then the value.
        return le32(unsigned(value.size())) + le32(0) + key + '\0' + value;
    };
    const std::string items = item("Title", title) + item("Artist", artist);
    // Footer: "APETAGEX", version 2000, a tag size of the items plus the 32-byte footer, an item
    // count of 2, zero flags and 8 zero bytes.
    return items + "APETAGEX" + le32(2000) + le32(unsigned(items.size() + 32)) + le32(2) + le32(0) +
           std::string(8, '\0');
}

}  // namespace kova::tests
