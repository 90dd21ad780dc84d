// Lyrics3 blocks at the end of an audio file (before an ID3v1 tag, when the
// file has one): finding, reading, building, and replacing them through a
// safe write. The file's bytes are outside input: every size and position
// read from it is checked against the file before use.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kova::engine::lyrics {

struct Lyrics3Block {
    int version = 2;  // 1 or 2
    // v2: the fields by their three-letter name, raw bytes as stored. v1:
    // "LYR" holds the whole text.
    std::map<std::string, std::string> fields;
};

// Where a file's Lyrics3 block lies, if it has one.
struct Lyrics3Place {
    std::int64_t fileSize = 0;
    std::int64_t blockStart = 0;  // == blockEnd when there is no block
    std::int64_t blockEnd = 0;    // where the ID3v1 tag (or the file) ends
    bool hasId3v1 = false;
};

// Reads the block of the file at `path`. Empty when the file has none or
// cannot be read; `place` (may be null) tells where it is or would go.
std::optional<Lyrics3Block> readLyrics3(const std::string& path, Lyrics3Place* place = nullptr);

// The bytes of a v2 block holding `fields` (empty fields left out). Empty
// when a field is too long for the format (99999 bytes; 999999 in all).
std::string buildLyrics3v2(const std::map<std::string, std::string>& fields);

// Replaces the file's block by `block` (empty: removes it), keeping the
// audio and an ID3v1 tag byte for byte. Writes a temporary file in the same
// folder, syncs it and renames it over the file, keeping its permissions;
// on any failure the file is unchanged and false is returned.
bool replaceLyrics3(const std::string& path, std::string_view block);

// Writes `data` as a new file at `path` the same safe way; false when the
// path exists already or anything fails.
bool writeNewFile(const std::string& path, std::string_view data);

}  // namespace kova::engine::lyrics
