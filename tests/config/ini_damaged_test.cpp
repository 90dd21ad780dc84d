// Damaged settings files: a save writes a clean file that stays the same
// through any number of further load/save cycles.
#include "config/ini.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;
using kova::config::IniFile;
using kova::config::test::readBytes;
using kova::config::test::TempFolder;
using kova::config::test::writeBytes;

namespace {

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Bytes as a disk error or a stray write leaves them: every byte value,
// NUL and line breaks included. Fixed seed: the same bytes on every run.
std::string binaryJunk(size_t size) {
    std::mt19937 random(20240611);
    std::string junk(size, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    // Make sure the structure characters turn up, at line starts too.
    for (size_t i = 0; i + 4 < size; i += 97) junk.replace(i, 4, i % 2 ? "\n[A=" : "\r\n;]");
    return junk;
}

// The keys every damaged file below holds, in good lines.
const std::string kSettings = "[KOVA]\nVersion=201RSX\n[Setting]\nFileName=/home/user/曲.mp3\nPitch=100\n";

struct Known {
    const char* section;
    const char* key;
    const char* value;  // UTF-8; empty: the key must be gone
};

void expectKnownKeys(const IniFile& ini) {
    const Known known[] = {
        {"KOVA", "Version", "201RSX"},
        {"Setting", "FileName", "/home/user/曲.mp3"},
        {"Setting", "Pitch", "100"},
    };
    for (const auto& k : known) {
        SCOPED_TRACE(std::string(k.section) + "/" + k.key);
        EXPECT_EQ(ini.value(k.section, k.key), q(k.value));
    }
}

// No byte below a blank except the line ends, and no line that is not
// blank, a comment, a section header or key=value.
void expectCleanLines(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        SCOPED_TRACE("line: " + line.substr(0, 80));
        for (unsigned char c : line) EXPECT_TRUE((c >= 0x20 && c != 0x7F) || c == '\t') << "control byte " << int(c);
        if (line.empty()) continue;
        const bool comment = line[0] == ';' || line[0] == '#';
        const bool section = line[0] == '[' && line.find(']') != std::string::npos;
        const bool key = line.find('=') != std::string::npos && line[0] != '=';
        EXPECT_TRUE(comment || section || key);
    }
}

struct DamagedCase {
    const char* name;
    std::string file;
    std::vector<Known> extra;  // further keys that must (or must not) read back
    std::string mustBeGone;    // a text no longer in the saved file
};

TEST(IniDamaged, ASaveWritesACleanFileThatDoesNotGrow) {
    const std::string junk = binaryJunk(1700);
    const std::string hugeLine(2 * 1024 * 1024, 'x');

    const DamagedCase cases[] = {
        {"binary junk before the first section", junk + "\n" + kSettings, {}, junk.substr(0, 40)},
        {"binary junk inside a section",
         "[KOVA]\nVersion=201RSX\n" + junk + "\n[Setting]\nFileName=/home/user/曲.mp3\nPitch=100\n",
         {},
         junk.substr(200, 40)},
        {"junk with NUL bytes only", "\0\0\0\0\n"s + kSettings + "\0\0\n"s, {}, ""},
        {"unclosed section header",
         kSettings + "[Lyrics\nLyricsUse=1\n[Other]\nKept=yes\n",
         // The keys under the broken header belong to no section we know:
         // they are dropped, not read as keys of [Setting].
         {{"Setting", "LyricsUse", ""}, {"Lyrics", "LyricsUse", ""}, {"Other", "Kept", "yes"}},
         "[Lyrics"},
        {"empty section header",
         kSettings + "[]\nOrphan=1\n[ ]\nOrphan2=1\n",
         {{"Setting", "Orphan", ""}, {"Setting", "Orphan2", ""}},
         "Orphan"},
        {"text before the first section", "This is my settings file.\nStray=1\n" + kSettings, {}, "This is my"},
        {"CRLF line ends",
         "[KOVA]\r\nVersion=201RSX\r\n\r\n[Setting]\r\nFileName=/home/user/曲.mp3\r\nPitch=100\r\n",
         {},
         ""},
        {"mixed and lone CR line ends",
         "[KOVA]\rVersion=201RSX\r\n[Setting]\nFileName=/home/user/曲.mp3\rPitch=100\n",
         {},
         ""},
        {"a huge line without '='",
         "[KOVA]\nVersion=201RSX\n" + hugeLine + "\n[Setting]\nFileName=/home/user/曲.mp3\nPitch=100\n",
         {},
         "xxxxxxxx"},
        {"comments and unknown keys are kept",
         "; my settings\n\n[KOVA]\nVersion=201RSX\n; the panel\n[Setting]\nFileName=/home/user/曲.mp3\n"
         "# pitch in percent\nPitch=100\nFutureKey=future value\n",
         {{"Setting", "FutureKey", "future value"}},
         ""},
        {"lines that are neither keys nor headers",
         kSettings + "just words\n  ] stray bracket\n=no key\n",
         {},
         "just words"},
    };

    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("KOVA.ini");
        writeBytes(path, c.file);

        IniFile first;
        ASSERT_EQ(first.load(q(path)), IniFile::LoadResult::Loaded);
        ASSERT_TRUE(first.save());
        const std::string once = readBytes(path);

        IniFile second;
        ASSERT_EQ(second.load(q(path)), IniFile::LoadResult::Loaded);
        expectKnownKeys(second);
        for (const auto& k : c.extra) {
            SCOPED_TRACE(std::string(k.section) + "/" + k.key);
            EXPECT_EQ(second.value(k.section, k.key), q(k.value));
        }
        ASSERT_TRUE(second.save());
        EXPECT_EQ(readBytes(path), once) << "a second cycle changes nothing";

        IniFile third;
        ASSERT_EQ(third.load(q(path)), IniFile::LoadResult::Loaded);
        ASSERT_TRUE(third.setValue("Setting", "Pitch", "100"));
        ASSERT_TRUE(third.save());
        EXPECT_EQ(readBytes(path), once) << "rewriting a key with its value changes nothing";

        expectCleanLines(once);
        if (!c.mustBeGone.empty()) {
            EXPECT_EQ(once.find(c.mustBeGone), std::string::npos);
        }
        EXPECT_LE(once.size(), c.file.size() + 16) << "the file never grows by a save";
    }
}

