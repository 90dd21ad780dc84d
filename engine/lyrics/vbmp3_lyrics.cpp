// The engine's lyrics calls: the loaded lyrics table, the two clocks, and
// the Lyrics3 blocks of files. Window-thread only, as every vbmp3_* call.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/lyrics/lrc_parser.h"
#include "engine/lyrics/lyrics3_file.h"
#include "engine/lyrics/lyrics_table.h"
#include "engine/lyrics/lyrics_text.h"
#include "engine/vbmp3.h"

namespace el = kova::engine::lyrics;

namespace {

// readWhole refuses lyrics files larger than 16 MiB.
constexpr std::int64_t kMaxLyricsFileBytes = 16 << 20;

// One table and one clock choice, shared by every call; engineClock true means true sample time,
// false means the frame-based clock.
struct LyricsState {
    el::LyricsTable table;
    bool engineClock = true;
};

LyricsState& state() {
    static LyricsState s;
    return s;
}

// Milliseconds one frame of the open file lasts on the Winamp clock, and on
// the true clock.
struct FrameTimes {
    double trueMs;
    std::int64_t winampMs;
};

// Without an open file (fileRate 0), 44100 Hz and 1152 samples per frame are assumed. At those
// values a frame lasts 26.12 ms true and 26 ms frame-based, because the frame-based length is
// truncated to whole milliseconds, with a floor of 1.
FrameTimes frameTimes(const kova::engine::Engine::Clock& c) {
    const int rate = c.fileRate > 0 ? c.fileRate : 44100;
    const int spf = c.fileRate > 0 ? c.samplesPerFrame : 1152;
    return {spf * 1000.0 / rate, std::max<std::int64_t>(1, std::int64_t(spf) * 1000 / rate)};
}

kova::engine::Engine::Clock engineClock() {
    auto* e = kova::engine::engineInstance();
    return e ? e->clock() : kova::engine::Engine::Clock{};
}

// The engine clock converts samples to milliseconds directly. The other clock multiplies the whole
// frames played by the truncated frame length, so 44100 samples (38 frames) give 988 ms instead of
// 1000.
std::int64_t positionMs() {
    const auto c = engineClock();
    if (c.fileRate <= 0) return 0;
    if (state().engineClock) return c.samples * 1000 / c.fileRate;
    return c.samples / std::max(1, c.samplesPerFrame) * frameTimes(c).winampMs;
}

// Accepts only a regular file of at most kMaxLyricsFileBytes; if the file shrinks during the read,
// the shorter content still counts as success.
bool readWhole(const char* path, std::string& out) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxLyricsFileBytes;
    if (ok) {
        out.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the file shrank: take what was there
            done += std::size_t(n);
        }
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

// Values outside the int32_t range saturate instead of wrapping.
int32_t clamp32(std::int64_t v) {
    return int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void copyText(char* field, std::size_t size, const std::string& text) {
    el::copyField(field, size, text);
}

}  // namespace

// The table is cleared first, so a failed read leaves nothing loaded. Any readable content loads,
// because toUtf8 picks the encoding and parseLrc takes any text.
int32_t vbmp3_setLyricsFile(const char* path) {
    state().table.clear();
    std::string bytes;
    if (!path || !readWhole(path, bytes)) return 0;
    state().table.load(el::parseLrc(el::toUtf8(bytes)));
    return 1;
}

// Loads the LYR field of the open file's block. ETT, EAR and EAL fill title, artist and album only
// where the lyrics' own information tags left them empty.
int32_t vbmp3_readLyrics3Data() {
    state().table.clear();
    auto* e = kova::engine::engineInstance();
    if (!e || e->path().empty()) return 0;
    const auto block = el::readLyrics3(e->path());
    if (!block) return 0;
    const auto lyr = block->fields.find("LYR");
    if (lyr == block->fields.end() || lyr->second.empty()) return 0;
    el::LyricsDocument doc = el::parseLrc(el::toUtf8(lyr->second));
    const auto field = [&](const char* id) {
        const auto it = block->fields.find(id);
        return it == block->fields.end() ? std::string() : el::toUtf8(it->second);
    };
    if (doc.tags.title.empty()) doc.tags.title = field("ETT");
    if (doc.tags.artist.empty()) doc.tags.artist = field("EAR");
    if (doc.tags.album.empty()) doc.tags.album = field("EAL");
    state().table.load(std::move(doc));
    return 1;
}

int32_t vbmp3_checkTimeTag() {
    return state().table.checkTimeTag();
}

int32_t vbmp3_setKaraokeUse(int32_t on) {
    state().table.setKaraoke(on != 0);
    return 1;
}

int32_t vbmp3_setLyricsTime(int32_t engineClockOn) {
    state().engineClock = engineClockOn != 0;
    return 1;
}

int32_t vbmp3_getLyrics2(LyricsPosRecord* pos) {
    const el::LyricsTable& t = state().table;
    if (pos) {
        // Zeroed first, so with no current entry the texts stay empty. text[0] gets the line,
        // text[3] the part before the syllable and text[4] the part through it.
        std::memset(pos, 0, sizeof *pos);
        const el::Segment s = t.segment(positionMs());
        pos->point = s.point;
        pos->line = s.line;
        if (s.point > 0) {
            pos->segmentStart = clamp32(s.startMs);
            pos->segmentLength = clamp32(s.lengthMs);
            copyText(pos->text[0], sizeof pos->text[0], s.lineText);
            copyText(pos->text[3], sizeof pos->text[3], s.before);
            copyText(pos->text[4], sizeof pos->text[4], s.through);
        }
    }
    // The return value says whether lyrics are loaded, whether or not any entry is current.
    return t.loaded() ? 1 : 0;
}

int32_t vbmp3_getLyricsPoint() {
    return state().table.point(positionMs());
}

// Calls back once per entry, including the empty entry 0, and returns the entry count, or 0 when
// nothing is loaded.
int32_t vbmp3_getCallbackLyricsData(Vbmp3LyricsCallback callback, void* user) {
    if (!callback) return 0;
    // A copy: a callback that reloads the lyrics must not pull the table
    // from under this loop.
    const std::vector<el::Entry> entries = state().table.entries();
    if (entries.size() <= 1) return 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const el::Entry& e = entries[i];
        LyricsEntryRecord r{};
        r.index = int32_t(i);
        r.time = clamp32(e.timeMs);
        r.line = e.line;
        r.newLine = e.newLine ? 1 : 0;
        r.hasText = e.hasText ? 1 : 0;
        copyText(r.text, sizeof r.text, e.text);
        callback(&r, user);
    }
    return int32_t(entries.size());
}

