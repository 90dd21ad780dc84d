// Engine measurements for bench/run.sh. Each subcommand prints one line of
// "key value" pairs.
//   decode FILE OUT          seconds to decode FILE to a WAVE file
//   play FILE SECONDS [fx]   CPU share of real-time play with the view polled
//                            every 20 ms (fx: pitch 150 %, speed x2, EQ on)
//   open FILE N [scan]       median milliseconds of vbmp3_open
//   seek FILE N              median milliseconds of vbmp3_seek while playing
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/vbmp3.h"

namespace {

using Clock = std::chrono::steady_clock;

// Duration in milliseconds as a double.
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the vector by value and sorts the copy; for an even count it returns the upper of the two
// middle values, and 0 when empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// User plus system CPU time of this process, in seconds.
double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// ru_maxrss, which Linux reports in kilobytes; the caller divides by 1024 for megabytes.
long peakRssKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

bool openFile(const char* path) {
    OpenInfo info{};
    // Only the low 16 bits of vbmp3_open's result are tested; zero there means the open failed.
    if ((vbmp3_open(path, &info) & 0xFFFF) == 0) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return false;
    }
    return true;
}

int decode(const char* path, const char* out) {
    if (!openFile(path)) return 1;
    const auto t0 = Clock::now();
    vbmp3_decodeWave(out);
    while (vbmp3_getState(nullptr) != 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    vbmp3_close();  // lets the worker finish the file
    vbmp3_free();
    std::printf("decode_seconds %.4f\n", ms(Clock::now() - t0) / 1000);
    return 0;
}

int play(const char* path, double seconds, bool fx) {
    if (!openFile(path)) return 1;
    if (fx) {
        vbmp3_setPitch(150);
        vbmp3_setStepPitch(2, 5);
        // Ten equalizer gains, one per band, applied only with fx.
        const int32_t gains[10] = {64, 32, 0, -32, -64, 0, 32, 64, 96, 128};
        vbmp3_setEqualizer(gains);
    }
    vbmp3_play();
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    int32_t a[256], b[256];
    auto next = t0;
    // sleep_until on a running deadline keeps 20 ms steps without drift from the time each poll
    // takes; spectrum and wave go into the same buffers and are discarded, since only their cost
    // is measured.
    while (ms(Clock::now() - t0) < seconds * 1000) {
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
        vbmp3_getSpectrum(a, b);
        vbmp3_getWave(a, b);
        if (vbmp3_getState(nullptr) == 0) vbmp3_play();  // keep going on short files
    }
    const double wall = ms(Clock::now() - t0) / 1000;
    const double cpu = cpuSeconds() - cpu0;
    // For example 0.3 s of CPU over 10 s of wall time prints 3.000.
    std::printf("cpu_percent %.3f peak_rss_mb %.1f\n", 100 * cpu / wall, peakRssKb() / 1024.0);
    vbmp3_free();
    return 0;
}

// Each iteration times one open and closes outside the timed span; scan sets the frame-read flag
// before any open.
int openBench(const char* path, int n, bool scan) {
    vbmp3_setFrameReadFlag(scan ? 1 : 0);
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        if (!openFile(path)) return 1;
        t.push_back(ms(Clock::now() - t0));
        vbmp3_close();
    }
    std::printf("open_ms %.3f\n", median(t));
    vbmp3_free();
    return 0;
}

int seekBench(const char* path, int n) {
    if (!openFile(path)) return 1;
    vbmp3_quickSeek(0);
    vbmp3_play();
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        // Seek targets cycle through (i * 37) % 170: 0, 37, 74, 111, 148, then 15; the 30 ms pause
        // lets playback run between seeks.
        vbmp3_seek((i * 37) % 170);
        t.push_back(ms(Clock::now() - t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::printf("seek_ms %.4f\n", median(t));
    vbmp3_free();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A failed engine initialisation is reported with the same usage text and status 2.
    if (argc < 3 || !vbmp3_init()) {
        std::fprintf(stderr, "usage: engine_bench decode|play|open|seek FILE ...\n");
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "decode" && argc >= 4) return decode(argv[2], argv[3]);
    // Any fifth argument turns on fx here or scan for open, whatever its value.
    if (cmd == "play" && argc >= 4) return play(argv[2], std::atof(argv[3]), argc > 4);
    if (cmd == "open" && argc >= 4) return openBench(argv[2], std::atoi(argv[3]), argc > 4);
    if (cmd == "seek" && argc >= 4) return seekBench(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
