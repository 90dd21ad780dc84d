// The per-file volume store KOVA.vol in the program folder.
#include "sound/vol_data.h"
#include "settings_sample.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using kova::config::test::SettingsFolder;
using kova::sound::VolData;
using kova::sound::VolPair;

namespace {

// Bounds every wait of these tests: a regression fails instead of hanging.
constexpr auto kWait = 60s;

// Long enough that the writer never saves on its own while a test looks.
constexpr auto kNever = 24h;

using VolStore = SettingsFolder;

// The store's file for the current program folder; the tests read and write it directly to see
// what VolData puts on disk.
QString volFile() {
    return kova::sound::volFilePath();
}

// ProgramFolder ends with a slash, so it equals folder() plus '/', and a default-built VolData
// uses the same KOVA.vol path.
TEST_F(VolStore, LivesInTheProgramFolderBesideTheSettings) {
    EXPECT_EQ(kova::sound::ProgramFolder(), kova::config::IniPath());
    EXPECT_EQ(kova::sound::ProgramFolder(), folder() + u'/');
    EXPECT_EQ(volFile(), folder() + QStringLiteral("/KOVA.vol"));
    EXPECT_EQ(VolData().filePath(), volFile());
}

// Each path gets its own pair (n, 100 - n), so a mix-up between two entries shows as a wrong pair,
// and the size check shows that no two paths merged, such as Song.mp3 and song.mp3.
TEST_F(VolStore, EveryPathReadsBackExactlyThroughTheFile) {
    const QString paths[] = {
        QStringLiteral("/home/user/音楽/曲 1.mp3"),
        QStringLiteral("/nonexistent/music/a]b.mp3"),  // would end the section name
        QStringLiteral("/nonexistent/music/[live] x].mp3"),
        QStringLiteral("/nonexistent/music/a\nb.mp3"),  // would end the line
        QStringLiteral("/nonexistent/music/a\r\nb.mp3"),
        QStringLiteral("/nonexistent/music/a.mp3 "),  // blanks the reader would trim
        QStringLiteral("\t/music/a.mp3"),
        QStringLiteral("\"/nonexistent/music/quoted.mp3\""),
        QStringLiteral("/nonexistent/music/back\\slash\\n.mp3"),
        QStringLiteral("/nonexistent/music/b;c=d.wav"),
        QString(QChar(0xFEFF)) + QStringLiteral("/bom.mp3"),
        QStringLiteral("/nonexistent/music/Song.mp3"),  // two files on Linux
        QStringLiteral("/nonexistent/music/song.mp3"),
        QStringLiteral("/nonexistent/music/a.mp3"),
    };
    {
        VolData store(volFile(), kNever);
        // A file that does not exist yet loads as Missing, and the store still takes entries and
        // may write the file.
        ASSERT_EQ(store.load(), VolData::LoadResult::Missing);
        int n = 0;
        for (const QString& path : paths) store.setEntry(path, n, 100 - n), ++n;
        // kNever keeps the timed save away, so flush is the only write here; on failure
        // errorString says why.
        ASSERT_TRUE(store.flush(kWait)) << store.errorString().toStdString();
    }
    VolData back(volFile(), kNever);
    ASSERT_EQ(back.load(), VolData::LoadResult::Loaded);
    EXPECT_EQ(back.size(), qsizetype(std::size(paths)));
    int n = 0;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(back.entry(path), (VolPair{n, 100 - n}));
        ++n;
    }
    // A lookup needs the whole path exactly as stored: other case, a missing extension, an extra
    // blank or an empty path find nothing.
    EXPECT_EQ(back.entry(QStringLiteral("/nonexistent/music/SONG.mp3")), std::nullopt) << "matched by exact path";
    EXPECT_EQ(back.entry(QStringLiteral("/nonexistent/music/a")), std::nullopt);
    EXPECT_EQ(back.entry(QStringLiteral("/nonexistent/music/a.mp3  ")), std::nullopt);
    EXPECT_EQ(back.entry(QString()), std::nullopt);
}

