/*
 * Loads the current file's lyrics through the engine and turns them into a table of lines and a
 * display frame for each tick. LoadLyrics and reloadForSettings choose the source, either the
 * Lyrics3 block or a text file named by lyricsFileName. Both then refresh the karaoke caption and
 * call OutLyFileData, which rebuilds m_lines and m_allText from the engine's per-entry callback.
 * setLyrics runs on each transport tick and builds the current line from m_lines, so the table
 * must be fetched first. The free functions serve the windows: file naming, docking and the tag
 * viewer's texts.
 */
#include "lyrics/lyrics_service.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/settings_keys.h"
#include "engine/vbmp3.h"

namespace kova::lyrics {

using config::Key;

double LyricsFrame::progressAt(double ms) const {
    // With no syllable running, the wipe counts as complete.
    if (segmentLengthMs <= 0) return 1.0;
    // For example, start 1000, length 400 and ms 1100 give 0.25; times before the start clamp to 0
    // and times past the end clamp to 1.
    return std::clamp((ms - segmentStartMs) / double(segmentLengthMs), 0.0, 1.0);
}

QString lyricsFileName(const QString& diswin, const QString& lyricsPlace, const QString& lyricsFolder) {
    // No folder chosen (a settings file without one) means beside the audio
    // file, never a name relative to wherever the program runs.
    const bool beside = lyricsPlace == QLatin1String("0") || lyricsFolder.trimmed().isEmpty();
    QString base = beside ? diswin.trimmed() : (lyricsFolder + QFileInfo(diswin).fileName()).trimmed();
    // The last four characters are always dropped, so /music/a.mp3 gives /music/a and then
    // /music/a.txt; a path shorter than four characters becomes empty.
    base.chop(std::min<qsizetype>(4, base.size()));
    const QString txt = base + QStringLiteral(".txt");
    const QString lrc = base + QStringLiteral(".lrc");
    // The .txt name wins when both files exist and also when neither does.
    if (!QFileInfo::exists(txt) && QFileInfo::exists(lrc)) return lrc;
    return txt;
}

QPoint dockPlacement(const QRect& panel, int lyricsHeight, int screenHeight) {
    int top = panel.top() + panel.height();
    // For example, a panel with top 1000 and height 500, lyrics 800 high and a screen 2000 high:
    // 1500+800 is more than 2000, so the top becomes 200, above the panel.
    if (top + lyricsHeight > screenHeight) top = panel.top() - lyricsHeight;
    return {panel.left(), top};
}

static QString field(const char* bytes, std::size_t size) {
    const char* end = static_cast<const char*>(std::memchr(bytes, 0, size));
    return QString::fromUtf8(bytes, end ? end - bytes : qsizetype(size));
}

QStringList atTagTexts() {
    AtTagRecord r;
    vbmp3_getAtTagData(&r);
    return {field(r.artist, sizeof r.artist),
            field(r.title, sizeof r.title),
            field(r.album, sizeof r.album),
            field(r.bgFile, sizeof r.bgFile),
            field(r.bgFolder, sizeof r.bgFolder),
            QString::number(r.timeRatio),
            QString::number(r.offsetMs),
            QString::number(r.silenceMs),
            field(r.taggingBy, sizeof r.taggingBy),
            field(r.editedBy, sizeof r.editedBy),
            QString::number(r.silenceFrames),
            QString::number(r.totalFrames),
            QString::number(r.totalSec),
            field(r.timeType, sizeof r.timeType)};
}

LyricsService::LyricsService(config::Settings& settings, QObject* parent) : QObject(parent), m_settings(settings) {}

void LyricsService::applyOptions() {
    // A setting of "1" sends 0 to the engine and any other value sends 1, and the clock option is
    // mapped the same inverted way.
    vbmp3_setKaraokeUse(m_settings.st.TxtKaraoke == QLatin1String("1") ? 0 : 1);
    vbmp3_setLyricsTime(m_settings.st.TxtWinAMP == QLatin1String("1") ? 0 : 1);
}

QString LyricsService::timeCaption() const {
    return m_settings.st.TxtWinAMP == QLatin1String("1") ? QStringLiteral("Winamp時間") : QStringLiteral("VBMP3時間");
}

void LyricsService::setKaraokeCaption() {
    const int tag = vbmp3_checkTimeTag();
    // The check's result 2 selects the karaoke-tag caption, 1 the tag caption, and any other value
    // the no-tag caption.
    m_karaoke = tag == 2   ? QStringLiteral("タグ有り(カラオケ)")
                : tag == 1 ? QStringLiteral("タグ有り")
                           : QStringLiteral("タグ無し");
    emit karaokeCaptionChanged(m_karaoke);
}

void LyricsService::LoadLyrics(const QString& diswin) {
    const config::PanelState& st = m_settings.st;
    if (st.TxtLyricsUse != QLatin1String("1")) return;
    applyOptions();
    // The Lyrics3 block is read only when TxtLyrics3 is neither "0" nor empty; otherwise the text
    // file is found from the place and folder settings.
    if (st.TxtLyrics3 != QLatin1String("0") && !st.TxtLyrics3.isEmpty())
        vbmp3_readLyrics3Data();
    else
        vbmp3_setLyricsFile(QFile::encodeName(lyricsFileName(diswin, st.TxtLyricsPlace, st.TxtLyricsFord)).constData());
    setKaraokeCaption();
    OutLyFileData();
}

// Unlike LoadLyrics, this ignores LyricsUse and does not resend the options.
void LyricsService::reloadForSettings(const QString& diswin) {
    // The page's own rule: beside the audio file, whatever the folder option.
    if (m_settings.st.TxtLyrics3 == QLatin1String("0") || m_settings.st.TxtLyrics3.isEmpty())
        vbmp3_setLyricsFile(QFile::encodeName(lyricsFileName(diswin, QStringLiteral("0"), {})).constData());
    else
        vbmp3_readLyrics3Data();
    setKaraokeCaption();
    OutLyFileData();
}

void LyricsService::OutLyFileData() {
    // Everything is reset before the fetch, so when the engine has no lyrics the table is empty
    // and the frame's point is 0.
    m_lines.clear();
    m_allText.clear();
    m_lastLine = 0;
    m_frame = LyricsFrame{};
    vbmp3_getCallbackLyricsData(
        [](const LyricsEntryRecord* r, void* user) {
            auto* self = static_cast<LyricsService*>(user);
            // The table grows with the lyrics; an index out of step with it
            // is not trusted.
            if (r->index != self->m_lines.size()) return;
            LyricsLine l;
            l.time = r->time;
            l.line = r->line;
            l.newLine = r->newLine;
            // A new-line entry adds a CRLF except at the very start, so m_allText never begins
            // with an empty line.
            if (r->newLine == 1 && !self->m_allText.isEmpty()) self->m_allText += QStringLiteral("\r\n");
            if (r->hasText != 0) {
                l.text = field(r->text, sizeof r->text);
                self->m_allText += l.text;
            }
            self->m_lines.push_back(l);
            // Negative line numbers count as 0, and m_lastLine ends up holding the last entry's
            // line, not the largest one.
            self->m_lastLine = std::max(0, r->line);
        },
        this);
    emit lyricsLoaded();
}

void LyricsService::setUntaggedLines(bool on) {
    vbmp3_setNotTagLyricsLine(on ? 1 : 0);
    OutLyFileData();
}

void LyricsService::convertTimes(bool toWinamp) {
    if (toWinamp)
        vbmp3_convTimeN2W();
    else
        vbmp3_convTimeW2N();
    OutLyFileData();
}

bool LyricsService::saveLyrics(const QString& path) {
    return vbmp3_outLyricsFile(QFile::encodeName(path).constData()) != 0;
}

void LyricsService::setLyrics() {
    LyricsFrame f;
    f.nowMs = vbmp3_getWinampPlayMs();
    LyricsPosRecord pos{};
    vbmp3_getLyrics2(&pos);
    f.segmentStartMs = pos.segmentStart;
    f.segmentLengthMs = pos.segmentLength;
    f.before = field(pos.text[3], sizeof pos.text[3]).trimmed();
    f.through = field(pos.text[4], sizeof pos.text[4]).trimmed();
    const int p = vbmp3_getLyricsPoint();
    // Point 0, or a point past the end of the table, leaves m_frame unchanged and emits nothing,
    // so the display keeps what it had.
    if (p <= 0 || p >= m_lines.size()) return;
    f.point = p;
    f.line = m_lines[p].line;
    QString cur;
    for (const LyricsLine& e : m_lines) {
        if (e.newLine == 1 && e.line > 0 && e.line <= f.line) cur += QStringLiteral("\r\n");
        if (e.line == f.line)
            cur += e.text;
        else if (e.line > f.line)
            break;
    }
    f.curLyrics = cur;
    m_frame = f;
    emit frameChanged(m_frame);
}

}  // namespace kova::lyrics
