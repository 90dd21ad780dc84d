// Renders a standard MIDI file to 16-bit stereo PCM with FluidSynth and the
// General MIDI sound font, offline: as fast as the machine goes, no sound
// card involved.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace kova::engine {

class MidiRenderer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // The sound font used (the first General MIDI font installed), empty when
    // none is.
    static std::string soundFont();
    // True when FluidSynth takes `path` as a MIDI file.
    static bool isMidiFile(const std::string& path);

    // Renders the file to its end (the last notes rung out), handing each
    // block of interleaved frames to `sink` on the calling thread. Ends early
    // when `stop` turns true. False when the file or the sound font could
    // not be loaded.
    using Sink = std::function<void(const std::int16_t* frames, std::size_t count)>;
    static bool render(const std::string& path, const Sink& sink, const std::atomic<bool>& stop);
};

}  // namespace kova::engine
