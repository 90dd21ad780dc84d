// Conversions, timed from the call to the finished file:
//   convert_bench encode IN.wav OUT.mp3      prints encode_seconds
//   convert_bench midi OUT.mid SECONDS       writes a MIDI song of that length
//                                            (four voices, a note every eighth),
//                                            renders it through the command
//                                            strings; prints render_seconds and
//                                            realtime_factor
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "engine/midi/media_control.h"
#include "engine/vbmp3.h"

namespace {

// Seconds elapsed since t0 on the steady clock.
double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Four bytes, most significant first: be32(6) gives 00 00 00 06.
std::string be32(unsigned v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// MIDI variable-length quantity, seven bits per byte with the high bit set on all but the last:
// vlq(240) gives 0x81 0x70, vlq(100) a single 0x64.
std::string vlq(unsigned v) {
    std::string out(1, char(v & 0x7F));
    while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
    return out;
}

// 120 bpm, 480 ticks a beat: an eighth note is 240 ticks, a quarter second.
void writeSong(const std::string& path, int seconds) {
    std::string e = std::string("\x00\xC0\x00\x00\xC1\x30\x00\xC2\x20\x00\xC9\x00", 12);
    const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72};
    // Four steps a second, so 10 seconds gives 40 steps; each step adds events for keys[i % 8], k
    // - 12, k + 7 and 36 or 42 by parity, then a 240-tick delta before their matching ends.
    for (int i = 0; i < seconds * 4; ++i) {
        const int k = keys[i % 8];
        e += std::string("\x00\x90", 2) + char(k) + char(90);
        e += std::string("\x00\x91", 2) + char(k - 12) + char(70);
        e += std::string("\x00\x92", 2) + char(k + 7) + char(60);
        e += std::string("\x00\x99", 2) + char(i % 2 ? 42 : 36) + char(100);
        e += vlq(240) + "\x80" + char(k) + char(0);
        e += std::string("\x00\x81", 2) + char(k - 12) + char(0);
        e += std::string("\x00\x82", 2) + char(k + 7) + char(0);
        e += std::string("\x00\x89", 2) + char(i % 2 ? 42 : 36) + char(0);
    }
    e += std::string("\x00\xFF\x2F\x00", 4);
    // Header chunk, then one track chunk whose length is the byte size of the events built above.
    std::ofstream(path, std::ios::binary) << std::string("MThd") << be32(6) << std::string("\0\0\0\1\1\xE0", 6)
                                          << "MTrk" << be32(unsigned(e.size())) << e;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "encode") == 0) {
        const auto t0 = std::chrono::steady_clock::now();
        // Either step failing ends with status 1 and no timing line.
        if (!vbmp3_encodeOpen(argv[2], nullptr) || !vbmp3_encodeStart(argv[3])) return 1;
        while (vbmp3_getEncodeState(nullptr, nullptr) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // State 1 was polled every millisecond; any state other than 0 afterwards counts as
        // failure.
        if (vbmp3_getEncodeState(nullptr, nullptr) != 0) return 1;
        std::printf("encode_seconds %.3f\n", since(t0));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "midi") == 0) {
        const std::string mid = argv[2];
        // A non-numeric SECONDS gives 0 and so a song with no notes.
        const int seconds = std::atoi(argv[3]);
        writeSong(mid, seconds);
        kova::engine::MediaControl mc;
        const auto t0 = std::chrono::steady_clock::now();
        // A wave device aliased test records while the song plays through alias file; the status
        // loop ends at "stopped" or when the query returns nonzero.
        mc.send("open new type waveaudio alias test");
        if (mc.send("open " + mid + " alias file") != kova::engine::MediaControl::kOk) return 1;
        mc.send("record test");
        mc.send("play file");
        std::string mode;
        while (mc.send("status file mode", &mode) == 0 && mode != "stopped")
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mc.send("stop test");
        if (mc.send("save test " + mid + ".wav") != kova::engine::MediaControl::kOk) return 1;
        const double t = since(t0);
        // The factor is audio seconds (frames over 44100) per wall second: 2,646,000 frames
        // rendered in 3 s is 60 s of audio and a factor of 20.
        std::printf("render_seconds %.3f realtime_factor %.0f\n", t, double(mc.recordedFrames()) / 44100.0 / t);
        return 0;
    }
    std::fprintf(stderr, "usage: convert_bench encode IN.wav OUT.mp3 | midi OUT.mid SECONDS\n");
    return 2;
}
