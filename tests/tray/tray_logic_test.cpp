// The tray owner's rules without a tray: the tip, the play-icon flag, the
// desktop entries' Exec lines, send-to entries and copies that never
// replace a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tray/send_to.h"
#include "tray/tray_logic.h"

// Readable test messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kova::tray {
namespace {

// An empty path still gets the suffix, and a short path is kept whole. A long path must fit in
// kTipMaxChars, start with the ellipsis U+2026 where its head was cut, and keep its tail
// "/曲名.mp3：KOVA" whole.
TEST(TrayTip, NamesTheFileAndKeepsItsEndWhenCut) {
    EXPECT_EQ(trayTip(QString()), QStringLiteral("：KOVA"));
    EXPECT_EQ(trayTip("/music/a.mp3"), QStringLiteral("/music/a.mp3：KOVA"));
    // Long paths, of one-unit and of two-unit (surrogate pair) characters,
    // cut at every possible boundary.
    for (const QString& unit : {QStringLiteral("é"), QStringLiteral("\U0001F3B5")}) {
        // Each character is tried behind zero, one and two extra 'x' units, so the path's length
        // changes one unit at a time.
        for (int extra = 0; extra < 3; ++extra) {
            const QString path = "/" + QString(extra, 'x') + unit.repeated(200) + "/曲名.mp3";
            const QString tip = trayTip(path);
            EXPECT_LE(tip.size(), kTipMaxChars);
            EXPECT_TRUE(tip.startsWith(QChar(0x2026)));
            EXPECT_TRUE(tip.endsWith(QStringLiteral("/曲名.mp3：KOVA")));
            // No half character: the text survives a round trip to UTF-8.
            EXPECT_EQ(QString::fromUtf8(tip.toUtf8()), tip);
            // The character right after the ellipsis must not be the second half of a surrogate
            // pair, which is what a cut through a pair would leave.
            EXPECT_FALSE(tip.at(1).isLowSurrogate());
        }
    }
}

// placeNow says whether the icon picture must be set for this state. Stopped and Paused are placed
// on every call, even twice in a row. Playing is placed only on the first call after another
// picture, then answers false until a different picture comes between.
TEST(PlayIconFlag, PlacesThePlayPictureOnceAndEveryOtherPictureEachTime) {
    using P = TrayPicture;
    const struct {
        P picture;
        bool placed;
    } steps[] = {
        {P::Stopped, true}, {P::Playing, true}, {P::Playing, false}, {P::Playing, false}, {P::Paused, true},
        {P::Paused, true},  {P::Playing, true}, {P::Playing, false}, {P::Stopped, true},  {P::Playing, true},
    };
    PlayIconFlag flag;
    int i = 0;
    // The step number in the message shows which entry of the table failed.
    for (const auto& s : steps) EXPECT_EQ(flag.placeNow(s.picture), s.placed) << "step " << i++;
    // The icon went away (the tray restarted): placed again while playing.
    flag.reset();
    EXPECT_TRUE(flag.placeNow(P::Playing));
}

// expandDesktopExec turns an Exec value into a program and argument list with no shell. %f, %F and
// %U each become the one file argument, %c the name and %k the entry's path. %i becomes the pair
// "--icon" and the icon, and %% a literal percent. The file's own "%f" and shell characters pass
// through untouched, so it is never expanded twice. An unterminated quote, an empty line or a
// blank line gives no list at all.
TEST(DesktopExec, FieldCodesExpandIntoAnArgumentList) {
    // A file name that a shell would split, expand or quote differently.
    const QString file = QStringLiteral("/tmp/it's \"a\" %f $HOME `x` ; b.mp3");
    const struct {
        const char* exec;
        std::optional<QStringList> args;
    } cases[] = {
        {"app %f", QStringList{"app", file}},
        {"app %F", QStringList{"app", file}},
        {"\"/opt/my app/bin\" --open %U", QStringList{"/opt/my app/bin", "--open", file}},
        {"app", QStringList{"app", file}},  // no code: the file goes last
        {"app --name=%c %k %i 100%%", QStringList{"app", "--name=Name", "/e.desktop", "--icon", "ic", "100%", file}},
        {"app \"say \\\"hi\\\" \\$x \\\\\" %f", QStringList{"app", "say \"hi\" $x \\", file}},
        {"app %d %D %n %N %v %m %f", QStringList{"app", file}},  // deprecated codes go
        {"app --file=%f", QStringList{"app", "--file=" + file}},
        {"  app   %f  ", QStringList{"app", file}},
        {"app \"unterminated %f", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    // The three trailing arguments are the name, icon and entry path that %c, %i and %k take.
    for (const auto& c : cases)
        EXPECT_EQ(expandDesktopExec(QString::fromUtf8(c.exec), file, "Name", "ic", "/e.desktop"), c.args) << c.exec;
    // %i without an icon is no argument at all.
    EXPECT_EQ(expandDesktopExec("app %i %f", file), (QStringList{"app", file}));
}

// Each test gets its own temporary folder, and SetUp stops the test when the folder could not be
// made.
class SendToEntries : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes the text to a file in the folder and can add the owner's execute bit. A failed open,
    // through ASSERT_TRUE, returns from this helper only, not from the calling test.
    void write(const QString& name, const QByteArray& text, bool executable = false) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QTemporaryDir dir;
};

// ResolveShortcut follows an entry to a folder or to a program. A folder comes back as a cleaned
// path with one trailing slash. A link to an executable gives its canonical path with the file as
// the only argument. A link to a plain file, a broken link, an unfinished Exec quote, a Directory
// entry and a missing entry are all Invalid and carry an error text.
TEST_F(SendToEntries, LinksAndDesktopFilesResolveToAFolderOrAProgram) {
    QDir(dir.path()).mkpath("target folder");
    write("prog.sh", "#!/bin/sh\n", true);
    write("plain.txt", "text");
    ASSERT_TRUE(QFile::link(path("target folder"), path("folder link")));
    ASSERT_TRUE(QFile::link(path("prog.sh"), path("program link")));
    ASSERT_TRUE(QFile::link(path("plain.txt"), path("text link")));
    ASSERT_TRUE(QFile::link(path("gone"), path("broken link")));
    // Only the [Desktop Entry] group counts: the expected program comes from its Exec, not from
    // the later action's Exec=other, and the comment line before the group is skipped.
    write("player.desktop",
          "# comment\n[Desktop Entry]\nType=Application\nName=Player\nName[de]=Spieler\nIcon=kova\n"
          "Exec=\"/opt/a b/player\" --enqueue %f\n[Desktop Action x]\nExec=other\n");
    // A Link entry whose file URL points at the folder resolves the same as the folder itself.
    write("folder.desktop",
          ("[Desktop Entry]\nType=Link\nName=Box\nURL=file://" + path("target folder") + "\n").toUtf8());
    write("bad.desktop", "[Desktop Entry]\nType=Application\nExec=\"open\n");
    write("dir.desktop", "[Desktop Entry]\nType=Directory\n");
    const QString file = QStringLiteral("/music/a b.mp3");
    // The form every folder result must take: the cleaned absolute path ending in one slash.
    const QString folder = QDir::cleanPath(path("target folder")) + "/";
    const struct {
        const char* entry;
        SendTarget::Kind kind;
        QString folder, program;
        QStringList arguments;
    } cases[] = {
        {"folder link", SendTarget::Folder, folder, {}, {}},
        {"target folder", SendTarget::Folder, folder, {}, {}},
        {"program link", SendTarget::Program, {}, QFileInfo(path("prog.sh")).canonicalFilePath(), {file}},
        {"text link", SendTarget::Invalid, {}, {}, {}},
        {"broken link", SendTarget::Invalid, {}, {}, {}},
        {"player.desktop", SendTarget::Program, {}, "/opt/a b/player", {"--enqueue", file}},
        {"folder.desktop", SendTarget::Folder, folder, {}, {}},
        {"bad.desktop", SendTarget::Invalid, {}, {}, {}},
        {"dir.desktop", SendTarget::Invalid, {}, {}, {}},
        {"missing", SendTarget::Invalid, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const SendTarget t = ResolveShortcut(path(c.entry), file);
        EXPECT_EQ(t.kind, c.kind) << c.entry;
        EXPECT_EQ(t.folder, c.folder) << c.entry;
        EXPECT_EQ(t.program, c.program) << c.entry;
        EXPECT_EQ(t.arguments, c.arguments) << c.entry;
        if (c.kind == SendTarget::Invalid) {
            EXPECT_FALSE(t.error.isEmpty()) << c.entry;
        }
    }
    // The expected display name is the plain Name value, not the Name[de] one, and iconName is the
    // Icon value as written.
    EXPECT_EQ(ResolveShortcut(path("player.desktop"), file).name, "Player");
    EXPECT_EQ(ResolveShortcut(path("player.desktop"), file).iconName, "kova");
}

// copyInto never overwrites: a taken name returns Exists and leaves the old bytes. freeName counts
// from (2) upward past taken names, so with "song (2).mp3" present it gives "song (3).mp3". The
// number goes before the extension, or at the end when there is none. A missing source gives
// Failed.
TEST_F(SendToEntries, ACopyNeverReplacesAFile) {
    write("song.mp3", "new");
    QDir(dir.path()).mkpath("to");
    write("to/song.mp3", "old");
    write("to/song (2).mp3", "older");
    EXPECT_EQ(copyInto(path("song.mp3"), path("to"), "song.mp3"), CopyOutcome::Exists);
    QFile kept(path("to/song.mp3"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    const QString free = freeName(path("to"), "song.mp3");
    EXPECT_EQ(free, "song (3).mp3");
    EXPECT_EQ(copyInto(path("song.mp3"), path("to"), free), CopyOutcome::Copied);
    QFile copy(path("to/song (3).mp3"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "new");
    EXPECT_EQ(freeName(path("to"), "fresh"), "fresh");
    write("to/noext", "x");
    EXPECT_EQ(freeName(path("to"), "noext"), "noext (2)");
    // A dangling link holds its name too.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("to/link.mp3")));
    EXPECT_EQ(copyInto(path("song.mp3"), path("to"), "link.mp3"), CopyOutcome::Exists);
    EXPECT_EQ(copyInto(path("no such file"), path("to"), "x.mp3"), CopyOutcome::Failed);
}

// On its first call sendToFolder creates the folder under XDG_DATA_HOME and seeds it with a
// "Documents" link to the documents location. A later call on the existing folder does not put a
// removed entry back, and sendToEntries does not list the dot-named .hidden file.
TEST_F(SendToEntries, TheFolderIsMadeOnFirstUseWithADocumentsEntry) {
    qputenv("XDG_DATA_HOME", path("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
    // Read after the environment is redirected, so it is the location the seeded link must point
    // to.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = sendToFolder();
    EXPECT_EQ(folder, QDir::cleanPath(path("data/kova/SendTo")) + "/");
    const QStringList entries = sendToEntries(folder);
    EXPECT_EQ(entries, QStringList{"Documents"});
    EXPECT_EQ(QFileInfo(folder + "Documents").symLinkTarget(), QDir::cleanPath(docs));
    // The user's own choice is left alone later: a removed entry stays removed.
    QFile::remove(folder + "Documents");
    write("data/kova/SendTo/.hidden", "x");
    EXPECT_EQ(sendToFolder(), folder);
    EXPECT_TRUE(sendToEntries(folder).isEmpty());
}

}  // namespace
}  // namespace kova::tray
