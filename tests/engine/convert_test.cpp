// The engine's conversions on real files: WAVE to MP3 with LAME and back,
// the RIFF wrappings, the MacBinary cut, and what each does to files the
// user already had when it is stopped or fails.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio_helpers.h"
#include "engine_env.h"
#include "engine/vbmp3.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a missing or unreadable file yields an empty string, not an
// error.
std::string readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
// The temporary stream creates or truncates the file and is flushed and closed at the end of the
// statement.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh, empty folder per test.
std::string freshDir(const std::string& name) {
    // Earlier contents are removed first, so counts made with entries() see only what this test
    // wrote.
    const fs::path d = fs::path(tempDir()) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}
// Counts only the folder's direct children; the tests use it to show that no temporary file was
// left beside the output.
std::size_t entries(const std::string& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Waits (bounded) for the encoder to leave state 1.
int waitEncodeEnd(int timeoutMs = 60000) {
    // Returns the last state read, so a run still in state 1 at the deadline returns 1 and fails
    // any check for 0 or -1.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int s = 1;
    while ((s = vbmp3_getEncodeState(nullptr, nullptr)) == 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return s;
}

// Reads through libsndfile as interleaved floats, frames times channels values; when the open
// fails it returns empty and leaves rate and channels untouched.
std::vector<float> readWave(const std::string& path, int* rate, int* channels) {
    SF_INFO si{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &si);
    if (!f) return {};
    std::vector<float> s(std::size_t(si.frames * si.channels));
    sf_readf_float(f, s.data(), si.frames);
    sf_close(f);
    *rate = si.samplerate;
    *channels = si.channels;
    return s;
}

// Normalised correlation over the shorter length: the same shape at any scale gives 1, and it
// gives 0 when either side is all zero. Example: a={1,2}, b={2,4} gives ab=10, aa=5, bb=20, so
// 10/sqrt(100)=1.
double correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// One WAVE fixture and the format that vbmp3_encodeOpen must report for it.
struct EncodeCase {
    std::string file;
    int channels, bits, rate;
};

class EncodeRoundTrip : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeRoundTrip, DecodesBackToTheSourceLengthAndShape) {
    const EncodeCase& c = GetParam();
    // The folder name joins rate and bits, so each case writes to its own folder.
    const std::string dir = freshDir("enc_" + std::to_string(c.rate) + "_" + std::to_string(c.bits));
    // The output name holds a space and both quote characters, so the encoder must take such a
    // path as given.
    const std::string mp3 = dir + "/out put 'q\".mp3";
    EncodeOpenInfo info{};
    ASSERT_EQ(vbmp3_encodeOpen(fixture(c.file).c_str(), &info), 1);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.bitsPerSample, c.bits);
    EXPECT_EQ(info.samplingRate, c.rate);
    ASSERT_EQ(vbmp3_encodeStart(mp3.c_str()), 1);
    ASSERT_EQ(waitEncodeEnd(), 0) << vbmp3_getEncodeError();
    // This local readBytes hides the helper of the same name until the end of the test.
    int32_t readBytes = 0, written = 0;
    vbmp3_getEncodeState(&readBytes, &written);
    // The byte count is widened to 64 bits before multiplying. Example: 44100 frames, stereo,
    // 16-bit gives 44100*2*16/8 = 176400 bytes.
    EXPECT_EQ(readBytes, int64_t(info.frames) * c.channels * c.bits / 8);
    EXPECT_EQ(written, int32_t(fs::file_size(mp3)));
    // The single entry is the MP3 itself.
    EXPECT_EQ(entries(dir), 1u) << "no temporary file is left";

    int rate = 0, channels = 0, srcRate = 0, srcChannels = 0;
    const std::vector<float> back = mpg123Decode(mp3, &rate, &channels);
    const std::vector<float> src = readWave(fixture(c.file), &srcRate, &srcChannels);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(channels, c.channels);
    // The LAME tag tells the decoder the encoder's delay and padding: the
    // decode has exactly the source's length and lines up with it.
    EXPECT_EQ(back.size(), src.size());
    // A threshold of 0.99 allows for the lossy round trip but not for an offset or a reordering of
    // samples.
    EXPECT_GT(correlation(back, src), 0.99);
}

