// The ID3 calls on TagLib: ID3v1 in code page 932, ID3v2 and APE as the
// fallback when a file has no ID3v1 tag.
#include <taglib/apetag.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/file_probe.h"
#include "engine/core/cp932.h"
#include "engine/tags/safe_rewrite.h"
#include "engine/tags/tag_fault.h"
#include "engine/vbmp3.h"

namespace kova::engine {

Engine* engineInstance();

namespace {

// ID3v1 texts: read as UTF-8 when they are valid UTF-8, else as CP932 (old
// Japanese rippers); written in CP932. Texts reach render() already checked
// and cut to their field, so the conversion cannot fail there.
class Cp932Handler : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        std::string bytes(data.data(), data.size());
        if (const auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        return TagLib::String(textFromBytes(bytes), TagLib::String::UTF8);
    }
    TagLib::ByteVector render(const TagLib::String& s) const override {
        std::string out;
        if (!utf8ToCp932(s.to8Bit(true), out)) out.clear();
        return TagLib::ByteVector(out.data(), static_cast<unsigned>(out.size()));
    }
};

void installHandler() {
    static const Cp932Handler handler;
    static const bool installed = [] {
        TagLib::ID3v1::Tag::setStringHandler(&handler);
        return true;
    }();
    (void)installed;
}

std::string utf8(const TagLib::String& s) {
    return s.to8Bit(true);
}

// Plain MPEG (an ID3v2 tag in front allowed): the only files with ID3 tags
// here. RIFF files carry SI fields; a MacBinary file would be damaged by a
// tag at its end (its resource fork follows the data).
bool isPlainMpeg(const std::string& path) {
    const int type = probeFile(path).type;
    return type >= 0 && (type & (kTypeRiffRmp3 | kTypeRiffWaveMpeg | kTypeMacBinary | kTypePcmWave)) == 0;
}

void fillGenre(TagInfoRecord* tag) {
    const int n = tag->genre;
    putField(tag->genreName, sizeof tag->genreName, n >= 0 && n < 256 ? utf8(TagLib::ID3v1::genre(n)) : std::string());
}

int32_t readTag(const std::string& path, TagInfoRecord* tag) {
    if (!tag) return 0;
    std::memset(tag, 0, sizeof *tag);
    if (path.empty() || !isPlainMpeg(path)) return 0;
    installHandler();
    TagLib::MPEG::File f(path.c_str(), false);
    if (!f.isOpen()) return 0;
    const TagLib::Tag* t = nullptr;
    int genre = 255;
    if (f.hasID3v1Tag()) {
        t = f.ID3v1Tag();
        genre = static_cast<int>(f.ID3v1Tag()->genreNumber());
    } else if (f.hasID3v2Tag()) {
        t = f.ID3v2Tag();
    } else if (f.hasAPETag()) {
        t = f.APETag();
    }
    if (!t) return 0;
    putField(tag->title, sizeof tag->title, utf8(t->title()));
    putField(tag->artist, sizeof tag->artist, utf8(t->artist()));
    putField(tag->album, sizeof tag->album, utf8(t->album()));
    putField(tag->year, sizeof tag->year, t->year() ? std::to_string(t->year()) : std::string());
    putField(tag->comment, sizeof tag->comment, utf8(t->comment()));
    if (!f.hasID3v1Tag()) genre = TagLib::ID3v1::genreIndex(t->genre());
    tag->genre = genre;
    if (f.hasID3v1Tag())
        fillGenre(tag);
    else
        putField(tag->genreName, sizeof tag->genreName, utf8(t->genre()));
    return 1;
}

struct CheckedText {
    TagLib::String full;  // for ID3v2
    TagLib::String v1;    // cut to fit its ID3v1 field in CP932
};

bool checkText(std::string_view text, std::size_t v1Bytes, CheckedText& out) {
    std::string cp;
    if (!utf8ToCp932(text, cp)) return false;
    out.full = TagLib::String(std::string(text), TagLib::String::UTF8);
    out.v1 = TagLib::String(cp932ToUtf8(cutCp932(cp, v1Bytes)), TagLib::String::UTF8);
    return true;
}

}  // namespace

