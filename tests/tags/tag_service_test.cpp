// The tag service on the real engine without windows: the information after
// an open, the MPEG text, checked writes, and the automatic steps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>

#include "config/settings.h"
#include "engine/engine_control.h"
#include "player/player.h"
#include "sound/sound_state.h"
#include "sound/vol_data.h"
#include "tag_files.h"
#include "tags/tag_service.h"

namespace kova::tests {
namespace {

class TagServiceTest : public ::testing::Test {
protected:
    // Settings go to the temporary folder, output needs no sound device, and PlayOnOpen is cleared
    // so an open only loads the file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        config::setIniFolderOverride(dir.path());
        engine::setOutputMode(engine::OutputMode::NullUntimed);
        ASSERT_TRUE(player.init());
        player.flags.PlayOnOpen = false;
    }
    void TearDown() override {
        // The override is cleared after release so later tests read the default settings folder.
        player.release();
        config::setIniFolderOverride(QString());
    }
    QString copy(const std::string& name, const std::string& bytes) {
        const QString p = dir.filePath(QString::fromStdString(name));
        writeAll(p.toStdString(), bytes);
        return p;
    }
    void open(const QString& path) {
        // The path travels through the settings field that Opendata reads; setting it any other
        // way would not open the file.
        settings.st.diswin = path;
        player.Opendata();
    }
    // Members are built in the order declared: each later member takes the earlier ones in its
    // constructor, so this order must not change.
    QTemporaryDir dir;
    config::Settings settings;
    sound::SoundState sound{settings};
    sound::VolData volumes{dir.filePath(QStringLiteral("KOVA.vol"))};
    player::Player player{settings, sound, volumes};
    tags::TagService service{settings, player};
};

TEST(MpegText, LinesAndTemplate) {
    MpegInfo m{3, 3, 1, 0, 3, 0, 1, 0, 0, 8, 8000, 1234, 56, 7};
    // The second argument true fills in the values; false leaves every value blank, as the
    // startsWith check below shows.
    const QString t = tags::mpegInfoText(m, true);
    EXPECT_EQ(t, QStringLiteral("FileSize = 1234 Byte\r\nTotalTime = 7sec\r\nFrames = 56\r\nMPEG-2.5 Layer 3\r\n"
                                "bitrate = 8kbit/sec\r\nSamplingRate = 8000Hz\r\nMode = Mono\r\nCRCs = No\r\n"
                                "Private = No\r\nOriginal = Yes\r\nCopyright = No\r\nEmphasis = None\r\n"));
    m.emphasis = 7;
    EXPECT_TRUE(tags::mpegInfoText(m, true).endsWith(QStringLiteral("Copyright = No\r\n")));
    EXPECT_TRUE(tags::mpegInfoText(m, false).startsWith(QStringLiteral("FileSize = \r\nTotalTime = \r\n")));
}

struct KindRow {
    const char* file;
    const char* format;
    const char* caption;
    bool editEnabled;
    // A null track means the label is not checked for that file.
    const char* track;  // the panel's track label
    bool riffMp3, riffToMp3, cutMac;
};
const KindRow kKinds[] = {
    {"l3_44k_id3.mp3", "標準MP3形式", "KOVA INFO-ID3TAG", true, "Front Title", true, false, false},
    {"l3_44k_joint_cbr128.mp3", "標準MP3形式", "KOVA INFO-ID3TAG", true, "l3_44k_joint_cbr128.mp3", true, false, false},
    {"riff_rmp3.rmp", "Riff MP3形式", "KOVA INFO-SI Field", true, nullptr, false, true, false},
    {"macbinary.mp3", "MAC形式", "KOVA INFO-ID3TAG", true, "macbinary.mp3", false, false, true},
    {"pcm16_44k_stereo.wav", "リアルPCM形式", "KOVA INFO-ID3TAG", false, "pcm16_44k_stereo.wav", false, false, false},
};

TEST_F(TagServiceTest, InformationAfterEveryOpen) {
    for (const KindRow& r : kKinds) {
        SCOPED_TRACE(r.file);
        QSignalSpy changed(&service, &tags::TagService::infoChanged);
        open(QString::fromStdString(fixture(r.file)));
        // Each open must emit infoChanged exactly once.
        ASSERT_EQ(changed.count(), 1);
        const tags::InfoView& v = service.info();
        EXPECT_EQ(v.format, QString::fromUtf8(r.format));
        EXPECT_EQ(v.caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(v.editEnabled, r.editEnabled);
        if (r.track) EXPECT_EQ(v.trackLabel, QString::fromUtf8(r.track));
        EXPECT_EQ(v.riffMp3, r.riffMp3);
        // riffWav is expected to match riffMp3 for every row.
        EXPECT_EQ(v.riffWav, r.riffMp3);
        EXPECT_EQ(v.riffToMp3, r.riffToMp3);
        EXPECT_EQ(v.cutMacBinary, r.cutMac);
    }
    // The last row opened is the PCM WAV file, so its format name appears in the genre field.
    EXPECT_EQ(service.info().tags.genre, QStringLiteral("WAVE_FORMAT_PCM"));
}

TEST_F(TagServiceTest, Cp932LabelsAndMpegText) {
    const QString p = copy("jp.mp3", readAll(fixture("l3_8k_mono.mp3")) + id3v1("夜の歌", "歌手名"));
    open(p);
    EXPECT_EQ(service.info().trackLabel, QStringLiteral("夜の歌"));
    EXPECT_EQ(service.info().artistLabel, QStringLiteral("歌手名"));
    EXPECT_TRUE(service.mpegText().contains(QStringLiteral("MPEG-2.5 Layer 3\r\n")));
}

TEST_F(TagServiceTest, FailedWriteSaysWhyAndKeepsTheFile) {
    const std::string bytes = readAll(fixture("l3_44k_joint_cbr128.mp3")) + id3v1("Old", "Old");
    const QString p = copy("ro.mp3", bytes);
    open(p);
    // Permissions are taken away after the open, so the open succeeds and only the write fails.
    QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup);
    TagInfoRecord r{};
    std::strcpy(r.title, "New");
    const QString failure = service.writeId3(r);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("書き込みに失敗しました"))) << failure.toStdString();
    EXPECT_EQ(readAll(p.toStdString()), bytes);
    // After the refusal the label still shows the old title.
    EXPECT_EQ(service.info().trackLabel, QStringLiteral("Old"));
}

