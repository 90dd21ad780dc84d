// The external application of the settings window ("App1", started by its
// "Open" button and by the key Z) and the encoder program ("EncodePlugin",
// its "Config" button): how a stored text becomes a program and its
// arguments. Programs start with an argument list, never through a shell,
// so nothing in the text or the file name can run anything else.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kova::config {

class Settings;

struct Launch {
    QString program;
    QStringList arguments;
};

// The text names an existing file as a whole (a path with blanks, as the
// file dialog gives it): that program without arguments. Otherwise it is
// split as a command line (quotes group, nothing is expanded): the first
// word is the program, the rest its arguments. `file`, when not empty, is
// added as one more argument, blanks and all. nullopt for an empty text.
std::optional<Launch> launchFor(const QString& text, const QString& file = {});

// The "Open" button and Z: the external application, given the current
// file when "外部出力時にロード中のファイル名を渡す" is on. False when it
// could not be started.
bool startExternalApplication(const Settings& settings);
// The "Config" button: the encoder program. False when it could not start.
bool startEncoderProgram(const QString& text);

// Said when either cannot be started.
inline constexpr char16_t kNotRegistered[] = u"アプリケーションが正しく登録されていないため、実行できません";

}  // namespace kova::config
