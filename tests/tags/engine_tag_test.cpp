// The engine's tag calls on real files: every kind of tag a user's library
// holds, read, written and read back, and writes that never damage a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "engine/vbmp3.h"
#include "tag_files.h"

namespace kova::tests {
namespace {

namespace fs = std::filesystem;

// Builds a string from a fixed char array, stopping at the first NUL or after n bytes, so a field
// filled to its last byte with no terminator still reads correctly.
std::string field(const char* f, std::size_t n) {
    return std::string(f, strnlen(f, n));
}
// Passes sizeof of the member, so it works only on array fields of a record, not on pointers.
#define TEXT(rec, name) field((rec).name, sizeof((rec).name))

class TagEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name holds the process id and the test name, so tests and concurrent runs
        // each get their own folder.
        m_dir = fs::temp_directory_path() / ("kova_tags_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same process id and test name before the
        // folder is recreated.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_audio = readAll(fixture("l3_44k_joint_cbr128.mp3"));
        // The audio must be well over 4096 bytes, because the write tests search for its first
        // 4096 bytes in the rewritten file.
        ASSERT_GT(m_audio.size(), 10000u);
    }
    void TearDown() override {
        // Owner permissions are added back first: a test that left the folder at 0555 would
        // otherwise stop remove_all from deleting its files.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }
    // Overwrites any file of the same name, so the table-driven loops reuse one path for every
    // case.
    std::string make(const std::string& name, const std::string& bytes) {
        const std::string p = (m_dir / name).string();
        writeAll(p, bytes);
        return p;
    }
    // The record starts zeroed and each strncpy copies at most size minus one bytes, so every text
    // field keeps a terminating NUL; the year gets four digits plus their terminator. Genre 12 is
    // the default, which Id3v1FieldsAndGenre shows reads back as "Other".
    TagInfoRecord record(const std::string& title, const std::string& artist, int genre = 12) {
        TagInfoRecord r{};
        std::strncpy(r.title, title.c_str(), sizeof r.title - 1);
        std::strncpy(r.artist, artist.c_str(), sizeof r.artist - 1);
        std::strncpy(r.album, "Album", sizeof r.album - 1);
        std::memcpy(r.year, "2001", 5);
        std::strncpy(r.comment, "note", sizeof r.comment - 1);
        r.genre = genre;
        return r;
    }
    fs::path m_dir;
    std::string m_audio;
};

// One read scenario: a trace label, a builder that wraps the plain audio with tag bytes, and the
// title and artist that must come back.
struct ReadCase {
    const char* name;
    std::string (*bytes)(const std::string& audio);
    const char* title;
    const char* artist;
};

// ID3v1 and APE tags are appended after the audio and ID3v2 tags are prepended; the "both
// disagree" case expects the ID3v1 values to win when both tag kinds are present.
const ReadCase kReads[] = {
    {"id3v1 cp932", [](const std::string& a) { return a + id3v1("東京の夜", "山田太郎", "アルバム", "1999"); },
     "東京の夜", "山田太郎"},
    {"id3v1.1 track", [](const std::string& a) { return a + id3v1("Track One", "Band", "", "2000", "c", 12, 7); },
     "Track One", "Band"},
    {"id3v2.3 utf16 only", [](const std::string& a) { return id3v2(3, "二の三", "歌手", "盤") + a; }, "二の三", "歌手"},
    {"id3v2.4 utf8 only", [](const std::string& a) { return id3v2(4, "二の四 ü", "Sänger", "盤") + a; }, "二の四 ü",
     "Sänger"},
    {"both disagree: v1 wins",
     [](const std::string& a) { return id3v2(3, "V2 Title", "V2", "x") + a + id3v1("V1 Title", "V1"); }, "V1 Title",
     "V1"},
    {"ape only", [](const std::string& a) { return a + apeTag("Ape Title", "Ape Artist"); }, "Ape Title", "Ape Artist"},
};

TEST_F(TagEngine, ReadsEveryKindOfTag) {
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.name);
        const std::string p = make("f.mp3", c.bytes(m_audio));
        TagInfoRecord r{};
        // Only the low 16 bits of the result are taken as the found signal, here and in the other
        // read checks.
        ASSERT_NE(vbmp3_getFileTagInfo(p.c_str(), &r) & 0xFFFF, 0);
        EXPECT_EQ(TEXT(r, title), c.title);
        EXPECT_EQ(TEXT(r, artist), c.artist);
    }
}

