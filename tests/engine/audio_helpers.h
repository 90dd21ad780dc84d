// Shared helpers of the engine tests: fixture paths, bounded waits, and
// measurements on captured audio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../common/audio_measure.h"
#include "engine/engine_control.h"
#include "engine/vbmp3.h"

namespace kova::test {

std::string fixture(const std::string& name);
std::string tempDir();  // a fresh folder for this test process

// Polls vbmp3_getState until it equals `state` or timeoutMs passes.
bool waitForState(int state, int timeoutMs = 20000);
// Opens, plays to the end on the untimed output and returns what was heard.
engine::CapturedAudio playToEnd(const std::string& path);

// One channel of what an output captured.
std::vector<float> channel(const engine::CapturedAudio& a, int ch);

// Interleaved frames of a sine from phase 0, the same on every channel.
std::vector<float> sineFrames(int rate, int channels, double seconds, double hz, float peak);
// Writes interleaved samples as a WAVE file; `format` is a libsndfile
// subtype (SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, ...). False when it failed.
bool writeWave(const std::string& path, int rate, int channels, const std::vector<float>& samples, int format);

// A straight decode of a file with libmpg123 (float or 16-bit as float), for
// comparing with what the engine produced.
std::vector<float> mpg123Decode(const std::string& path, int* rate, int* channels, bool s16 = false);

}  // namespace kova::test
