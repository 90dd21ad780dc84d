/*
 * Parses LRC lyric text into a LyricsDocument. Input is split at CR, LF or CRLF. "@key=value"
 * lines and a leading "[key:value]" set document tags, while leading "[mm:ss.xx]" tags give one
 * line per time. Inside a line, "<mm:ss.xx>" word tags split the text into timed syllables. Lines
 * are collected as pending entries, stable-sorted by anchor time and then by source order, and
 * shifted by the offset tag before they enter the document.
 */
#include "engine/lyrics/lrc_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/lyrics/lyrics_text.h"

namespace kova::engine::lyrics {

bool LrcLine::wordTimed() const {
    return std::any_of(parts.begin(), parts.end(), [](const Syllable& s) { return s.timeMs != kNoTime; });
}

std::string LrcLine::text() const {
    std::string t;
    for (const Syllable& s : parts) t += s.text;
    return t;
}

namespace {

// Checks that the length lies in [minLen, maxLen] and that every char is an ASCII digit; the upper
// bound keeps number from overflowing.
bool digits(std::string_view t, std::size_t minLen, std::size_t maxLen) {
    if (t.size() < minLen || t.size() > maxLen) return false;
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Callers check with digits first, so there is no sign or overflow handling here.
std::int64_t number(std::string_view t) {
    std::int64_t v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

std::string lower(std::string_view t) {
    std::string s(t);
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A signed whole number within a sane range; false for anything else.
bool parseInt(std::string_view t, std::int64_t& v) {
    // At most nine digits are allowed, so the magnitude stays below 10^9. A lone sign or any other
    // char fails and leaves v as it was.
    t = trimmed(t);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (!digits(t, 1, 9)) return false;
    v = negative ? -number(t) : number(t);
    return true;
}

// Keys match case-insensitively after trimming. Unknown keys are ignored, and a numeric tag with a
// bad value keeps its earlier value.
void setAtTag(AtTags& tags, std::string_view key, std::string_view value) {
    const std::string k = lower(trimmed(key));
    const std::string v(trimmed(value));
    std::int64_t n = 0;
    if (k == "ar" || k == "artist")
        tags.artist = v;
    else if (k == "ti" || k == "title")
        tags.title = v;
    else if (k == "al" || k == "album")
        tags.album = v;
    else if (k == "by" || k == "taggingby")
        tags.taggingBy = v;
    else if (k == "re" || k == "editedby")
        tags.editedBy = v;
    else if (k == "bgfile")
        tags.bgFile = v;
    else if (k == "bgfolder")
        tags.bgFolder = v;
    else if (k == "offset") {
        if (parseInt(v, n)) tags.offsetMs = n;
    } else if (k == "timeratio") {
        // The whole value must be a number: "1.5" gives 1.5, while "1.5x" is refused.
        char* end = nullptr;
        const double r = std::strtod(v.c_str(), &end);
        if (end && *end == '\0' && r > 0.0 && r < 1000.0) tags.timeRatio = r;
    } else if (k == "silencemsec") {
        if (parseInt(v, n)) tags.silenceMs = n;
    } else if (k == "silence") {
        if (parseInt(v, n)) tags.silenceFrames = n;
    } else if (k == "flames" || k == "frames") {
        if (parseInt(v, n)) tags.totalFrames = n;
    } else if (k == "totalsec") {
        if (parseInt(v, n)) tags.totalSec = n;
    } else if (k == "length") {
        // The value is given as a time tag, e.g. "3:25" is 205000 ms, so totalSec becomes 205.
        std::int64_t ms = 0;
        if (parseTimeTag(v, ms)) tags.totalSec = ms / 1000;
    }
}

// Splits the text after the line tags into syllables at valid word tags.
std::vector<Syllable> splitWords(std::string_view rest, bool& sawWordTag) {
    // parts starts with one untimed syllable that collects text before the first word tag. "Hi
    // <00:02.00>there" gives {no time, "Hi "} and {2000, "there"}; "<00:01.00>Hel<00:01.50>lo"
    // times that first syllable itself and gives {1000, "Hel"}, {1500, "lo"}.
    std::vector<Syllable> parts(1);
    std::size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == '<') {
            const std::size_t close = rest.find('>', i + 1);
            std::int64_t ms = 0;
            // A '<' without a valid tag closing within 16 chars stays in the text as a plain
            // character.
            if (close != std::string_view::npos && close - i <= 16 &&
                parseTimeTag(rest.substr(i + 1, close - i - 1), ms)) {
                sawWordTag = true;
                if (parts.back().timeMs == kNoTime && parts.back().text.empty() && parts.size() == 1)
                    parts.back().timeMs = ms;
                else
                    parts.push_back(Syllable{ms, {}});
                i = close + 1;
                continue;
            }
        }
        parts.back().text += rest[i];
        ++i;
    }
    return parts;
}

struct Pending {
    LrcLine line;
    std::int64_t anchor;  // sort key: own time, or the time of the timed line before it
    // The source line number breaks ties; all copies of a repeated line share it.
    std::size_t seq;
};

}  // namespace

// Minutes take 1..5 digits and seconds exactly 2 digits below 60, then an optional '.' or ':' with
// 1..3 fraction digits scaled to ms. "01:02.5" is 62500 and "01:02.05" is 62050. Any other char
// after the fraction fails, and the result is clamped to kMaxTimeMs.
bool parseTimeTag(std::string_view t, std::int64_t& ms) {
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view mm = t.substr(0, colon);
    std::string_view rest = t.substr(colon + 1);
    if (!digits(mm, 1, 5) || rest.size() < 2 || !digits(rest.substr(0, 2), 2, 2)) return false;
    const std::int64_t sec = number(rest.substr(0, 2));
    if (sec >= 60) return false;
    std::int64_t frac = 0;
    rest.remove_prefix(2);
    if (!rest.empty()) {
        if (rest.front() != '.' && rest.front() != ':') return false;
        const std::string_view f = rest.substr(1);
        if (!digits(f, 1, 3)) return false;
        frac = number(f);
        for (std::size_t n = f.size(); n < 3; ++n) frac *= 10;
    }
    ms = std::min(kMaxTimeMs, number(mm) * 60000 + sec * 1000 + frac);
    return true;
}

LyricsDocument parseLrc(std::string_view text, std::size_t maxLines) {
    LyricsDocument doc;
    std::vector<Pending> pending;
    std::int64_t lastTimed = kNoTime;
    std::size_t seq = 0, start = 0;
    // maxLines counts pending entries (one per time of a repeated line) and is checked before each
    // source line.
    while (start <= text.size() && pending.size() < maxLines) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        const bool last = end >= text.size();
        // CRLF counts as one break, and a lone CR or LF as one each. After the last piece, start
        // passes text.size() and ends the loop.
        start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);

