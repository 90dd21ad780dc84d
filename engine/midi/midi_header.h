// Reads the header fields and the title of a standard MIDI file for display.
// Every read is bounded by the file: a field or a text length that points
// past the end is refused, never read.
#pragma once

#include <cstdint>
#include <string>

namespace kova::engine {

struct MidiHeaderFields {
    bool found = false;  // an "MThd" chunk with its three fields
    std::uint16_t format = 0;
    std::uint16_t tracks = 0;
    std::uint16_t division = 0;  // raw: a set top bit means time-code division
    bool hasTitle = false;
    std::string title;  // the raw bytes of the first track's text or name event
};

MidiHeaderFields readMidiHeader(const std::string& path);
// The same on bytes already read.
MidiHeaderFields parseMidiHeader(const std::string& bytes);

}  // namespace kova::engine