TEST_F(TagEngine, Id3v1FieldsAndGenre) {
    // A track of 3 makes an ID3v1.1 tag, whose comment field is 28 bytes; "Comment here" is 12
    // bytes and fits.
    const std::string p = make("g.mp3", m_audio + id3v1("T", "A", "Alb", "1987", "Comment here", 12, 3));
    TagInfoRecord r{};
    ASSERT_TRUE(vbmp3_getFileTagInfo(p.c_str(), &r));
    EXPECT_EQ(TEXT(r, album), "Alb");
    EXPECT_EQ(TEXT(r, year), "1987");
    EXPECT_EQ(TEXT(r, comment), "Comment here");
    EXPECT_EQ(r.genre, 12);
    EXPECT_EQ(TEXT(r, genreName), "Other");
}

TEST_F(TagEngine, NoTagAndWrongKinds) {
    TagInfoRecord r{};
    // Four cases must all report nothing found: plain audio, a path that does not exist, a
    // MacBinary file and a PCM WAV file.
    EXPECT_EQ(vbmp3_getFileTagInfo(make("plain.mp3", m_audio).c_str(), &r) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_getFileTagInfo((m_dir / "missing.mp3").c_str(), &r) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_getFileTagInfo(fixture("macbinary.mp3").c_str(), &r) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_getFileTagInfo(fixture("pcm16_44k_stereo.wav").c_str(), &r) & 0xFFFF, 0);
}

TEST_F(TagEngine, GenreTableHas256Entries) {
    TagInfoRecord r{};
    r.genre = 0;
    // Genre 0 must name "Blues"; genre 255 must give an empty name, and its return value is not
    // checked.
    ASSERT_TRUE(vbmp3_getGenre(&r));
    EXPECT_EQ(TEXT(r, genreName), "Blues");
    r.genre = 255;
    vbmp3_getGenre(&r);
    EXPECT_EQ(TEXT(r, genreName), "");
}

struct WriteCase {
    const char* name;
    std::string (*bytes)(const std::string& audio);
};
// Starting states for the write test: no tag, either ID3v1 form, ID3v2 alone in either version,
// and APE alone; each must end with a readable tag.
const WriteCase kWrites[] = {
    {"no tag", [](const std::string& a) { return a; }},
    {"id3v1", [](const std::string& a) { return a + id3v1("Old", "Old"); }},
    {"id3v1.1", [](const std::string& a) { return a + id3v1("Old", "Old", "", "", "c", 1, 9); }},
    {"id3v2.3 only", [](const std::string& a) { return id3v2(3, "Old", "Old", "x") + a; }},
    {"id3v2.4 only", [](const std::string& a) { return id3v2(4, "Old", "Old", "x") + a; }},
    {"ape only", [](const std::string& a) { return a + apeTag("Old", "Old"); }},
};

TEST_F(TagEngine, WritesCp932AndReadsBack) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.name);
        const std::string p = make("w.mp3", c.bytes(m_audio));
        const std::string before = readAll(p);
        TagInfoRecord w = record("新しい題名", "歌う人");
        // A successful write returns exactly 1; a refused write returns 0, as later tests show.
        ASSERT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 1);
        TagInfoRecord r{};
        ASSERT_TRUE(vbmp3_getFileTagInfo(p.c_str(), &r));
        EXPECT_EQ(TEXT(r, title), "新しい題名");
        EXPECT_EQ(TEXT(r, artist), "歌う人");
        EXPECT_EQ(r.genre, 12);
        const std::string after = readAll(p);
        // The ID3v1 tag is CP932 on disk.
        EXPECT_EQ(after.substr(after.size() - 125, 10), toCp932("新しい題名"));
        // The audio frames are untouched.
        EXPECT_NE(after.find(m_audio.substr(0, 4096)), std::string::npos);
        if (c.name == std::string("id3v1.1")) {
            // The last byte is the genre and the byte before it is the track, so the old track 9
            // must survive the rewrite.
            EXPECT_EQ(after[after.size() - 2], 9) << "track number kept";
        }
    }
}

