/*
 * Gives the engine tests their shared tools: fixture and scratch paths, a bounded poll of the
 * engine's state, and generators and reference decoders for audio. playToEnd drives the engine
 * through open, play and the wait for state 0, and it brackets the run with takeCapturedAudio so
 * the samples it returns belong to that file alone. sineFrames and writeWave make WAVE inputs of a
 * known tone. mpg123Decode gives an independent decode through libmpg123 to set against the
 * engine's output. tempDir is shared by every caller in the process.
 */
#include "audio_helpers.h"

#include <mpg123.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <thread>

namespace kova::test {

std::string fixture(const std::string& name) {
    return std::string(KOVA_FIXTURE_DIR) + "/" + name;
}

// The static is built on the first call only, so every test in the process gets the same folder;
// mkdtemp fills in the six X's of the buffer in place, which is why t.data() is handed over.
std::string tempDir() {
    static std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "kova-engine-test-XXXXXX").string();
        return std::string(::mkdtemp(t.data()));
    }();
    return dir;
}

// One last check after the deadline lets a state reached during the final 2 ms sleep still count.
bool waitForState(int state, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (vbmp3_getState(nullptr) == state) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return vbmp3_getState(nullptr) == state;
}

// The first take throws away anything a previous test left captured; a zero in the low 16 bits of
// vbmp3_open's result means the file was refused, and an empty capture comes back.
engine::CapturedAudio playToEnd(const std::string& path) {
    OpenInfo info{};
    engine::takeCapturedAudio();
    if ((vbmp3_open(path.c_str(), &info) & 0xFFFF) == 0) return {};
    vbmp3_play();
    // The wait's result is not checked, so a run that overruns the default 20 s returns whatever
    // was captured so far.
    waitForState(0);
    return engine::takeCapturedAudio();
}

std::vector<float> channel(const engine::CapturedAudio& a, int ch) {
    return channel(a.samples, a.channels, ch);
}

// frames truncates seconds * rate, e.g. 1.0 s at 352800 Hz gives 352800 frames and 705600 floats
// for two channels; frame i holds peak * sin(2*pi*hz*i/rate) on each channel.
std::vector<float> sineFrames(int rate, int channels, double seconds, double hz, float peak) {
    const std::size_t frames = std::size_t(seconds * rate);
    std::vector<float> out(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = peak * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
        for (int c = 0; c < channels; ++c) out[i * std::size_t(channels) + std::size_t(c)] = v;
    }
    return out;
}

bool writeWave(const std::string& path, int rate, int channels, const std::vector<float>& samples, int format) {
    SF_INFO si{};
    si.samplerate = rate;
    si.channels = channels;
    si.format = SF_FORMAT_WAV | format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &si);
    if (!f) return false;
    // The frame count is the sample count divided by channels, so a trailing partial frame is not
    // written.
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    // The file is closed even when the write came up short, and success needs both a full write
    // and a clean close.
    return sf_close(f) == 0 && ok;
}

std::vector<float> mpg123Decode(const std::string& path, int* rate, int* channels, bool s16) {
    mpg123_init();
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    mpg123_param(mh, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Clearing all formats and then allowing only one encoding for every supported rate, mono and
    // stereo, makes the decoder's output always float or always 16-bit, so the buffer can be read
    // as one type.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t n = 0;
    mpg123_rates(&rates, &n);
    for (size_t i = 0; i < n; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, s16 ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32);
    std::vector<float> out;
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        long r = 0;
        int c = 0, e = 0;
        mpg123_getformat(mh, &r, &c, &e);
        *rate = int(r);
        *channels = c;
        unsigned char buf[65536];
        size_t got = 0;
        int rc;
        do {
            rc = mpg123_read(mh, buf, sizeof buf, &got);
            if (s16) {
                const auto* p = reinterpret_cast<const int16_t*>(buf);
                // got is a byte count: 16-bit samples are got / 2 and are scaled by 1/32768 into
                // [-1, 1).
                for (size_t i = 0; i < got / 2; ++i) out.push_back(p[i] / 32768.0f);
            } else {
                const auto* p = reinterpret_cast<const float*>(buf);
                out.insert(out.end(), p, p + got / 4);
            }
        } while (rc == MPG123_OK || rc == MPG123_NEW_FORMAT);
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return out;
}

}  // namespace kova::test
