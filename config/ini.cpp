#include "config/ini.h"

#include "config/atomic_file.h"
#include "config/text_codec.h"

// SimpleIni is header-only here; this is the one file that instantiates it.
// No conversion: values stay the bytes of the file (Shift-JIS or UTF-8).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::config {
namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

QString withTrailingSlash(const QString& folder) {
    QString text = QDir::cleanPath(folder);
    if (!text.endsWith(u'/')) text += u'/';
    return text;
}

QString ensureFolder(const QString& folder) {
    QDir().mkpath(folder);  // a failure shows later as a failed save
    return withTrailingSlash(folder);
}

QString executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return QString::fromStdString(exe.parent_path().string());
}

QString userConfigFolder() {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    if (!xdg.isEmpty() && xdg.startsWith('/')) return QString::fromLocal8Bit(xdg) + QStringLiteral("/kova");
    return QDir::homePath() + QStringLiteral("/.config/kova");
}

std::string bytesOf(const QString& text) {
    return text.toStdString();
}

bool validSection(const std::string& s) {
    return !s.empty() && s.find_first_of("]\r\n") == std::string::npos && s.find('\0') == std::string::npos;
}

bool validKey(const std::string& k) {
    if (k.empty() || k.find_first_of("=\r\n") != std::string::npos || k.find('\0') != std::string::npos) return false;
    const char first = k.front();
    const char last = k.back();
    // SimpleIni trims names on load, and these first characters start a
    // comment or a section: such a key would not read back.
    return first != ';' && first != '#' && first != '[' && first != ' ' && first != '\t' && last != ' ' && last != '\t';
}

