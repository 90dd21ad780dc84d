/*
 * These tests pin down how IniFile reads a settings file: names are trimmed and matched without
 * regard to case, a NUL ends a value, the first of two duplicate keys wins, and bytes that are not
 * UTF-8 decode as CP932. Saving keeps the user's comments, order, foreign bytes, line ends and
 * byte order mark, and it changes only the lines it must. Names that cannot be written safely are
 * refused, and a value never spreads past its own line. The module functions GetIni and PutIni
 * work on KOVA.ini in a folder set by setIniFolderOverride or by an environment variable. The
 * IniModule fixture sets that override and clears it again, so no folder setting carries over into
 * later tests.
 */
#include "config/ini.h"
#include "config/text_codec.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// ---------------------------------------------------------------------------
// Reading

struct ReadCase {
    // Comparing QStrings treats null and empty as equal, so an empty expected value covers both a
    // missing key and an empty value.
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;  // UTF-8
};

TEST(IniRead, ValuesFollowTheProfileReadRules) {
    const std::string longUtf8 = "/home/ユーザー/音楽/" + std::string(300, 'x') + "/とても長いフォルダ名の曲.mp3";
    // This guard makes sure the long case really is longer than 254 bytes, as the case needs.
    ASSERT_GT(longUtf8.size(), 254u);

    // A value that is valid UTF-8 is read as UTF-8; otherwise it is decoded as CP932, and a cut
    // multibyte sequence gives U+FFFD. A NUL ends only its own value, and the next line still
    // reads.
    const ReadCase cases[] = {
        {"missing section", "[A]\nk=v\n", "B", "k", ""},
        {"missing key", "[A]\nk=v\n", "A", "other", ""},
        {"empty value", "[A]\nk=\n", "A", "k", ""},
        {"plain value", "[A]\nk=v\n", "A", "k", "v"},
        {"spaces around name and value are trimmed", "[A]\n  k  =  v w  \n", "A", "k", "v w"},
        {"section in other case", "[Setting]\nFileName=x\n", "SETTING", "FileName", "x"},
        {"key in other case", "[Setting]\nFileName=x\n", "Setting", "filename", "x"},
        {"NUL cuts the value", "[A]\nk=ab\0cd\nn=next\n"s, "A", "k", "ab"},
        {"NUL does not cut the rest of the file", "[A]\nk=ab\0cd\nn=next\n"s, "A", "n", "next"},
        {"long UTF-8 value comes back whole", "[A]\nk=" + longUtf8 + "\n", "A", "k", longUtf8},
        {"Shift-JIS value is decoded as CP932", "[A]\nk=\x93\xfa\x96\x7b\x8c\xea.mp3\n", "A", "k", "日本語.mp3"},
        {"half-width katakana in CP932", "[A]\nk=\xb1\xb2\n", "A", "k", "ｱｲ"},
        {"NEC special characters exist only in CP932", "[A]\nk=\x87\x40\n", "A", "k", "①"},
        {"broken CP932 byte becomes U+FFFD", "[A]\nk=ab\x93\n", "A", "k", "ab\xEF\xBF\xBD"},
        {"duplicate key: the first one counts", "[A]\nk=first\nk=second\n", "A", "k", "first"},
        {"CRLF lines", "[A]\r\nk=v\r\nn=w\r\n", "A", "n", "w"},
        {"UTF-8 signature before the first section", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"comment lines are not keys", "[A]\n;k=v\n", "A", ";k", ""},
    };

    TempFolder dir;
    // A new IniFile and a rewritten case.ini are used for each case, so no case sees data left by
    // the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("case.ini");
        writeBytes(path, c.file);
        IniFile ini;
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.value(c.section, c.key), q(c.expected));
    }
}

// A missing file is not an error and reads as empty. A folder at the path gives Failed with an
// error text, and after that save refuses to write even though setValue still works in memory.
TEST(IniRead, MissingAndUnreadableFiles) {
    TempFolder dir;
    IniFile ini;
    EXPECT_EQ(ini.load(q(dir.file("none.ini"))), IniFile::LoadResult::Missing);
    EXPECT_EQ(ini.value("KOVA", "Version"), QString());
    EXPECT_FALSE(ini.contains("KOVA", "Version"));

    // A folder where the file should be cannot be read, and must not be
    // "saved" over either.
    std::filesystem::create_directory(dir.file("KOVA.ini"));
    EXPECT_EQ(ini.load(q(dir.file("KOVA.ini"))), IniFile::LoadResult::Failed);
    EXPECT_FALSE(ini.errorString().isEmpty());
    ASSERT_TRUE(ini.setValue("KOVA", "Version", "201RSX"));
    EXPECT_FALSE(ini.save());
}

