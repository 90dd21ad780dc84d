// PulseSink against a real sound server. Start a private one first:
//   eval "$(scripts/test-sound-server.sh start)"; export PULSE_SERVER
// Without PULSE_SERVER the live tests skip; the "no server" and "server
// dies" cases need no outside server.
#include "engine/output/pulse_sink.h"

#include <gtest/gtest.h>
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "busy_sound_server.h"

namespace kova::engine {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Any earlier value is kept so the destructor can put it back; only the pointer to name is
    // stored, so the name must outlive this object.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // Restores the earlier value, or removes the variable if it was not set before.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// What the server reports about our stream, read over a connection of its own.
struct StreamInfo {
    // corked is true while the server holds the stream paused; volume has one entry per channel of
    // the stream.
    bool corked = false;
    std::vector<pa_volume_t> volume;
};

// Runs the loop without blocking and sleeps 2 ms between passes; returns false on timeout or when
// an iteration fails, so callers cannot hang on a dead server.
bool iterateUntil(pa_mainloop* loop, const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        if (pa_mainloop_iterate(loop, 0, nullptr) < 0) return false;
        usleep(2000);
    }
    return true;
}

// Opens a fresh connection on each call, lists every sink input and keeps the last whose
// application name equals appName; gives nullopt when none matches or the connection is not ready
// within 2 s.
std::optional<StreamInfo> queryStream(const std::string& appName) {
    struct Query {
        std::string appName;
        std::optional<StreamInfo> found;
        bool done = false;
    } q{appName, std::nullopt, false};

    pa_mainloop* loop = pa_mainloop_new();
    pa_context* ctx = pa_context_new(pa_mainloop_get_api(loop), "kova pulse test probe");
    // NOAUTOSPAWN keeps the probe from starting a server of its own; a null server name makes the
    // library use its default, which honours PULSE_SERVER.
    const bool up =
        pa_context_connect(ctx, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
        iterateUntil(
            loop,
            [&] {
                // The wait ends on READY or on any failed state, so a refused connection returns
                // at once instead of using the whole 2 s.
                return !PA_CONTEXT_IS_GOOD(pa_context_get_state(ctx)) || pa_context_get_state(ctx) == PA_CONTEXT_READY;
            },
            2000) &&
        pa_context_get_state(ctx) == PA_CONTEXT_READY;
    if (up) {
        // The lambda captures nothing, so it converts to the C callback; the query record travels
        // through the user pointer.
        auto onInfo = [](pa_context*, const pa_sink_input_info* info, int eol, void* user) {
            auto* q = static_cast<Query*>(user);
            // A non-zero eol ends the listing, including on error; either way done is set so the
            // wait below stops.
            if (eol != 0) {
                q->done = true;
                return;
            }
            const char* app = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
            if (app && q->appName == app) {
                StreamInfo s;
                s.corked = info->corked != 0;
                // Only the channels in use are copied, so a mono stream yields one value and a
                // stereo stream two.
                s.volume.assign(info->volume.values, info->volume.values + info->volume.channels);
                q->found = s;
            }
        };
        // A null operation means the request was not sent; then found stays empty.
        if (pa_operation* op = pa_context_get_sink_input_info_list(ctx, onInfo, &q)) {
            iterateUntil(
                loop, [&] { return q.done; }, 2000);
            pa_operation_unref(op);
        }
    }
    // The connection and loop are torn down on every path, even when the connection never came up.
    pa_context_disconnect(ctx);
    pa_context_unref(ctx);
    pa_mainloop_free(loop);
    return q.found;
}

// Polls the server (bounded) until our stream matches `want`.
bool streamBecomes(const std::string& appName, const std::function<bool(const StreamInfo&)>& want) {
    // Polls for up to 3 s with 20 ms gaps; the do-while queries at least once.
    const auto deadline = Clock::now() + milliseconds(3000);
    do {
        const auto info = queryStream(appName);
        if (info && want(*info)) return true;
        usleep(20000);
    } while (Clock::now() < deadline);
    return false;
}

pa_volume_t paVolume(float v) {
    // Maps 0..1 onto the server's volume scale, rounding to the nearest step; e.g. 0.5 gives
    // PA_VOLUME_NORM / 2 (32768 when PA_VOLUME_NORM is 65536).
    return static_cast<pa_volume_t>(PA_VOLUME_NORM * v + 0.5);
}

// Interleaved 440 Hz tone at a quarter of full scale, the same sample on every channel.
std::vector<float> sine(int rate, int channels, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[static_cast<std::size_t>(i * channels + c)] =
                0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / rate));
    return out;
}