TEST_F(TagEngine, Id3v2TagIsUpdatedToo) {
    const std::string p = make("v2.mp3", id3v2(4, "Old", "Old", "x") + m_audio);
    TagInfoRecord w = record("長い題名がID3v1の三十バイトを超えてしまう場合", "A");
    ASSERT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 1);
    const std::string after = readAll(p);
    // The source tag was version 4, yet the rewritten header must carry version 3.
    ASSERT_EQ(after.substr(0, 4), std::string("ID3\x03", 4)) << "written as v2.3";
    // Drop the ID3v1 tag: the ID3v2 tag then speaks, with the whole title.
    const std::string v2only = make("v2only.mp3", after.substr(0, after.size() - 128));
    TagInfoRecord r{};
    ASSERT_TRUE(vbmp3_getFileTagInfo(v2only.c_str(), &r));
    EXPECT_EQ(TEXT(r, title), "長い題名がID3v1の三十バイトを超えてしまう場合");
    // The ID3v1 copy is cut at a character boundary within 30 bytes.
    TagInfoRecord v1{};
    ASSERT_TRUE(vbmp3_getFileTagInfo(p.c_str(), &v1));
    // Arithmetic: 長い題名が is 10 bytes, ID3v1 adds 5, の 2, 三十 4, バイト 6 and を 2, giving 29; the next
    // character 超 would need bytes 30 and 31, so the cut falls before it rather than splitting it.
    EXPECT_EQ(TEXT(v1, title), "長い題名がID3v1の三十バイトを");  // 29 bytes in CP932
}

TEST_F(TagEngine, Lyrics3BlockSurvivesByteForByte) {
    const std::string tails = readAll(fixture("tails.mp3"));
    const std::size_t lyr = tails.find("LYRICSBEGIN");
    ASSERT_NE(lyr, std::string::npos);
    // The block runs from LYRICSBEGIN up to the final 128 bytes, leaving out the ID3v1 tag that
    // the write replaces.
    const std::string block = tails.substr(lyr, tails.size() - 128 - lyr);
    const std::string p = make("tails.mp3", tails);
    TagInfoRecord w = record("歌詞つき", "B");
    ASSERT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 1);
    const std::string after = readAll(p);
    // Equal size plus the two byte-for-byte checks mean only the final 128 bytes may differ.
    ASSERT_EQ(after.size(), tails.size());
    EXPECT_EQ(after.substr(lyr, block.size()), block);
    EXPECT_EQ(after.substr(0, lyr), tails.substr(0, lyr));
}

TEST_F(TagEngine, UnrepresentableTextIsRefusedNotQuestionMarked) {
    const std::string p = make("u.mp3", m_audio + id3v1("Old", "Old"));
    const std::string before = readAll(p);
    TagInfoRecord w = record("ok", "emoji 😀");
    // The emoji has no CP932 form, so the whole write is refused instead of storing a substitute
    // character.
    EXPECT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 0);
    // Starts at -2 so the check can tell that the fault call filled it in; 1 is the artist, the
    // second field written.
    int32_t fieldNo = -2;
    EXPECT_EQ(vbmp3_getTagFault(&fieldNo), kTagFaultUnrepresentable);
    EXPECT_EQ(fieldNo, 1);
    EXPECT_EQ(readAll(p), before);
}

TEST_F(TagEngine, ReadOnlyFileIsRefusedAndUntouched) {
    const std::string p = make("ro.mp3", m_audio + id3v1("Old", "Old"));
    chmod(p.c_str(), 0444);
    TagInfoRecord w = record("New", "New");
    EXPECT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 0);
    // A null pointer is passed when the field number is not wanted.
    EXPECT_EQ(vbmp3_getTagFault(nullptr), kTagFaultReadOnly);
    EXPECT_EQ(readAll(p), m_audio + id3v1("Old", "Old"));
}

TEST_F(TagEngine, ReadOnlyFolderIsRefused) {
    // Root ignores the folder's permission bits, so the refusal cannot happen there.
    if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
    const std::string p = make("f.mp3", m_audio);
    chmod(m_dir.c_str(), 0555);
    TagInfoRecord w = record("New", "New");
    // The file itself stays writable here; only the folder is read-only, and the write must still
    // be refused.
    EXPECT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 0);
    EXPECT_EQ(vbmp3_getTagFault(nullptr), kTagFaultReadOnly);
    // Write permission is restored before reading the file back and before TearDown runs.
    chmod(m_dir.c_str(), 0755);
    EXPECT_EQ(readAll(p), m_audio);
}

