// Looks at a file's bytes to tell what kind of audio it holds and where the
// audio data lies, so that wrappers (MacBinary, RIFF) and tags (ID3v2 in
// front; ID3v1, Lyrics3 and APE at the end) are never decoded as audio.
#pragma once

#include <cstdint>
#include <string>

namespace kova::engine {

// Bit values of the file type reported to the player.
enum FileTypeBits : int {
    kTypePlainMpeg = 0,
    kTypeRiffRmp3 = 1,
    kTypeRiffWaveMpeg = 2,
    kTypeId3v2Front = 4,
    kTypeMacBinary = 8,
    kTypePcmWave = 64,
};

// The fields of one MPEG audio frame header.
struct MpegHeader {
    int version = 0;      // 1, 2, or 3 for 2.5
    int layer = 0;        // 1..3
    bool crc = false;     // frames carry a CRC
    int bitrateKbps = 0;  // 0 = free format
    int sampleRate = 0;
    bool padding = false;
    bool privateBit = false;
    int mode = 0;  // 0 stereo, 1 joint, 2 dual, 3 mono
    bool copyright = false;
    bool original = false;
    int emphasis = 0;
    int frameBytes = 0;  // 0 when free format
    int samplesPerFrame = 0;
};

// Parses the four bytes at p as a frame header; false when they are not one.
bool parseMpegHeader(const unsigned char* p, MpegHeader& out);

struct FileLayout {
    enum class Kind { None, Mpeg, Pcm };
    Kind kind = Kind::None;
    int type = -1;  // FileTypeBits combined, -1 = not audio
    std::int64_t fileSize = 0;
    std::int64_t audioStart = 0;  // byte range of the audio data (MPEG) or
    std::int64_t audioEnd = 0;    // of the whole RIFF file (PCM)
    MpegHeader firstHeader;       // the first MPEG frame (Mpeg kind)
    // PCM WAVE whose data size was never filled in (0: a recording that was
    // cut off): the offset of that size field; the audio runs to the end of
    // the file. -1 otherwise.
    std::int64_t unsizedDataField = -1;
};

// Never throws; unreadable or non-audio files give kind None and type -1.
FileLayout probeFile(const std::string& path);

// True when the MPEG frames of a probed file do not all share the first
// frame's bit rate. Looks at runs of frames at the start and at a quarter,
// half and three quarters of the stream (a quiet intro is often coded at one
// low rate), so it costs a few small reads, not a pass over the file.
bool mpegBitRateVaries(const std::string& path, const FileLayout& layout);

}  // namespace kova::engine