int32_t vbmp3_getAtTagData(AtTagRecord* tag) {
    if (!tag) return 0;
    std::memset(tag, 0, sizeof *tag);
    const el::AtTags& a = state().table.document().tags;
    copyText(tag->artist, sizeof tag->artist, a.artist);
    copyText(tag->title, sizeof tag->title, a.title);
    copyText(tag->album, sizeof tag->album, a.album);
    copyText(tag->bgFile, sizeof tag->bgFile, a.bgFile);
    copyText(tag->bgFolder, sizeof tag->bgFolder, a.bgFolder);
    tag->timeRatio = a.timeRatio;
    tag->offsetMs = clamp32(a.offsetMs);
    tag->silenceMs = clamp32(a.silenceMs);
    copyText(tag->taggingBy, sizeof tag->taggingBy, a.taggingBy);
    copyText(tag->editedBy, sizeof tag->editedBy, a.editedBy);
    tag->silenceFrames = clamp32(a.silenceFrames);
    tag->totalFrames = clamp32(a.totalFrames);
    tag->totalSec = clamp32(a.totalSec);
    // timeType reports the clock currently chosen, not anything read from the lyrics.
    copyText(tag->timeType, sizeof tag->timeType, state().engineClock ? "VBMP3" : "Winamp");
    return state().table.loaded() ? 1 : 0;
}

// Writes LRC text with word tags, and only to a path that does not exist yet.
int32_t vbmp3_outLyricsFile(const char* path) {
    if (!path || !state().table.loaded()) return 0;
    return el::writeNewFile(path, state().table.toLrc(false)) ? 1 : 0;
}

int32_t vbmp3_setNotTagLyricsLine(int32_t on) {
    state().table.setUntaggedLines(on != 0);
    return 1;
}

// Converts the loaded times from the true clock to the frame-based one by the ratio of the frame
// lengths. At 44100 Hz the ratio is 26/26.1224, so 60000 ms becomes 59719.
int32_t vbmp3_convTimeN2W() {
    const FrameTimes f = frameTimes(engineClock());
    return state().table.rescale(double(f.winampMs) / f.trueMs) ? 1 : 0;
}

// Applies the inverse ratio; a round trip can be off by a millisecond from rounding.
int32_t vbmp3_convTimeW2N() {
    const FrameTimes f = frameTimes(engineClock());
    return state().table.rescale(f.trueMs / double(f.winampMs)) ? 1 : 0;
}

int32_t vbmp3_getWinampPlayMs() {
    return clamp32(positionMs());
}

int32_t vbmp3_getWinampTotalSec() {
    const auto c = engineClock();
    if (c.fileRate <= 0) return 0;
    // Returns whole seconds, truncated; the frame-based total counts only complete frames.
    if (state().engineClock) return clamp32(c.totalSamples / c.fileRate);
    return clamp32(c.totalSamples / std::max(1, c.samplesPerFrame) * frameTimes(c).winampMs / 1000);
}

