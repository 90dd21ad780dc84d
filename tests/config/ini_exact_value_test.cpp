// Values and section names that the profile reader would change (blanks at
// the ends, line breaks, quotes, a byte order mark) read back exactly, and
// the values of old files read as before.
#include "config/ini.h"
#include "config/text_codec.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using kova::config::decodeIniText;
using kova::config::encodeIniSectionName;
using kova::config::IniFile;
using kova::config::test::readBytes;
using kova::config::test::TempFolder;
using kova::config::test::writeBytes;

namespace {

// Unlike QString::fromStdString, keeps a leading byte order mark.
QString q(const std::string& utf8) {
    // Every string in these tests goes through here, the file path too, so expected and actual
    // values are decoded the same way before they are compared.
    return kova::config::decodeText(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

// value is what setValue is given and what must come back; stored is the exact text that save
// writes after "k=". For example, "  a " is stored as "\"  a \"" because an unquoted value would
// lose its blanks when read.
struct ValueCase {
    const char* name;
    std::string value;   // UTF-8
    std::string stored;  // the line's text after "k="
};

TEST(IniExactValue, ValuesReadBackExactlyThroughTheFile) {
    const ValueCase cases[] = {
        {"plain text stays plain", "plain text", "plain text"},
        {"empty", "", ""},
        {"backslashes stay plain", "C:\\path\\new", "C:\\path\\new"},
        {"quote inside stays plain", "a \"b\" c\"", "a \"b\" c\""},
        {"what looks like an escape stays plain", "\\n\\\"", "\\n\\\""},
        {"blanks at both ends", "  a ", "\"  a \""},
        {"tab at the end", "a\t", "\"a\t\""},
        {"byte order mark first", "\xEF\xBB\xBFx", "\"\xEF\xBB\xBFx\""},
        {"line break", "a\nb", "\"a\\nb\""},
        {"CRLF and lone CR", "a\r\nb\rc", "\"a\\r\\nb\\rc\""},
        {"quoted text", "\"q\"", "\"\\\"q\\\"\""},
        {"one quote", "\"", "\"\\\"\""},
        {"quote first, backslash inside", "\"C:\\x\"", "\"\\\"C:\\\\x\\\"\""},
        {"control byte",
         "a\x01"
         "b\x7F",
         "\"a\\x01b\\x7F\""},
        {"looks like a section", "[KOVA]", "[KOVA]"},
        {"Japanese with blanks", " 曲 ", "\" 曲 \""},
    };
    // One path is reused by every case; the file is removed at the end of each case so the next
    // load starts from nothing.
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini;
        // Missing, not Failed, is expected here because the case before removed the file.
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Missing);
        ASSERT_TRUE(ini.setValue("A", "k", q(c.value)));
        // A second key after k shows that the written value ends on its own line and does not
        // swallow the next one.
        ASSERT_TRUE(ini.setValue("A", "after", "next"));
        EXPECT_EQ(ini.value("A", "k"), q(c.value)) << "in memory";
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(readBytes(path), "[A]\nk=" + c.stored + "\nafter=next\n");

        IniFile back;
        ASSERT_EQ(back.load(q(path)), IniFile::LoadResult::Loaded);
        EXPECT_EQ(back.value("A", "k"), q(c.value));
        // Comparing raw bytes as well as the decoded value shows the quoting and escapes are
        // undone at the byte level, not only after decoding.
        EXPECT_EQ(back.rawValue("A", "k").toStdString(), c.value);
        EXPECT_EQ(back.value("A", "after"), QStringLiteral("next")) << "nothing spilled into the next line";
        ASSERT_TRUE(back.save());
        // A second save of the reloaded file must write the same bytes again, so quoted values do
        // not gain another layer on each cycle.
        EXPECT_EQ(readBytes(path), "[A]\nk=" + c.stored + "\nafter=next\n") << "stable";
        std::filesystem::remove(path);
    }
}

// Hand-written lines must read as they did before quoting existed: plain values are trimmed, a
// lone quote or a quote at one end stays, and bytes that are not UTF-8 decode as CP932.
TEST(IniExactValue, ValuesOfOldFilesReadAsBefore) {
    struct {
        const char* name;
        std::string line;      // after "k=" in the file
        std::string expected;  // UTF-8
    } cases[] = {
        {"Windows path", "C:\\new\\x41\\test.mp3", "C:\\new\\x41\\test.mp3"},
        {"blanks around are trimmed", "  spaced  ", "spaced"},
        {"quotes inside", "say \"hi\" now", "say \"hi\" now"},
        {"quote at one end", "\"open", "\"open"},
        {"one quote", "\"", "\""},
        {"Shift-JIS", "\x89\xb9\x8a\x79", "音楽"},
        // The profile reader of the original platform dropped enclosing
        // quotes too; backslashes that are none of our escapes stay.
        {"quoted program path", "\"C:\\Program Files\\a.exe\"", "C:\\Program Files\\a.exe"},
        {"quoted path with \\x and a letter", "\"C:\\xab\\x41\"", "C:\\xab\\x41"},
    };
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, "[A]\nk=" + c.line + "\n");
        IniFile ini;
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.value("A", "k"), q(c.expected));
    }
}

// Each name is encoded as a header would hold it. The encoded name must hold no ], CR or LF, must
// decode back to the same bytes, and must be found as its own section when looked up by the
// encoded text.
TEST(IniExactValue, SectionNamesWithBracketsAndBreaksReadBack) {
    const std::string names[] = {"/music/plain.mp3", "/music/a]b.mp3", "/music/a\nb.mp3",
                                 "/music/a\rb.mp3",  "/music/a.mp3 ",  "\t/music/a.mp3",
                                 "\"/quoted\"",      "/x\\]y",         "[/odd"};
    TempFolder dir;
    const std::string path = dir.file("KOVA.vol");
    for (const auto& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        const QByteArray stored = encodeIniSectionName(QByteArray::fromStdString(name));
        EXPECT_FALSE(stored.contains(']') || stored.contains('\n') || stored.contains('\r'));
        EXPECT_EQ(decodeIniText(stored).toStdString(), name);
        writeBytes(path, "[" + stored.toStdString() + "]\nk=v\n");
        IniFile ini;
        ASSERT_EQ(ini.load(q(path)), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.value(QString::fromUtf8(stored), "k"), QStringLiteral("v")) << "a section of its own";
    }
    // An unchanged plain name keeps the headers already in existing files matching.
    EXPECT_EQ(encodeIniSectionName("/music/plain.mp3"), QByteArray("/music/plain.mp3")) << "plain stays plain";
}

}  // namespace
