// Controls of the engine that the player's own calls do not cover: which
// output it uses, and (for tests and tools) what an untimed output received.
#pragma once

#include <vector>

namespace kova::engine {

enum class OutputMode {
    Auto,         // the sound server when one answers, else NullTimed
    Pulse,        // the sound server (falls back to NullTimed when it fails)
    NullTimed,    // no sound, paced in real time
    NullUntimed,  // no sound, as fast as the engine can go
};

// Takes effect for the next play. The KOVA_AUDIO_OUTPUT environment variable
// ("pulse", "null", "null-untimed") sets the mode at vbmp3_init.
void setOutputMode(OutputMode mode);
OutputMode outputMode();

struct CapturedAudio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, after the stream volume
};
// When on, the null outputs keep a copy of everything they play: what they
// received, less what a stop, seek or reload dropped from their queue before
// it was played (what a listener would have heard).
void setCaptureEnabled(bool on);
// What the null outputs played in the latest run (play or decode) since the
// last call (then cleared).
CapturedAudio takeCapturedAudio();

}  // namespace kova::engine