// ---- Lyrics3 blocks of files

int32_t vbmp3_getFileLyrics3InfoVB(const char* path, Lyrics3InfoRecord* info, char* lyr, char* inf, char* img) {
    // Outputs are cleared before anything can fail, so a failure leaves empty buffers and '0'
    // flags.
    if (info) {
        std::memset(info, 0, sizeof *info);
        info->lyrField = info->timeTag = '0';
    }
    for (char* b : {lyr, inf, img})
        if (b) std::memset(b, 0, std::size_t(kLyrics3BufferSize));
    if (!path) return 0;
    const auto block = el::readLyrics3(path);
    if (!block) return 0;
    const auto field = [&](const char* id) {
        const auto it = block->fields.find(id);
        return it == block->fields.end() ? std::string() : el::toUtf8(it->second);
    };
    const std::string lyrText = field("LYR");
    if (info) {
        const std::string ind = field("IND");
        // The flags come from IND's first two bytes. Without a usable IND they are derived from
        // whether LYR has text and whether it parses with line tags.
        if (ind.size() >= 2) {
            info->lyrField = ind[0] == '1' ? '1' : '0';
            info->timeTag = ind[1] == '1' ? '1' : '0';
        } else {
            info->lyrField = lyrText.empty() ? '0' : '1';
            info->timeTag = el::parseLrc(lyrText).lineTags ? '1' : '0';
        }
        // The short fields may fill all their bytes (no NUL needed).
        el::copyField(info->aut, sizeof info->aut, field("AUT"), false);
        el::copyField(info->eal, sizeof info->eal, field("EAL"), false);
        el::copyField(info->ear, sizeof info->ear, field("EAR"), false);
        el::copyField(info->ett, sizeof info->ett, field("ETT"), false);
    }
    // Each non-null buffer is written as kLyrics3BufferSize bytes, keeping a terminating NUL.
    if (lyr) el::copyField(lyr, std::size_t(kLyrics3BufferSize), lyrText);
    if (inf) el::copyField(inf, std::size_t(kLyrics3BufferSize), field("INF"));
    if (img) el::copyField(img, std::size_t(kLyrics3BufferSize), field("IMG"));
    return 1;
}

// Builds a full v2 block from the record and the buffers and replaces the file's block with it;
// empty fields are dropped. A field that is too long fails the build, and the file is left
// untouched.
int32_t vbmp3_setFileLyrics3InfoVB(const char* path, const Lyrics3InfoRecord* info, const char* lyr, const char* inf,
                                   const char* img) {
    if (!path || !info) return 0;
    const auto buffer = [](const char* b) {
        return b ? std::string(el::fieldText(b, std::size_t(kLyrics3BufferSize))) : std::string();
    };
    std::map<std::string, std::string> fields;
    // Any flag byte other than '1' is stored as '0'.
    fields["IND"] = std::string{info->lyrField == '1' ? '1' : '0', info->timeTag == '1' ? '1' : '0'};
    fields["LYR"] = buffer(lyr);
    fields["INF"] = buffer(inf);
    fields["IMG"] = buffer(img);
    fields["AUT"] = el::fieldText(info->aut, sizeof info->aut);
    fields["EAL"] = el::fieldText(info->eal, sizeof info->eal);
    fields["EAR"] = el::fieldText(info->ear, sizeof info->ear);
    fields["ETT"] = el::fieldText(info->ett, sizeof info->ett);
    const std::string block = el::buildLyrics3v2(fields);
    if (block.empty()) return 0;
    return el::replaceLyrics3(path, block) ? 1 : 0;
}

int32_t vbmp3_setReadLyrics3Info(const char* path) {
    const el::LyricsTable& t = state().table;
    if (!path || !t.loaded()) return 0;
    std::map<std::string, std::string> fields;
    // Only an existing v2 block's fields are kept; a v1 block is replaced outright. LYR and IND
    // are then overwritten, with LYR using "[mm:ss]" stamps.
    if (auto old = el::readLyrics3(path); old && old->version == 2) fields = old->fields;
    fields["LYR"] = t.toLrc(true);
    fields["IND"] = std::string{'1', t.checkTimeTag() > 0 ? '1' : '0'};
    const std::string block = el::buildLyrics3v2(fields);
    if (block.empty()) return 0;
    return el::replaceLyrics3(path, block) ? 1 : 0;
}

int32_t vbmp3_delFileLyrics3Info(const char* path) {
    if (!path) return 0;
    // An empty block removes the file's Lyrics3 block and keeps the audio and the ID3v1 tag.
    return el::replaceLyrics3(path, {}) ? 1 : 0;
}