        // A final empty piece after the last line break is no line.
        if (last && raw.empty() && seq > 0) break;
        // Empty text still yields one empty untimed line here, which the trailing loop at the end
        // removes again.
        ++seq;
        std::string_view line = raw;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);

        const std::string_view lead = trimmed(line);
        // An '@' line without '=' falls through as ordinary text.
        if (!lead.empty() && lead.front() == '@') {
            const std::size_t eq = lead.find('=');
            if (eq != std::string_view::npos) {
                setAtTag(doc.tags, lead.substr(1, eq - 1), lead.substr(eq + 1));
                continue;
            }
        }

        // Leading bracket tags: times, or (before any time) one information tag.
        std::vector<std::int64_t> times;
        bool infoTag = false;
        std::string_view rest = lead;
        while (!rest.empty() && rest.front() == '[') {
            const std::size_t close = rest.find(']');
            // An unclosed bracket, or one closing past 4096 chars, ends tag scanning and leaves
            // the rest as text.
            if (close == std::string_view::npos || close > 4096) break;
            const std::string_view inner = rest.substr(1, close - 1);
            std::int64_t ms = 0;
            if (parseTimeTag(inner, ms)) {
                times.push_back(ms);
            } else if (times.empty() && !infoTag) {
                const std::size_t colon = inner.find(':');
                if (colon == std::string_view::npos || colon == 0) break;
                const std::string_view key = inner.substr(0, colon);
                if (!std::all_of(key.begin(), key.end(),
                                 [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
                    break;
                setAtTag(doc.tags, key, inner.substr(colon + 1));
                infoTag = true;
            } else {
                break;
            }
            rest.remove_prefix(close + 1);
        }
        if (infoTag && times.empty() && trimmed(rest).empty()) continue;
        // E.g. "[x:y] hello" keeps "[x:y] hello" whole as its text, even though setAtTag already
        // applied the tag.
        if (infoTag && times.empty()) rest = lead;  // not a tag line after all: all text

        bool sawWord = false;
        std::vector<Syllable> parts = splitWords(times.empty() ? lead : rest, sawWord);
        doc.wordTags = doc.wordTags || sawWord;
        if (times.empty()) {
            // An untimed line takes the last time seen as its anchor, so sorting keeps it after
            // the timed line it followed in the file.
            pending.push_back(Pending{LrcLine{kNoTime, std::move(parts)}, lastTimed, seq});
            continue;
        }
        doc.lineTags = true;
        // A line sung several times: its word tags belong to its first time
        // and move along with each later one.
        const std::int64_t first = times.front();
        for (std::int64_t t : times) {
            // E.g. "[00:10.00][00:40.00]<00:10.50>la" puts the word at 10500 in the first copy and
            // at 40500 in the second.
            LrcLine l{t, parts};
            for (Syllable& s : l.parts)
                if (s.timeMs != kNoTime) s.timeMs = std::clamp<std::int64_t>(s.timeMs + (t - first), 0, kMaxTimeMs);
            pending.push_back(Pending{std::move(l), t, seq});
        }
        // The line's last tag, not its largest, anchors the untimed lines that follow.
        lastTimed = times.back();
    }

    // Equal anchors keep file order through seq, and copies of one line keep their push order
    // through the stable sort.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        if (a.anchor != b.anchor) return a.anchor < b.anchor;
        return a.seq < b.seq;
    });
    // The offset is subtracted and clamped to 0..kMaxTimeMs: offset 500 moves 1200 to 700 and 300
    // to 0. Untimed values stay untimed.
    const std::int64_t offset = doc.tags.offsetMs;
    const auto shift = [offset](std::int64_t t) {
        return t == kNoTime ? kNoTime : std::clamp<std::int64_t>(t - offset, 0, kMaxTimeMs);
    };
    doc.lines.reserve(pending.size());
    for (Pending& p : pending) {
        p.line.timeMs = shift(p.line.timeMs);
        for (Syllable& s : p.line.parts) s.timeMs = shift(s.timeMs);
        doc.lines.push_back(std::move(p.line));
    }
    // Untimed text after the last line of a file with no lines at all: keep
    // blank trailing lines out of plain files.
    while (!doc.lines.empty() && doc.lines.back().timeMs == kNoTime && trimmed(doc.lines.back().text()).empty())
        doc.lines.pop_back();
    return doc;
}

}  // namespace kova::engine::lyrics
