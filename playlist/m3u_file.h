// Program-list files ("KOVA.m3u" and any M3U list the user chooses).
//
// Reading takes lists written by this program, by its Windows ancestor and
// by other players:
//   - one entry per line (LF or CR LF); a comma is part of the path;
//   - blank lines and lines starting with '#' are not entries; the title of
//     an "#EXTINF:<seconds>,<title>" line is kept for the entry after it;
//   - an item in double quotes loses its quotes; leading and trailing blanks
//     are dropped;
//   - a relative entry is resolved against the list file's folder; a
//     "file://" address becomes its local path;
//   - an entry written with backslashes that names no file as it stands is
//     tried with slashes;
//   - ".m3u8" files and any file that is valid UTF-8 are read as UTF-8
//     (a leading byte-order mark skipped), anything else as CP932.
// Entries are not checked for existence otherwise: a missing file shows
// when it is played.
//
// Writing puts one entry per line in UTF-8, LF-ended, no header, into a
// temporary file that is renamed over the list, so a failed save leaves the
// old list whole.
//
// Pure functions; any thread.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kova::playlist {

struct ListEntry {
    QString path;
    QString title;  // from "#EXTINF", empty when the list gave none
};

// Parses the bytes of a list file. `listFolder` resolves relative entries
// (empty: they stay as written); `utf8Only` is set for ".m3u8" files.
QList<ListEntry> parseM3u(QByteArrayView bytes, const QString& listFolder, bool utf8Only = false);

// Reads and parses a list file; nullopt when it cannot be read (missing,
// a folder, no permission).
std::optional<QList<ListEntry>> readM3uFile(const QString& path);

// The text that writeM3uFile() stores (entries holding a line break cannot
// be stored as one line and are left out).
QByteArray m3uText(const QStringList& entries);

// Replaces `path` with the entries, atomically. False on failure, the old
// file untouched; `error` then says why.
bool writeM3uFile(const QString& path, const QStringList& entries, QString* error = nullptr);

}  // namespace kova::playlist
