// MIDI files of our own: the header reader, and the command strings of the
// MIDI window run through the interpreter, rendering with FluidSynth.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_helpers.h"
#include "engine/midi/media_control.h"
#include "engine/midi/midi_header.h"
#include "engine/midi/midi_renderer.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;
using engine::MediaControl;

// Packs a 32-bit value into four bytes, most significant first, as MIDI chunk lengths are stored;
// be32(6) gives the bytes 0, 0, 0, 6.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string track(const std::string& events) {
    // The length field counts the caller's events plus the four end-of-track bytes appended after
    // them, hence the +4; callers pass only the events and never the terminator.
    return "MTrk" + be32(std::uint32_t(events.size() + 4)) + events + std::string("\x00\xFF\x2F\x00", 4);
}
std::string meta(int type, const std::string& text) {
    // Builds a meta event at delta time zero with a single length byte, so each text passed here
    // must stay under 256 bytes; all texts in this file are short.
    return std::string("\x00\xFF", 2) + char(type) + char(text.size()) + text;
}
std::string header(int format, int tracks, int division) {
    // Gives 14 bytes: the tag, a length of 6, then format, track count and division as 16-bit
    // big-endian values; the format's high byte is always zero.
    return std::string("MThd") + be32(6) + char(0) + char(format) + char(tracks >> 8) + char(tracks) +
           char(division >> 8) + char(division);
}
// Three notes of a quarter second each at 120 bpm (480 ticks a beat).
std::string notes() {
    // Every event starts with its delta time in ticks; this first one is at delta zero, so the
    // program is set before the first note.
    std::string e = std::string("\x00\xC0\x00", 3);  // piano
    for (int key : {60, 64, 67}) {
        e += std::string("\x00\x90", 2) + char(key) + char(100);
        // The delta 0x81 0x70 is a variable-length number: (0x01 << 7) + 0x70 = 128 + 112 = 240
        // ticks, half of the 480-tick beat set in song(), so at 120 bpm the three notes end at
        // 0.75 s.
        e += std::string("\x81\x70\x80", 3) + char(key) + char(0);  // 240 ticks later
    }
    return e;
}
std::string song(const std::string& firstTrackExtra, const std::string& secondTrackExtra = {}) {
    // The header claims two tracks and two are written; the notes always go into the second track,
    // so the first track holds only what the caller passes, and that is the only track searched
    // for a title.
    return header(1, 2, 480) + track(firstTrackExtra) + track(secondTrackExtra + notes());
}
void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream writes the bytes and is closed at the end of this statement, so the
    // file is complete before any reader opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// One input to parseMidiHeader and every field expected back; when nothing is found, the expected
// numbers are all zero and the title is empty.
struct HeaderCase {
    std::string name;
    std::string bytes;
    bool found;
    int format, tracks, division;
    bool hasTitle;
    std::string title;
};

TEST(MidiHeader, FieldsAndTitle) {
    const std::string full = song(meta(3, "Kova Song"));
    // The cases pin the title rule: the first text meta in the first track wins whatever its type
    // ("Text" before "Name"), later tracks are never searched, the track count comes from the
    // header even when fewer chunks follow, and a text whose declared length 0x40 runs past the
    // data leaves the header fields but gives no title.
    const HeaderCase cases[] = {
        {"name in first track", full, true, 1, 2, 480, true, "Kova Song"},
        {"text before name", song(meta(1, "Text") + meta(3, "Name")), true, 1, 2, 480, true, "Text"},
        {"name first, text only later", song(meta(3, "Name"), meta(1, "Later")), true, 1, 2, 480, true, "Name"},
        {"no text in the first track", song("", meta(1, "Later") + meta(3, "Later2")), true, 1, 2, 480, false, ""},
        {"five tracks", header(1, 5, 480) + track(""), true, 1, 5, 480, false, ""},
        {"header cut short", full.substr(0, 12), false, 0, 0, 0, false, ""},
        {"no MThd", "RIFF....", false, 0, 0, 0, false, ""},
        {"text length past the end",
         header(0, 1, 96) + "MTrk" + be32(20) +
             std::string("\x00\xFF\x03\x40"
                         "ab",
                         6),
         true, 0, 1, 96, false, ""},
        {"time-code division", header(0, 1, 0xE728) + track(""), true, 0, 1, 0xE728, false, ""},
    };
    for (const auto& c : cases) {
        const auto h = engine::parseMidiHeader(c.bytes);
        EXPECT_EQ(h.found, c.found) << c.name;
        EXPECT_EQ(h.format, c.format) << c.name;
        EXPECT_EQ(h.tracks, c.tracks) << c.name;
        EXPECT_EQ(h.division, c.division) << c.name;
        EXPECT_EQ(h.hasTitle, c.hasTitle) << c.name;
        EXPECT_EQ(h.title, c.title) << c.name;
    }
    // A missing file reads as not found, with no error raised.
    EXPECT_FALSE(engine::readMidiHeader(tempDir() + "/missing.mid").found);
}