TEST_F(TagEngine, PermissionsAreKept) {
    const std::string p = make("perm.mp3", m_audio);
    chmod(p.c_str(), 0640);
    TagInfoRecord w = record("New", "New");
    ASSERT_EQ(vbmp3_setTagInfo(p.c_str(), &w, 1, 1), 1);
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // The 07777 mask compares the setuid, setgid and sticky bits as well, not only the read and
    // write bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only perm.mp3 may remain in the folder, so the write must leave no extra files behind.
    for (const auto& e : fs::directory_iterator(m_dir)) EXPECT_EQ(e.path().filename(), "perm.mp3");
}

TEST_F(TagEngine, MissingFileAndWrongFlags) {
    TagInfoRecord w = record("New", "New");
    EXPECT_EQ(vbmp3_setTagInfo((m_dir / "none.mp3").c_str(), &w, 1, 1), 0);
    EXPECT_EQ(vbmp3_getTagFault(nullptr), kTagFaultUnreadable);
    const std::string mac = make("mac.mp3", readAll(fixture("macbinary.mp3")));
    // A MacBinary file is refused for ID3v1 writing and must stay byte-identical.
    EXPECT_EQ(vbmp3_setTagInfo(mac.c_str(), &w, 1, 1), 0) << "a MacBinary file gets no tag at its end";
    EXPECT_EQ(readAll(mac), readAll(fixture("macbinary.mp3")));
}

// A writer killed at any moment leaves the old file or the new one.
TEST_F(TagEngine, KilledWriterLeavesOldOrNew) {
    const std::string p = make("k.mp3", m_audio + id3v1("Title A", "A"));
    // A fixed seed makes the sequence of kill delays repeat from run to run.
    std::mt19937 rng(12);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop: it alternates two complete titles until the parent
            // kills it, and makes no test assertions.
            for (int i = 0;; ++i) {
                TagInfoRecord w{};
                std::strcpy(w.title, i % 2 ? "Title A" : "Title B");
                std::strcpy(w.artist, i % 2 ? "A" : "B");
                w.genre = 1;
                vbmp3_setTagInfo(p.c_str(), &w, 1, 1);
            }
        }
        // Waits between 0 and 20 ms so the kill lands at varying points inside a write.
        usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
        // SIGKILL cannot be caught, so the child stops wherever it is, possibly in the middle of a
        // write.
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child so the next round starts with no writer still running.
        waitpid(child, &status, 0);
        const std::string now = readAll(p);
        // Every title written fits ID3v1, so the file must keep the audio followed by exactly one
        // 128-byte tag.
        ASSERT_EQ(now.size(), m_audio.size() + 128) << "round " << round;
        ASSERT_EQ(now.compare(0, m_audio.size(), m_audio), 0);
        TagInfoRecord r{};
        ASSERT_TRUE(vbmp3_getFileTagInfo(p.c_str(), &r));
        const std::string t = TEXT(r, title);
        // A mix of the two titles or a broken tag would fail here: only one of the two complete
        // values is accepted.
        ASSERT_TRUE(t == "Title A" || t == "Title B") << t;
    }
}

// ---- SI fields