TEST_F(VolStore, PlainPathsAreWrittenAsPlainSections) {
    {
        VolData store(volFile(), kNever);
        store.load();
        store.setEntry(QStringLiteral("/nonexistent/music/b.mp3"), 50, 60);
        store.setEntry(QStringLiteral("/nonexistent/music/a.mp3"), 0, 10);
        store.setEntry(QStringLiteral("/nonexistent/music/a.mp3"), 5, 15);  // again: the latest counts
        store.setEntry(QString(), 1, 1);                                    // no file open: ignored
    }                                                                       // the destructor saves
    // Sections come out sorted by path whatever the order of the setEntry calls, with one empty
    // line between sections and none after the last.
    EXPECT_EQ(readFile(volFile()),
              "[/nonexistent/music/a.mp3]\nLVolume=5\nRVolume=15\n\n"
              "[/nonexistent/music/b.mp3]\nLVolume=50\nRVolume=60\n");
}

TEST_F(VolStore, FilesOfOlderVersionsRead) {
    // As the INI writer of earlier versions laid it out, plus what users and
    // other programs do to such a file.
    writeFile(volFile(),
              "\xEF\xBB\xBF[/home/user/音楽/曲 1.mp3]\r\nLVolume=20\r\nRVolume=35\r\n\r\n\r\n"
              "[/nonexistent/music/b;c=d.wav]\nLVolume=50\nRVolume=60\n\n\n"
              "[/nonexistent/music/\x89\xb9\x8a\x79.mp3]\nlvolume = 7 \n RVOLUME=8\n"  // Shift-JIS name, other spelling
              "; a comment\n"
              "[/nonexistent/music/one-key.mp3]\nLVolume=1\n"           // not a whole entry
              "[/nonexistent/music/text.mp3]\nLVolume=a\nRVolume=2\n"   // not a number
              "[/nonexistent/music/b;c=d.wav]\nLVolume=0\nRVolume=0\n"  // the first one counts
              "[/nonexistent/music/broken.mp3\nLVolume=3\nRVolume=4\n"  // an unclosed header
              "[/nonexistent/music/dup.mp3]\nLVolume=9\nLVolume=10\nRVolume=11\n"
              "[/nonexistent/music/junk\x01.mp3]\nLVolume=5\nRVolume=6\n");  // binary junk
    // The reader accepts a BOM, CRLF endings, extra empty lines, comment lines, and keys in other
    // case with blanks around names and values.
    VolData store(volFile(), kNever);
    ASSERT_EQ(store.load(), VolData::LoadResult::Loaded);
    EXPECT_EQ(store.entry(QStringLiteral("/home/user/音楽/曲 1.mp3")), (VolPair{20, 35}));
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/b;c=d.wav")), (VolPair{50, 60}));
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/音楽.mp3")), (VolPair{7, 8}));
    // Within one section the first value of a repeated key counts: LVolume is 9, not 10.
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/dup.mp3")), (VolPair{9, 11}));
    // An entry is dropped when either key is missing, a value is not a number, its header is not
    // closed or its name holds a control byte.
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/one-key.mp3")), std::nullopt);
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/text.mp3")), std::nullopt);
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/broken.mp3")), std::nullopt);
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/junk\x01.mp3")), std::nullopt);
    // Four entries stay: the first three sections and dup.mp3; the later b;c=d.wav section did not
    // replace the first.
    EXPECT_EQ(store.size(), 4);
}

