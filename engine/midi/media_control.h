// A small interpreter of the media control command strings the MIDI window
// sends, in place of the operating system's MIDI and wave-audio devices:
//
//   open new type waveaudio alias test   a recorder named "test"
//   open <MIDI path> alias file          the MIDI file, named "file" (the
//                                        path may hold blanks; the last
//                                        " alias " ends it)
//   record test / stop test              recording on / off
//   play file / stop file                rendering on / off
//   status file mode                     "playing" while rendering, then
//                                        "stopped"
//   save test <path>                     writes what was recorded as a
//                                        16-bit stereo WAVE file
//   close test / close file              forgets the device
//
// "play file" renders the MIDI file through FluidSynth on a worker thread,
// much faster than real time; what it renders while "test" records is what
// "test" holds. Anything else is refused with kUnknownCommand.
//
// Threads: send() is called from one thread; rendering runs on the
// interpreter's own worker, which ends at "stop file", "close file" or the
// destructor.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kova::engine {

class MediaControl {
public:
    enum Result {
        kOk = 0,
        kUnknownCommand = 1,
        kNoDevice = 2,    // the alias was not opened
        kCannotOpen = 3,  // the MIDI file or the sound font could not be loaded
        kCannotSave = 4,  // the WAVE file could not be written
    };

    MediaControl() = default;
    MediaControl(const MediaControl&) = delete;
    MediaControl& operator=(const MediaControl&) = delete;
    ~MediaControl();

    Result send(const std::string& command, std::string* reply = nullptr);

    // Frames recorded so far (for progress and tests).
    std::size_t recordedFrames() const;

private:
    void stopRendering();

    bool m_testOpen = false;
    std::string m_midiPath;
    bool m_fileOpen = false;

    mutable std::mutex m_mutex;  // guards m_recorded and m_recording
    std::vector<std::int16_t> m_recorded;
    bool m_recording = false;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_playing{false};
};

}  // namespace kova::engine
