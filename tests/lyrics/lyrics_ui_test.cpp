// The lyrics in the running program, offscreen: a tone with word-tagged
// lyrics beside it, the wipe following the sung position, docking under the
// panel, no ".lyr" written on open, and the Lyrics3 editor on a real file.
#include <QDir>
#include <QFileInfo>

#include "../ui/ui_env.h"
#include "lyrics/frm_lyrics.h"
#include "lyrics/frm_lyrics2.h"
#include "lyrics/frm_lyrics3_input.h"
#include "lyrics/lyrics3_edit.h"

namespace kova::test {
namespace {

class LyricsUiTest : public PanelTest {
protected:
    QString songWithLyrics(const QByteArray& lrc, const char* ext = ".lrc") {
        const QString song = dir.filePath("song.mp3");
        QFile::remove(song);
        EXPECT_TRUE(QFile::copy(fixture("l3_44k_joint_cbr128.mp3"), song));
        QFile f(dir.filePath(QStringLiteral("song") + QLatin1String(ext)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lrc);
        return song;
    }
};

const QByteArray kKaraoke =
    "[ti:Tone]\n"
    "[00:00.00]<00:00.00>one <00:02.00>two <00:04.00>three<00:06.00>\n"
    "[00:07.00]next line\n";

TEST_F(LyricsUiTest, WipeFollowsTheSungSyllable) {
    const QString song = songWithLyrics(kKaraoke);
    writeIni("[KOVA]\r\nVersion=201RSX\r\n[Lyrics]\r\nLyricsUse=1\r\n");
    app::Program& p = start({song});
    lyrics::frmLyrics2* w = p.frmLyrics2Loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(p.lyrics.karaokeCaption(), QStringLiteral("タグ有り(カラオケ)"));
    EXPECT_EQ(p.lyrics.allText(), QStringLiteral("one two three\r\nnext line"));
    // The ".txt" name does not exist, so the ".lrc" beside the song was read.
    if (p.player.state() != 1) p.player.play();
    ASSERT_TRUE(waitFor([&] { return w->picLyricsView->frame().point > 0; }));

    // The sung parts come trimmed, as the display measures them.
    // Within one syllable the wipe never goes back and stays between the
    // widths of what was sung before it and through it.
    const QFontMetrics fm(w->picLyricsView->font());
    int last = -1;
    int samples = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const lyrics::LyricsFrame& f = w->picLyricsView->frame();
            if (f.before != QStringLiteral("one")) return false;  // the syllable "two "
            const int width = w->picLyricsView->wipeWidthAt(w->picLyricsView->clockNow());
            EXPECT_GE(width, fm.horizontalAdvance(QStringLiteral("one")));
            EXPECT_LE(width, fm.horizontalAdvance(QStringLiteral("one two")));
            EXPECT_GE(width, last);
            last = width;
            return ++samples > 20;
        },
        8000));
    // Nothing was written beside the song.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("song.lyr")));
}

TEST_F(LyricsUiTest, DockedWindowFollowsThePanel) {
    const QString song = songWithLyrics(kKaraoke);
    writeIni("[KOVA]\r\nVersion=201RSX\r\n[Lyrics]\r\nLyricsUse=1\r\nDocking=1\r\n");
    app::Program& p = start({song});
    lyrics::frmLyrics2* w = p.frmLyrics2Loaded();
    ASSERT_NE(w, nullptr);
    p.form1.move(40, 60);
    ASSERT_TRUE(waitFor([&] { return w->pos() == QPoint(40, p.form1.frameGeometry().bottom() + 1); }, 3000))
        << w->pos().x() << "," << w->pos().y();
    p.form1.move(100, 30);
    EXPECT_TRUE(waitFor([&] { return w->pos() == QPoint(100, p.form1.frameGeometry().bottom() + 1); }, 3000));
}

TEST_F(LyricsUiTest, ClosingTheWindowStopsLyricsForLaterFiles) {
    const QString song = songWithLyrics(kKaraoke);
    writeIni("[KOVA]\r\nVersion=201RSX\r\n[Lyrics]\r\nLyricsUse=1\r\n");
    app::Program& p = start({song});
    ASSERT_NE(p.frmLyrics2Loaded(), nullptr);
    p.frmLyrics2Loaded()->close();
    EXPECT_EQ(p.settings.st.TxtLyricsUse, QStringLiteral("0"));
}

