// The skin reader without any window: values, colours, places, bitmap names
// and definitions that are not skins, on real files in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

#include "skin/skin_file.h"
#include "skin/skin_table.h"

namespace kova::skin {
namespace {

// Parent folders are made first, so nested names such as Shade/PlayS.Bmp can be written. A file
// that fails to open fails the test at once.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Numbers are read as BGR and returned as RGB. For example, 16711680 is 0xFF0000, which in BGR is
// blue, so it becomes 0x0000FF. 16777216 is one past 0xFFFFFF and is refused.
TEST(SkinColour, ReadsTheDefinitionsBgrNumbers) {
    struct Case {
        const char* text;
        std::optional<int> rgb;
    } cases[] = {
        {"255", 0xFF0000},  // red in the lowest byte: pure red, not blue
        {"16711680", 0x0000FF},
        {"&H00FFC0C0&", 0xC0C0FF},
        {"&hff00", 0x00FF00},
        {"  4210752 ", 0x404040},
        {"0", 0},
        {"", std::nullopt},
        {"red", std::nullopt},
        {"-1", std::nullopt},
        {"&H80000005&", std::nullopt},  // a system colour, not a colour of its own
        {"16777216", std::nullopt},
        {"12.5", std::nullopt},
        {"&H", std::nullopt},
        {"&HGG", std::nullopt},
    };
    // The source text is streamed on failure, so a failing case is named.
    for (const Case& c : cases) EXPECT_EQ(parseSkinColour(QString::fromLatin1(c.text)), c.rgb) << c.text;
}

// Only plain decimals with an optional sign and fraction are read. An exponent, inf, nan or a
// second point is refused, and so is 99999999.
TEST(SkinTwips, ReadsPlainDecimals) {
    struct Case {
        const char* text;
        std::optional<double> twips;
    } cases[] = {
        {"120", 120.0},        {" 2880 ", 2880.0},         {"-15", -15.0},         {"7.5", 7.5},
        {"", std::nullopt},    {"abc", std::nullopt},      {"1e3", std::nullopt},  {"inf", std::nullopt},
        {"nan", std::nullopt}, {"99999999", std::nullopt}, {"1..2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSkinTwips(QString::fromLatin1(c.text)), c.twips) << c.text;
}

// Gives each test a fresh temporary folder. folder() ends in a slash, the form in which the reader
// receives it.
class SkinFolderTest : public ::testing::Test {
protected:
    QString path(const char* rel) const { return dir.filePath(QString::fromUtf8(rel)); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QTemporaryDir dir;
};

// stop.bmp and Stop.bmp are both written, so that on a case-sensitive file system the exact
// spelling has a rival to beat.
TEST_F(SkinFolderTest, BitmapNamesMatchWithoutRegardToCase) {
    write(path("PLAY.BMP"), "x");
    write(path("Shade/PlayS.Bmp"), "x");
    write(path("stop.bmp"), "x");
    write(path("Stop.bmp"), "x");
    write(path("about.bmp"), "x");
    write(path("about@2x.bmp"), "x");
    write(path("outside.bmp"), "x");
    QDir().mkpath(path("sub"));
    struct Case {
        const char* name;
        const char* found;  // relative; "" for none
    } cases[] = {
        {"play.bmp", "PLAY.BMP"},
        {"shade\\playS.bmp", "Shade/PlayS.Bmp"},
        {"shade/PLAYS.BMP", "Shade/PlayS.Bmp"},
        {"stop.bmp", "stop.bmp"},  // the exact name wins
        {"pause.bmp", ""},
        {"shade", ""},  // a folder is no bitmap
        {"..\\outside.bmp", ""},
        {"sub\\..\\outside.bmp", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    // Backslash and slash both separate names. Climbing out with .., an absolute path, a folder
    // and the empty name all give an empty string.
    for (const Case& c : cases) {
        const QString found = findSkinFile(folder(), QString::fromUtf8(c.name));
        EXPECT_EQ(found, *c.found ? path(c.found) : QString()) << c.name;
    }
    EXPECT_EQ(findSkinFile2x(folder(), QStringLiteral("About.bmp")), path("about@2x.bmp"));
    EXPECT_EQ(findSkinFile2x(folder(), QStringLiteral("play.bmp")), QString());
}

// An empty file, formula bytes, an INI with an unknown section, a file over kMaxDefinitionBytes
// and a missing file are refused. A lone PanelSkin name, or one lowercase button section, is
// enough to count as a skin.
TEST_F(SkinFolderTest, DefinitionsThatAreNoSkinsAreRefused) {
    write(path("empty.kvs"), "");
    QByteArray binary(4096, '\0');
    // Bytes from a linear formula modulo 256, so the file is not text.
    for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 131 + 7) & 0xFF);
    write(path("binary.kvs"), binary);
    write(path("other.kvs"), "[Window]\nTop=1\n");
    write(path("huge.kvs"), "[BtPLAY]\nTop=1\n" + QByteArray(kMaxDefinitionBytes, ' '));
    write(path("named.kvs"), "[Panelskin]\nName=Only a name\n");
    write(path("one.kvs"), "[btplay]\ntop=120\n");
    const struct {
        const char* file;
        bool skin;
    } cases[] = {{"empty.kvs", false},   {"binary.kvs", false}, {"other.kvs", false}, {"huge.kvs", false},
                 {"missing.kvs", false}, {"named.kvs", true},   {"one.kvs", true}};
    for (const auto& c : cases) {
        SkinFile f;
        EXPECT_EQ(f.load(path(c.file), folder()), c.skin) << c.file;
    }
}

// Section and key names differ in case from the lookups, lines end in CRLF, and the name and the
// description are in different encodings. Both must decode to the expected text.
TEST_F(SkinFolderTest, EntriesReadAsUtf8OrCp932WithoutRegardToCase) {
    // "青い空" in CP932, and a UTF-8 description.
    write(path("sj.kvs"),
          "[PANELSKIN]\r\nNAME=\x90\xc2\x82\xa2\x8b\xf3\r\nprep=\xe6\x98\x8e\xe3\x82\x8b\xe3\x81\x84\r\n"
          "[LbSTATE]\r\nLabel=255\r\nTop=&H10\r\nLeft=oops\r\n");
    SkinFile f;
    ASSERT_TRUE(f.load(path("sj.kvs"), folder()));
    EXPECT_EQ(f.name(), QStringLiteral("青い空"));
    EXPECT_EQ(f.prep(), QStringLiteral("明るい"));
    // Label=255 is red in BGR, so the RGB is 0xFF0000.
    EXPECT_EQ(f.colour("lbstate", "LABEL"), 0xFF0000);
    // Top is written in the &H form, which the twips reader refuses. Left is not a number. Both
    // give nullopt.
    EXPECT_EQ(f.twips("LbSTATE", "Top"), std::nullopt);
    EXPECT_EQ(f.twips("LbSTATE", "Left"), std::nullopt);
    EXPECT_EQ(f.ReadSkinEntry("Nowhere", "Name"), QString());
    // The free function reads a single entry straight from a path. For a missing file it returns
    // an empty string.
    EXPECT_EQ(ReadSkinEntry(path("sj.kvs"), "Panelskin", "Name"), QStringLiteral("青い空"));
    EXPECT_EQ(ReadSkinEntry(path("gone.kvs"), "Panelskin", "Name"), QString());
}

// Steps must rise strictly and end at 61. Each bitmap needs exactly one picture target, and a
// section name may appear in only one row.
TEST(SkinTable, EveryStepInOrderWithOneTargetPerBitmap) {
    int last = 0;
    std::set<std::string_view> sections;
    for (const SkinRow& row : skinTable()) {
        EXPECT_GT(row.step, last);
        last = row.step;
        EXPECT_EQ(row.bitmaps.size(), row.pictureTargets.size()) << row.step;
        if (!row.section.empty()) {
            EXPECT_TRUE(sections.insert(row.section).second) << row.section;
        }
    }
    EXPECT_EQ(last, 61);
    // With 480 and 4380, a start of 3900 ends exactly at 4380 and fits. A start of 4000 ends past
    // 4380, and a negative start is refused.
    EXPECT_TRUE(fitsOnPanel(0, 480, 4380));
    EXPECT_TRUE(fitsOnPanel(3900, 480, 4380));
    EXPECT_FALSE(fitsOnPanel(4000, 480, 4380));
    EXPECT_FALSE(fitsOnPanel(-15, 480, 4380));
}

}  // namespace
}  // namespace kova::skin
