// The settings file "KOVA.ini" and the module `ini` that reads and writes it.
//
// The file is an INI profile: sections and keys match without regard to ASCII
// case, the order of sections and keys and the comment lines survive a save,
// and bytes that are not UTF-8 (Shift-JIS written by older versions) are
// stored back exactly as they were read. Values read as program text are
// UTF-8, or CP932 when they are not valid UTF-8.
//
// All functions here run on the user-interface thread; nothing is shared.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace kova::config {

inline constexpr char kIniFileName[] = "KOVA.ini";

// The environment variable that, when set and not empty, names the program
// folder instead of the usual choice (tests and portable setups use it).
inline constexpr char kConfigDirEnv[] = "KOVA_CONFIG_DIR";

// The program folder with exactly one trailing '/'. The first of these wins:
//  1. the folder given to setIniFolderOverride(),
//  2. $KOVA_CONFIG_DIR,
//  3. the folder of the executable when we may write into it,
//  4. $XDG_CONFIG_HOME/kova/, else ~/.config/kova/.
// The folder of 1, 2 and 4 is created when it does not exist yet.
QString IniPath();

// Pins IniPath() to `folder` for the rest of the process (tests); an empty
// text removes the override.
void setIniFolderOverride(const QString& folder);

// IniPath() followed by "KOVA.ini".
QString iniFilePath();

// One value of the settings file as program text: empty when the file, the
// section or the key is missing. Loads the file for this one read, so code
// that reads many keys uses IniFile instead.
QString GetIni(const QString& section, const QString& key);

// Writes one value into the settings file (load, change, atomic save).
// True on success; on failure the file is left as it was.
bool PutIni(const QString& section, const QString& key, const QString& value);

// Text that must read back exactly from an INI line. The profile reader trims
// blanks at both ends of a value and of a section name, a line break ends
// the line, a "]" ends a section name, and a load drops lines with control
// bytes. Text that would suffer from any of that, or that starts with a
// double quote or a UTF-8 byte order mark, is written between double quotes
// with the escapes \" \\ \n \r and \xHH (other control bytes, and "]" in a
// section name). Other text is written as it is, so files of other versions
// read the same and ours stay readable to them.
//
// Reading undoes this for any text that starts and ends with a double
// quote, as the profile reader of the original platform drops such quotes;
// a backslash not followed by one of our escapes stays as it is.
QByteArray encodeIniValue(QByteArrayView bytes);
QByteArray encodeIniSectionName(QByteArrayView bytes);
QByteArray decodeIniText(QByteArrayView stored);

// An INI profile held in memory: load once, read and change any number of
// values, save once.
//
// Load the file right before changing it and saving: a copy loaded long ago
// would write back stale values over keys that PutIni changed meanwhile.
class IniFile {
public:
    enum class LoadResult {
        Loaded,   // the file was read
        Missing,  // no file yet: empty; save() creates it
        Failed,   // the file exists but could not be read: empty; save() refuses
    };

    IniFile();
    ~IniFile();
    // A moved-from IniFile may only be destroyed or assigned to.
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Replaces the content with the file at `path` and remembers the path for
    // save(). A line holding a NUL byte is cut there, as the profile reader
    // would cut the value.
    //
    // Only the lines the profile reader understands are kept, so the next
    // save writes a clean file that further load/save cycles leave as it is:
    // blank lines, comments (";", "#"), section headers and key=value lines
    // under a section. Dropped: lines holding other control bytes (binary
    // junk), lines of any other shape, a section header without "]" or
    // without a name together with the keys below it up to the next good
    // header (they belong to no section we can name; reading them as keys of
    // the section before would give that section another one's values), and
    // keys before the first section (no reader can reach them).
    LoadResult load(const QString& path);
    const QString& path() const;

    bool contains(const QString& section, const QString& key) const;
    // The value as program text (UTF-8, else CP932); empty when missing.
    // Values come back whole, however long, and exactly as set (see
    // encodeIniValue): blanks at the ends, line breaks, a leading U+FEFF.
    QString value(const QString& section, const QString& key) const;
    // The value's bytes, unquoted (decodeIniText) but not decoded as text:
    // Shift-JIS bytes of old files come back as they are.
    QByteArray rawValue(const QString& section, const QString& key) const;

    // Sets a value, written as UTF-8; an existing key keeps its place, its
    // comment and the spelling of its name, a new one goes to the end of its
    // section. The value is stored so that it reads back exactly (quoted and
    // escaped when needed, see encodeIniValue), except that it is cut at a
    // NUL as the profile reader would cut it.
    // False when the section or key name cannot be written to an INI file
    // (empty, a line break, "]" in a section, "=" in a key, or a key starting
    // with a comment or section character).
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool setRawValue(const QString& section, const QString& key, const QByteArray& value);

    // The file's text as save() would write it.
    QByteArray toBytes() const;

    // Writes the content to path() atomically (see writeFileAtomically).
    // False, with the file untouched, when that fails, when no path is set
    // or when load() could not read the existing file.
    bool save();
    // Why the last load() or save() failed; empty after a success.
    QString errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace kova::config