TEST_F(VolStore, EntriesOfFilesThatAreGoneArePruned) {
    // kept exists on disk, while gone and played are never created, though their folder exists.
    const QString kept = file(QStringLiteral("kept.mp3"));
    writeFile(kept, "audio");
    const QString gone = file(QStringLiteral("gone.mp3"));
    const QString goneButPlayed = file(QStringLiteral("played.mp3"));
    const QString unmounted = QStringLiteral("/media/kova-no-such-drive/Music/a.mp3");
    const QString relative = QStringLiteral("C:\\Music\\a.mp3");
    QByteArray content;
    // Each path starts with the pair (1, 2), so a later (3, 4) shows which value won.
    for (const QString& path : {kept, gone, goneButPlayed, unmounted, relative})
        content += "[" + path.toUtf8() + "]\nLVolume=1\nRVolume=2\n";
    writeFile(volFile(), content);

    VolData store(volFile(), kNever);
    ASSERT_EQ(store.load(), VolData::LoadResult::Loaded);
    // Set while (or after) the check runs: a file the panel uses stays.
    store.setEntry(goneButPlayed, 3, 4);
    // The check for missing files runs apart from load; the test waits for it, for at most kWait,
    // before looking.
    ASSERT_TRUE(store.waitForPruning(kWait));
    EXPECT_EQ(store.entry(kept), (VolPair{1, 2}));
    // gone is dropped because its file is missing from a folder that exists; played stays because
    // setEntry touched it.
    EXPECT_EQ(store.entry(gone), std::nullopt);
    EXPECT_EQ(store.entry(goneButPlayed), (VolPair{3, 4}));
    EXPECT_EQ(store.entry(unmounted), (VolPair{1, 2})) << "its folder is missing: maybe a drive not mounted";
    // A path that is not absolute here is kept, though no such file exists.
    EXPECT_EQ(store.entry(relative), (VolPair{1, 2}));

    ASSERT_TRUE(store.flush(kWait));
    const QByteArray saved = readFile(volFile());
    // The saved file reflects the pruning: gone is absent and the other four remain.
    EXPECT_FALSE(saved.contains(gone.toUtf8()));
    for (const QString& path : {kept, goneButPlayed, unmounted, relative}) EXPECT_TRUE(saved.contains(path.toUtf8()));
}

TEST_F(VolStore, ALargeStoreIsNotWrittenOnTheCallersThread) {
    constexpr int kEntries = 200000;
    QByteArray content;
    // 200000 entries of about 80 bytes each, 16,000,000 bytes reserved; their folder does not
    // exist, so pruning keeps every one.
    content.reserve(kEntries * 80);
    for (int i = 0; i < kEntries; ++i) {
        content += "[/media/kova-no-such-drive/Music/Album " + QByteArray::number(i / 100) + "/Track " +
                   QByteArray::number(i) + ".mp3]\nLVolume=" + QByteArray::number(i % 101) + "\nRVolume=0\n\n";
    }
    writeFile(volFile(), content);

    VolData store(volFile(), kNever);
    ASSERT_EQ(store.load(), VolData::LoadResult::Loaded);
    ASSERT_EQ(store.size(), kEntries);
    const QString track = QStringLiteral("/media/kova-no-such-drive/Music/Album 7/Track 777.mp3");
    // Track 777 sits in Album 7 (777 / 100) and was given LVolume 777 % 101 = 70.
    EXPECT_EQ(store.entry(track), (VolPair{777 % 101, 0}));

    const QString added = QStringLiteral("/nonexistent/music/new.mp3");
    store.setEntry(track, 1, 2);
    store.setEntry(added, 3, 4);
    EXPECT_EQ(store.entry(track), (VolPair{1, 2})) << "answered from memory at once";
    EXPECT_EQ(store.entry(added), (VolPair{3, 4}));
    // The file still equals what was written, so setEntry changed only memory.
    EXPECT_EQ(readFile(volFile()), content) << "setEntry returned before any write";

    ASSERT_TRUE(store.flush(kWait)) << store.errorString().toStdString();
    EXPECT_NE(readFile(volFile()), content);
    VolData back(volFile(), kNever);
    ASSERT_EQ(back.load(), VolData::LoadResult::Loaded);
    // One more than before: track was replaced in place and added is new.
    EXPECT_EQ(back.size(), kEntries + 1);
    EXPECT_EQ(back.entry(track), (VolPair{1, 2}));
    EXPECT_EQ(back.entry(added), (VolPair{3, 4}));
}

