/*
 * Turns a parsed LyricsDocument into the flat table of entries the engine reports, and answers
 * what is current at a play position. load, clear, every setter and rescale end in rebuild, which
 * regenerates m_entries, m_timed and m_lineFirst from m_doc under the karaoke and untagged-line
 * options, so the three stay consistent with the document. point binary-searches m_timed for the
 * current entry, and segment expands that entry into its line's texts and the syllable's length.
 * toLrc writes m_doc back out as text.
 */
#include "engine/lyrics/lyrics_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/lyrics/lyrics_text.h"

namespace kova::engine::lyrics {

void LyricsTable::clear() {
    m_doc = LyricsDocument{};
    rebuild();
}

void LyricsTable::load(LyricsDocument doc) {
    m_doc = std::move(doc);
    rebuild();
}

// Only an actual change triggers a rebuild.
void LyricsTable::setKaraoke(bool on) {
    if (on == m_karaoke) return;
    m_karaoke = on;
    rebuild();
}

void LyricsTable::setUntaggedLines(bool on) {
    if (on == m_untagged) return;
    m_untagged = on;
    rebuild();
}

// Each time becomes round(t × factor), held within [0, kMaxTimeMs], so factor 0.98 turns 60000
// into 58800. kNoTime is left as it is. The check !(factor > 0.0) also rejects NaN.
bool LyricsTable::rescale(double factor) {
    if (!loaded() || !(factor > 0.0)) return false;
    const auto scale = [factor](std::int64_t& t) {
        if (t != kNoTime) t = std::clamp<std::int64_t>(std::llround(double(t) * factor), 0, kMaxTimeMs);
    };
    for (LrcLine& l : m_doc.lines) {
        scale(l.timeMs);
        for (Syllable& s : l.parts) scale(s.timeMs);
    }
    rebuild();
    return true;
}

// Returns 2 when some line has word tags, otherwise 1 when some line has a line tag, otherwise 0.
int LyricsTable::checkTimeTag() const {
    if (m_doc.wordTags) return 2;
    return m_doc.lineTags ? 1 : 0;
}

// Entry 0 is an empty placeholder, so index 0 can mean "none". Untimed lines are skipped when
// m_untagged is off; otherwise they take the time of the last timed line before them (0 at the
// start) and stay out of m_timed. Building stops at kMaxEntries.
void LyricsTable::rebuild() {
    m_entries.assign(1, Entry{});
    m_timed.clear();
    m_lineFirst.clear();
    int line = 0;
    std::int64_t anchor = 0;  // untimed lines take the time of the line before
    for (const LrcLine& l : m_doc.lines) {
        if (m_entries.size() >= kMaxEntries) break;
        const bool timed = l.timeMs != kNoTime;
        if (timed) anchor = l.timeMs;
        if (!timed && !m_untagged) continue;
        m_lineFirst.push_back(int(m_entries.size()));
        bool first = true;
        const auto add = [&](std::int64_t time, bool isTimed, bool syllable, std::string_view text) {
            // A text longer than one entry holds goes on in more entries
            // of the same line and time.
            do {
                // Cuts on a character boundary, so a 300-byte ASCII text becomes entries of 127,
                // 127 and 46 bytes.
                const std::size_t n = utf8PrefixLength(text, kEntryTextBytes);
                Entry e;
                e.timeMs = time;
                e.line = line;
                e.newLine = first;
                e.timed = isTimed;
                e.syllable = syllable;
                // The do-while gives an empty syllable (a closing word tag) one entry, with
                // hasText false.
                e.hasText = n > 0;
                e.text.assign(text.substr(0, n));
                if (isTimed) m_timed.push_back(int(m_entries.size()));
                m_entries.push_back(std::move(e));
                first = false;
                isTimed = false;  // the continuation is not a new moment
                text.remove_prefix(n);
            } while (!text.empty() && m_entries.size() < kMaxEntries);
        };
        // Word timing is used only for a timed line in karaoke mode; every other line becomes one
        // entry holding its joined text.
        if (m_karaoke && timed && l.wordTimed()) {
            for (const Syllable& s : l.parts) {
                if (m_entries.size() >= kMaxEntries) break;
                // Text before the line's first word tag starts at the line's own time.
                const std::int64_t t = s.timeMs == kNoTime ? l.timeMs : s.timeMs;
                add(t, true, true, s.text);
            }
        } else {
            add(timed ? l.timeMs : anchor, timed, false, l.text());
        }
        ++line;
    }
    // Word times may run backwards in a damaged line: the search wants order.
    std::stable_sort(m_timed.begin(), m_timed.end(),
                     [this](int a, int b) { return m_entries[a].timeMs < m_entries[b].timeMs; });
}

// Finds the last timed entry whose time is at most posMs. upper_bound passes every entry with an
// equal time, so the last one in m_timed order wins. Returns 0 before the first timed entry or
// when the document has no line tags.
int LyricsTable::point(std::int64_t posMs) const {
    if (m_doc.lineTags == false) return 0;
    const auto it = std::upper_bound(m_timed.begin(), m_timed.end(), posMs,
                                     [this](std::int64_t pos, int i) { return pos < m_entries[i].timeMs; });
    return it == m_timed.begin() ? 0 : *std::prev(it);
}

Segment LyricsTable::segment(std::int64_t posMs) const {
    Segment s;
    s.point = point(posMs);
    if (s.point <= 0 || s.point >= int(m_entries.size())) return s;
    const Entry& cur = m_entries[s.point];
    s.line = cur.line;
    if (cur.line < 0 || cur.line >= int(m_lineFirst.size())) return s;
    // m_lineFirst gives the line's first entry, and the forward scan finds its last, because a
    // line's entries are consecutive.
    const int first = m_lineFirst[cur.line];
    int last = first;
    while (last + 1 < int(m_entries.size()) && m_entries[last + 1].line == cur.line) ++last;
    for (int i = first; i <= last; ++i) {
        if (i < s.point) s.before += m_entries[i].text;
        if (i <= s.point) s.through += m_entries[i].text;
        s.lineText += m_entries[i].text;
    }
    // The syllable's continuation entries (a very long syllable) belong to it.
    for (int i = s.point + 1; i <= last && !m_entries[i].timed; ++i) s.through += m_entries[i].text;
    s.startMs = cur.timeMs;
    // A whole-line entry has no running syllable: before stays empty, through is the whole line,
    // and lengthMs is 0.
    if (!cur.syllable) {
        s.before.clear();
        s.through = s.lineText;
        return s;
    }
    // A closing word tag (no text) ends the line's last syllable: all sung.
    if (!cur.hasText) {
        s.before = s.through = s.lineText;
        return s;
    }
    // The syllable runs until the next moment of the lyrics.
    const auto next = std::upper_bound(m_timed.begin(), m_timed.end(), cur.timeMs,
                                       [this](std::int64_t t, int i) { return t < m_entries[i].timeMs; });
    // The length runs to the next later timed entry, even one on the next line, so syllables at
    // 1000 and 1450 ms give 450. With no later entry the length stays 0, and the syllable counts
    // as sung.
    if (next != m_timed.end()) s.lengthMs = m_entries[*next].timeMs - cur.timeMs;
    if (s.lengthMs == 0) s.before = s.through;
    return s;
}

// Lyrics3 form "[mm:ss]" drops the fraction, while the LRC form truncates to hundredths, so 83456
// ms becomes "01:23.45". Negative times print as zero.
static std::string stamp(std::int64_t ms, bool lyrics3) {
    char b[32];
    const std::int64_t t = std::max<std::int64_t>(0, ms);
    if (lyrics3)
        std::snprintf(b, sizeof b, "[%02lld:%02lld]", (long long)(t / 60000), (long long)(t / 1000 % 60));
    else
        std::snprintf(b, sizeof b, "%02lld:%02lld.%02lld", (long long)(t / 60000), (long long)(t / 1000 % 60),
                      (long long)(t % 1000 / 10));
    return b;
}

// Only artist, title and album are written as information tags, and only in LRC form; the Lyrics3
// form leaves out word tags but keeps the syllable texts joined.
std::string LyricsTable::toLrc(bool lyrics3Stamps) const {
    std::string out;
    const AtTags& a = m_doc.tags;
    if (!lyrics3Stamps) {
        if (!a.artist.empty()) out += "[ar:" + a.artist + "]\r\n";
        if (!a.title.empty()) out += "[ti:" + a.title + "]\r\n";
        if (!a.album.empty()) out += "[al:" + a.album + "]\r\n";
    }
    // Times are written as they are now: the offset is already in them.
    for (const LrcLine& l : m_doc.lines) {
        if (l.timeMs != kNoTime) out += lyrics3Stamps ? stamp(l.timeMs, true) : "[" + stamp(l.timeMs, false) + "]";
        for (const Syllable& s : l.parts) {
            if (!lyrics3Stamps && s.timeMs != kNoTime) out += "<" + stamp(s.timeMs, false) + ">";
            out += s.text;
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace kova::engine::lyrics
