// Where the engine's processed audio goes: a sound server stream, or a null
// output that only keeps time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kova::engine {

struct AudioFormat {
    int rate = 44100;
    int channels = 2;
};

// Interleaved float samples in -1..1. Unless a method says otherwise it is
// called on the engine's worker thread only, one call at a time.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Opens a stream for this format holding about bufferFrames frames.
    // False when the stream cannot be opened (the caller falls back).
    virtual bool open(const AudioFormat& format, std::size_t bufferFrames) = 0;
    // Frames the sink accepts now without blocking.
    virtual std::size_t writableFrames() = 0;
    // Hands over up to `frames` frames; returns how many were taken, or
    // a negative value when the stream broke.
    virtual long write(const float* samples, std::size_t frames) = 0;
    // Waits until some room frees up or timeoutMs passes.
    virtual void waitWritable(int timeoutMs) = 0;
    // Frames written but not yet heard.
    virtual std::size_t delayFrames() = 0;
    // Pauses or resumes the sound (buffered audio is kept).
    virtual void setPaused(bool paused) = 0;
    // Drops everything buffered.
    virtual void flush() = 0;
    // Waits at most timeoutMs for everything written to have been heard;
    // true once it has (the moment a track ends). May be called again and
    // again: a later call goes on from where the last one stopped. A write
    // or flush in between starts over.
    virtual bool drain(int timeoutMs) = 0;
    virtual void close() = 0;

    // Stream volume, 0..1 per channel. Any thread.
    virtual bool hasStreamVolume() const = 0;
    virtual void setStreamVolume(float left, float right) = 0;

    virtual std::string name() const = 0;
    // False for an output that takes audio as fast as it is given (nothing
    // is heard, so the engine need not pace itself).
    virtual bool realTime() const { return true; }
};

}  // namespace kova::engine
