// The lyrics of the current file: where they come from (a text file beside
// the audio or in the lyrics folder, or the file's Lyrics3 block), the table
// the engine delivers, and the display step the transport tick runs. The
// windows show what it announces.
//
// User-interface thread only (it calls the engine's lyrics calls).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "config/settings.h"

namespace kova::lyrics {

// One entry of `LyricsLines`.
struct LyricsLine {
    int time = 0;  // ms, the clock the lyrics use
    int line = 0;
    int newLine = 0;
    QString text;
};

// What the display step found at one tick.
struct LyricsFrame {
    int point = 0;  // current entry; 0 = none (the display stays)
    int line = 0;   // its display line ("c")
    int nowMs = 0;  // play position, the clock the lyrics use
    int segmentStartMs = 0;
    int segmentLengthMs = 0;  // 0: no syllable running
    QString curLyrics;        // one empty line per line above, then the current line
    QString before;           // the current line up to the running syllable ("text 3")
    QString through;          // up to its end ("text 4"); the whole line when none runs
    // How far the wipe is between `before` (0) and `through` (1) at `ms`.
    double progressAt(double ms) const;
};

// The lyrics text file for `diswin`: the path (or the lyrics folder and the
// file's name) with its last four characters replaced by ".txt"; when no
// such file exists but one with ".lrc" does, that one. An empty lyrics
// folder means beside the audio file.
QString lyricsFileName(const QString& diswin, const QString& lyricsPlace, const QString& lyricsFolder);

// Docking: under the panel, or above it when the window would leave the
// screen at the bottom. Twips.
QPoint dockPlacement(const QRect& panelTwips, int lyricsHeightTwips, int screenHeightTwips);

// The tag viewer's fourteen fields, as texts, in the order of its boxes.
QStringList atTagTexts();

class LyricsService : public QObject {
    Q_OBJECT

public:
    explicit LyricsService(config::Settings& settings, QObject* parent = nullptr);

    // Sends the karaoke and clock options to the engine ("KaraokeTag",
    // "WinampTimer").
    void applyOptions();
    // `LoadLyrics`: only while "LyricsUse" is 1.
    void LoadLyrics(const QString& diswin);
    // The lyrics page's OK: reloads for the current file by the page's rules.
    void reloadForSettings(const QString& diswin);
    // `OutLyFileData`: fetches all entries. No ".lyr" file is written here:
    // saving one is saveLyrics(), which the user asks for.
    void OutLyFileData();
    // Writes the loaded lyrics as `path`; false when it exists or fails.
    bool saveLyrics(const QString& path);
    // `chkViewNoTag` and the time conversions of the tag viewer; the table
    // is fetched again.
    void setUntaggedLines(bool on);
    void convertTimes(bool toWinamp);
    // `setLyrics`, the display step of the transport tick.
    void setLyrics();

    const QVector<LyricsLine>& lines() const { return m_lines; }
    QString allText() const { return m_allText; }
    int lastLine() const { return m_lastLine; }
    QString karaokeCaption() const { return m_karaoke; }
    QString timeCaption() const;
    const LyricsFrame& frame() const { return m_frame; }

signals:
    // A new table (possibly empty): the window lays the text out again.
    void lyricsLoaded();
    void karaokeCaptionChanged(const QString& caption);
    // A tick with a current entry.
    void frameChanged(const kova::lyrics::LyricsFrame& frame);

private:
    void setKaraokeCaption();

    config::Settings& m_settings;
    QVector<LyricsLine> m_lines;
    QString m_allText;
    int m_lastLine = 0;
    QString m_karaoke;
    LyricsFrame m_frame;
};

}  // namespace kova::lyrics
