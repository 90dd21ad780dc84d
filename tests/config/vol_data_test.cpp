// The per-file volume store KOVA.vol in the program folder.
#include "sound/vol_data.h"
#include "settings_sample.h"

#include <gtest/gtest.h>

using namespace kova::sound;
using kova::config::test::SettingsFolder;

namespace {

using VolData = SettingsFolder;

TEST_F(VolData, LivesInTheProgramFolderBesideTheSettings) {
    EXPECT_EQ(ProgramFolder(), kova::config::IniPath());
    EXPECT_EQ(ProgramFolder(), folder() + u'/');
    EXPECT_EQ(volFilePath(), folder() + QStringLiteral("/KOVA.vol"));
}

TEST_F(VolData, APairIsWrittenAndReadBack) {
    const QString song = QStringLiteral("/home/user/音楽/曲 1.mp3");
    EXPECT_EQ(ReadVolEntry(song, kKeyLVolume), QString());  // no file yet
    ASSERT_TRUE(writeVolPair(song, 20, 35));
    EXPECT_EQ(readFile(file("KOVA.vol")),
              QStringLiteral("[/home/user/音楽/曲 1.mp3]\nLVolume=20\nRVolume=35\n").toUtf8());
    EXPECT_EQ(ReadVolEntry(song, kKeyLVolume), QStringLiteral("20"));
    EXPECT_EQ(ReadVolEntry(song, kKeyRVolume), QStringLiteral("35"));
    const VolPair pair = readVolPair(song);
    EXPECT_EQ(pair.LVolume, QStringLiteral("20"));
    EXPECT_EQ(pair.RVolume, QStringLiteral("35"));

    // One key alone replaces that key only.
    ASSERT_TRUE(WriteVolEntry(song, kKeyRVolume, QStringLiteral("100")));
    EXPECT_EQ(ReadVolEntry(song, kKeyLVolume), QStringLiteral("20"));
    EXPECT_EQ(ReadVolEntry(song, kKeyRVolume), QStringLiteral("100"));
    EXPECT_EQ(ReadVolEntry(song, QStringLiteral("Other")), QString());
    EXPECT_EQ(ReadVolEntry(QStringLiteral("/never/seen.mp3"), kKeyLVolume), QString());
}

TEST_F(VolData, EntriesOfTwoFilesLiveSideBySide) {
    const QString a = QStringLiteral("/music/a.mp3");
    const QString b = QStringLiteral("/music/b;c=d.wav");
    ASSERT_TRUE(writeVolPair(a, 0, 10));
    ASSERT_TRUE(writeVolPair(b, 50, 60));
    ASSERT_TRUE(writeVolPair(a, 5, 15));  // a again: its place and b stay

    EXPECT_EQ(readFile(file("KOVA.vol")),
              "[/music/a.mp3]\nLVolume=5\nRVolume=15\n\n\n"
              "[/music/b;c=d.wav]\nLVolume=50\nRVolume=60\n");
    EXPECT_EQ(readVolPair(a).LVolume, QStringLiteral("5"));
    EXPECT_EQ(readVolPair(b).RVolume, QStringLiteral("60"));
}

TEST_F(VolData, PathsThatCannotNameASectionChangeNothing) {
    ASSERT_TRUE(writeVolPair(QStringLiteral("/music/a.mp3"), 1, 2));
    const QByteArray before = readFile(file("KOVA.vol"));

    const QString bad[] = {
        QString(),                          // no file open
        QStringLiteral("/music/a]b.mp3"),   // ends the section name early
        QStringLiteral("/music/a\nb.mp3"),  // a line break
        QStringLiteral("/music/a\rb.mp3"),
        QStringLiteral("/music/a.mp3 "),  // would read back as "/music/a.mp3"
        QStringLiteral("\t/music/a.mp3"),
    };
    for (const QString& path : bad) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(writeVolPair(path, 30, 40));
        EXPECT_FALSE(WriteVolEntry(path, kKeyLVolume, QStringLiteral("30")));
        EXPECT_EQ(readFile(file("KOVA.vol")), before);
        EXPECT_EQ(ReadVolEntry(path, kKeyLVolume), QString());
    }
    EXPECT_EQ(readVolPair(QStringLiteral("/music/a.mp3 ")).LVolume, QString());
}

TEST_F(VolData, AStoreThatCannotBeReadIsNotReplaced) {
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("KOVA.vol")));
    EXPECT_FALSE(writeVolPair(QStringLiteral("/music/a.mp3"), 1, 2));
    EXPECT_FALSE(WriteVolEntry(QStringLiteral("/music/a.mp3"), kKeyLVolume, QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(file("KOVA.vol")).isDir());
    EXPECT_EQ(ReadVolEntry(QStringLiteral("/music/a.mp3"), kKeyLVolume), QString());
}

}  // namespace