int32_t readTagOfOpenFile(TagInfoRecord* tag) {
    const Engine* e = engineInstance();
    return readTag(e ? e->path() : std::string(), tag);
}

}  // namespace kova::engine

using namespace kova::engine;

int32_t vbmp3_getTagInfo(TagInfoRecord* tag) {
    return readTagOfOpenFile(tag);
}

int32_t vbmp3_getFileTagInfo(const char* path, TagInfoRecord* tag) {
    return readTag(path ? path : "", tag);
}

int32_t vbmp3_getGenre(TagInfoRecord* tag) {
    if (!tag) return 0;
    fillGenre(tag);
    return 1;
}

int32_t vbmp3_setTagInfo(const char* path, const TagInfoRecord* tag, int32_t v1, int32_t v2) {
    setTagFault(kTagFaultNone);
    if (!path || !tag || v1 != 1 || v2 != 1) {
        setTagFault(kTagFaultUnreadable);
        return 0;
    }
    const std::string file = path;
    if (const Vbmp3TagFault f = checkReplaceable(file); f != kTagFaultNone) {
        setTagFault(f);
        return 0;
    }
    if (!isPlainMpeg(file)) {
        setTagFault(kTagFaultUnreadable);
        return 0;
    }
    installHandler();
    // Every text is checked before the file is touched.
    std::array<CheckedText, 5> texts;
    const std::array<std::string_view, 5> fields{
        fieldText(tag->title, sizeof tag->title), fieldText(tag->artist, sizeof tag->artist),
        fieldText(tag->album, sizeof tag->album), fieldText(tag->year, sizeof tag->year),
        fieldText(tag->comment, sizeof tag->comment)};
    for (int i = 0; i < 5; ++i) {
        if (!checkText(fields[std::size_t(i)], 30, texts[std::size_t(i)])) {
            setTagFault(kTagFaultUnrepresentable, i);
            return 0;
        }
    }
    const unsigned genre = tag->genre >= 0 && tag->genre < 256 ? unsigned(tag->genre) : 255u;
    const unsigned year = unsigned(std::strtoul(std::string(fields[3]).c_str(), nullptr, 10));

    const Vbmp3TagFault fault = replaceFile(file, [&](const std::string& temp, int fd) {
        const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return kTagFaultUnreadable;
        struct stat st {};
        const bool copied = fstat(in, &st) == 0 && copyRange(in, 0, st.st_size, fd);
        ::close(in);
        if (!copied) return kTagFaultWrite;
        TagLib::MPEG::File f(temp.c_str(), false);
        if (!f.isOpen() || f.readOnly()) return kTagFaultWrite;
        TagLib::ID3v1::Tag* t1 = f.ID3v1Tag(true);
        // An ID3v1.1 track number leaves 28 bytes of comment.
        TagLib::String comment = texts[4].v1;
        if (t1->track() > 0) {
            std::string cp;
            utf8ToCp932(utf8(comment), cp);
            comment = TagLib::String(cp932ToUtf8(cutCp932(cp, 28)), TagLib::String::UTF8);
        }
        t1->setTitle(texts[0].v1);
        t1->setArtist(texts[1].v1);
        t1->setAlbum(texts[2].v1);
        t1->setYear(year);
        t1->setComment(comment);
        t1->setGenreNumber(genre);
        // TagLib keeps an empty ID3v2 tag at hand for every file; only one the
        // file has is updated (an empty one is not written by this save).
        if (TagLib::ID3v2::Tag* t2 = f.hasID3v2Tag() ? f.ID3v2Tag() : nullptr) {
            t2->setTitle(texts[0].full);
            t2->setArtist(texts[1].full);
            t2->setAlbum(texts[2].full);
            t2->setYear(year);
            t2->setComment(texts[4].full);
            if (genre < 255 && !TagLib::ID3v1::genre(int(genre)).isEmpty())
                t2->setGenre(TagLib::ID3v1::genre(int(genre)));
        }
        const bool saved = f.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                                  TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
        return saved ? kTagFaultNone : kTagFaultWrite;
    });
    setTagFault(fault);
    return fault == kTagFaultNone ? 1 : 0;
}
