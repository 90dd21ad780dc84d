// What vbmp3_open and vbmp3_getMpegInfo report for each kind of stream.
#include "engine_env.h"

namespace kova::test {
namespace {

// One fixture and what open and getMpegInfo should report; bit rates are in kbit/s, e.g. 16-bit
// 44.1 kHz stereo PCM gives 44100 × 16 × 2 / 1000 = 1411, and mode is the frame header's channel
// mode (joint 1, dual 2, mono 3 in these cases).
struct InfoCase {
    const char* file;
    int channels, bitRate, rate, totalSec;
    int version, layer, mode;  // version 0: not MPEG
};

class OpenInfoTest : public EngineTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(OpenInfoTest, FillsRecords) {
    const InfoCase& c = GetParam();
    OpenInfo info{};
    // Only the low 16 bits of the return are checked; any non-zero value there counts as a
    // successful open.
    ASSERT_NE(vbmp3_open(fixture(c.file).c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.bitRate, c.bitRate);
    EXPECT_EQ(info.samplingRate, c.rate);
    EXPECT_EQ(info.totalSec, c.totalSec);
    // Byte 127 of the text field must be zero, so the text stays terminated however long the
    // stream's tag is.
    EXPECT_EQ(info.text1[127], 0);

    MpegInfo m{};
    const int ok = vbmp3_getMpegInfo(&m);
    EXPECT_EQ(m.samplingRate, c.rate);
    EXPECT_EQ(m.totalSec, c.totalSec);
    EXPECT_GT(m.fileSize, 0);
    // For PCM WAV files getMpegInfo returns 0, yet it still fills the rate, length and size
    // checked above.
    if (c.version == 0) {
        EXPECT_EQ(ok, 0);
        return;
    }
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(m.version, c.version);
    EXPECT_EQ(m.layer, c.layer);
    EXPECT_EQ(m.mode, c.mode);
    EXPECT_EQ(m.bitRate, c.bitRate);
    // Frames times samples per frame covers the stream.
    const int perFrame = c.layer == 1 ? 384 : (c.layer == 3 && c.version != 1) ? 576 : 1152;
    // Frames times samples per frame, in seconds, must match the decoder's total samples within
    // 0.1 s, about four 1152-sample frames at 44.1 kHz.
    EXPECT_NEAR(double(m.frames) * perFrame / c.rate, vbmp3_getTotalSamples() / double(c.rate), 0.1);
}

// The fixtures cover plain MPEG of each layer, ID3-tagged and RIFF-wrapped MP3, and PCM WAV files,
// which carry version, layer and mode 0.
INSTANTIATE_TEST_SUITE_P(Streams, OpenInfoTest,
                         ::testing::Values(InfoCase{"l3_44k_joint_cbr128.mp3", 2, 128, 44100, 10, 1, 3, 1},
                                           InfoCase{"l3_44k_id3.mp3", 2, 128, 44100, 10, 1, 3, 1},
                                           InfoCase{"l3_ffmpeg_cbr128.mp3", 2, 128, 44100, 10, 1, 3, 0},
                                           InfoCase{"tails.mp3", 2, 128, 44100, 10, 1, 3, 1},
                                           InfoCase{"l3_44k_dual.mp3", 2, 192, 44100, 3, 1, 3, 2},
                                           InfoCase{"l3_44k_mono.mp3", 1, 64, 44100, 3, 1, 3, 3},
                                           InfoCase{"l3_22k_mono.mp3", 1, 32, 22050, 3, 2, 3, 3},
                                           InfoCase{"l3_11k_mono.mp3", 1, 16, 11025, 3, 3, 3, 3},
                                           InfoCase{"l2_44k_stereo.mp2", 2, 192, 44100, 3, 1, 2, 0},
                                           InfoCase{"l2_24k_mono.mp2", 1, 64, 24000, 3, 2, 2, 3},
                                           InfoCase{"l1_44k_stereo.mp1", 2, 384, 44100, 3, 1, 1, 0},
                                           InfoCase{"l1_32k_mono.mp1", 1, 192, 32000, 3, 1, 1, 3},
                                           InfoCase{"riff_rmp3.rmp", 2, 128, 44100, 10, 1, 3, 1},
                                           InfoCase{"riff_wave_mp3.wav", 2, 128, 44100, 10, 1, 3, 1},
                                           InfoCase{"macbinary.mp3", 2, 128, 44100, 10, 1, 3, 1},
                                           InfoCase{"pcm16_44k_stereo.wav", 2, 1411, 44100, 5, 0, 0, 0},
                                           InfoCase{"pcm8_22k_mono.wav", 1, 176, 22050, 2, 0, 0, 0},
                                           InfoCase{"pcm24_48k_stereo.wav", 2, 2304, 48000, 2, 0, 0, 0},
                                           InfoCase{"ext24_44k_stereo.wav", 2, 2116, 44100, 2, 0, 0, 0}),
                         FileNameParam());

// Both files are opened into the same info and m; the second open and query must replace every
// field checked, not keep values from the first file.
TEST_F(EngineTest, HeaderFlagsOfTheFirstFrame) {
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_stereo_flags.mp3").c_str(), &info) & 0xFFFF, 0);
    MpegInfo m{};
    ASSERT_EQ(vbmp3_getMpegInfo(&m), 1);
    EXPECT_EQ(m.mode, 0);
    EXPECT_EQ(m.crc, 0);  // 0 means the frames carry a CRC
    EXPECT_EQ(m.copyright, 1);
    EXPECT_EQ(m.original, 0);
    EXPECT_EQ(m.emphasis, 1);
    EXPECT_EQ(m.bitRate, 160);

    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    ASSERT_EQ(vbmp3_getMpegInfo(&m), 1);
    EXPECT_EQ(m.crc, 1);
    EXPECT_EQ(m.emphasis, 0);
    EXPECT_EQ(m.vbrKind, 0);
}

// A VBR file: the Xing header gives the length at once; without it the
// frames are scanned at open, with or without the all-frames flag, so the
// length, the average bit rate and the kind are right.
TEST_F(EngineTest, VbrLengthFromHeaderOrScan) {
    // The reference comes from mpg123; ref holds interleaved samples, so dividing by channels and
    // rate gives seconds.
    int rate = 0, ch = 0;
    const auto ref = mpg123Decode(fixture("l3_44k_vbr.mp3"), &rate, &ch);
    const double refSec = double(ref.size()) / ch / rate;

    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_vbr.mp3").c_str(), &info) & 0xFFFF, 0);
    // With the Xing header the total sample count equals mpg123's frame count exactly, with no
    // tolerance.
    EXPECT_EQ(vbmp3_getTotalSamples(), int(ref.size()) / ch);
    MpegInfo m{};
    ASSERT_EQ(vbmp3_getMpegInfo(&m), 1);
    EXPECT_NE(m.vbrKind, 0);
    // The average bit rate from the header-based open is the yardstick for the scanned file below.
    const int average = info.bitRate;

    for (const int allFrames : {0, 1}) {
        SCOPED_TRACE(allFrames);
        // The flag is set before each open, so both passes scan the same file, once with and once
        // without it.
        ASSERT_EQ(vbmp3_setFrameReadFlag(allFrames), 1);
        ASSERT_NE(vbmp3_open(fixture("l3_44k_vbr_noxing.mp3").c_str(), &info) & 0xFFFF, 0);
        // A 0.06 s tolerance is about two 1152-sample frames at 44.1 kHz.
        EXPECT_NEAR(vbmp3_getTotalSamples() / double(info.samplingRate), refSec, 0.06);
        EXPECT_EQ(info.totalSec, int(refSec));
        // The scanned average may differ from the header's by 5%, e.g. ±6 for an average of 128.
        EXPECT_NEAR(info.bitRate, average, average / 20);
        ASSERT_EQ(vbmp3_getMpegInfo(&m), 1);
        // A scanned file must report kind 1 exactly, while the Xing file above only has to be
        // non-zero.
        EXPECT_EQ(m.vbrKind, 1);
        EXPECT_EQ(m.totalSec, int(refSec));
    }
}

TEST_F(EngineTest, CloseReleasesTheFile) {
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(fixture("l3_44k_joint_cbr128.mp3").c_str(), &info) & 0xFFFF, 0);
    // The first close returns 1 and a second returns 0, as nothing is open any more; after that
    // play, the MPEG query and the sample count all report nothing.
    EXPECT_EQ(vbmp3_close(), 1);
    EXPECT_EQ(vbmp3_close(), 0);
    EXPECT_EQ(vbmp3_play(), 0);
    MpegInfo m{};
    EXPECT_EQ(vbmp3_getMpegInfo(&m), 0);
    EXPECT_EQ(vbmp3_getTotalSamples(), 0);
}

}  // namespace
}  // namespace kova::test
