// The Lyrics3 editor's core: a file's Lyrics3 fields as program text, read,
// written and removed through the engine, and the byte limits of the
// fields (a text box limits by the bytes a field holds, not by characters).
#pragma once

#include <QString>

namespace kova::lyrics {

struct Lyrics3Fields {
    bool lyrField = false;
    bool timeTag = false;
    QString aut, eal, ear, ett;  // at most kShortFieldBytes UTF-8 bytes each
    QString lyr, inf, img;       // at most kLongFieldBytes each
};

inline constexpr int kShortFieldBytes = 250;
inline constexpr int kLongFieldBytes = 59999;  // the buffer keeps its NUL

// True when `text` fits a field of `bytes` UTF-8 bytes.
bool fitsField(const QString& text, int bytes);

// False (and empty fields) when the file holds no block.
bool readLyrics3Fields(const QString& path, Lyrics3Fields& out);
// False when a field does not fit or the write fails (the file unchanged).
bool writeLyrics3Fields(const QString& path, const Lyrics3Fields& fields);
bool storeLoadedLyrics(const QString& path);
bool removeLyrics3(const QString& path);
// Whether the engine holds lyrics now.
bool lyricsLoaded();

}  // namespace kova::lyrics