TEST_F(LyricsUiTest, LyricsFileNames) {
    const QString song = dir.filePath("a b.mp3");
    struct Case {
        const char* exists;  // file made in the folder, or null
        const char* place;
        QString folder;
        QString want;
    } cases[] = {
        {nullptr, "0", {}, dir.filePath("a b.txt")},
        {"a b.lrc", "0", {}, dir.filePath("a b.lrc")},
        {nullptr, "", {}, dir.filePath("a b.lrc")},     // no folder chosen: beside the song
        {"a b.txt", "0", {}, dir.filePath("a b.txt")},  // ".txt" first when both exist
        {nullptr, "1", QStringLiteral("/lyr/"), QStringLiteral("/lyr/a b.txt")},
    };
    for (const Case& c : cases) {
        if (c.exists) QFile(dir.filePath(c.exists)).open(QIODevice::WriteOnly);
        EXPECT_EQ(lyrics::lyricsFileName(song, QLatin1String(c.place), c.folder), c.want);
    }
}

TEST_F(LyricsUiTest, Lyrics3EditorWritesAsksBeforeDeletingAndCountsBytes) {
    start();
    const QString song = dir.filePath("l3.mp3");
    ASSERT_TRUE(QFile::copy(fixture("l3_44k_id3.mp3"), song));
    QFile::setPermissions(song, QFile::ReadOwner | QFile::WriteOwner);
    lyrics::frmLyrics3Input editor;
    QStringList said;
    bool answer = false;
    editor.showMessage = [&](bool, const QString& t) { said << t; };
    editor.ask = [&](const QString&) { return answer; };

    editor.txtFile->setText(dir.filePath("missing.mp3"));
    editor.btOpen_Click();
    EXPECT_EQ(said.value(0), QStringLiteral("正しいファイル名を指定してください"));
    EXPECT_FALSE(editor.cmdReg->isEnabled());

    editor.txtFile->setText(song);
    editor.btOpen_Click();
    EXPECT_TRUE(editor.cmdReg->isEnabled());
    EXPECT_TRUE(editor.txtLRY->toPlainText().isEmpty());
    editor.chkLyrField->setChecked(true);
    editor.txtLRY->setPlainText(QStringLiteral("[00:01]歌詞"));
    // 100 characters of three bytes each do not fit 250 bytes: a warning,
    // nothing written.
    editor.txtAUT->setText(QString(100, QChar(0x3042)));
    said.clear();
    editor.cmdReg_Click();
    ASSERT_EQ(said.size(), 1);
    lyrics::Lyrics3Fields f;
    EXPECT_FALSE(lyrics::readLyrics3Fields(song, f));
    editor.txtAUT->setText(QString(83, QChar(0x3042)));  // 249 bytes
    said.clear();
    editor.cmdReg_Click();
    EXPECT_TRUE(said.isEmpty()) << said.join(' ').toStdString();
    ASSERT_TRUE(lyrics::readLyrics3Fields(song, f));
    EXPECT_EQ(f.lyr, QStringLiteral("[00:01]歌詞"));
    EXPECT_EQ(f.aut, QString(83, QChar(0x3042)));

    answer = false;
    editor.cmdLyrics3Delete_Click();
    EXPECT_TRUE(lyrics::readLyrics3Fields(song, f));
    answer = true;
    editor.cmdLyrics3Delete_Click();
    EXPECT_FALSE(lyrics::readLyrics3Fields(song, f));
    EXPECT_TRUE(editor.txtLRY->toPlainText().isEmpty());
    QFile orig(fixture("l3_44k_id3.mp3")), now(song);
    ASSERT_TRUE(orig.open(QIODevice::ReadOnly) && now.open(QIODevice::ReadOnly));
    EXPECT_EQ(orig.readAll(), now.readAll());
    EXPECT_EQ(QFile::permissions(song) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

}  // namespace
}  // namespace kova::test
