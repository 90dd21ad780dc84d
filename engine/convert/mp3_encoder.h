// Encodes a PCM WAVE file to MP3 with LAME on a worker thread of its own.
// The MP3 goes through SafeOutput: only a complete file, its first frame
// rewritten with the LAME tag (exact length, encoder delay and padding), ever
// appears under the target name; a stop or a failure leaves no file and the
// target (if it existed) as it was.
//
// Threads: open/start/stop/state are called from one thread (the caller of
// the vbmp3_encode* calls); the encoding runs on the encoder's own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace kova::engine {

struct EncodeSource {
    int channels = 0;
    int bitsPerSample = 0;  // of the source samples (32 for float)
    int sampleRate = 0;     // Hz
    std::int64_t frames = 0;
    std::int64_t dataBytes = 0;  // frames * bytes per frame of the source
};

class Mp3Encoder {
public:
    enum class State { Idle = 0, Encoding = 1, Stopped = 2, Failed = 3, Done = 4 };
    // Why the latest run failed (vbmp3_getEncodeError).
    enum Error {
        kNoError = 0,
        kWriteFailed = 1,    // disk full, I/O error, the rename failed
        kCannotCreate = 2,   // the target folder takes no new file
        kUnreadable = 3,     // the source could not be read to its end
        kInternal = 4,       // the encoder refused the format or ran out of memory
        kTargetIsSource = 5  // the output would replace the source
    };

    Mp3Encoder() = default;
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;
    ~Mp3Encoder();  // stops a running encode

    // Checks that `path` is a PCM WAVE file LAME can take (1 or 2 channels,
    // 8 to 48 kHz in, any PCM or float sample format). Stops a running encode.
    bool open(const std::string& path, EncodeSource* info);
    // Starts encoding the opened source into `target` at `kbps` (constant bit
    // rate). False at once when nothing is open, the target is the source,
    // or its folder takes no new file.
    bool start(const std::string& target, int kbps);
    // Ends a running encode; its output is dropped. Returns when the worker
    // has ended.
    void stop();
    State state() const { return m_state.load(); }
    int error() const { return m_error.load(); }
    std::int64_t bytesRead() const { return m_read.load(); }
    std::int64_t bytesWritten() const { return m_written.load(); }

private:
    void run(std::string target, int kbps);
    void join();

    std::string m_source;
    EncodeSource m_info;
    std::thread m_worker;
    std::atomic<State> m_state{State::Idle};
    std::atomic<int> m_error{kNoError};
    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_read{0}, m_written{0};
};

}  // namespace kova::engine