// The profile reader cuts text at a NUL; so do we, before storing.
QByteArrayView upToNul(QByteArrayView bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

// Cuts every line that holds a NUL byte at that byte, so one stray NUL costs
// the rest of its line instead of the rest of the file.
void cutLinesAtNul(std::string& data) {
    size_t nul = data.find('\0');
    while (nul != std::string::npos) {
        const size_t eol = data.find_first_of("\r\n", nul);
        data.erase(nul, (eol == std::string::npos ? data.size() : eol) - nul);
        nul = data.find('\0', nul);
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text) {
    text = trimLeadingBlanks(text);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Bytes no text line of ours holds: neither UTF-8 nor CP932 text uses them,
// and values that contain them are written escaped.
bool isControlByte(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

enum class LineKind { Blank, Comment, Section, BrokenSection, Key, Junk };

LineKind classifyLine(std::string_view line) {
    const std::string_view text = trimBlanks(line);
    if (text.empty()) return LineKind::Blank;
    for (const char c : text)
        if (isControlByte(static_cast<unsigned char>(c))) return LineKind::Junk;
    if (text.front() == ';' || text.front() == '#') return LineKind::Comment;
    if (text.front() == '[') {
        // The profile reader takes the name up to the first ']' and ignores
        // the rest of the line.
        const size_t close = text.find(']');
        if (close == std::string_view::npos || trimBlanks(text.substr(1, close - 1)).empty())
            return LineKind::BrokenSection;
        return LineKind::Section;
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || trimBlanks(text.substr(0, equals)).empty()) return LineKind::Junk;
    return LineKind::Key;
}

// Keeps the lines the profile reader understands and drops the rest, so a
// save writes back a clean file and the next load reads that same file:
//  - blank lines, comments, section headers and key=value lines stay;
//  - lines holding control bytes (binary junk) and lines of any other shape
//    go;
//  - a section header without "]" or without a name goes, and with it the
//    keys below it up to the next good header: they belong to a section we
//    cannot name, and reading them as keys of the section before would hand
//    one section's values (Left, Top, ...) to another;
//  - keys before the first section go: they belong to no section, so no
//    reader can reach them.
// Lines end in "\n", "\r\n" or a lone "\r", as the profile reader splits
// them; `crlf` tells whether the first good line ended in "\r\n".
std::string keepGoodLines(std::string_view data, bool& crlf) {
    std::string kept;
    kept.reserve(data.size());
    bool lineEndKnown = false;
    bool keysBelong = false;  // under a good section header
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = data.size();
        const std::string_view line = data.substr(start, end - start);
        size_t next = end;
        if (next < data.size())
            next += (data[next] == '\r' && next + 1 < data.size() && data[next + 1] == '\n') ? 2 : 1;

        bool keep = false;
        switch (classifyLine(line)) {
            case LineKind::Blank:
            case LineKind::Comment:
                keep = true;
                break;
            case LineKind::Section:
                keep = keysBelong = true;
                break;
            case LineKind::BrokenSection:
                keysBelong = false;
                break;
            case LineKind::Key:
                keep = keysBelong;
                break;
            case LineKind::Junk:
                break;
        }
        // Leading blanks and the blank lines before the first kept line go:
        // the reader sees a comment at the very top as the comment of the
        // file, and an indented one or one after blank lines as the first
        // section's, which a save would then turn into the file's.
        const std::string_view text = trimLeadingBlanks(line);
        if (keep && (!kept.empty() || !text.empty())) {
            kept.append(text);
            kept += '\n';
            if (!lineEndKnown && end < data.size() && !text.empty()) {
                crlf = next - end == 2;
                lineEndKnown = true;
            }
        }
        start = next;
    }
    return kept;
}

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

bool needsQuotes(QByteArrayView text, bool sectionName) {
    if (text.isEmpty()) return false;
    if (isBlank(text.front()) || isBlank(text.back()) || text.front() == kQuote || text.startsWith("\xEF\xBB\xBF"))
        return true;
    for (const char c : text) {
        if (isControlByte(static_cast<unsigned char>(c)) || (sectionName && c == ']')) return true;
    }
    return false;
}

QByteArray quoted(QByteArrayView text, bool sectionName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() + 8);
    out += kQuote;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == kQuote || c == kEscape) {
            out += kEscape;
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (isControlByte(byte) || (sectionName && c == ']')) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += kQuote;
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte of "\xHH" at the start of `text`, or -1. Only the bytes we write
// that way count, so "\x41" in an old quoted value stays as it is.
int escapedByte(QByteArrayView text) {
    if (text.size() < 4 || text[0] != kEscape || text[1] != 'x') return -1;
    const int high = hexDigit(text[2]);
    const int low = hexDigit(text[3]);
    if (high < 0 || low < 0) return -1;
    const int byte = high * 16 + low;
    return isControlByte(static_cast<unsigned char>(byte)) || byte == ']' ? byte : -1;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readWholeFile(const std::string& path, std::string& data, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        error = path + ": " + std::strerror(err);
        return (err == ENOENT || err == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    data.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

// ---------------------------------------------------------------------------
// Exact text in INI lines

QByteArray encodeIniValue(QByteArrayView bytes) {
    return needsQuotes(bytes, false) ? quoted(bytes, false) : bytes.toByteArray();
}

QByteArray encodeIniSectionName(QByteArrayView bytes) {
    return needsQuotes(bytes, true) ? quoted(bytes, true) : bytes.toByteArray();
}

QByteArray decodeIniText(QByteArrayView stored) {
    if (stored.size() < 2 || stored.front() != kQuote || stored.back() != kQuote) return stored.toByteArray();
    const QByteArrayView inner = stored.sliced(1, stored.size() - 2);
    QByteArray out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
        if (c != kEscape) {
            out += c;
        } else if (next == kEscape || next == kQuote) {
            out += next;
            ++i;
        } else if (next == 'n' || next == 'r') {
            out += next == 'n' ? '\n' : '\r';
            ++i;
        } else if (const int byte = escapedByte(inner.sliced(i)); byte >= 0) {
            out += static_cast<char>(byte);
            i += 3;
        } else {
            out += c;  // not an escape: a backslash of an old quoted value
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// module ini

QString IniPath() {
    if (!folderOverride().isEmpty()) return ensureFolder(folderOverride());
    const QByteArray env = qgetenv(kConfigDirEnv);
    if (!env.isEmpty()) return ensureFolder(QString::fromLocal8Bit(env));
    const QString exeFolder = executableFolder();
    // An installed program (its shared files under ../share/kova) keeps each
    // user's settings in the user's folder, even when the program folder is
    // writable (root running /usr/bin/kova must not write into /usr/bin).
    const bool installed = !exeFolder.isEmpty() && QFileInfo(exeFolder + QStringLiteral("/../share/kova")).isDir();
    if (!installed && !exeFolder.isEmpty() && ::access(QFile::encodeName(exeFolder).constData(), W_OK) == 0)
        return withTrailingSlash(exeFolder);
    return ensureFolder(userConfigFolder());
}

void setIniFolderOverride(const QString& folder) {
    folderOverride() = folder;
}

QString iniFilePath() {
    return IniPath() + QLatin1String(kIniFileName);
}

QString GetIni(const QString& section, const QString& key) {
    IniFile file;
    file.load(iniFilePath());
    return file.value(section, key);
}

bool PutIni(const QString& section, const QString& key, const QString& value) {
    IniFile file;
    if (file.load(iniFilePath()) == IniFile::LoadResult::Failed) return false;
    return file.setValue(section, key, value) && file.save();
}

// ---------------------------------------------------------------------------
// IniFile

struct IniFile::Impl {
    CSimpleIniA ini{false /*unicode*/, true /*multi-key*/, false /*multi-line*/};
    QString path;
    bool loadFailed = false;
    bool hadBom = false;
    bool crlf = false;
    QString error;

    Impl() {
        ini.SetUnicode(false);
        ini.SetSpaces(false);
        // Keep duplicate keys as they are; reads see the first, as the
        // profile reader does, and a write replaces them all.
        ini.SetMultiKey(true);
    }
};

IniFile::IniFile() : d(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile::LoadResult IniFile::load(const QString& path) {
    d = std::make_unique<Impl>();
    d->path = path;

    std::string data;
    std::string error;
    switch (readWholeFile(QFile::encodeName(path).toStdString(), data, error)) {
        case ReadResult::Missing:
            return LoadResult::Missing;
        case ReadResult::Failed:
            d->loadFailed = true;
            d->error = QString::fromStdString(error);
            return LoadResult::Failed;
        case ReadResult::Ok:
            break;
    }

    if (data.starts_with(kUtf8Bom)) {
        d->hadBom = true;
        data.erase(0, kUtf8Bom.size());
    }
    cutLinesAtNul(data);
    data = keepGoodLines(data, d->crlf);

    if (d->ini.LoadData(data) < 0) {
        d->ini.Reset();
        d->loadFailed = true;
        d->error = path + QStringLiteral(": cannot parse");
        return LoadResult::Failed;
    }
    return LoadResult::Loaded;
}

const QString& IniFile::path() const {
    return d->path;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return d->ini.GetValue(bytesOf(section).c_str(), bytesOf(key).c_str()) != nullptr;
}

QByteArray IniFile::rawValue(const QString& section, const QString& key) const {
    return decodeIniText(d->ini.GetValue(bytesOf(section).c_str(), bytesOf(key).c_str(), ""));
}

QString IniFile::value(const QString& section, const QString& key) const {
    return decodeText(rawValue(section, key));
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    return setRawValue(section, key, value.toUtf8());
}

bool IniFile::setRawValue(const QString& section, const QString& key, const QByteArray& value) {
    const std::string s = bytesOf(section);
    const std::string k = bytesOf(key);
    if (!validSection(s) || !validKey(k)) return false;
    const std::string v = encodeIniValue(upToNul(value)).toStdString();
    // Replacing a key re-inserts it under the name given; keep the spelling
    // the file already uses. Copied, as the replace frees the old name.
    std::string name = k;
    CSimpleIniA::TNamesDepend keys;
    if (d->ini.GetAllKeys(s.c_str(), keys)) {
        const SI_NoCase<char> less;
        for (const auto& entry : keys) {
            if (!less(entry.pItem, k.c_str()) && !less(k.c_str(), entry.pItem)) {
                name = entry.pItem;
                break;
            }
        }
    }
    return d->ini.SetValue(s.c_str(), name.c_str(), v.c_str(), nullptr, true /*replace all*/) >= 0;
}

QByteArray IniFile::toBytes() const {
    std::string text;
    if (d->ini.Save(text) < 0) return {};
    if (d->crlf) {
        std::string converted;
        converted.reserve(text.size() + text.size() / 16);
        for (char ch : text) {
            if (ch == '\n') converted += '\r';
            converted += ch;
        }
        text.swap(converted);
    }
    if (d->hadBom) text.insert(0, kUtf8Bom);
    return QByteArray::fromStdString(text);
}

bool IniFile::save() {
    if (d->path.isEmpty()) {
        d->error = QStringLiteral("no path to save to");
        return false;
    }
    if (d->loadFailed) {
        // Writing now would replace a file we never read with our few keys.
        d->error = d->path + QStringLiteral(": not saved, the file could not be read");
        return false;
    }
    const QByteArray bytes = toBytes();
    std::string error;
    if (!writeFileAtomically(QFile::encodeName(d->path).toStdString(),
                             std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error)) {
        d->error = QString::fromStdString(error);
        return false;
    }
    d->error.clear();
    return true;
}

QString IniFile::errorString() const {
    return d->error;
}

}  // namespace kova::config
