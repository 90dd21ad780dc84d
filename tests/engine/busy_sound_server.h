// Keeps the test sound server busy with a silent low-latency stream for one
// scope. The server's null sink, when idle, renders two seconds ahead and
// notices new streams (and their end) only when that time has passed; with
// another stream playing it runs at that stream's small latency, as a
// desktop server with a sound card does. Tests that time a stream's start or
// end run inside one of these.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/output/pulse_sink.h"

namespace kova::test {

class BusySoundServer {
public:
    BusySoundServer() : m_thread([this] { run(); }) {
        // Ready once the sink takes the stream's audio in real time (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_written.load() < kSettledFrames && !m_failed.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~BusySoundServer() {
        m_stop = true;
        m_thread.join();
    }
    BusySoundServer(const BusySoundServer&) = delete;
    BusySoundServer& operator=(const BusySoundServer&) = delete;

    bool ready() const { return m_written.load() >= kSettledFrames; }

private:
    static constexpr int kRate = 44100;
    static constexpr long kSettledFrames = kRate / 2;  // half a second played

    void run() {
        engine::PulseSink sink("kova-test-busy-server");
        if (!sink.open({kRate, 2}, kRate / 100)) {
            m_failed = true;
            return;
        }
        const std::vector<float> silence(2 * 4410, 0.0f);
        while (!m_stop) {
            sink.waitWritable(5);
            const long took = sink.write(silence.data(), 4410);
            if (took < 0) break;
            m_written += took;
        }
        sink.close();
    }

    std::atomic<bool> m_stop{false}, m_failed{false};
    std::atomic<long> m_written{0};
    std::thread m_thread;
};

}  // namespace kova::test
