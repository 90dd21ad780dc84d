/*
 * Reads and writes M3U program lists. Parsing decodes the bytes, splits them on LF and passes each
 * non-comment line through itemOf, resolved and entryPath, pairing it with the title of any
 * #EXTINF line before it. Writing joins the entries into UTF-8 text for the atomic file writer.
 */
#include "playlist/m3u_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <string>

#include "config/atomic_file.h"
#include "config/text_codec.h"

namespace kova::playlist {
namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// One line's item: blanks around it dropped, surrounding quotes removed.
QString itemOf(QStringView line) {
    qsizetype from = 0, to = line.size();
    while (from < to && isBlank(line[from])) ++from;
    while (to > from && (isBlank(line[to - 1]) || line[to - 1] == QLatin1Char('\r'))) --to;
    QStringView item = line.mid(from, to - from);
    if (item.startsWith(QLatin1Char('"'))) {
        const qsizetype close = item.indexOf(QLatin1Char('"'), 1);
        // An unclosed quote keeps the rest of the line, and text after the closing quote is
        // dropped: "a b.mp3" x gives a b.mp3.
        item = close < 0 ? item.mid(1) : item.mid(1, close - 1);
    }
    return item.toString();
}

QString resolved(const QString& item, const QString& folder) {
    if (item.startsWith(QLatin1String("file://"))) {
        const QUrl url(item);
        if (url.isLocalFile()) return url.toLocalFile();
    }
    // Absolute items, and any item when no folder is given, stay as written.
    if (folder.isEmpty() || QDir::isAbsolutePath(item)) return item;
    return QDir::cleanPath(folder + QLatin1Char('/') + item);
}

QString entryPath(const QString& item, const QString& folder) {
    const QString asIs = resolved(item, folder);
    // The slash retry runs only for items with a backslash whose path as given names no file.
    if (!item.contains(QLatin1Char('\\')) || QFileInfo::exists(asIs)) return asIs;
    // A list made on Windows: "music\a.mp3" names "music/a.mp3" here. A
    // drive letter cannot be mapped; such an entry stays as written.
    QString slashed = item;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString other = resolved(slashed, folder);
    // If neither form exists, the item as first resolved is kept.
    return QFileInfo::exists(other) ? other : asIs;
}

// "#EXTINF:123,Artist - Title" -> "Artist - Title".
QString extinfTitle(QStringView line) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : line.mid(comma + 1).trimmed().toString();
}

}  // namespace

QList<ListEntry> parseM3u(QByteArrayView bytes, const QString& listFolder, bool utf8Only) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    const std::string_view raw(bytes.data(), std::size_t(bytes.size()));
    const QString text = utf8Only || config::isValidUtf8(raw) ? QString::fromUtf8(bytes)
                                                              : QString::fromStdString(config::cp932ToUtf8(raw));
    QList<ListEntry> out;
    QString pendingTitle;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QString item = itemOf(line);
        // Blank lines, and the empty piece after a final LF, yield no item.
        if (item.isEmpty()) continue;
        // A line starting with # after trimming is never an entry, even when it is not #EXTINF.
        if (line.trimmed().startsWith(QLatin1Char('#'))) {
            if (line.trimmed().startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive))
                pendingTitle = extinfTitle(line.trimmed());
            continue;
        }
        out.append({entryPath(item, listFolder), pendingTitle});
        // A title belongs only to the next entry; a second #EXTINF before that entry replaces the
        // first.
        pendingTitle.clear();
    }
    return out;
}

std::optional<QList<ListEntry>> readM3uFile(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    // A read error after a successful open also counts as unreadable.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    const bool utf8 = path.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
    return parseM3u(bytes, QFileInfo(path).absolutePath(), utf8);
}

QByteArray m3uText(const QStringList& entries) {
    QByteArray text;
    for (const QString& e : entries) {
        // Empty entries are dropped too, since an empty line would read back as no entry.
        if (e.isEmpty() || e.contains(QLatin1Char('\n')) || e.contains(QLatin1Char('\r'))) continue;
        text += e.toUtf8();
        text += '\n';
    }
    return text;
}

bool writeM3uFile(const QString& path, const QStringList& entries, QString* error) {
    std::string why;
    const QByteArray text = m3uText(entries);
    const bool ok = !path.isEmpty() &&
                    config::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                                std::string_view(text.constData(), std::size_t(text.size())), &why);
    if (!ok && error) *error = path.isEmpty() ? QStringLiteral("no list file") : QString::fromStdString(why);
    return ok;
}

}  // namespace kova::playlist