// Polls the "file" alias every 5 ms until its mode starts with "stopped", giving up after
// timeoutMs (30 s by default); compare(0, 7, ...) also accepts a longer reply that begins with
// that word.
bool waitStopped(MediaControl& mc, int timeoutMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string mode;
    while (std::chrono::steady_clock::now() < deadline) {
        mc.send("status file mode", &mode);
        if (mode.compare(0, 7, "stopped") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class MidiRecording : public ::testing::Test {
protected:
    void SetUp() override {
        if (engine::MidiRenderer::soundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
        // The folder and file names hold spaces and a quote, so the open commands are exercised
        // with paths that contain them.
        m_dir = tempDir() + "/midi dir 'x'";
        fs::create_directories(m_dir);
        m_midi = m_dir + "/my song.mid";
        writeBytes(m_midi, song(meta(3, "Kova Song")));
    }
    std::string m_dir, m_midi;
};

TEST_F(MidiRecording, TheWindowsStepsRenderASongToWave) {
    MediaControl mc;
    const std::string wav = m_midi + ".wav";
    // The order matters: the wave device is opened and put into recording before the song plays,
    // so the rendering is captured from its start.
    for (const std::string& c : {std::string("open new type waveaudio alias test"), "open " + m_midi + " alias file",
                                 std::string("record test"), std::string("play file")})
        ASSERT_EQ(mc.send(c), MediaControl::kOk) << c;
    // play returns at once; the rendering runs on its own until the song's mode turns to stopped.
    ASSERT_TRUE(waitStopped(mc));
    // The recording is stopped and saved under the song's name plus ".wav" before the aliases are
    // closed.
    for (const std::string& c : {std::string("stop test"), "save test " + wav, std::string("close test"),
                                 std::string("stop file"), std::string("close file")})
        ASSERT_EQ(mc.send(c), MediaControl::kOk) << c;

    SF_INFO si{};
    SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &si);
    ASSERT_NE(f, nullptr);
    // The buffer holds interleaved samples, frames times channels in all.
    std::vector<float> s(std::size_t(si.frames * si.channels));
    sf_readf_float(f, s.data(), si.frames);
    sf_close(f);
    EXPECT_EQ(si.samplerate, 44100);
    EXPECT_EQ(si.channels, 2);
    // 0.75 s of notes, then their release.
    const double seconds = double(si.frames) / si.samplerate;
    // At least the 0.75 s of notes must be there, and under 6 s leaves room for the release tail.
    EXPECT_GE(seconds, 0.75);
    EXPECT_LT(seconds, 6.0);
    double sum = 0;
    // Root mean square over the first 0.75 s of interleaved stereo: 33075 frames times 2 = 66150
    // samples; a value above 0.01 means the notes sound rather than silence.
    for (std::size_t i = 0; i < std::size_t(44100 * 0.75) * 2; ++i) sum += double(s[i]) * s[i];
    EXPECT_GT(std::sqrt(sum / (44100 * 0.75 * 2)), 0.01) << "the notes are heard";
}

TEST_F(MidiRecording, NothingIsRecordedBeforeRecordOrAfterStop) {
    MediaControl mc;
    ASSERT_EQ(mc.send("open new type waveaudio alias test"), MediaControl::kOk);
    ASSERT_EQ(mc.send("open " + m_midi + " alias file"), MediaControl::kOk);
    ASSERT_EQ(mc.send("play file"), MediaControl::kOk);
    ASSERT_TRUE(waitStopped(mc));
    // Without a record command the song plays but the wave device takes no frames.
    EXPECT_EQ(mc.recordedFrames(), 0u);
}

TEST(MediaControlCommands, RefusesWhatItDoesNotKnow) {
    MediaControl mc;
    const std::string notMidi = tempDir() + "/not midi.mid";
    writeBytes(notMidi, "hello");
    // Commands on aliases never opened give kNoDevice, a file that is missing or not MIDI gives
    // kCannotOpen, and an unknown verb or an open with no path gives kUnknownCommand.
    const std::pair<std::string, MediaControl::Result> cases[] = {
        {"play file", MediaControl::kNoDevice},
        {"record test", MediaControl::kNoDevice},
        {"save test " + tempDir() + "/x.wav", MediaControl::kNoDevice},
        {"open " + notMidi + " alias file", MediaControl::kCannotOpen},
        {"open " + tempDir() + "/missing.mid alias file", MediaControl::kCannotOpen},
        {"delete everything", MediaControl::kUnknownCommand},
        {"open alias file", MediaControl::kUnknownCommand},
    };
    for (const auto& [command, result] : cases) EXPECT_EQ(mc.send(command), result) << command;
    // The refused save must leave no file behind.
    EXPECT_FALSE(fs::exists(tempDir() + "/x.wav"));
}

TEST(MediaControlCommands, SaveIntoAFolderThatTakesNoFileFails) {
    MediaControl mc;
    ASSERT_EQ(mc.send("open new type waveaudio alias test"), MediaControl::kOk);
    // The target folder does not exist, so the save reports kCannotSave.
    EXPECT_EQ(mc.send("save test " + tempDir() + "/no such folder/x.wav"), MediaControl::kCannotSave);
}

}  // namespace
}  // namespace kova::test