// Files put together from good and bad lines in random order: whatever the
// mix, one save settles the file.
TEST(IniDamaged, AnyMixOfLinesSettlesAfterOneSave) {
    const std::string pieces[] = {"[KOVA]",
                                  "[Setting]",
                                  "[Lyrics",
                                  "[]",
                                  "[ A ] tail",
                                  "Version=201RSX",
                                  " Key = spaced value ",
                                  "k=",
                                  "=v",
                                  "; comment",
                                  "# comment",
                                  "  ; indented comment",
                                  "",
                                  "   ",
                                  "words only",
                                  "\x01\x02junk=1",
                                  "dup=1",
                                  "DUP=2",
                                  "k=\"quoted\"",
                                  "\xEF\xBB\xBF",
                                  "\x93\xfa=\x96\x7b",
                                  "[Setting]"};
    const char* ends[] = {"\n", "\r\n", "\r"};
    std::mt19937 random(7);
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    for (int round = 0; round < 300; ++round) {
        std::string file;
        const int lines = static_cast<int>(random() % 16);
        for (int i = 0; i < lines; ++i) file += pieces[random() % std::size(pieces)] + ends[random() % 3];
        SCOPED_TRACE(testing::PrintToString(file));
        writeBytes(path, file);
        IniFile ini;
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
        const QByteArray once = ini.toBytes();  // what save() writes
        writeBytes(path, once.toStdString());
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
        ASSERT_EQ(ini.toBytes(), once);
    }
}

TEST(IniDamaged, AHugeValueIsKeptWhole) {
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    const std::string huge(2 * 1024 * 1024, 'v');
    writeBytes(path, kSettings + "[Big]\nValue=" + huge + "\n");
    IniFile ini;
    ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
    ASSERT_TRUE(ini.save());
    ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.rawValue("Big", "Value").toStdString(), huge);
    expectKnownKeys(ini);
}

TEST(IniDamaged, TheLineEndsOfTheFirstGoodLineAreKept) {
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    // Junk with a bare LF first must not turn a CRLF file into an LF one.
    writeBytes(path, "\x01\x02\n[KOVA]\r\nVersion=201RSX\r\n");
    IniFile ini;
    ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
    EXPECT_EQ(ini.toBytes(), QByteArray("[KOVA]\r\nVersion=201RSX\r\n"));
}

TEST(IniDamaged, ABrokenHeaderDoesNotStealTheKeysOfANewSection) {
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    writeBytes(path, kSettings + "[Lyrics\nLyricsUse=0\n");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        IniFile ini;
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.value("Lyrics", "LyricsUse"), round == 0 ? QString() : QStringLiteral("1"));
        ASSERT_TRUE(ini.setValue("Lyrics", "LyricsUse", "1"));
        ASSERT_TRUE(ini.save());
    }
    EXPECT_EQ(readBytes(path),
              "[KOVA]\nVersion=201RSX\n\n\n[Setting]\nFileName=/home/user/曲.mp3\nPitch=100\n\n\n"
              "[Lyrics]\nLyricsUse=1\n");
}

}  // namespace