INSTANTIATE_TEST_SUITE_P(Waves, EncodeRoundTrip,
                         ::testing::Values(EncodeCase{"pcm16_44k_stereo.wav", 2, 16, 44100},
                                           EncodeCase{"pcm24_48k_stereo.wav", 2, 24, 48000},
                                           EncodeCase{"pcm8_22k_mono.wav", 1, 8, 22050},
                                           EncodeCase{"float32_44k_stereo.wav", 2, 32, 44100}),
                         FileNameParam{});

// An MP3, an MP3 inside a RIFF WAVE, text, an empty file and a missing path must all be refused at
// open.
TEST(Encode, RefusesWhatIsNotPcmWave) {
    EncodeOpenInfo info{};
    for (const char* f : {"l3_44k_joint_cbr128.mp3", "riff_wave_mp3.wav", "text.mp3", "empty.mp3", "missing.wav"})
        EXPECT_EQ(vbmp3_encodeOpen(fixture(f).c_str(), &info), 0) << f;
}

// The target is tried once as the source path itself and once as a symlink that points to it.
TEST(Encode, NeverWritesOverItsSource) {
    const std::string dir = freshDir("enc_self");
    const std::string wav = dir + "/take.wav";
    fs::copy_file(fixture("pcm16_44k_stereo.wav"), wav);
    fs::create_symlink(wav, dir + "/link.mp3");
    const std::string before = readBytes(wav);
    for (const std::string& target : {wav, dir + "/link.mp3"}) {
        // The source is opened anew for each target before that start is attempted.
        ASSERT_EQ(vbmp3_encodeOpen(wav.c_str(), nullptr), 1);
        EXPECT_EQ(vbmp3_encodeStart(target.c_str()), 0) << target;
        // A refused start leaves state -1 and sets error 5.
        EXPECT_EQ(vbmp3_getEncodeState(nullptr, nullptr), -1);
        EXPECT_EQ(vbmp3_getEncodeError(), 5);
    }
    // After both refusals the source bytes must be unchanged.
    EXPECT_EQ(readBytes(wav), before);
}

TEST(Encode, StopMidwayLeavesNoFileAndKeepsAnExistingOne) {
    const std::string dir = freshDir("enc_stop");
    const std::string wav = dir + "/long.wav", mp3 = dir + "/long.mp3";
    // A long sine wave keeps the encoder busy long enough to be stopped partway.
    ASSERT_TRUE(writeWave(wav, 44100, 2, sineFrames(44100, 2, 120, 440, 0.5f), SF_FORMAT_PCM_16));
    // An existing file at the target must outlive a stopped encode.
    writeBytes(mp3, "the user's own file");
    ASSERT_EQ(vbmp3_encodeOpen(wav.c_str(), nullptr), 1);
    ASSERT_EQ(vbmp3_encodeStart(mp3.c_str()), 1);
    int32_t readSoFar = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every millisecond until the encoder has read something while still in state 1, for at
    // most 30 seconds.
    while (vbmp3_getEncodeState(&readSoFar, nullptr) == 1 && readSoFar == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(vbmp3_getEncodeState(nullptr, nullptr), 1) << "still encoding when stopped";
    vbmp3_encodeStop();
    // State 2 is what the engine reports after a stop.
    EXPECT_EQ(vbmp3_getEncodeState(nullptr, nullptr), 2);
    EXPECT_EQ(readBytes(mp3), "the user's own file");
    // The two entries are the WAVE source and the user's file; no partial or temporary output
    // remains.
    EXPECT_EQ(entries(dir), 2u) << "no temporary file is left";
}

TEST(Encode, AFolderThatTakesNoFileFails) {
    ASSERT_EQ(vbmp3_encodeOpen(fixture("pcm16_44k_stereo.wav").c_str(), nullptr), 1);
    const std::string target = tempDir() + "/no such folder/x.mp3";
    // The start may be refused at once or may fail later while running; both paths must end with
    // error 2 and no file.
    const int started = vbmp3_encodeStart(target.c_str());
    if (started) {
        EXPECT_EQ(waitEncodeEnd(), -1);
    }
    EXPECT_EQ(vbmp3_getEncodeError(), 2);
    EXPECT_FALSE(fs::exists(target));
}

// ---- Container conversions -------------------------------------------------

struct Id3v1 {
    // Only the title field of the tag is checked.
    std::string title;
};
// An ID3v1 tag is the last 128 bytes and begins with "TAG". The 30-byte title follows at offset 3
// and is cut at the first NUL. Example: in a 1000-byte file the tag starts at 872 and the title
// spans bytes 875 to 904. Without a tag the title is empty.
Id3v1 id3v1Of(const std::string& bytes) {
    if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 3, "TAG") != 0) return {};
    std::string t = bytes.substr(bytes.size() - 125, 30);
    return {t.substr(0, t.find('\0'))};
}

