// Files as they turn up in people's folders: damaged copies (bytes flipped,
// runs overwritten, cut short), joined streams, several tags, free format,
// cut-off recordings, and things that are no files at all.
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine_env.h"

namespace kova::test {
namespace {

std::vector<char> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST_F(EngineTest, MutatedFilesFailOrPlayToAnEnd) {
    const char* sources[] = {"l3_44k_id3.mp3",       "l3_44k_vbr.mp3",      "l2_24k_mono.mp2", "l1_44k_stereo.mp1",
                             "riff_wave_mp3.wav",    "riff_rmp3.rmp",       "macbinary.mp3",   "tails.mp3",
                             "pcm16_44k_stereo.wav", "ext24_44k_stereo.wav"};
    std::mt19937 rng(20261213);
    const std::string path = tempDir() + "/mutated.bin";
    int opened = 0;
    for (int round = 0; round < 120; ++round) {
        auto bytes = readAll(fixture(sources[round % std::size(sources)]));
        ASSERT_FALSE(bytes.empty());
        std::uniform_int_distribution<std::size_t> pos(0, bytes.size() - 1);
        switch (round % 4) {
            case 0:  // scattered bit flips, heavier near the headers
                for (int i = 0; i < 40; ++i)
                    bytes[pos(rng) % std::min<std::size_t>(bytes.size(), 4096)] ^= char(1 << (rng() % 8));
                break;
            case 1:  // a run of random bytes somewhere
                for (std::size_t i = pos(rng), n = 0; n < 2000 && i < bytes.size(); ++i, ++n) bytes[i] = char(rng());
                break;
            case 2:  // cut short at a random place
                bytes.resize(pos(rng));
                break;
            default:  // random 32-bit values over the first bytes (sizes, headers)
                for (int i = 0; i < 12; ++i) {
                    const std::size_t at = pos(rng) % std::min<std::size_t>(bytes.size(), 256);
                    for (int k = 0; k < 4 && at + std::size_t(k) < bytes.size(); ++k)
                        bytes[at + std::size_t(k)] = char(rng());
                }
        }
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        vbmp3_getFileType(path.c_str());
        OpenInfo info{};
        if ((vbmp3_open(path.c_str(), &info) & 0xFFFF) == 0) continue;
        ++opened;
        MpegInfo m{};
        vbmp3_getMpegInfo(&m);
        ASSERT_EQ(vbmp3_play(), 1) << "round " << round;
        ASSERT_TRUE(waitForState(0, 30000)) << "round " << round << " did not end";
        engine::takeCapturedAudio();
    }
    EXPECT_GT(opened, 30);  // most damage still leaves playable audio
}

// Two files joined into one (as radio rips and careless joins are): the
// stereo part is mixed to the mono layout the stream started with, and all
// of it plays.
TEST_F(EngineTest, JoinedStreamsKeepTheFirstChannelLayout) {
    const std::string path = tempDir() + "/joined.mp3";
    {
        std::ofstream out(path, std::ios::binary);
        for (const char* part : {"l3_44k_mono.mp3", "l3_44k_joint_cbr128.mp3"}) {
            const auto bytes = readAll(fixture(part));
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
    }
    const auto heard = playToEnd(path);
    ASSERT_EQ(heard.channels, 1);
    EXPECT_NEAR(double(heard.samples.size()) / heard.rate, 13.0, 0.2);
}

// A named pipe is no audio file, and asking about one must not wait for a
// writer that never comes.
TEST_F(EngineTest, NamedPipeIsRefusedAtOnce) {
    const std::string path = tempDir() + "/pipe.mp3";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(vbmp3_getFileType(path.c_str()), -1);
    OpenInfo info{};
    EXPECT_EQ(vbmp3_open(path.c_str(), &info) & 0xFFFF, 0);
}

// A second ID3v2 tag (a big one, with a picture) after the first, as some
// taggers leave them: the audio after both is found and plays.
TEST_F(EngineTest, TwoTagsInFrontOfTheAudio) {
    const std::string path = tempDir() + "/two_tags.mp3";
    {
        std::vector<char> tag(10 + 100000, 0);
        std::memcpy(tag.data(), "ID3\x03\x00\x00", 6);
        const std::uint32_t body = 100000;
        tag[6] = char((body >> 21) & 0x7F);
        tag[7] = char((body >> 14) & 0x7F);
        tag[8] = char((body >> 7) & 0x7F);
        tag[9] = char(body & 0x7F);
        for (std::size_t i = 10; i < tag.size(); ++i) tag[i] = char(0xFF);  // sync-like bytes inside
        auto first = readAll(fixture("l3_44k_id3.mp3"));                    // ends its own tag, then audio
        const std::size_t firstTag = 10 + ((std::size_t(first[6]) << 21) | (std::size_t(first[7]) << 14) |
                                           (std::size_t(first[8]) << 7) | std::size_t(first[9]));
        std::ofstream out(path, std::ios::binary);
        out.write(first.data(), std::streamsize(firstTag));
        out.write(tag.data(), std::streamsize(tag.size()));
        out.write(first.data() + firstTag, std::streamsize(first.size() - firstTag));
    }
    EXPECT_EQ(vbmp3_getFileType(path.c_str()), 4);
    const auto heard = playToEnd(path);
    EXPECT_NEAR(double(heard.samples.size()) / 2 / 44100, 10.0, 0.05);
}

// Free format: the frames carry no bit rate (encoders use it for rates above
// the table). It is found by the steady distance between headers.
TEST_F(EngineTest, FreeFormatStreamPlays) {
    const std::string wav = tempDir() + "/ff_src.wav", mp3 = tempDir() + "/free.mp3";
    const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + wav +
                            "' synth 3 sine 1000 vol 0.5 2>/dev/null && lame --quiet --freeformat -b 400 '" + wav +
                            "' '" + mp3 + "'";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "sox or lame is missing";
    EXPECT_EQ(vbmp3_getFileType(mp3.c_str()), 0);
    const auto heard = playToEnd(mp3);
    EXPECT_NEAR(double(heard.samples.size()) / 2 / 44100, 3.0, 0.05);
}

// A recording that was cut off before its sizes were written (both 0): the
// samples that are there play, all of them.
TEST_F(EngineTest, WaveWithoutItsSizesPlaysWhatIsThere) {
    auto bytes = readAll(fixture("pcm16_44k_stereo.wav"));
    const auto data = std::search(bytes.begin(), bytes.end(), std::begin("data"), std::end("data") - 1);
    ASSERT_NE(data, bytes.end());
    std::fill(bytes.begin() + 4, bytes.begin() + 8, 0);
    std::fill(data + 4, data + 8, 0);
    const std::string path = tempDir() + "/unfinished.wav";
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_EQ(vbmp3_getFileType(path.c_str()), 64);
    const auto heard = playToEnd(path);
    const auto whole = playToEnd(fixture("pcm16_44k_stereo.wav"));
    EXPECT_FALSE(heard.samples.empty());
    EXPECT_TRUE(heard.samples == whole.samples);
}

class HighRateTest : public EngineTest, public ::testing::WithParamInterface<int> {};

// Studio files above 192 kHz (more than the time-stretcher and sound servers
// take) play at half their rate through every sound setting, with lengths
// and positions in their own samples; a decode writes them at their own rate.
TEST_P(HighRateTest, PlaysAtHalfItsRate) {
    const int rate = GetParam();
    const std::string path = tempDir() + "/high_" + std::to_string(rate) + ".wav";
    ASSERT_TRUE(writeWave(path, rate, 2, sineFrames(rate, 2, 1.0, 1000, 0.5f), SF_FORMAT_PCM_24));
    OpenInfo info{};
    ASSERT_NE(vbmp3_open(path.c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(info.samplingRate, rate);
    EXPECT_EQ(info.totalSec, 1);
    EXPECT_NEAR(vbmp3_getTotalSamples(), rate, 1);

    struct Setting {
        int pitch;
        bool eq;
    };
    for (const Setting set : {Setting{100, false}, Setting{150, true}}) {
        SCOPED_TRACE(set.pitch);
        vbmp3_setPitch(set.pitch);
        std::int32_t gains[10] = {0, 0, 0, 0, 64, 0, 0, 0, 0, 0};
        vbmp3_setEqualizer(set.eq ? gains : nullptr);
        const auto heard = playToEnd(path);
        EXPECT_EQ(heard.rate, rate / 2);
        ASSERT_GT(heard.rate, 0);
        EXPECT_NEAR(double(heard.samples.size()) / 2 / heard.rate, 100.0 / set.pitch, 0.03);
        EXPECT_NEAR(dominantHz(channel(heard, 0), heard.rate, 500, 2000), 10.0 * set.pitch, 10);
        EXPECT_EQ(vbmp3_getLastError(), 0);
    }

    const std::string out = tempDir() + "/high_decoded.wav";
    ASSERT_EQ(vbmp3_decodeWave(out.c_str()), 1);
    ASSERT_TRUE(waitForState(0));
    EXPECT_EQ(vbmp3_getLastError(), 0);
    SF_INFO si{};
    SNDFILE* f = sf_open(out.c_str(), SFM_READ, &si);
    ASSERT_NE(f, nullptr);
    sf_close(f);
    EXPECT_EQ(si.samplerate, rate);
    EXPECT_EQ(si.frames, rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, HighRateTest, ::testing::Values(352800, 384000));

}  // namespace
}  // namespace kova::test