TEST_F(TagServiceTest, SiWriteSetsTheSoftwareField) {
    const QString p = copy("r.rmp", readAll(fixture("riff_rmp3.rmp")));
    open(p);
    ListInfoRecord r{};
    std::strcpy(r.text[0], "リフ");
    std::strcpy(r.text[9], "something else");
    // Success is an empty string; the software field is replaced whatever value the caller gave.
    EXPECT_TRUE(service.writeSi(r).isEmpty());
    ListInfoRecord b{};
    ASSERT_TRUE(vbmp3_getListInfoExVB(p.toUtf8().constData(), &b));
    EXPECT_STREQ(b.text[9], "KOVA PLAYER with VBMP3");
    // The track label follows text[0] after the write.
    EXPECT_EQ(service.info().trackLabel, QStringLiteral("リフ"));
}

TEST_F(TagServiceTest, AutoTitleOncePerFileAndOnlyForStandardMpeg) {
    settings.st.TxtAutoTag = QStringLiteral("1");
    const QString plain = copy("track01.mp3", readAll(fixture("l3_44k_joint_cbr128.mp3")));
    open(plain);
    // Five calls must still run the title step only once for the same file; the label becomes the
    // file name without its extension.
    for (int i = 0; i < 5; ++i) service.autoSteps();
    EXPECT_EQ(service.autoTitleRuns(), 1);
    EXPECT_EQ(service.info().trackLabel, QStringLiteral("track01"));
    // A read-only file fails once and is not tried again every tick.
    const QString ro = copy("locked.mp3", readAll(fixture("l3_44k_joint_cbr128.mp3")));
    QFile::setPermissions(ro, QFile::ReadOwner);
    open(ro);
    for (int i = 0; i < 5; ++i) service.autoSteps();
    // The failed attempt on the read-only file still counts as one run and is not repeated on
    // later calls.
    EXPECT_EQ(service.autoTitleRuns(), 2);
    for (const char* name : {"riff_rmp3.rmp", "macbinary.mp3", "pcm16_44k_stereo.wav"}) {
        const QString p = copy(name, readAll(fixture(name)));
        const std::string before = readAll(p.toStdString());
        open(p);
        service.autoSteps();
        EXPECT_EQ(readAll(p.toStdString()), before) << name;
    }
    // RIFF, MacBinary and WAV files are left untouched and never increase the run count.
    EXPECT_EQ(service.autoTitleRuns(), 2);
}

TEST_F(TagServiceTest, Id3v2RemovalWithoutTheTitleStep) {
    settings.st.TxtID3TAG2 = QStringLiteral("1");
    const std::string audio = readAll(fixture("l3_44k_joint_cbr128.mp3"));
    const QString p = copy("v2.mp3", id3v2(3, "a", "b", "c") + audio);
    open(p);
    // The ID3v2 tag is removed even though the title step is off, leaving exactly the audio bytes.
    service.autoSteps();
    EXPECT_EQ(readAll(p.toStdString()), audio);
}

}  // namespace
}  // namespace kova::tests

int main(int argc, char** argv) {
    // The application object exists before any test runs and lasts for the whole run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