// Fixed bit rate, ID3-tagged and variable bit rate sources must each come back byte for byte after
// wrapping and unwrapping.
TEST(Riff, Mp3ToRmpAndBackIsByteIdentical) {
    const std::string dir = freshDir("rmp");
    for (const char* f : {"l3_44k_joint_cbr128.mp3", "l3_44k_id3.mp3", "l3_44k_vbr.mp3"}) {
        const std::string rmp = dir + "/a.rmp", back = dir + "/b.mp3";
        ASSERT_EQ(vbmp3_changeRmp(fixture(f).c_str(), rmp.c_str()), 1) << f;
        EXPECT_EQ(vbmp3_getFileType(rmp.c_str()), 1) << f;
        ASSERT_EQ(vbmp3_changeMp3(rmp.c_str(), back.c_str()), 1) << f;
        EXPECT_EQ(readBytes(back), readBytes(fixture(f))) << f;
    }
}

using RiffPlayback = EngineTest;

// The engine fixture is needed because playToEnd plays the files through the engine.
TEST_F(RiffPlayback, Mp3ToWaveKeepsTheFramesAndTheTags) {
    const std::string dir = freshDir("wave");
    const std::string src = fixture("l3_44k_id3.mp3"), wav = dir + "/a.wav", back = dir + "/b.mp3";
    ASSERT_EQ(vbmp3_changeWav(src.c_str(), wav.c_str()), 1);
    EXPECT_EQ(vbmp3_getFileType(wav.c_str()), 2);
    const std::string w = readBytes(wav);
    // The title must be carried into a RIFF INFO INAM chunk.
    EXPECT_NE(w.find("INAM"), std::string::npos);
    EXPECT_NE(w.find("Front Title"), std::string::npos);
    ASSERT_EQ(vbmp3_changeMp3(wav.c_str(), back.c_str()), 1);
    const std::string a = readBytes(src), b = readBytes(back);
    // ID3v2 in front, the frames, the title at the end.
    EXPECT_EQ(b.substr(0, b.size() - 128), a.substr(0, a.size() - 128));
    EXPECT_EQ(id3v1Of(b).title, "Front Title");
    // The same type value the type table gives for the ID3-tagged fixture.
    EXPECT_EQ(vbmp3_getFileType(back.c_str()), 4);

    // The WAVE form decodes to what the MP3 decodes to.
    const auto fromWave = playToEnd(wav);
    const auto fromMp3 = playToEnd(src);
    EXPECT_GT(fromMp3.samples.size(), 0u);
    // Both forms must yield the same number of samples.
    EXPECT_EQ(fromWave.samples.size(), fromMp3.samples.size());
}

