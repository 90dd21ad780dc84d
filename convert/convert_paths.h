// The names the conversions give their results, and the check every window
// makes before it hands a target to the engine: a target is never the source
// and never replaces a file without the user's word.
#pragma once

#include <QString>

#include "config/external_app.h"

namespace kova::convert {

// "a.mp3" -> "a.mp3.wav" (the source's extension stays).
QString decodeOutputPath(const QString& source);
// "take1.wav" -> "take1.mp3": the last four characters give way to ".mp3".
QString encodeOutputPath(const QString& source);
// The RIFF window's kinds, by the value the tray item sets.
enum class RiffConvKind { ToMp3 = 1, ToRmp = 2, ToWav = 3 };
// With `changeExtension` the last four characters give way to the kind's
// extension (".mp3", ".rmp", ".wav"); without, the source itself.
QString riffTargetPath(const QString& source, RiffConvKind kind, bool changeExtension);
// "x.mid" -> "x.mid.wav"; its MP3: "x.mid.mp3".
QString midiRecordingPath(const QString& midi);
QString midiMp3Path(const QString& midi);

enum class TargetCheck {
    Free,      // nothing of that name: write it
    Exists,    // a file of that name exists: ask before replacing it
    IsSource,  // the target is the source (same path or the same file)
};
TargetCheck checkTarget(const QString& source, const QString& target);

// Said when the target would be the source.
inline constexpr char16_t kTargetIsSource[] = u"変換元と同じファイルには書き込めません。";
// The question before an existing file is replaced; %1 is its name.
inline constexpr char16_t kAskOverwrite[] = u"同名ファイルが存在します。上書きしますか？\n%1";

// The outside encoder of the extension page ("EncodePlugin") with the WAVE
// file as one argument, blanks and quotes and all. nullopt when no program
// is set.
std::optional<config::Launch> outsideEncoderLaunch(const QString& encodePlugin, const QString& wavePath);

}  // namespace kova::convert
