// List files: what a list holds, byte for byte, and what it reads as.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "playlist/m3u_file.h"

namespace kova::test {
namespace {

using playlist::ListEntry;

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList pathsOf(const QList<ListEntry>& entries) {
    QStringList out;
    for (const ListEntry& e : entries) out << e.path;
    return out;
}

TEST(M3uFile, ReadsListsAsTheirWritersMeantThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    // Files the backslash rows find once their separators are slashes.
    touch(d + "/music/a.mp3");
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList paths;  // "@" stands for the list's folder
        QStringList titles;
    };
    const Row rows[] = {
        {"one path per line, LF", "/x/a.mp3\n/x/b.mp3\n", {"/x/a.mp3", "/x/b.mp3"}, {"", ""}},
        {"CR LF and no final break", "/x/a.mp3\r\n/x/b.mp3", {"/x/a.mp3", "/x/b.mp3"}, {"", ""}},
        {"a comma is part of the path", "/x/Bach, J.S. - Air.mp3\n", {"/x/Bach, J.S. - Air.mp3"}, {""}},
        {"quotes are dropped", "\"/x/a, b.mp3\"\n", {"/x/a, b.mp3"}, {""}},
        {"blank lines are no entries", "\n/x/a.mp3\n\n   \n/x/b.mp3\n\n", {"/x/a.mp3", "/x/b.mp3"}, {"", ""}},
        {"blanks around an item", "   /x/a.mp3  \n", {"/x/a.mp3"}, {""}},
        {"extended lists: titles kept, comments dropped",
         "#EXTM3U\n#EXTINF:123,Artist - Song, live\n/x/a.mp3\n# a comment\n/x/b.mp3\n",
         {"/x/a.mp3", "/x/b.mp3"},
         {"Artist - Song, live", ""}},
        {"a relative entry lives beside the list",
         "music/a.mp3\n../up.mp3\n",
         {"@/music/a.mp3", "@/../up.mp3"},
         {"", ""}},
        {"backslashes that name a file here", "music\\a.mp3\n", {"@/music/a.mp3"}, {""}},
        {"backslashes that name nothing stay", "C:\\Music\\b.mp3\n", {"@/C:\\Music\\b.mp3"}, {""}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF/x/\xE6\x9B\xB2.mp3\n", {"/x/曲.mp3"}, {""}},
        {"CP932 bytes", "/x/\x8B\xC8.mp3\r\n", {"/x/曲.mp3"}, {""}},
        {"a file address", "file:///x/a%20b.mp3\n", {"/x/a b.mp3"}, {""}},
        {"an empty file", "", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<ListEntry> got = playlist::parseM3u(row.bytes, d);
        QStringList want;
        for (QString p : row.paths) {
            if (p.startsWith('@')) p = QDir::cleanPath(d + p.mid(1));
            want << p;
        }
        EXPECT_EQ(pathsOf(got), want);
        QStringList titles;
        for (const ListEntry& e : got) titles << e.title;
        EXPECT_EQ(titles, row.titles);
    }
}

TEST(M3uFile, M3u8IsUtf8AndAMissingListIsNoList) {
    QTemporaryDir dir;
    // Bytes that are not UTF-8: a ".m3u8" list is UTF-8 all the same (the
    // bad byte becomes a replacement character, not a CP932 guess).
    QFile f(dir.filePath("a.m3u8"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/x/\x8B\xC8.mp3\n/x/\xE6\x9B\xB2.mp3\n");
    f.close();
    const auto got = playlist::readM3uFile(dir.filePath("a.m3u8"));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 2);
    EXPECT_NE(got->at(0).path, QStringLiteral("/x/曲.mp3"));
    EXPECT_EQ(got->at(1).path, QStringLiteral("/x/曲.mp3"));
    EXPECT_FALSE(playlist::readM3uFile(dir.filePath("none.m3u")));
    EXPECT_FALSE(playlist::readM3uFile(dir.path()));
}

TEST(M3uFile, SavedListsLoadAsTheyWere) {
    QTemporaryDir dir;
    const QString list = dir.filePath("KOVA.m3u");
    const QStringList entries = {"/x/a, b.mp3", "/x/\"quoted\".mp3", "/x/曲 名.mp3", "/x/#hash.mp3", "/x/ lead.mp3"};
    ASSERT_TRUE(playlist::writeM3uFile(list, entries));
    const auto back = playlist::readM3uFile(list);
    ASSERT_TRUE(back);
    EXPECT_EQ(pathsOf(*back), entries);
    // No empty entry is ever written; an empty list is an empty file.
    ASSERT_TRUE(playlist::writeM3uFile(list, {}));
    EXPECT_EQ(QFileInfo(list).size(), 0);
    // An entry holding a line break cannot be one line: left out.
    EXPECT_EQ(playlist::m3uText({"/x/a\nb.mp3", "/x/c.mp3"}), QByteArray("/x/c.mp3\n"));
}

TEST(M3uFile, AFailedSaveLeavesTheOldList) {
    QTemporaryDir dir;
    const QString list = dir.filePath("KOVA.m3u");
    ASSERT_TRUE(playlist::writeM3uFile(list, {"/x/old.mp3"}));
    // A file-size limit makes the write fail even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QStringList many;
    for (int i = 0; i < 100; ++i) many << QStringLiteral("/x/new%1.mp3").arg(i);
    QString why;
    const bool saved = playlist::writeM3uFile(list, many, &why);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(why.isEmpty());
    const auto back = playlist::readM3uFile(list);
    ASSERT_TRUE(back);
    EXPECT_EQ(pathsOf(*back), QStringList{"/x/old.mp3"});
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
}  // namespace kova::test