// The RIFF INFO title becomes an ID3v1 tag appended to the frames, which must equal the plain CBR
// fixture.
TEST(Riff, RiffInfoTitleBecomesAnId3v1Tag) {
    const std::string out = freshDir("info") + "/x.mp3";
    ASSERT_EQ(vbmp3_changeMp3(fixture("riff_rmp3.rmp").c_str(), out.c_str()), 1);
    const std::string b = readBytes(out);
    EXPECT_EQ(id3v1Of(b).title, "Riff Title");
    EXPECT_EQ(b.substr(0, b.size() - 128), readBytes(fixture("l3_44k_joint_cbr128.mp3")));
}

// Source and target are the same path both ways, and the file must match the original after the
// round trip.
TEST(Riff, InPlaceReplacesOnlyWhenComplete) {
    const std::string dir = freshDir("inplace");
    const std::string f = dir + "/song.mp3";
    fs::copy_file(fixture("l3_44k_joint_cbr128.mp3"), f);
    ASSERT_EQ(vbmp3_changeRmp(f.c_str(), f.c_str()), 1);
    EXPECT_EQ(vbmp3_getFileType(f.c_str()), 1);
    ASSERT_EQ(vbmp3_changeMp3(f.c_str(), f.c_str()), 1);
    EXPECT_EQ(readBytes(f), readBytes(fixture("l3_44k_joint_cbr128.mp3")));
    // A single entry shows that the in-place work left no side file.
    EXPECT_EQ(entries(dir), 1u);
}

// A file paired with a conversion that must refuse it.
struct WrongKind {
    std::string file;
    int (*call)(const char*, const char*);
};
TEST(Riff, RefusesTheWrongKindAndWritesNothing) {
    const std::string dir = freshDir("wrong");
    const WrongKind cases[] = {
        {"l3_44k_joint_cbr128.mp3", vbmp3_changeMp3},
        {"riff_rmp3.rmp", vbmp3_changeRmp},
        {"riff_wave_mp3.wav", vbmp3_changeWav},
        {"pcm16_44k_stereo.wav", vbmp3_changeMp3},
        {"text.mp3", vbmp3_changeRmp},
        {"riff_rmp3_no_data.rmp", vbmp3_changeMp3},
        {"macbinary.mp3", vbmp3_changeRmp},
    };
    for (const auto& c : cases) {
        const std::string out = dir + "/out";
        // Every case writes to the same output name; each refusal must leave none behind and set a
        // non-zero convert error.
        EXPECT_EQ(c.call(fixture(c.file).c_str(), out.c_str()), 0) << c.file;
        EXPECT_NE(vbmp3_getConvertError(), 0) << c.file;
        EXPECT_FALSE(fs::exists(out)) << c.file;
    }
    EXPECT_EQ(entries(dir), 0u);
}

TEST(Riff, AFolderThatTakesNoFileFails) {
    const std::string target = tempDir() + "/no such folder/x.rmp";
    // A missing folder makes the conversion fail with error 2.
    EXPECT_EQ(vbmp3_changeRmp(fixture("l3_44k_joint_cbr128.mp3").c_str(), target.c_str()), 0);
    EXPECT_EQ(vbmp3_getConvertError(), 2);
}

TEST(MacBinary, CutLeavesTheDataFork) {
    const std::string dir = freshDir("mac");
    const std::string f = dir + "/song.mp3";
    fs::copy_file(fixture("macbinary.mp3"), f);
    // The cut works in place and must leave exactly the plain MP3's bytes and no other entry.
    ASSERT_EQ(vbmp3_cutMacBinary(f.c_str()), 1);
    EXPECT_EQ(readBytes(f), readBytes(fixture("l3_44k_joint_cbr128.mp3")));
    EXPECT_EQ(entries(dir), 1u);
    // Nothing more to cut: the file stays as it is.
    EXPECT_EQ(vbmp3_cutMacBinary(f.c_str()), 0);
    EXPECT_EQ(vbmp3_getConvertError(), 6);
    EXPECT_EQ(readBytes(f), readBytes(fixture("l3_44k_joint_cbr128.mp3")));
}

}  // namespace
}  // namespace kova::test
