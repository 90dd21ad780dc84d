/*
 * Converts between a file's Lyrics3 block, held in the engine's fixed-size byte records, and the
 * program's text fields. Reading fills a record and three long buffers, then turns each
 * NUL-terminated UTF-8 field into text. Writing works the other way and rejects any text whose
 * UTF-8 bytes exceed its field before the engine is called. Each engine call is given the trimmed
 * path in the local file-name encoding, and success is read from the low 16 bits of the result.
 */
#include "lyrics/lyrics3_edit.h"

#include <QFile>

#include <cstring>
#include <vector>

#include "engine/vbmp3.h"

namespace kova::lyrics {

bool fitsField(const QString& text, int bytes) {
    // The limit counts bytes, not characters: "あ" is three UTF-8 bytes, so a 250-byte field holds
    // 83 of them.
    return text.toUtf8().size() <= bytes;
}

static QString text(const char* b, std::size_t size) {
    // The text stops at the first NUL, and a field filled to its last byte has no NUL, so it is
    // read whole.
    const char* end = static_cast<const char*>(std::memchr(b, 0, size));
    return QString::fromUtf8(b, end ? end - b : qsizetype(size));
}

bool readLyrics3Fields(const QString& path, Lyrics3Fields& out) {
    Lyrics3InfoRecord info;
    std::vector<char> lyr(kLyrics3BufferSize), inf(kLyrics3BufferSize), img(kLyrics3BufferSize);
    const int32_t r = vbmp3_getFileLyrics3InfoVB(QFile::encodeName(path.trimmed()).constData(), &info, lyr.data(),
                                                 inf.data(), img.data());
    // The fields are cleared before the result is checked, so a file without a block leaves every
    // field empty.
    out = Lyrics3Fields{};
    if ((r & 0xFFFF) == 0) return false;
    out.lyrField = info.lyrField == '1';
    out.timeTag = info.timeTag == '1';
    out.aut = text(info.aut, sizeof info.aut);
    out.eal = text(info.eal, sizeof info.eal);
    out.ear = text(info.ear, sizeof info.ear);
    out.ett = text(info.ett, sizeof info.ett);
    out.lyr = text(lyr.data(), lyr.size());
    out.inf = text(inf.data(), inf.size());
    out.img = text(img.data(), img.size());
    return true;
}

static bool put(char* field, std::size_t size, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    if (std::size_t(bytes.size()) > size) return false;
    // The field is zeroed first so the bytes after the text are NULs and a shorter value leaves
    // nothing of an earlier one.
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

bool writeLyrics3Fields(const QString& path, const Lyrics3Fields& f) {
    Lyrics3InfoRecord info;
    info.lyrField = f.lyrField ? '1' : '0';
    info.timeTag = f.timeTag ? '1' : '0';
    std::vector<char> lyr(kLyrics3BufferSize), inf(kLyrics3BufferSize), img(kLyrics3BufferSize);
    // The long fields are limited to kLongFieldBytes rather than the buffer size. The first field
    // that does not fit stops the write before the engine is called, so the file is not touched.
    if (!put(info.aut, sizeof info.aut, f.aut) || !put(info.eal, sizeof info.eal, f.eal) ||
        !put(info.ear, sizeof info.ear, f.ear) || !put(info.ett, sizeof info.ett, f.ett) ||
        !put(lyr.data(), kLongFieldBytes, f.lyr) || !put(inf.data(), kLongFieldBytes, f.inf) ||
        !put(img.data(), kLongFieldBytes, f.img))
        return false;
    return (vbmp3_setFileLyrics3InfoVB(QFile::encodeName(path.trimmed()).constData(), &info, lyr.data(), inf.data(),
                                       img.data()) &
            0xFFFF) != 0;
}

bool storeLoadedLyrics(const QString& path) {
    return (vbmp3_setReadLyrics3Info(QFile::encodeName(path.trimmed()).constData()) & 0xFFFF) != 0;
}

bool removeLyrics3(const QString& path) {
    return (vbmp3_delFileLyrics3Info(QFile::encodeName(path.trimmed()).constData()) & 0xFFFF) != 0;
}

bool lyricsLoaded() {
    LyricsPosRecord pos{};
    return (vbmp3_getLyrics2(&pos) & 0xFFFF) != 0;
}

}  // namespace kova::lyrics
