// The lyrics reader and table on our own LRC texts: what the engine makes
// of each form users' files come in, and of damaged ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace std::string_literals;

#include "engine/lyrics/lrc_parser.h"
#include "engine/lyrics/lyrics_table.h"
#include "engine/lyrics/lyrics_text.h"

namespace kova::engine::lyrics {
namespace {

// One row of the parse table: text holds the file's raw bytes, fed through toUtf8 and parseLrc,
// and timeTag is what checkTimeTag must report: 0 for untagged rows, 1 for line tags only, 2 once
// word tags appear.
struct ParseCase {
    const char* name;
    std::string text;
    int timeTag;                          // checkTimeTag
    std::vector<std::string> lineTexts;   // display lines in order
    std::vector<std::int64_t> lineTimes;  // kNoTime for untimed
};

// Keeps document order, so the comparison also checks how parseLrc sorted the lines; text() gives
// a word-tagged line as its syllables joined without tags, "Hello".
std::vector<std::string> texts(const LyricsDocument& d) {
    std::vector<std::string> out;
    for (const LrcLine& l : d.lines) out.push_back(l.text());
    return out;
}
std::vector<std::int64_t> times(const LyricsDocument& d) {
    std::vector<std::int64_t> out;
    for (const LrcLine& l : d.lines) out.push_back(l.timeMs);
    return out;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// checkTimeTag is asked of the table, so load(d) must come first; texts and times are read from
// the document itself.
TEST_P(ParseTable, LinesTimesAndKind) {
    const ParseCase& c = GetParam();
    const LyricsDocument d = parseLrc(toUtf8(c.text));
    LyricsTable t;
    t.load(d);
    EXPECT_EQ(t.checkTimeTag(), c.timeTag);
    EXPECT_EQ(texts(d), c.lineTexts);
    EXPECT_EQ(times(d), c.lineTimes);
}

const std::string kSjisHello = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";  // こんにちは in CP932

// Traced rows: a line with two tags becomes two lines sorted by time ("chorus" at 5000 and 15000);
// [offset:+500] moves 1000 to 500 and 200 to a clamped 0, while -250 moves 1000 to 1250; tags that
// fail to read, such as "6x" or 99 seconds, stay in the text and leave the line untimed; 99999
// minutes clamps to kMaxTimeMs.
INSTANTIATE_TEST_SUITE_P(
    Lrc, ParseTable,
    ::testing::Values(
        ParseCase{"plain", "first line\nsecond line\n", 0, {"first line", "second line"}, {kNoTime, kNoTime}},
        ParseCase{"lineTags", "[00:01.00]one\r\n[00:02.50]two\r\n", 1, {"one", "two"}, {1000, 2500}},
        ParseCase{"severalOutOfOrder",
                  "[00:20.00]late\n[00:05.00][00:15.00]chorus\n[00:10.00]middle\n",
                  1,
                  {"chorus", "middle", "chorus", "late"},
                  {5000, 10000, 15000, 20000}},
        ParseCase{"wordTags", "[00:01.00]<00:01.00>Hel<00:01.50>lo<00:02.00>\n", 2, {"Hello"}, {1000}},
        ParseCase{"offsetEarlier", "[offset:+500]\n[00:01.00]a\n[00:00.20]b\n", 1, {"b", "a"}, {0, 500}},
        ParseCase{"offsetLater", "[offset:-250]\n[00:01.00]a\n", 1, {"a"}, {1250}},
        ParseCase{"infoTagsAreNoLines", "[ar:Someone]\n[ti:Song]\n[al:Album]\n[00:03]x\n", 1, {"x"}, {3000}},
        ParseCase{"cp932", "[00:01.00]" + kSjisHello + "\n", 1, {"こんにちは"}, {1000}},
        ParseCase{"malformedTagsAreText",
                  "[00:6x.00]bad\n[00:01.00]ok <1:2>\n[99:99.99]sec\n[00:02.00\n",
                  1,
                  {"[00:6x.00]bad", "ok <1:2>", "[99:99.99]sec", "[00:02.00"},
                  {kNoTime, 1000, kNoTime, kNoTime}},
        ParseCase{"empty", "", 0, {}, {}}, ParseCase{"onlyBreaks", "\n\r\n\n", 0, {}, {}},
        ParseCase{"hugeMinutes", "[99999:59.999]end\n", 1, {"end"}, {kMaxTimeMs}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LyricsTable, EntriesOfAWordTimedLine) {
    LyricsTable t;
    t.load(parseLrc("[00:00.50]intro\n[00:01.00]<00:01.00>Hel<00:01.50>lo<00:02.00>\n[00:03.00]end\n"));
    const auto& e = t.entries();
    ASSERT_EQ(e.size(), 6u);  // fixed entry, intro, Hel, lo, closing tag, end
    EXPECT_FALSE(e[0].hasText);
    EXPECT_EQ(e[2].text, "Hel");
    EXPECT_TRUE(e[2].newLine);
    EXPECT_FALSE(e[3].newLine);
    EXPECT_EQ(e[3].line, 1);
    EXPECT_FALSE(e[4].hasText);
    EXPECT_EQ(e[5].line, 2);

    struct At {
        std::int64_t pos;
        int point;
        std::int64_t start, length;
        std::string before, through;
    };
    // At 0 nothing has begun; 700 is in "intro" (from 500), length 0 as it has no syllables; 1000
    // and 1499 are both in "Hel", whose 500 ms run to "lo" at 1500; from 2000 the closing entry
    // holds with the whole line sung; at 9000 "end" stays current.
    for (const At& a : {At{0, 0, 0, 0, "", ""}, At{700, 1, 500, 0, "", "intro"}, At{1000, 2, 1000, 500, "", "Hel"},
                        At{1499, 2, 1000, 500, "", "Hel"}, At{1750, 3, 1500, 500, "Hel", "Hello"},
                        At{2500, 4, 2000, 0, "Hello", "Hello"}, At{9000, 5, 3000, 0, "", "end"}}) {
        const Segment s = t.segment(a.pos);
        EXPECT_EQ(s.point, a.point) << a.pos;
        EXPECT_EQ(s.startMs, a.start) << a.pos;
        EXPECT_EQ(s.lengthMs, a.length) << a.pos;
        EXPECT_EQ(s.before, a.before) << a.pos;
        EXPECT_EQ(s.through, a.through) << a.pos;
    }

    // Without karaoke the line is one entry and no syllable runs.
    t.setKaraoke(false);
    // The entries are rebuilt from the loaded lyrics without a new load: fixed entry, intro,
    // Hello, end.
    ASSERT_EQ(t.entries().size(), 4u);
    EXPECT_EQ(t.entries()[2].text, "Hello");
    EXPECT_EQ(t.segment(1750).lengthMs, 0);
    EXPECT_EQ(t.segment(1750).through, "Hello");
}

TEST(LyricsTable, UntaggedLinesFollowTheirNeighbourAndCanBeLeftOut) {
    LyricsTable t;
    // "loose" has no tag; after sorting it stays right behind "two", the line it follows in the
    // file, so "two" is index 2 and current at 2500.
    t.load(parseLrc("[00:02.00]two\nloose\n[00:01.00]one\n"));
    ASSERT_EQ(t.entries().size(), 4u);
    EXPECT_EQ(t.entries()[3].text, "loose");
    EXPECT_EQ(t.point(2500), 2);  // the untimed line never becomes current
    t.setUntaggedLines(false);
    EXPECT_EQ(t.entries().size(), 3u);
}

TEST(LyricsTable, LongLinesSpanEntriesWithoutCuttingACharacter) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += "あ";  // 300 bytes
    LyricsTable t;
    t.load(parseLrc("[00:01.00]" + line + "\n"));
    std::string joined;
    for (std::size_t i = 1; i < t.entries().size(); ++i) {
        EXPECT_LE(t.entries()[i].text.size(), kEntryTextBytes);
        EXPECT_TRUE(isValidUtf8(t.entries()[i].text));
        EXPECT_EQ(t.entries()[i].line, 0);
        joined += t.entries()[i].text;
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(t.segment(1000).through, line);
}

// Ten "la" syllables 100 ms apart on each of 500 lines, times 0 to 49900; tags are minutes,
// seconds and hundredths, so 61300 ms is written [01:01.30]. 5001 entries are the fixed one plus
// 5000 syllables, no line ending in a closing tag.
TEST(LyricsTable, FiveThousandSyllablesLoadWhole) {
    std::string text;
    int ms = 0;
    for (int l = 0; l < 500; ++l) {
        char tag[32];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
        text += tag;
        for (int s = 0; s < 10; ++s, ms += 100) {
            std::snprintf(tag, sizeof tag, "<%02d:%02d.%02d>", ms / 60000, ms / 1000 % 60, ms % 1000 / 10);
            text += std::string(tag) + "la";
        }
        text += "\n";
    }
    LyricsTable t;
    t.load(parseLrc(text));
    EXPECT_EQ(t.entries().size(), 5001u);
    EXPECT_EQ(t.point(ms - 50), 5000);
    EXPECT_EQ(t.entries()[5000].line, 499);
}

// The factor is 26 over 1152000/44100 (about 26.1224 ms per 1152-sample frame): 60000 times
// 0.9953125 is 59718.75, stored as 59719; the inverse gives 60000.25, back to 60000.
TEST(LyricsTable, RescaleRoundTrips) {
    LyricsTable t;
    t.load(parseLrc("[01:00.00]a\n[02:00.00]<02:00.00>b<02:01.00>c\n"));
    ASSERT_TRUE(t.rescale(26.0 / (1152000.0 / 44100)));
    EXPECT_EQ(t.entries()[1].timeMs, 59719);
    ASSERT_TRUE(t.rescale((1152000.0 / 44100) / 26.0));
    EXPECT_EQ(t.entries()[1].timeMs, 60000);
    EXPECT_EQ(t.entries()[3].timeMs, 121000);
    LyricsTable empty;
    EXPECT_FALSE(empty.rescale(2.0));
}

TEST(LyricsText, HostileBytesNeverBreakTheReader) {
    // Random-looking bytes, unterminated tags, NULs, lone brackets.
    std::string junk;
    // 7919 is odd, so every 256 steps cover each byte value once, in scrambled order.
    for (int i = 0; i < 20000; ++i) junk += char((i * 7919 + 13) % 256);
    // The s suffix keeps the embedded NUL and the bytes after it in the string.
    junk += "[[[[<<<<]]]]>>>>[00:\0[:]\n[0:00.0000]<00:00.00"s;
    const LyricsDocument d = parseLrc(toUtf8(junk));
    LyricsTable t;
    t.load(d);
    for (std::size_t i = 1; i < t.entries().size(); ++i) EXPECT_TRUE(isValidUtf8(t.entries()[i].text));
    t.segment(1000);
}

TEST(LyricsText, AtMarkLinesFillTheInformation) {
    const LyricsDocument d =
        parseLrc("@Title=Song\n@Artist=Singer\n@TimeRatio=1.5\n@Offset=100\n@TaggingBy=me\n[00:01.00]x\n");
    EXPECT_EQ(d.tags.title, "Song");
    EXPECT_EQ(d.tags.artist, "Singer");
    EXPECT_DOUBLE_EQ(d.tags.timeRatio, 1.5);
    EXPECT_EQ(d.tags.offsetMs, 100);
    EXPECT_EQ(d.tags.taggingBy, "me");
    // @Offset=100 moves 1000 to 900, while @TimeRatio is only stored and leaves the time alone.
    EXPECT_EQ(d.lines.at(0).timeMs, 900);
}

}  // namespace
}  // namespace kova::engine::lyrics
