// Start-up of the program, measured from the moment the process is started:
//   startup_bench KOVA RUNS FILE [SECONDS]
// prints the median time to the first window painted (startup screen on),
// the median time to the main panel painted with FILE reopened (startup
// screen off), the peak memory while FILE plays, and the CPU share of the
// whole program playing FILE with the spectrum drawn every 20 ms.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A started child process and the read end of the pipe that carries its standard output; both stay
// -1 when spawn cannot make the pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Forks a child whose standard output goes into the pipe and whose error output goes to /dev/null,
// adds each "NAME=value" entry of env to its environment, and runs exe with args; the child exits
// with 127 if execv fails.
Child spawn(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    // The parent closes its copy of the write end, so read() in waitMark gets end of file once the
    // child exits instead of waiting.
    close(fds[1]);
    return {pid, fds[0]};
}

// Milliseconds from `start` until the child prints `mark` (or -1).
double waitMark(Child& c, const std::string& mark, Clock::time_point start, int timeoutMs = 10000) {
    std::string buf;
    while (true) {
        pollfd p{c.out, POLLIN, 0};
        // The time left counts from start, taken just before spawn, so the whole wait stays within
        // timeoutMs: with 10000 ms and 9600 ms gone, poll waits at most 400 ms.
        const int left = timeoutMs - int(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (left <= 0 || poll(&p, 1, left) <= 0) return -1;
        char tmp[256];
        const ssize_t n = read(c.out, tmp, sizeof tmp);
        if (n <= 0) return -1;
        buf.append(tmp, std::size_t(n));
        // The whole buffer is searched after each read, so a mark split across two reads still
        // matches; the mark must be followed by a newline.
        if (buf.find(mark + "\n") != std::string::npos)
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
}

// Sends SIGTERM and checks up to 300 times, 10 ms apart (about 3 s), before SIGKILL and a blocking
// waitpid; then closes the pipe.
void finish(Child& c) {
    kill(c.pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(c.pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
    close(c.out);
}

// Takes the upper middle for an even count: {3, 1, 4, 2} sorts to {1, 2, 3, 4}, and index 2 gives
// 3; returns -1 when empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void writeIni(const std::string& dir, const std::string& text) {
    std::ofstream(dir + "/KOVA.ini") << text;
}

// VmHWM is the peak resident set size in kB, and atol skips the blanks after the label; returns -1
// when the line is not found.
long peakKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// User plus system CPU time of a process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // The command name in parentheses may hold blanks or ')', so fields are read from after the
    // last ')'; skipping ") " makes the first word field 3.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Fields 14 and 15 are the user and system times in clock ticks, turned into seconds by
    // dividing by _SC_CLK_TCK.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench KOVA RUNS FILE\n");
        return 2;
    }
    const std::string exe = argv[1], file = argv[3];
    const int runs = std::atoi(argv[2]);
    char dirTemplate[] = "/tmp/kova-startup-XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);
    const std::vector<std::string> env = {"KOVA_CONFIG_DIR=" + dir, "KOVA_RUNTIME_DIR=" + dir, "KOVA_AUDIO_OUTPUT=null",
                                          "KOVA_STARTUP_MARKS=quit"};

    std::vector<double> window, panel;
    for (int i = 0; i < runs; ++i) {
        writeIni(dir, "[KOVA]\nVersion=201RSX\n[Setting]\nOp=0\n");
        auto start = Clock::now();
        Child c = spawn(exe, {}, env);
        window.push_back(waitMark(c, "window", start));
        finish(c);

        writeIni(dir, "[KOVA]\nVersion=201RSX\n[Setting]\nOp=1\nFileName=" + file + "\n");
        start = Clock::now();
        c = spawn(exe, {}, env);
        panel.push_back(waitMark(c, "panel", start));
        finish(c);
    }
    std::printf("first_window_ms %.1f\npanel_with_file_ms %.1f\n", median(window), median(panel));

    writeIni(dir, "[KOVA]\nVersion=201RSX\n[Setting]\nOp=1\n");
    // Drops the last entry, KOVA_STARTUP_MARKS, from the environment of the play runs.
    std::vector<std::string> playEnv(env.begin(), env.end() - 1);
    Child c = spawn(exe, {file, "/p"}, playEnv);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    std::printf("peak_memory_playing_mb %.1f\n", peakKb(c.pid) / 1024.0);
    finish(c);

    // The whole program playing with the spectrum drawn every 20 ms.
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 20;
    writeIni(dir, "[KOVA]\nVersion=201RSX\n[Setting]\nOp=1\nSpectrum=2\n[Config]\nViewFlame=20\n");
    c = spawn(exe, {file, "/p", "/r1"}, playEnv);
    // The first 2 seconds are left out, so start-up work does not count toward the sample.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu0 = cpuSeconds(c.pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = cpuSeconds(c.pid) - cpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    // An example: 0.8 CPU seconds over 20 wall seconds gives 4.00; the times add up all threads,
    // so the result can pass 100.
    std::printf("cpu_playing_spectrum_percent %.2f\n", 100 * cpu / wall);
    finish(c);
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
