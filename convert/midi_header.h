// ReadMidiHeader: the MIDI file's format, track count, division and title
// for the MIDI window's display and for the title tag of its MP3.
#pragma once

#include <QString>

namespace kova::convert {

struct MidiHeaderInfo {
    quint16 format = 0;
    quint16 tracks = 0;
    quint16 division = 0;  // raw; a set top bit is a time-code division
    QString title;         // "NoTitle" when the first track names none
};

// All zero and an empty title when the file is missing or has no "MThd".
MidiHeaderInfo ReadMidiHeader(const QString& path);
// The four lines the recording window shows.
QString midiHeaderText(const MidiHeaderInfo& info);

}  // namespace kova::convert