TEST_F(VolStore, AStoreThatCannotBeReadIsNeverReplaced) {
    // A folder where the file should be makes load fail.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("KOVA.vol")));
    VolData store(volFile(), kNever);
    EXPECT_EQ(store.load(), VolData::LoadResult::Failed);
    store.setEntry(QStringLiteral("/nonexistent/music/a.mp3"), 1, 2);
    EXPECT_EQ(store.entry(QStringLiteral("/nonexistent/music/a.mp3")), (VolPair{1, 2})) << "kept in memory";
    // After a failed load, flush refuses to write and reports an error, while the entry stays
    // readable from memory.
    EXPECT_FALSE(store.flush(kWait));
    EXPECT_FALSE(store.errorString().isEmpty());
    EXPECT_TRUE(QFileInfo(volFile()).isDir());
}

TEST_F(VolStore, AStoreThatWasNotLoadedDoesNotReplaceTheFile) {
    writeFile(volFile(), "[/nonexistent/music/a.mp3]\nLVolume=1\nRVolume=2\n");
    {
        VolData store(volFile(), kNever);
        // Without any load, flush returns false, and the destructor also leaves the file as it
        // was.
        store.setEntry(QStringLiteral("/nonexistent/music/b.mp3"), 3, 4);
        EXPECT_FALSE(store.flush(kWait));
    }
    EXPECT_EQ(readFile(volFile()), "[/nonexistent/music/a.mp3]\nLVolume=1\nRVolume=2\n");
}

TEST_F(VolStore, AFailedSaveIsTriedAgainByFlush) {
    const QString sub = file(QStringLiteral("later"));
    const QString path = sub + QStringLiteral("/KOVA.vol");
    VolData store(path, kNever);
    ASSERT_EQ(store.load(), VolData::LoadResult::Missing);
    store.setEntry(QStringLiteral("/nonexistent/music/a.mp3"), 1, 2);
    // The failed save keeps its entries pending; once the folder exists the next flush writes them
    // and clears errorString.
    EXPECT_FALSE(store.flush(kWait)) << "the folder does not exist yet";
    EXPECT_FALSE(store.errorString().isEmpty());
    ASSERT_TRUE(QDir().mkpath(sub));
    EXPECT_TRUE(store.flush(kWait));
    EXPECT_TRUE(store.errorString().isEmpty());
    EXPECT_EQ(readFile(path), "[/nonexistent/music/a.mp3]\nLVolume=1\nRVolume=2\n");
}

TEST_F(VolStore, TheOldCallsUseOneStoreOfTheProgramFolder) {
    const QString song = QStringLiteral("/nonexistent/music/a]b.mp3");
    // Nothing stored yet gives an empty string, not a number.
    EXPECT_EQ(kova::sound::ReadVolEntry(song, kova::sound::kKeyLVolume), QString());
    // The old calls go to the store of the program folder; an empty path is refused.
    ASSERT_TRUE(kova::sound::writeVolPair(song, 20, 35));
    EXPECT_FALSE(kova::sound::writeVolPair(QString(), 20, 35));
    // Values come back as text, and the key name matches in any case; an unknown key gives an
    // empty string.
    EXPECT_EQ(kova::sound::ReadVolEntry(song, QStringLiteral("LVolume")), QStringLiteral("20"));
    EXPECT_EQ(kova::sound::ReadVolEntry(song, QStringLiteral("rvolume")), QStringLiteral("35"));
    EXPECT_EQ(kova::sound::ReadVolEntry(song, QStringLiteral("Other")), QString());
    // The song path, unlike the key, must match in case.
    EXPECT_EQ(kova::sound::ReadVolEntry(QStringLiteral("/nonexistent/music/A]B.mp3"), QStringLiteral("LVolume")),
              QString());

    // Another program folder (as the next test has) gets its own store.
    QTemporaryDir other;
    // Switching the folder switches the store: the other folder has no entry, and switching back
    // finds 20 again.
    kova::config::setIniFolderOverride(other.path());
    EXPECT_EQ(kova::sound::ReadVolEntry(song, QStringLiteral("LVolume")), QString());
    kova::config::setIniFolderOverride(folder());
    EXPECT_EQ(kova::sound::ReadVolEntry(song, QStringLiteral("LVolume")), QStringLiteral("20"))
        << "saved when the store was left";
}

}  // namespace
