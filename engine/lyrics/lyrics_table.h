// The loaded lyrics as the engine reports them: a table of entries built
// from a parsed document under the two table options, and what is current
// at a play position. Window-thread only (the vbmp3_* calls).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/lyrics/lrc_parser.h"

namespace kova::engine::lyrics {

inline constexpr std::size_t kMaxEntries = 1000000;
// Bytes of text one entry carries (the record's 128, NUL kept).
inline constexpr std::size_t kEntryTextBytes = 127;

struct Entry {
    std::int64_t timeMs = 0;
    int line = 0;
    bool newLine = false;
    bool timed = false;     // a time tag placed it (untimed lines follow their neighbour)
    bool syllable = false;  // one karaoke syllable of a word-timed line
    bool hasText = false;
    std::string text;
};

// What is being sung at a position.
struct Segment {
    int point = 0;  // current entry, 0 = none
    int line = 0;
    std::int64_t startMs = 0;
    std::int64_t lengthMs = 0;  // 0: no syllable running
    std::string lineText;       // the whole current line
    std::string before;         // the line up to the running syllable
    std::string through;        // the line up to the end of it (whole line when no syllable runs)
};

class LyricsTable {
public:
    LyricsTable() { clear(); }
    void clear();
    // Replaces the table with the document's lyrics.
    void load(LyricsDocument doc);
    void setKaraoke(bool on);
    void setUntaggedLines(bool on);
    // Multiplies every time by `factor` (rounded); false when nothing is loaded.
    bool rescale(double factor);

    bool loaded() const { return m_entries.size() > 1; }
    int checkTimeTag() const;
    const std::vector<Entry>& entries() const { return m_entries; }
    const LyricsDocument& document() const { return m_doc; }
    int point(std::int64_t posMs) const;
    Segment segment(std::int64_t posMs) const;
    // The lyrics as LRC text ("[mm:ss.xx]" line tags, "<mm:ss.xx>" word
    // tags), or with Lyrics3 "[mm:ss]" stamps and no word tags.
    std::string toLrc(bool lyrics3Stamps) const;

private:
    void rebuild();

    LyricsDocument m_doc;
    bool m_karaoke = true;
    bool m_untagged = true;
    std::vector<Entry> m_entries;  // [0] is the fixed empty entry
    std::vector<int> m_timed;      // indexes of timed entries, in time order
    std::vector<int> m_lineFirst;  // first entry of each display line
};

}  // namespace kova::engine::lyrics
