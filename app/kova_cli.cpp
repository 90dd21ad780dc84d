// A small command-line player on the engine: plays one file (the bundled demo
// tune when none is given) and shows the state, time and bit rate.
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/vbmp3.h"

namespace {

// Volatile sig_atomic_t, so the value the handler writes is seen by the polling loop in main.
volatile std::sig_atomic_t g_quit = 0;

void onSignal(int) { g_quit = 1; }

std::string demoTune() {
    char exe[4096];
    // readlink adds no terminating zero; n is used as the length, and one byte of the buffer is
    // left spare.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string dir(exe, std::size_t(n));
        // Keeps everything up to and including the last "/". With no "/" at all, npos + 1 wraps to
        // 0 and the folder part is empty.
        dir.resize(dir.find_last_of('/') + 1);
        const std::string beside = dir + "demo.mp3";
        if (::access(beside.c_str(), R_OK) == 0) return beside;
    }
    return KOVA_DEMO_TUNE;
}

std::string mmss(int sec) {
    char buf[32];
    // Minutes and seconds: 125 gives "02:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d", sec / 60, sec % 60);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : demoTune();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (!vbmp3_init()) {
        std::fprintf(stderr, "kova: the audio engine could not start\n");
        return 1;
    }
    OpenInfo info{};
    // A result whose low 16 bits are zero counts as failure; the engine is freed before the exit.
    if ((vbmp3_open(path.c_str(), &info) & 0xFFFF) == 0) {
        std::fprintf(stderr, "kova: cannot play %s\n", path.c_str());
        vbmp3_free();
        return 1;
    }
    std::printf("KOVA PLAYER  %s\n%s  %d kbit/s  %g kHz  %s  %s\n", path.c_str(), info.text2, info.bitRate,
                info.samplingRate / 1000.0, info.channels == 2 ? "STEREO" : "MONO", mmss(info.totalSec).c_str());
    vbmp3_play();
    int32_t sec = 0;
    // Polls every 200 ms until a signal arrives or the state reads 0; the "\r" redraws the same
    // line each time.
    while (!g_quit && vbmp3_getState(&sec) != 0) {
        std::printf("\rPLAY %s / %s  %3d kbit/s ", mmss(sec).c_str(), mmss(info.totalSec).c_str(),
                    vbmp3_getPlayBitRate());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::printf("\nSTOP\n");
    vbmp3_stop();
    vbmp3_free();
    return 0;
}
