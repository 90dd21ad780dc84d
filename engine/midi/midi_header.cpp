#include "engine/midi/midi_header.h"

#include "engine/convert/safe_output.h"

namespace kova::engine {
namespace {

// Titles live at the start of a file; a larger file is not read further.
constexpr std::uint64_t kMaxRead = 16u << 20;

std::uint16_t be16(const std::string& b, std::size_t at) {
    return std::uint16_t((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}

}  // namespace

MidiHeaderFields parseMidiHeader(const std::string& b) {
    MidiHeaderFields out;
    const std::size_t m = b.find("MThd");
    if (m == std::string::npos || m + 14 > b.size()) return out;
    out.found = true;
    out.format = be16(b, m + 8);
    out.tracks = be16(b, m + 10);
    out.division = be16(b, m + 12);

    const std::size_t t1 = b.find("MTrk");
    if (t1 == std::string::npos) return out;
    // The title is the first text (FF 01) or track name (FF 03) event of the
    // first track: the search stops where a second track begins.
    const std::size_t t2 = b.find("MTrk", t1 + 4);
    const std::size_t end = t2 == std::string::npos ? b.size() : t2;
    std::size_t g = std::string::npos;
    for (const char* ev : {"\xFF\x01", "\xFF\x03"}) {
        const std::size_t at = b.find(ev, t1, 2);
        if (at < end && at < g) g = at;
    }
    if (g == std::string::npos || g + 3 > b.size()) return out;
    const std::size_t n = static_cast<unsigned char>(b[g + 2]);
    if (g + 3 + n > b.size()) return out;
    out.hasTitle = true;
    out.title = b.substr(g + 3, n);
    return out;
}

MidiHeaderFields readMidiHeader(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, bytes, kMaxRead)) return {};
    return parseMidiHeader(bytes);
}

}  // namespace kova::engine