TEST(IniRead, RawValueKeepsTheFileBytes) {
    TempFolder dir;
    writeBytes(dir.file("a.ini"), "[A]\nk=\x93\xfa\x96\x7b\n");
    IniFile ini;
    // The load result goes unchecked here; the rawValue check fails anyway if the load did not
    // work.
    ini.load(q(dir.file("a.ini")));
    // rawValue returns the file's bytes without decoding, so the CP932 bytes come back unchanged.
    EXPECT_EQ(ini.rawValue("A", "k"), QByteArray("\x93\xfa\x96\x7b"));
    // contains matches both the section and the key without regard to case.
    EXPECT_TRUE(ini.contains("a", "K"));
}

// The cases cover valid 1- to 4-byte UTF-8 and each kind of invalid input: foreign bytes, overlong
// forms, surrogates, code points above U+10FFFF and cut sequences.
TEST(TextCodec, Utf8Check) {
    struct {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ASCII", "abc", true},
        {"Japanese", "日本語", true},
        {"4-byte", "\xF0\x9F\x8E\xB5", true},
        {"Shift-JIS", "\x93\xfa\x96\x7b", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut sequence", "\xE6\x97", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kova::config::isValidUtf8(c.bytes), c.valid);
    }
}

// ---------------------------------------------------------------------------
// Writing

TEST(IniWrite, OrderCommentsAndForeignBytesSurviveASave) {
    // Laid out as we write: the blank lines around comments are ours, the
    // comments, the order and the bytes are the user's.
    const std::string original =
        "; KOVA PLAYER settings\n"
        "\n"
        "\n"
        "[KOVA]\n"
        "Version=201RSX\n"
        "\n"
        "\n"
        "; the panel\n"
        "[Setting]\n"
        "FileName=C:\\\x89\xb9\x8a\x79\\\x8b\xc8.mp3\n"
        "\n"
        "; per-file volume\n"
        "FileVolume=0\n"
        "Pitch=100\n";
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    writeBytes(path, original);

    // The first save, with no changes, must give back the original file byte for byte, comments
    // and CP932 path included.
    IniFile ini;
    ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(path), original) << "a load and save changes nothing";

    // The key is found despite the other case, and its line keeps the file's spelling FileVolume.
    ASSERT_TRUE(ini.setValue("setting", "FILEVOLUME", "1"));  // existing key, other case
    ASSERT_TRUE(ini.setValue("Setting", "Skin", "青.kvs"));   // new key
    // The expected result shows a new key added after the last key of its section, and a new
    // section added at the end after two blank lines.
    ASSERT_TRUE(ini.setValue("Lyrics", "LyricsUse", "1"));    // new section
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(path),
              "; KOVA PLAYER settings\n"
              "\n"
              "\n"
              "[KOVA]\n"
              "Version=201RSX\n"
              "\n"
              "\n"
              "; the panel\n"
              "[Setting]\n"
              "FileName=C:\\\x89\xb9\x8a\x79\\\x8b\xc8.mp3\n"
              "\n"
              "; per-file volume\n"
              "FileVolume=1\n"
              "Pitch=100\n"
              "Skin=青.kvs\n"
              "\n"
              "\n"
              "[Lyrics]\n"
              "LyricsUse=1\n");

    IniFile again;
    ASSERT_EQ(again.load(q(path)), IniFile::LoadResult::Loaded);
    // The CP932 path decodes on reading, while the new value Skin was written as UTF-8, and both
    // come back.
    EXPECT_EQ(again.value("Setting", "FileName"), QStringLiteral("C:\\音楽\\曲.mp3"));
    EXPECT_EQ(again.value("Setting", "Skin"), QStringLiteral("青.kvs"));
}

