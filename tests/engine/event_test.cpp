// The end-of-run event: told once, on an engine thread, after the state
// reads 0, for runs that end by themselves; never for a stop.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/event_hub.h"
#include "engine_env.h"

namespace kova::test {
namespace {

// Collects what the engine tells, as a player would (it only records and
// wakes the waiting thread; it calls no vbmp3_* function).
class EventLog {
public:
    static void callback(int32_t event, void* user) {
        auto* log = static_cast<EventLog*>(user);
        std::lock_guard lock(log->m_mutex);
        log->m_events.push_back(event);
        log->m_threads.push_back(std::this_thread::get_id());
        log->m_cv.notify_all();
    }
    // Waits (bounded) until `count` events arrived; returns all so far.
    std::vector<int32_t> waitFor(std::size_t count, int timeoutMs) {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_events.size() >= count; });
        return m_events;
    }
    bool allFromOtherThreads() {
        std::lock_guard lock(m_mutex);
        for (const auto& id : m_threads)
            if (id == std::this_thread::get_id()) return false;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int32_t> m_events;
    std::vector<std::thread::id> m_threads;
};

class EventTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(vbmp3_setEventCallback(&EventLog::callback, &m_log), 1);
    }
    void TearDown() override {
        vbmp3_setEventCallback(nullptr, nullptr);
        EngineTest::TearDown();
    }
    bool open(const char* file) {
        OpenInfo info{};
        return (vbmp3_open(fixture(file).c_str(), &info) & 0xFFFF) != 0;
    }
    EventLog m_log;
};

TEST_F(EventTest, TrackPlayedToItsEndIsToldOnceAfterTheStateReadsStopped) {
    ASSERT_TRUE(open("l2_44k_stereo.mp2"));
    ASSERT_EQ(vbmp3_play(), 1);
    const auto events = m_log.waitFor(1, 20000);
    ASSERT_EQ(events, std::vector<int32_t>{kVbmp3EventEnded});
    EXPECT_EQ(vbmp3_getState(nullptr), 0);  // already when told
    EXPECT_TRUE(m_log.allFromOtherThreads());
    EXPECT_EQ(vbmp3_getLastError(), 0);
    // Once only.
    EXPECT_EQ(m_log.waitFor(2, 200).size(), 1u);

    // A second play of the same file ends and is told again.
    ASSERT_EQ(vbmp3_play(), 1);
    EXPECT_EQ(m_log.waitFor(2, 20000).size(), 2u);
}

// Runs ended by the player are not told: a stop, a close, a new run over a
// playing one, and a failed open (nothing started).
TEST_F(EventTest, EndsAskedForAreNotTold) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    ASSERT_TRUE(open("l3_44k_joint_cbr128.mp3"));
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(vbmp3_play(), 1);  // starts over: the first run is ended
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(vbmp3_stop(), 1);
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(vbmp3_close(), 1);
    OpenInfo info{};
    EXPECT_EQ(vbmp3_open(fixture("text.mp3").c_str(), &info) & 0xFFFF, 0);
    EXPECT_EQ(vbmp3_play(), 0);
    EXPECT_TRUE(m_log.waitFor(1, 500).empty());
}

TEST_F(EventTest, FadeOutNowEndsByItself) {
    engine::setOutputMode(engine::OutputMode::NullTimed);
    ASSERT_TRUE(open("l3_44k_joint_cbr128.mp3"));
    ASSERT_EQ(vbmp3_play(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(vbmp3_fadeOut(), 1);
    EXPECT_TRUE(m_log.waitFor(1, 200).empty());  // the ramp takes three seconds
    ASSERT_EQ(m_log.waitFor(1, 8000), std::vector<int32_t>{kVbmp3EventEnded});
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(EventTest, FinishedDecodeIsTold) {
    ASSERT_TRUE(open("l2_44k_stereo.mp2"));
    ASSERT_EQ(vbmp3_decodeWave((tempDir() + "/event.wav").c_str()), 1);
    ASSERT_EQ(m_log.waitFor(1, 20000), std::vector<int32_t>{kVbmp3EventEnded});
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(EventTest, ClearedCallbackIsNotCalled) {
    ASSERT_EQ(vbmp3_setEventCallback(nullptr, &m_log), 1);
    ASSERT_TRUE(open("l2_44k_stereo.mp2"));
    ASSERT_EQ(vbmp3_play(), 1);
    ASSERT_TRUE(waitForState(0));
    EXPECT_TRUE(m_log.waitFor(1, 200).empty());
}

// A fault inside a run ends it with the error event (the run's unit test
// throws from its decoder; here the hub the engine posts to is checked).
TEST(EventHubTest, PostReachesTheCallbackUntilItIsCleared) {
    engine::EventHub hub;
    EventLog log;
    hub.post(kVbmp3EventEnded);  // no callback yet: nothing happens
    hub.set(&EventLog::callback, &log);
    hub.post(kVbmp3EventFailed);
    hub.set(nullptr, nullptr);
    hub.post(kVbmp3EventEnded);
    EXPECT_EQ(log.waitFor(1, 100), std::vector<int32_t>{kVbmp3EventFailed});
}

}  // namespace
}  // namespace kova::test
