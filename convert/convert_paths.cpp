/*
 * Builds the names the conversion windows give their results, and checks a target against its
 * source before anything is written. Most names come from the trimmed source with its last four
 * characters replaced by the new extension. The decode and MIDI recording names instead keep the
 * whole source and add ".wav".
 */
#include "convert/convert_paths.h"

#include <QFileInfo>

#include "engine/convert/safe_output.h"

namespace kova::convert {
namespace {

// A path shorter than four characters gives an empty string, so "ab" encodes to just ".mp3".
QString withoutLastFour(const QString& path) {
    return path.left(std::max<qsizetype>(0, path.size() - 4));
}

}  // namespace

QString decodeOutputPath(const QString& source) {
    return source.trimmed() + QStringLiteral(".wav");
}

QString encodeOutputPath(const QString& source) {
    return withoutLastFour(source.trimmed()) + QStringLiteral(".mp3");
}

QString riffTargetPath(const QString& source, RiffConvKind kind, bool changeExtension) {
    const QString s = source.trimmed();
    if (!changeExtension) return s;
    const char* ext = kind == RiffConvKind::ToRmp ? ".rmp" : kind == RiffConvKind::ToWav ? ".wav" : ".mp3";
    return withoutLastFour(s) + QLatin1String(ext);
}

QString midiRecordingPath(const QString& midi) {
    return midi + QStringLiteral(".wav");
}

QString midiMp3Path(const QString& midi) {
    // "x.mid" becomes "x.mid.wav", then loses its last four characters, giving "x.mid.mp3";
    // leading blanks are trimmed away on the way.
    return withoutLastFour(midiRecordingPath(midi).trimmed()) + QStringLiteral(".mp3");
}

TargetCheck checkTarget(const QString& source, const QString& target) {
    // The absolute paths are compared first; engine::sameFile is asked only when they differ.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath() ||
        engine::sameFile(source.toStdString(), target.toStdString()))
        return TargetCheck::IsSource;
    // A dangling link counts as a file: replacing it would lose it too.
    return QFileInfo(target).exists() || QFileInfo(target).isSymLink() ? TargetCheck::Exists : TargetCheck::Free;
}

std::optional<config::Launch> outsideEncoderLaunch(const QString& encodePlugin, const QString& wavePath) {
    // A name of blanks only counts as no program set.
    if (encodePlugin.trimmed().isEmpty()) return std::nullopt;
    return config::launchFor(encodePlugin, wavePath);
}

}  // namespace kova::convert
