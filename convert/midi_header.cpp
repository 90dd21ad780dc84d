/*
 * Reads a MIDI file's header through the engine's reader and formats the result as the lines the
 * recording window shows.
 */
#include "convert/midi_header.h"

#include <QFile>

#include "config/text_codec.h"
#include "engine/midi/midi_header.h"

namespace kova::convert {

MidiHeaderInfo ReadMidiHeader(const QString& path) {
    // The path goes to the engine in the file system's encoding. The title comes back as raw bytes
    // and is decoded as UTF-8 when valid, otherwise as CP932.
    const engine::MidiHeaderFields f = engine::readMidiHeader(QFile::encodeName(path).toStdString());
    if (!f.found) return {};
    MidiHeaderInfo info{f.format, f.tracks, f.division, QStringLiteral("NoTitle")};
    if (f.hasTitle) info.title = config::decodeText(QByteArrayView(f.title.data(), qsizetype(f.title.size())));
    return info;
}

QString midiHeaderText(const MidiHeaderInfo& info) {
    // Each line ends in CRLF, and the fields fill %1 to %4 in the order format, tracks, division,
    // title.
    return QStringLiteral("フォーマット ： %1\r\nトラックブロック数 ： %2\r\n分解能 ： %3\r\nタイトル ： %4\r\n")
        .arg(info.format)
        .arg(info.tracks)
        .arg(info.division)
        .arg(info.title);
}

}  // namespace kova::convert