// Writes all frames, waiting for room in between; stops early on an error
// or after a generous bound. Returns the last write() result.
long writeAll(PulseSink& sink, const std::vector<float>& pcm, int channels, std::size_t* written) {
    // pcm holds interleaved samples; dividing by channels gives the frame count.
    const std::size_t total = pcm.size() / static_cast<std::size_t>(channels);
    const auto deadline = Clock::now() + milliseconds(10000);
    long last = 0;
    *written = 0;
    while (*written < total && Clock::now() < deadline) {
        sink.waitWritable(100);
        // The offset into pcm is frames written times channels; each call offers at most 4096
        // frames, and a return of 0 simply leads to another wait.
        last = sink.write(pcm.data() + *written * static_cast<std::size_t>(channels),
                          std::min<std::size_t>(total - *written, 4096));
        // On a negative result the loop stops, leaving written at what the sink did take.
        if (last < 0) break;
        *written += static_cast<std::size_t>(last);
    }
    return last;
}

std::string uniqueAppName(const char* what) {
    // The process id keeps concurrent runs apart, since queryStream finds a stream only by its
    // application name.
    return std::string("kova-pulse-test-") + what + "-" + std::to_string(getpid());
}

class PulseSinkLive : public ::testing::Test {
protected:
    void SetUp() override {
        const char* server = std::getenv("PULSE_SERVER");
        if (!server || !*server)
            GTEST_SKIP() << "PULSE_SERVER is not set; run "
                            "`eval \"$(scripts/test-sound-server.sh start)\"; export PULSE_SERVER`";
        // Also skips when PULSE_SERVER is set but no server answers within 1.5 s.
        if (!PulseSink::serverReachable(1500)) GTEST_SKIP() << "no sound server answers at PULSE_SERVER=" << server;
    }
};

TEST_F(PulseSinkLive, PlaysPausesAndDrainsASine) {
    const std::string app = uniqueAppName("play");
    PulseSink sink(app);
    EXPECT_EQ(sink.name(), "pulse");
    EXPECT_TRUE(sink.hasStreamVolume());
    ASSERT_TRUE(sink.open({44100, 2}, 44100 / 4));

    const auto pcm = sine(44100, 2, 44100);
    std::size_t written = 0;
    ASSERT_GE(writeAll(sink, pcm, 2, &written), 0);
    // All 44100 frames, one second of stereo, must be taken.
    EXPECT_EQ(written, 44100u);
    EXPECT_GT(sink.delayFrames(), 0u);

    sink.setPaused(true);
    EXPECT_TRUE(streamBecomes(app, [](const StreamInfo& s) { return s.corked; }));
    // Even while corked the queued audio still counts in the delay.
    EXPECT_GT(sink.delayFrames(), 0u);  // paused audio stays buffered
    sink.setPaused(false);
    EXPECT_TRUE(streamBecomes(app, [](const StreamInfo& s) { return !s.corked; }));

    sink.drain(5000);
    sink.close();
    // A second close is accepted; after it write fails and writableFrames and delayFrames report
    // 0.
    sink.close();
    EXPECT_LT(sink.write(pcm.data(), 1), 0);
    EXPECT_EQ(sink.writableFrames(), 0u);
    EXPECT_EQ(sink.delayFrames(), 0u);
}