TEST(IniWrite, LineEndingsSignatureAndDuplicatesAreKept) {
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    writeBytes(path, "\xEF\xBB\xBF[A]\r\nk=1\r\nk=2\r\nz=3\r\n");
    IniFile ini;
    ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
    // Changing one key must keep the byte order mark, the CRLF ends and both copies of k.
    ASSERT_TRUE(ini.setValue("A", "z", "4"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF[A]\r\nk=1\r\nk=2\r\nz=4\r\n");

    // Writing a duplicated key leaves one, in the first one's place.
    ASSERT_TRUE(ini.setValue("A", "K", "5"));
    // toBytes gives what save would write, without touching the disk. Writing to a duplicated key
    // keeps the first line with the new value and drops the later copy.
    EXPECT_EQ(ini.toBytes(), QByteArray("\xEF\xBB\xBF[A]\r\nk=5\r\nz=4\r\n"));
}

// A name is refused if it is empty, if a section holds ] or a line break, or if a key holds = or a
// line break, starts with ; or [, or has blanks at an end. A refusal returns false.
TEST(IniWrite, NamesAndValuesThatCannotBeWritten) {
    IniFile ini;
    struct {
        const char* name;
        QString section;
        QString key;
        bool ok;
    } names[] = {
        {"plain", "A", "k", true},
        {"Japanese key", "A", "キー", true},
        {"empty section", "", "k", false},
        {"empty key", "A", "", false},
        {"bracket in section", "A]B", "k", false},
        {"line break in section", "A\nB", "k", false},
        {"equals in key", "A", "k=v", false},
        {"line break in key", "A", "k\nx=y", false},
        {"comment key", "A", ";k", false},
        {"section-like key", "A", "[B]", false},
        {"padded key", "A", " k", false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(ini.setValue(n.section, n.key, "v"), n.ok);
    }

    // A value stays one line: nothing after a break can become a key.
    ASSERT_TRUE(ini.setValue("A", "inject", "x\n[KOVA]\nVersion=bad"));
    EXPECT_EQ(ini.value("A", "inject"), QStringLiteral("x\n[KOVA]\nVersion=bad"));
    // A NUL ends the value as soon as it is set, the same way it does on reading, so only "a"
    // remains.
    ASSERT_TRUE(ini.setValue("A", "nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_EQ(ini.value("A", "nul"), QStringLiteral("a"));
    EXPECT_FALSE(ini.toBytes().contains("\n[KOVA]"));
    EXPECT_FALSE(ini.toBytes().contains("\nVersion"));
}

TEST(IniWrite, SaveWithoutPathFails) {
    IniFile ini;
    // The setValue result is not checked: no file was loaded, so save has no path and must fail.
    ini.setValue("A", "k", "v");
    EXPECT_FALSE(ini.save());
}

// ---------------------------------------------------------------------------
// Module functions and the program folder

class IniModule : public ::testing::Test {
protected:
    // The override points the module functions at the test's own temporary folder; TearDown clears
    // it so later tests fall back to the default.
    void SetUp() override { kova::config::setIniFolderOverride(q(dir.path().string())); }
    void TearDown() override { kova::config::setIniFolderOverride({}); }
    TempFolder dir;
};

// Each PutIni call reaches the file, as the byte check below shows. A key written again in another
// case changes the line that exists and keeps its original spelling.
TEST_F(IniModule, PutThenGet) {
    EXPECT_EQ(kova::config::GetIni("KOVA", "Version"), QString()) << "no file yet";
    EXPECT_TRUE(kova::config::PutIni("KOVA", "Version", "201RSX"));
    EXPECT_TRUE(kova::config::PutIni("OutOption", "App1", "/usr/bin/アプリ"));
    EXPECT_TRUE(kova::config::PutIni("kova", "version", "201RSX"));  // same key, once
    EXPECT_EQ(kova::config::GetIni("KOVA", "Version"), QStringLiteral("201RSX"));
    EXPECT_EQ(kova::config::GetIni("OutOption", "App1"), QStringLiteral("/usr/bin/アプリ"));
    EXPECT_EQ(readBytes(dir.file("KOVA.ini")), "[KOVA]\nVersion=201RSX\n\n\n[OutOption]\nApp1=/usr/bin/アプリ\n");
}

// With a folder in place of KOVA.ini, PutIni fails, leaves the folder where it is, and stores
// nothing GetIni can read.
TEST_F(IniModule, PutFailsWhenTheFileCannotBeReplaced) {
    std::filesystem::create_directory(dir.file("KOVA.ini"));
    EXPECT_FALSE(kova::config::PutIni("KOVA", "Version", "201RSX"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("KOVA.ini")));
    EXPECT_EQ(kova::config::GetIni("KOVA", "Version"), QString());
}

// IniPath ends the folder in exactly one slash, whatever the override held, and creates the folder
// when called.
TEST_F(IniModule, IniPathEndsInOneSlash) {
    const QString base = q(dir.path().string());
    struct {
        const char* name;
        QString folder;
        QString expected;
    } cases[] = {
        {"no slash", base + "/sub", base + "/sub/"},
        {"one slash", base + "/sub/", base + "/sub/"},
        {"two slashes", base + "/sub//", base + "/sub/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kova::config::setIniFolderOverride(c.folder);
        EXPECT_EQ(kova::config::IniPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected.toStdString())) << "created on use";
    }
    // The override last set was "sub//", so this shows iniFilePath builds on the cleaned folder
    // with a single slash.
    EXPECT_EQ(kova::config::iniFilePath(), base + "/sub/KOVA.ini");
}

TEST_F(IniModule, EnvironmentNamesTheFolderWhenNotOverridden) {
    kova::config::setIniFolderOverride({});
    const std::string folder = dir.file("from-env");
    ::setenv(kova::config::kConfigDirEnv, folder.c_str(), 1);
    // The path is read before the variable is unset, so the environment is checked only while it
    // is set and does not leak into other tests.
    const QString path = kova::config::IniPath();
    ::unsetenv(kova::config::kConfigDirEnv);
    EXPECT_EQ(path, q(folder + "/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
