// Container changes on whole files: a standard MP3 file into a RIFF MP3
// ("RMP3" form) or a RIFF WAVE file carrying the MPEG data, a RIFF file back
// into a standard MP3 file, and a MacBinary header cut off. The ID3v1 tag and
// the RIFF LIST/INFO chunk are mapped onto each other (the bytes of each text
// are carried as they are, whatever their code page), so a title the user
// tagged survives a round trip.
//
// Every result goes through SafeOutput: the source is only read (unless it is
// the target, when it is replaced whole by the finished result), and a
// failure leaves no file behind.
#pragma once

#include <string>

namespace kova::engine {

enum class RiffKind { Rmp3, WaveMpeg, PlainMpeg };

// Why the latest conversion failed (vbmp3_getConvertError).
enum ConvertError {
    kConvertOk = 0,
    kConvertWriteFailed = 1,   // disk full, I/O error, the rename failed
    kConvertCannotCreate = 2,  // the target folder takes no new file
    kConvertUnreadable = 3,    // the source could not be read
    kConvertWrongKind = 6,     // the source is not a file this conversion takes
};

// Writes `source` as `kind` to `target` (which may be the source itself).
ConvertError convertContainer(const std::string& source, const std::string& target, RiffKind kind);
// Replaces the file at `path` by its MacBinary data fork.
ConvertError cutMacBinary(const std::string& path);

}  // namespace kova::engine