// The server's latency never falls to 0 (the device keeps its part), so the
// end of what was written is told by the drain: it says done once the last
// sample has been heard, not before and not seconds after.
TEST_F(PulseSinkLive, DrainSaysDoneWhenTheLastSampleIsHeard) {
    test::BusySoundServer busy;
    ASSERT_TRUE(busy.ready());
    PulseSink sink(uniqueAppName("drain"));
    ASSERT_TRUE(sink.open({44100, 2}, 44100 / 4));
    // 22050 frames, half a second at 44.1 kHz.
    const auto pcm = sine(44100, 2, 44100 / 2);  // 0.5 s
    const auto start = Clock::now();
    std::size_t written = 0;
    ASSERT_GE(writeAll(sink, pcm, 2, &written), 0);
    ASSERT_EQ(written, 44100u / 2);
    // drain(0) returns at once, false while most of the half second is still queued.
    EXPECT_FALSE(sink.drain(0));  // much is still queued
    const auto deadline = start + milliseconds(5000);
    bool done = false;
    while (!done && Clock::now() < deadline) done = sink.drain(20);
    const double heard = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(done);
    // The window 0.45 to 0.8 s, counted from the first write, rules out a drain that ends early
    // and one that waits seconds past the end.
    EXPECT_GT(heard, 0.5 - 0.05);
    EXPECT_LT(heard, 0.5 + 0.3);
    EXPECT_TRUE(sink.drain(0));  // and stays done

    // More audio starts the wait over.
    ASSERT_GT(sink.write(pcm.data(), 4410), 0);
    EXPECT_FALSE(sink.drain(0));
    sink.close();
}

TEST_F(PulseSinkLive, FlushDropsBufferedAudioAndReopens) {
    PulseSink sink(uniqueAppName("flush"));
    // Mono at 48 kHz, a quarter second; with one channel pcm.size() equals the frame count, which
    // is why it is passed as frames below.
    const auto pcm = sine(48000, 1, 48000 / 4);
    // The same sink opens again after close, so the second round checks that reopening works.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(sink.open({48000, 1}, 48000 / 4)) << "round " << round;
        // The stream is paused before writing, so the audio stays buffered and the flush has
        // something to drop.
        sink.setPaused(true);
        ASSERT_GT(sink.write(pcm.data(), pcm.size()), 0);
        sink.flush();
        sink.setPaused(false);
        sink.drain(2000);  // nothing left to play
        sink.close();
    }
}

struct VolumeCase {
    const char* name;
    int channels;
    bool beforeOpen;  // set while no stream exists: applied by open()
    float left, right;
    // The per-channel volumes the server should show, before rounding to its scale.
    std::vector<float> expected;
};

class PulseSinkVolume : public PulseSinkLive, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PulseSinkVolume, ServerSeesStreamVolume) {
    const VolumeCase& c = GetParam();
    const std::string app = uniqueAppName(c.name);
    PulseSink sink(app);
    // Depending on the case, the volume is set before the stream exists or after the first write.
    if (c.beforeOpen) sink.setStreamVolume(c.left, c.right);
    ASSERT_TRUE(sink.open({44100, c.channels}, 44100 / 4));
    const auto pcm = sine(44100, c.channels, 44100 / 10);
    ASSERT_GE(sink.write(pcm.data(), 44100 / 10), 0);
    if (!c.beforeOpen) sink.setStreamVolume(c.left, c.right);

    std::vector<pa_volume_t> want;
    // Both sides go through paVolume, so the comparison can be exact.
    for (float v : c.expected) want.push_back(paVolume(v));
    std::vector<pa_volume_t> seen;
    EXPECT_TRUE(streamBecomes(app,
                              [&](const StreamInfo& s) {
                                  // seen keeps the last reading for the failure message.
                                  seen = s.volume;
                                  return s.volume == want;
                              }))
        << "last seen " << ::testing::PrintToString(seen) << ", want " << ::testing::PrintToString(want);
    sink.flush();
    sink.close();
}

