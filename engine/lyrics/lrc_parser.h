// The LRC lyrics reader: line time tags, word (karaoke) time tags,
// information tags and at-mark lines, from UTF-8 text. Never throws on any
// input; what is not a valid tag is text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kova::engine::lyrics {

inline constexpr std::int64_t kNoTime = -1;
// Times beyond this (about 6.8 days) are held at it.
inline constexpr std::int64_t kMaxTimeMs = 0x1FFFFFFF;

// One karaoke syllable: its start (kNoTime for text before a line's first
// word tag) and its text (may be empty: a closing tag marks the end of the
// syllable before it).
struct Syllable {
    std::int64_t timeMs = kNoTime;
    std::string text;
};

struct LrcLine {
    std::int64_t timeMs = kNoTime;  // kNoTime: the line has no time tag
    std::vector<Syllable> parts;    // never empty after parsing
    bool wordTimed() const;
    std::string text() const;  // the parts joined
};

struct AtTags {
    std::string artist, title, album, bgFile, bgFolder, taggingBy, editedBy;
    double timeRatio = 1.0;
    std::int64_t offsetMs = 0;
    std::int64_t silenceMs = 0, silenceFrames = 0, totalFrames = 0, totalSec = 0;
};

struct LyricsDocument {
    // In display order: timed lines by time (ties in file order), each line
    // without a tag after the timed line that came before it in the file.
    std::vector<LrcLine> lines;
    AtTags tags;
    bool lineTags = false;  // some line carries a time tag
    bool wordTags = false;  // some line carries a word tag
};

// "mm:ss", "mm:ss.x", "mm:ss.xx", "mm:ss.xxx" and "mm:ss:xx" (minutes up to
// five digits, seconds below 60). False for anything else.
bool parseTimeTag(std::string_view text, std::int64_t& ms);

// Parses a whole file's text (UTF-8). The offset tag is applied to every time
// (a positive offset moves the lyrics earlier; times stay at 0 or above).
// `maxLines` bounds the work on hostile input: reading stops there.
LyricsDocument parseLrc(std::string_view text, std::size_t maxLines = 1000000);

}  // namespace kova::engine::lyrics
