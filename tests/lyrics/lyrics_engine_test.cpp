// The engine's lyrics calls on real files: loading, the entries the
// callback delivers, the current syllable at known play positions at any
// pitch and speed, and Lyrics3 blocks written into, read from and removed
// from a copy of a real MP3 with an ID3v1 tag.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "../engine/engine_env.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each "\n" a single byte; an earlier file of the same name is replaced.
std::string writeText(const std::string& name, const std::string& text) {
    const std::string path = tempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A missing file yields an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Collected {
    std::vector<LyricsEntryRecord> entries;
};

// user is the Collected passed beside the callback; each record is copied in delivery order.
void collect(const LyricsEntryRecord* r, void* user) {
    static_cast<Collected*>(user)->entries.push_back(*r);
}

// Pauses at `sec` of the file's time; false when the position never got there.
bool pauseAt(int sec) {
    // Play, pause and wait for state 2, then seek in whole seconds and poll up to 400 times 5 ms
    // for the clock to read exactly sec*1000, which holds with SetUp's setLyricsTime(1).
    if (vbmp3_play() != 1 || vbmp3_pause() != 1 || !waitForState(2)) return false;
    if (vbmp3_seek(sec) != 1) return false;
    for (int i = 0; i < 400; ++i) {
        if (vbmp3_getWinampPlayMs() == sec * 1000) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class LyricsEngineTest : public EngineTest {
protected:
    // Each test starts with karaoke entries, file-time positions and untagged lines on.
    void SetUp() override {
        EngineTest::SetUp();
        vbmp3_setKaraokeUse(1);
        vbmp3_setLyricsTime(1);
        vbmp3_setNotTagLyricsLine(1);
    }
};

TEST_F(LyricsEngineTest, CallbackDeliversEveryEntryInOrder) {
    const std::string lrc = writeText("order.lrc",
                                      "[ti:Title]\n[00:03.00]third\n[00:01.00]<00:01.00>fi<00:01.40>rst\n"
                                      "[00:02.00]second\n");
    ASSERT_EQ(vbmp3_setLyricsFile(lrc.c_str()), 1);
    EXPECT_EQ(vbmp3_checkTimeTag(), 2);
    Collected c;
    EXPECT_EQ(vbmp3_getCallbackLyricsData(&collect, &c), 5);
    ASSERT_EQ(c.entries.size(), 5u);
    const struct {
        int time, line, newLine, hasText;
        const char* text;
    } want[] = {{0, 0, 0, 0, ""},
                {1000, 0, 1, 1, "fi"},
                {1400, 0, 0, 1, "rst"},
                {2000, 1, 1, 1, "second"},
                {3000, 2, 1, 1, "third"}};
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        EXPECT_EQ(c.entries[i].index, int(i));
        EXPECT_EQ(c.entries[i].time, want[i].time) << i;
        EXPECT_EQ(c.entries[i].line, want[i].line) << i;
        EXPECT_EQ(c.entries[i].newLine, want[i].newLine) << i;
        EXPECT_EQ(c.entries[i].hasText, want[i].hasText) << i;
        EXPECT_STREQ(c.entries[i].text, want[i].text) << i;
    }
    AtTagRecord tag;
    EXPECT_EQ(vbmp3_getAtTagData(&tag), 1);
    EXPECT_STREQ(tag.title, "Title");
    EXPECT_STREQ(tag.timeType, "VBMP3");
}

TEST_F(LyricsEngineTest, ShortLyricsAfterLongOnesLeaveNothingBehind) {
    std::string longText;
    // Times cycle through 0 to 9 s, so two hundred lines share each time; all are kept, 2000 plus
    // the fixed entry.
    for (int i = 0; i < 2000; ++i) longText += "[00:0" + std::to_string(i % 10) + ".00]line\n";
    ASSERT_EQ(vbmp3_setLyricsFile(writeText("long.lrc", longText).c_str()), 1);
    Collected first;
    EXPECT_EQ(vbmp3_getCallbackLyricsData(&collect, &first), 2001);
    // The short file replaces the whole table, down to two entries.
    ASSERT_EQ(vbmp3_setLyricsFile(writeText("short.lrc", "[00:01.00]only\n").c_str()), 1);
    Collected second;
    EXPECT_EQ(vbmp3_getCallbackLyricsData(&collect, &second), 2);
    // A missing file empties the table as well.
    EXPECT_EQ(vbmp3_setLyricsFile((tempDir() + "/none.lrc").c_str()), 0);
    Collected none;
    EXPECT_EQ(vbmp3_getCallbackLyricsData(&collect, &none), 0);
    LyricsPosRecord pos;
    EXPECT_EQ(vbmp3_getLyrics2(&pos) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_getLyricsPoint(), 0);
}

struct SpeedCase {
    const char* name;
    int pitch;
    int step;
};

class SegmentAtPosition : public LyricsEngineTest, public ::testing::WithParamInterface<SpeedCase> {};

// The file's time decides what is sung, however fast it plays.
TEST_P(SegmentAtPosition, SyllableAtKnownSeconds) {
    // Entries: fixed, "one " 1000, "two " 2000, "three" 4000, closing 6000, "next line" 7000. At 3
    // s "two " runs 2000 to 4000; at 5 s "three" runs to the closing 6000; at 8 s the second line
    // has no syllables, so length 0 and nothing before.
    const std::string lrc = writeText("tone.lrc",
                                      "[00:01.00]<00:01.00>one <00:02.00>two <00:04.00>three<00:06.00>\n"
                                      "[00:07.00]next line\n");
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_setLyricsFile(lrc.c_str()), 1);
    vbmp3_setPitch(GetParam().pitch);
    ASSERT_EQ(vbmp3_setStepPitch(GetParam().step, 5), 1);
    const struct {
        int sec, point, start, length;
        const char *before, *through;
    } at[] = {{3, 2, 2000, 2000, "one ", "one two "},
              {5, 3, 4000, 2000, "one two ", "one two three"},
              {8, 5, 7000, 0, "", "next line"}};
    for (const auto& a : at) {
        ASSERT_TRUE(pauseAt(a.sec)) << a.sec;
        LyricsPosRecord pos;
        EXPECT_EQ(vbmp3_getLyrics2(&pos) & 0xFFFF, 1);
        EXPECT_EQ(vbmp3_getLyricsPoint(), a.point) << a.sec;
        EXPECT_EQ(pos.segmentStart, a.start) << a.sec;
        EXPECT_EQ(pos.segmentLength, a.length) << a.sec;
        // text[3] is what was sung before the current syllable, text[4] what was sung through it.
        EXPECT_STREQ(pos.text[3], a.before) << a.sec;
        EXPECT_STREQ(pos.text[4], a.through) << a.sec;
        // pauseAt begins with play, so each row stops and waits for state 0 first.
        vbmp3_stop();
        ASSERT_TRUE(waitForState(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, SegmentAtPosition,
                         ::testing::Values(SpeedCase{"pitch100", 100, 1}, SpeedCase{"speed2", 100, 2},
                                           SpeedCase{"pitch150", 150, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With setLyricsTime(0) the clock counts whole 26 ms frames: 8000 / 26.1224 is about 306.25, read
// as 306 * 26 = 7956. convTimeN2W moves entry times onto that clock (60000 to 59719) and
// convTimeW2N back to 60000.
TEST_F(LyricsEngineTest, WinampClockCountsWholeMillisecondFrames) {
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_setLyricsFile(writeText("w.lrc", "[01:00.00]a\n").c_str()), 1);
    vbmp3_setLyricsTime(0);
    ASSERT_TRUE(vbmp3_play() == 1 && vbmp3_pause() == 1 && waitForState(2));
    ASSERT_EQ(vbmp3_seek(8), 1);
    // 8 s are 306 whole frames of 1152 samples, 26 ms each on this clock.
    bool reached = false;
    for (int i = 0; i < 400 && !reached; ++i) {
        reached = vbmp3_getWinampPlayMs() == 306 * 26;
        if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reached) << vbmp3_getWinampPlayMs();
    EXPECT_EQ(vbmp3_convTimeN2W(), 1);
    Collected c;
    vbmp3_getCallbackLyricsData(&collect, &c);
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[1].time, 59719);
    EXPECT_EQ(vbmp3_convTimeW2N(), 1);
    c.entries.clear();
    vbmp3_getCallbackLyricsData(&collect, &c);
    EXPECT_EQ(c.entries[1].time, 60000);
    vbmp3_setLyricsTime(1);
}

TEST_F(LyricsEngineTest, OutLyricsFileNeverReplacesAFile) {
    ASSERT_EQ(vbmp3_setLyricsFile(writeText("src.lrc", "[00:01.00]<00:01.00>a<00:01.50>b\n").c_str()), 1);
    const std::string existing = writeText("exists.lyr", "keep me");
    EXPECT_EQ(vbmp3_outLyricsFile(existing.c_str()), 0);
    EXPECT_EQ(readBytes(existing), "keep me");
    const std::string fresh = tempDir() + "/fresh.lyr";
    // Clears any copy from an earlier run so the name is free.
    fs::remove(fresh);
    EXPECT_EQ(vbmp3_outLyricsFile(fresh.c_str()), 1);
    // The lyrics come out as reloaded, word tags kept, each line ended with CRLF.
    EXPECT_EQ(readBytes(fresh), "[00:01.00]<00:01.00>a<00:01.50>b\r\n");
}

class Lyrics3Test : public LyricsEngineTest {
protected:
    // A fresh copy each time, mode 0640 so the write can be seen to keep it; m_original is the
    // unchanged bytes, whose last 128 must be the ID3v1 tag.
    void SetUp() override {
        LyricsEngineTest::SetUp();
        m_path = tempDir() + "/lyrics3.mp3";
        fs::copy_file(fixture("l3_44k_id3.mp3"), m_path, fs::copy_options::overwrite_existing);
        ::chmod(m_path.c_str(), 0640);
        m_original = readBytes(m_path);
        ASSERT_EQ(m_original.substr(m_original.size() - 128, 3), "TAG");
    }
    std::string m_path, m_original;
};

TEST_F(Lyrics3Test, WriteReadBackRemoveKeepsAudioAndId3v1) {
    Lyrics3InfoRecord info;
    std::vector<char> lyr(kLyrics3BufferSize), inf(kLyrics3BufferSize), img(kLyrics3BufferSize);
    EXPECT_EQ(vbmp3_getFileLyrics3InfoVB(m_path.c_str(), &info, lyr.data(), inf.data(), img.data()), 0);

    std::memset(&info, 0, sizeof info);
    info.lyrField = '1';
    info.timeTag = '1';
    std::strcpy(info.aut, "作詞者");
    std::memset(info.ett, 'x', sizeof info.ett);  // all 250 bytes, no NUL
    std::strcpy(lyr.data(), "[00:01]first\r\n[00:02]second");
    std::strcpy(inf.data(), "info");
    ASSERT_EQ(vbmp3_setFileLyrics3InfoVB(m_path.c_str(), &info, lyr.data(), inf.data(), img.data()), 1);

    // The 9 bytes before the tag must be LYRICS200, the Lyrics3 v2.00 end marker: the block goes
    // between audio and tag, both unchanged.
    const std::string written = readBytes(m_path);
    EXPECT_EQ(written.substr(written.size() - 128), m_original.substr(m_original.size() - 128));
    EXPECT_EQ(written.substr(0, m_original.size() - 128), m_original.substr(0, m_original.size() - 128));
    EXPECT_EQ(written.substr(written.size() - 128 - 9, 9), "LYRICS200");
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    Lyrics3InfoRecord back;
    std::vector<char> lyr2(kLyrics3BufferSize), inf2(kLyrics3BufferSize), img2(kLyrics3BufferSize);
    ASSERT_EQ(vbmp3_getFileLyrics3InfoVB(m_path.c_str(), &back, lyr2.data(), inf2.data(), img2.data()), 1);
    EXPECT_EQ(back.lyrField, '1');
    EXPECT_EQ(back.timeTag, '1');
    EXPECT_STREQ(back.aut, "作詞者");
    // ett has no NUL, so all 250 bytes are compared.
    EXPECT_EQ(std::string(back.ett, sizeof back.ett), std::string(250, 'x'));
    EXPECT_STREQ(lyr2.data(), "[00:01]first\r\n[00:02]second");
    EXPECT_STREQ(inf2.data(), "info");
    EXPECT_STREQ(img2.data(), "");

    // The open file's block as lyrics.
    OpenInfo oi{};
    ASSERT_NE(vbmp3_open(m_path.c_str(), &oi) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_readLyrics3Data(), 1);
    // Only [mm:ss] line tags, so 1; the 3 entries are the fixed one and two lines.
    EXPECT_EQ(vbmp3_checkTimeTag(), 1);
    Collected c;
    EXPECT_EQ(vbmp3_getCallbackLyricsData(&collect, &c), 3);
    vbmp3_close();

    ASSERT_EQ(vbmp3_delFileLyrics3Info(m_path.c_str()), 1);
    EXPECT_EQ(readBytes(m_path), m_original);
    EXPECT_EQ(vbmp3_getFileLyrics3InfoVB(m_path.c_str(), &back, lyr2.data(), inf2.data(), img2.data()), 0);
    // Nothing left to remove: the file is not touched.
    EXPECT_EQ(vbmp3_delFileLyrics3Info(m_path.c_str()), 1);
    EXPECT_EQ(readBytes(m_path), m_original);
}

// setReadLyrics3Info replaces "old" with the loaded LRC: timeTag becomes '1', one [mm:ss] tag per
// line with hundredths dropped (01.50 to 01), syllables joined ("ab"), CRLF endings, ear kept.
TEST_F(Lyrics3Test, StoringLoadedLyricsKeepsOtherFields) {
    Lyrics3InfoRecord info{};
    info.lyrField = '1';
    info.timeTag = '0';
    std::strcpy(info.ear, "Artist");
    ASSERT_EQ(vbmp3_setFileLyrics3InfoVB(m_path.c_str(), &info, "old", nullptr, nullptr), 1);
    ASSERT_EQ(vbmp3_setLyricsFile(writeText("k.lrc", "[00:01.50]<00:01.50>a<00:02.00>b\n[01:02.00]c\n").c_str()), 1);
    ASSERT_EQ(vbmp3_setReadLyrics3Info(m_path.c_str()), 1);
    Lyrics3InfoRecord back;
    std::vector<char> lyr(kLyrics3BufferSize);
    ASSERT_EQ(vbmp3_getFileLyrics3InfoVB(m_path.c_str(), &back, lyr.data(), nullptr, nullptr), 1);
    EXPECT_STREQ(back.ear, "Artist");
    EXPECT_EQ(back.timeTag, '1');
    EXPECT_STREQ(lyr.data(), "[00:01]ab\r\n[01:02]c\r\n");
    const std::string now = readBytes(m_path);
    EXPECT_EQ(now.substr(now.size() - 128), m_original.substr(m_original.size() - 128));
}

TEST_F(Lyrics3Test, DamagedBlocksAreNotTrusted) {
    // A size that points before the file, and a field running past its block.
    for (const std::string& tail :
         {std::string("999999LYRICS200"), std::string("LYRICSBEGINLYR99999abc000022LYRICS200"),
          std::string("LYRICSBEGIN") + std::string(6000, 'z') + "LYRICSEND"}) {
        const std::string path = tempDir() + "/damaged.mp3";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "audio" << tail;
        Lyrics3InfoRecord info;
        std::vector<char> lyr(kLyrics3BufferSize);
        // The return is not checked, only that lyr stays NUL-terminated inside kLyrics3BufferSize.
        vbmp3_getFileLyrics3InfoVB(path.c_str(), &info, lyr.data(), nullptr, nullptr);
        EXPECT_LT(std::strlen(lyr.data()), std::size_t(kLyrics3BufferSize));
    }
    // A missing file and a folder path with null arguments both give 0.
    EXPECT_EQ(vbmp3_delFileLyrics3Info((tempDir() + "/missing.mp3").c_str()), 0);
    EXPECT_EQ(vbmp3_setFileLyrics3InfoVB(tempDir().c_str(), nullptr, nullptr, nullptr, nullptr), 0);
}

// A name so long that no temporary name fits beside it: the write fails
// before anything is touched (true for every user, root included).
TEST_F(Lyrics3Test, AFailedWriteLeavesTheFile) {
    const std::string path = tempDir() + "/" + std::string(250, 'n') + ".mp3";
    fs::copy_file(m_path, path, fs::copy_options::overwrite_existing);
    Lyrics3InfoRecord info{};
    info.lyrField = '1';
    EXPECT_EQ(vbmp3_setFileLyrics3InfoVB(path.c_str(), &info, "text", nullptr, nullptr), 0);
    // The copy came from the untouched fixture, so removal finds no block and returns 1.
    EXPECT_EQ(vbmp3_delFileLyrics3Info(path.c_str()), 1);  // nothing to remove
    EXPECT_EQ(readBytes(path), m_original);
}

TEST_F(Lyrics3Test, AFailedWriteInAReadOnlyFolderLeavesTheFile) {
    // Folder permissions do not stop root, so this failure cannot be produced.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string folder = tempDir() + "/ro";
    fs::create_directories(folder);
    const std::string path = folder + "/song.mp3";
    fs::copy_file(m_path, path, fs::copy_options::overwrite_existing);
    ::chmod(folder.c_str(), 0555);
    Lyrics3InfoRecord info{};
    info.lyrField = '1';
    // A 0555 folder allows no new file in it, so the write returns 0.
    EXPECT_EQ(vbmp3_setFileLyrics3InfoVB(path.c_str(), &info, "text", nullptr, nullptr), 0);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readBytes(path), m_original);
}

}  // namespace
}  // namespace kova::test