// mono_average gives a mono stream the mean of both sides, (0.5 + 0.25) / 2 = 0.375; clamped
// limits 1.5 to 1.0 and -1.0 to 0.0.
INSTANTIATE_TEST_SUITE_P(Cases, PulseSinkVolume,
                         ::testing::Values(VolumeCase{"stereo", 2, false, 0.5f, 0.25f, {0.5f, 0.25f}},
                                           VolumeCase{"mono_average", 1, false, 0.5f, 0.25f, {0.375f}},
                                           VolumeCase{"before_open", 2, true, 0.75f, 0.0f, {0.75f, 0.0f}},
                                           VolumeCase{"clamped", 2, false, 1.5f, -1.0f, {1.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// No server at all: every call returns promptly and reports failure.
TEST(PulseSinkNoServer, FailsWithoutHanging) {
    // One path does not exist and the other is no socket; both must fail promptly.
    for (const char* server : {"unix:/nonexistent/kova/native", "unix:/dev/null"}) {
        SCOPED_TRACE(server);
        ScopedEnv env("PULSE_SERVER", server);
        EXPECT_FALSE(PulseSink::serverReachable(1500));
        PulseSink sink;
        // Setting a volume with no server and no stream is accepted, and open must still fail
        // afterwards.
        sink.setStreamVolume(0.5f, 0.5f);
        EXPECT_FALSE(sink.open({44100, 2}, 44100 / 4));
        const float frame[2] = {0.0f, 0.0f};
        EXPECT_LT(sink.write(frame, 1), 0);
        sink.waitWritable(50);
        EXPECT_EQ(sink.delayFrames(), 0u);
        sink.drain(50);
        sink.close();
    }
}

// A server killed under a playing stream: write() turns negative and
// nothing blocks. Runs its own server through the project's script.
TEST(PulseSinkDeadServer, WriteFailsAfterServerIsKilled) {
    // The script is found from this source file's path as known at build time, two levels up.
    const auto script = std::filesystem::path(__FILE__).parent_path() / "../../scripts/test-sound-server.sh";
    if (!std::filesystem::exists(script)) GTEST_SKIP() << "no " << script;
    // mkdtemp replaces the XXXXXX in place with a unique name, so this server runs in a directory
    // of its own.
    char dirTemplate[] = "/tmp/kova-pulse-dead-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    const std::string run = "KOVA_SOUND_DIR=" + dir + " bash " + script.string();

    std::string server;
    if (FILE* p = popen((run + " start 2>/dev/null").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p))
            if (std::string(line).rfind("PULSE_SERVER=", 0) == 0) server = line + 13;
        pclose(p);
    }
    while (!server.empty() && (server.back() == '\n' || server.back() == '\r')) server.pop_back();
    if (server.empty()) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "could not start a private sound server";
    }

    ScopedEnv env("PULSE_SERVER", server);
    PulseSink sink(uniqueAppName("dead"));
    ASSERT_TRUE(sink.open({44100, 2}, 44100 / 4));
    const auto pcm = sine(44100, 2, 44100 / 2);
    ASSERT_GE(sink.write(pcm.data(), 4096), 0);

    // The server is stopped while the stream is still open and holding audio.
    EXPECT_EQ(std::system((run + " stop >/dev/null").c_str()), 0);
    long last = 0;
    const auto deadline = Clock::now() + milliseconds(5000);
    // Keeps writing until a write fails or 5 s pass; each wait is bounded to 100 ms.
    while (last >= 0 && Clock::now() < deadline) {
        sink.waitWritable(100);
        last = sink.write(pcm.data(), 4096);
    }
    EXPECT_LT(last, 0);
    // Once the server is gone the delay reads 0, and the pause, drain and close below must all
    // return.
    EXPECT_EQ(sink.delayFrames(), 0u);
    sink.setPaused(true);
    sink.drain(1000);
    sink.close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kova::engine
