// A source of decoded audio for the open file.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/file_probe.h"

namespace kova::engine {

enum class SampleFormat { Float, S16 };

struct DecoderParams {
    SampleFormat format = SampleFormat::Float;
    int downShift = 0;           // wanted output rate = file rate >> downShift (0..2)
    bool scanAllFrames = false;  // exact length and frame count at open
    // Scan anyway when the frames vary in bit rate and no header frame
    // gives the length (an estimate from the first frame would be far off).
    bool scanVariable = true;
    bool quickSeek = true;  // seek by estimate instead of sample-exact
    // Highest output rate wanted (0: any). A file above it is divided
    // further (the sound chain and sound servers stop at 192 kHz).
    int maxRate = 0;
};

struct StreamInfo {
    int fileRate = 0;
    int rate = 0;                  // decoded rate (file rate >> downShift)
    int downShift = 0;             // the division in force: the one asked for, or less
                                   // when the decoder has no output at that rate
    int channels = 0;              // 1 or 2
    std::int64_t totalFrames = 0;  // at the decoded rate, per channel
    int bitrateKbps = 0;           // average
    std::int64_t mpegFrames = 0;   // MPEG frames, or blocks of 1152 for PCM
    int samplesPerFrame = 1152;    // at the file rate
    int vbrKind = 0;
};

// Called on one thread at a time (the engine's worker, or the opener).
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual const StreamInfo& info() const = 0;
    // Reads up to `frames` interleaved frames in the format chosen at open.
    // Returns frames read, 0 at the end, negative on an unrecoverable error.
    virtual long read(void* out, std::size_t frames) = 0;
    // Positions at a decoded-rate frame; false when the stream cannot seek.
    virtual bool seek(std::int64_t frame) = 0;
    // Bit rate of the frame decoded last (kbit/s).
    virtual int currentBitrate() = 0;
};

// Replaces NaN and infinite samples with silence. Decoders call it on every
// float block they produce: one such sample would otherwise run through the
// equalizer's filter memory and turn the rest of the track into NaN.
inline void zeroNonFinite(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(samples[i])) samples[i] = 0.0f;
}

// Opens the right decoder for the probed file; null when it cannot be decoded.
std::unique_ptr<Decoder> openDecoder(const std::string& path, const FileLayout& layout, const DecoderParams& params);

}  // namespace kova::engine
