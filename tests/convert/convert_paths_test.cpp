/*
 * Tests the convert helpers: names of output files built from a source path, the check whether a
 * target is free, exists or is the source itself, the program and arguments handed to an outside
 * encoder, and the reading of a MIDI file's header and title. Each test builds its files in a
 * QTemporaryDir, which removes them when the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "convert/convert_paths.h"
#include "convert/midi_header.h"

namespace kova::convert {
namespace {

// decodeOutputPath trims the blanks around its input before appending .wav; riffTargetPath swaps
// the extension, but with false as its last argument it gives back the source path unchanged.
TEST(ConvertPaths, NamesOfTheResults) {
    const std::pair<QString, QString> cases[] = {
        {decodeOutputPath(" /m/a.mp3 "), "/m/a.mp3.wav"},
        {encodeOutputPath("/w/take1.wav"), "/w/take1.mp3"},
        {riffTargetPath("/a/song.mp3", RiffConvKind::ToRmp, true), "/a/song.rmp"},
        {riffTargetPath("/a/song.mp3", RiffConvKind::ToWav, true), "/a/song.wav"},
        {riffTargetPath("/a/song.rmp", RiffConvKind::ToMp3, true), "/a/song.mp3"},
        {riffTargetPath("/a/song.mp3", RiffConvKind::ToRmp, false), "/a/song.mp3"},
        {midiRecordingPath("/x/x.mid"), "/x/x.mid.wav"},
        {midiMp3Path("/x/x.mid"), "/x/x.mid.mp3"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(ConvertPaths, TargetCheck) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wav"), b = dir.filePath("a.mp3"), link = dir.filePath("link.mp3");
    QFile(a).open(QIODevice::WriteOnly);
    EXPECT_EQ(checkTarget(a, b), TargetCheck::Free);
    QFile(b).open(QIODevice::WriteOnly);
    EXPECT_EQ(checkTarget(a, b), TargetCheck::Exists);
    EXPECT_EQ(checkTarget(a, a), TargetCheck::IsSource);
    // The target counts as the source when it names the same file by another spelling, such as a
    // /./ in the path, or through a symbolic link.
    EXPECT_EQ(checkTarget(a, dir.path() + "/./a.wav"), TargetCheck::IsSource);
    QFile::link(a, link);
    EXPECT_EQ(checkTarget(a, link), TargetCheck::IsSource);
    QFile::link(dir.filePath("gone"), dir.filePath("dangling.mp3"));
    // A dangling link reports Exists, not Free, though it points at nothing.
    EXPECT_EQ(checkTarget(a, dir.filePath("dangling.mp3")), TargetCheck::Exists);
}

// A fake encoder records its arguments one a line; the WAVE path arrives as
// one argument however many blanks and quotes it holds, and runs nothing.
TEST(OutsideEncoder, GetsTheWavePathAsOneArgument) {
    QTemporaryDir dir;
    const QString log = dir.filePath("argv.txt");
    const QString program = dir.filePath("fake enc.sh");
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n").arg(log).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString wave = dir.filePath("my \"take\" 'one'; touch pwned $(x).wav");

    // A program name of only blanks gives no launch.
    EXPECT_FALSE(outsideEncoderLaunch("  ", wave));
    const auto launch = outsideEncoderLaunch(program, wave);
    ASSERT_TRUE(launch);
    QProcess p;
    p.start(launch->program, launch->arguments);
    ASSERT_TRUE(p.waitForFinished(10000));
    QFile got(log);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    // Exactly one line was logged, so the path reached the script as a single argument, quotes and
    // blanks intact.
    EXPECT_EQ(QString::fromUtf8(got.readAll()), wave + "\n");
    // Had the path gone through a shell, its touch command would have made this file.
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

TEST(MidiHeaderText, ShowsTheFieldsAndACp932Title) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.mid");
    QByteArray bytes("MThd\0\0\0\6\0\1\0\5\1\xE0", 14);
    const QByteArray title("\x83\x65\x83\x58\x83\x67", 6);  // "テスト" in CP932
    QByteArray events = QByteArray("\0\xFF\x03", 3) + char(title.size()) + title + QByteArray("\0\xFF\x2F\0", 4);
    // The track length is one byte taken from events.size(), so the chunk stays consistent if the
    // title changes, up to 255 bytes of events.
    bytes += "MTrk" + QByteArray("\0\0\0", 3) + char(events.size()) + events;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const MidiHeaderInfo info = ReadMidiHeader(path);
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.tracks, 5);
    EXPECT_EQ(info.division, 480);
    EXPECT_EQ(info.title, QStringLiteral("テスト"));
    // Every line of midiHeaderText, the last included, ends with CRLF.
    EXPECT_EQ(
        midiHeaderText(info),
        QStringLiteral("フォーマット ： 1\r\nトラックブロック数 ： 5\r\n分解能 ： 480\r\nタイトル ： テスト\r\n"));
    // A missing file gives an empty title, while a readable file whose track has no title gives
    // NoTitle.
    EXPECT_EQ(ReadMidiHeader(dir.filePath("missing.mid")).title, QString());
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray("MThd\0\0\0\6\0\1\0\1\0\x60", 14) + "MTrk" + QByteArray("\0\0\0\4\0\xFF\x2F\0", 8));
    f.close();
    EXPECT_EQ(ReadMidiHeader(path).title, QStringLiteral("NoTitle"));
}

}  // namespace
}  // namespace kova::convert
