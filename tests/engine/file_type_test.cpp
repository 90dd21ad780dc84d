// What the engine makes of each kind of file, good and bad.
#include "engine_env.h"

namespace kova::test {
namespace {

// A fixture and the value vbmp3_getFileType must return for it.
struct TypeCase {
    const char* file;
    int type;
};

// Derives from EngineTest so that the engine is started and reset around each case.
class FileTypeTest : public EngineTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileTypeTest, ReportsBits) {
    EXPECT_EQ(vbmp3_getFileType(fixture(GetParam().file).c_str()), GetParam().type);
}

// Empty, random, text, a broken fmt chunk, an .rmp without data and a missing path are all
// expected to give -1.
INSTANTIATE_TEST_SUITE_P(Kinds, FileTypeTest,
                         ::testing::Values(TypeCase{"l3_44k_joint_cbr128.mp3", 0}, TypeCase{"l3_44k_id3.mp3", 4},
                                           TypeCase{"tails.mp3", 0}, TypeCase{"l2_44k_stereo.mp2", 0},
                                           TypeCase{"l1_44k_stereo.mp1", 0}, TypeCase{"l3_11k_mono.mp3", 0},
                                           TypeCase{"riff_rmp3.rmp", 1}, TypeCase{"riff_wave_mp3.wav", 2},
                                           TypeCase{"riff_wave_mp2.wav", 2}, TypeCase{"macbinary.mp3", 8},
                                           TypeCase{"pcm16_44k_stereo.wav", 64}, TypeCase{"ext24_44k_stereo.wav", 64},
                                           TypeCase{"float32_44k_stereo.wav", 64}, TypeCase{"empty.mp3", -1},
                                           TypeCase{"random.mp3", -1}, TypeCase{"text.mp3", -1},
                                           TypeCase{"riff_broken_fmt.wav", -1}, TypeCase{"riff_rmp3_no_data.rmp", -1},
                                           TypeCase{"no-such-file.mp3", -1}),
                         FileNameParam());

// Damaged files either fail to open or play what can be decoded, and never
// hang or crash; after them the engine still works.
TEST_F(EngineTest, BadFilesFailCleanlyOrPlay) {
    // Each of these must be refused at open, must make play fail, and must leave the state at 0.
    const char* mustFail[] = {"empty.mp3", "random.mp3", "text.mp3", "riff_broken_fmt.wav", "riff_rmp3_no_data.rmp"};
    for (const char* f : mustFail) {
        OpenInfo info{};
        EXPECT_EQ(vbmp3_open(fixture(f).c_str(), &info) & 0xFFFF, 0) << f;
        EXPECT_EQ(vbmp3_play(), 0) << f;
        EXPECT_EQ(vbmp3_getState(nullptr), 0) << f;
    }
    const char* mayPlay[] = {"truncated.mp3", "corrupt.mp3", "id3_oversize.mp3", "wav_chunk_past_end.wav"};
    for (const char* f : mayPlay) {
        OpenInfo info{};
        // Each of these may be refused at open and is then skipped. If it opens, it must play
        // through to state 0 and produce some audio.
        if ((vbmp3_open(fixture(f).c_str(), &info) & 0xFFFF) == 0) continue;
        EXPECT_EQ(vbmp3_play(), 1) << f;
        EXPECT_TRUE(waitForState(0)) << f;
        const auto heard = engine::takeCapturedAudio();
        EXPECT_GT(heard.samples.size(), 0u) << f;
    }
    const auto good = playToEnd(fixture("l3_44k_joint_cbr128.mp3"));
    // The engine must still work after the bad files. Example: 882000 interleaved samples / 2
    // channels / 44100 Hz = 10.0 seconds.
    EXPECT_NEAR(double(good.samples.size()) / 2 / 44100, 10.0, 0.05);
}

TEST_F(EngineTest, TruncatedAndCorruptMpegPlayWhatIsThere) {
    const auto truncated = playToEnd(fixture("truncated.mp3"));
    ASSERT_EQ(truncated.rate, 44100);
    // The truncated file plays only the part that is present, about 3.7 seconds. The corrupt one
    // keeps close to its full 10 seconds, within a wider tolerance of 0.5.
    EXPECT_NEAR(double(truncated.samples.size()) / 2 / 44100, 3.7, 0.3);
    const auto corrupt = playToEnd(fixture("corrupt.mp3"));
    EXPECT_NEAR(double(corrupt.samples.size()) / 2 / 44100, 10.0, 0.5);
}

}  // namespace
}  // namespace kova::test