TEST_F(TagEngine, ListInfoReadWriteOnRiffFiles) {
    for (const char* name : {"riff_rmp3.rmp", "riff_wave_mp3.wav", "pcm16_44k_stereo.wav"}) {
        SCOPED_TRACE(name);
        const std::string orig = readAll(fixture(name));
        // Eighteen bytes of "TAG-trailing-bytes" are appended after each RIFF form and must still
        // sit at the end after the rewrite.
        const std::string p = make(name, orig + "TAG-trailing-bytes");
        ListInfoRecord r{};
        ASSERT_TRUE(vbmp3_getListInfoExVB(p.c_str(), &r));
        std::strcpy(r.text[0], "題名");
        std::strcpy(r.text[1], "歌手");
        std::strcpy(r.text[5], "J-Pop");
        std::strcpy(r.text[9], "KOVA PLAYER with VBMP3");
        ASSERT_EQ(vbmp3_setListInfoExVB(p.c_str(), &r), 1);
        ListInfoRecord b{};
        ASSERT_TRUE(vbmp3_getListInfoExVB(p.c_str(), &b));
        EXPECT_STREQ(b.text[0], "題名");
        EXPECT_STREQ(b.text[1], "歌手");
        EXPECT_STREQ(b.text[5], "J-Pop");
        EXPECT_STREQ(b.text[9], "KOVA PLAYER with VBMP3");
        const std::string after = readAll(p);
        EXPECT_EQ(after.substr(after.size() - 18), "TAG-trailing-bytes");
        // Still the same kind of file, still playable.
        EXPECT_EQ(vbmp3_getFileType(p.c_str()), vbmp3_getFileType(fixture(name).c_str()));
        // The RIFF size matches what the form holds.
        const std::uint32_t riffSize = std::uint8_t(after[4]) | std::uint8_t(after[5]) << 8 |
                                       std::uint8_t(after[6]) << 16 | std::uint32_t(std::uint8_t(after[7])) << 24;
        EXPECT_EQ(riffSize + 8, after.size() - 18);
        // Clearing a field removes it.
        r.text[1][0] = '\0';
        ASSERT_EQ(vbmp3_setListInfoExVB(p.c_str(), &r), 1);
        ASSERT_TRUE(vbmp3_getListInfoExVB(p.c_str(), &b));
        EXPECT_STREQ(b.text[1], "");
        EXPECT_STREQ(b.text[0], "題名");
    }
}

TEST_F(TagEngine, ListInfoRefusesNonRiffAndDamaged) {
    ListInfoRecord r{};
    // A plain MPEG file has no RIFF form, so the read reports nothing found.
    EXPECT_EQ(vbmp3_getListInfoExVB(fixture("l3_44k_joint_cbr128.mp3").c_str(), &r) & 0xFFFF, 0);
    const std::string bad = make("bad.wav", readAll(fixture("wav_chunk_past_end.wav")));
    const std::string before = readAll(bad);
    std::strcpy(r.text[0], "x");
    // The fixture declares a chunk that runs past the end of the file; the write is refused and
    // the file stays byte-identical.
    EXPECT_EQ(vbmp3_setListInfoExVB(bad.c_str(), &r), 0);
    EXPECT_EQ(readAll(bad), before);
}

// ---- cuts

TEST_F(TagEngine, CutId3v2LeavesTheRest) {
    const std::string tail = id3v1("Keep", "Me");
    // Two ID3v2 tags are stacked in front of the audio, with an ID3v1 tag at the end.
    const std::string p = make("c.mp3", id3v2(3, "a", "b", "c") + id3v2(4, "d", "e", "f") + m_audio + tail);
    EXPECT_EQ(vbmp3_getFileType(p.c_str()), 4);
    // One call must remove both leading tags and keep the audio and the ID3v1 tag; the file type
    // then changes from 4 to 0.
    ASSERT_EQ(vbmp3_cutID3v2(p.c_str()), 1);
    EXPECT_EQ(readAll(p), m_audio + tail);
    EXPECT_EQ(vbmp3_getFileType(p.c_str()), 0);
    // With no ID3v2 tag left, the call returns 0.
    EXPECT_EQ(vbmp3_cutID3v2(p.c_str()), 0) << "nothing to cut";
}

TEST_F(TagEngine, CutMacBinaryKeepsTheDataFork) {
    const std::string mac = readAll(fixture("macbinary.mp3"));
    const std::string p = make("m.mp3", mac);
    ASSERT_EQ(vbmp3_cutMacBinary(p.c_str()), 1);
    const std::string after = readAll(p);
    // The data-fork length is read as a big-endian 32-bit value from header bytes 83 to 86; the
    // fork itself starts at byte 128.
    const std::size_t len = std::size_t(std::uint8_t(mac[83])) << 24 | std::size_t(std::uint8_t(mac[84])) << 16 |
                            std::size_t(std::uint8_t(mac[85])) << 8 | std::uint8_t(mac[86]);
    EXPECT_EQ(after, mac.substr(128, len));
    // The bit with value 8 in the file type is expected to be clear after the cut, and a second
    // cut returns 0.
    EXPECT_EQ(vbmp3_getFileType(p.c_str()) & 8, 0);
    EXPECT_EQ(vbmp3_cutMacBinary(p.c_str()), 0);
}

}  // namespace
}  // namespace kova::tests
