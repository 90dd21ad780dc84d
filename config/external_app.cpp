/*
 * Turns a stored settings text into a program and its arguments through launchFor, then hands them
 * to platform::startProgram. startExternalApplication reads the text and the current file from
 * Settings; startEncoderProgram takes the text directly and passes no file.
 */
#include "config/external_app.h"

#include <QFileInfo>
#include <QProcess>

#include "config/settings.h"
#include "platform/program_start.h"

namespace kova::config {

std::optional<Launch> launchFor(const QString& text, const QString& file) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    Launch launch;
    // This is checked before splitting, so a path with blanks such as "/opt/My Player/run" stays
    // one program.
    if (QFileInfo(trimmed).isFile()) {
        launch.program = trimmed;
    } else {
        QStringList words = QProcess::splitCommand(trimmed);
        if (words.isEmpty()) return std::nullopt;
        launch.program = words.takeFirst();
        launch.arguments = words;
    }
    if (!file.isEmpty()) launch.arguments << file;
    return launch;
}

bool startExternalApplication(const Settings& settings) {
    // The current file is passed only when TxtOFileName is exactly "1".
    const QString file = settings.st.TxtOFileName == QLatin1String("1") ? settings.st.diswin.trimmed() : QString();
    const std::optional<Launch> l = launchFor(settings.text(Key::App1), file);
    return l && platform::startProgram(l->program, l->arguments);
}

bool startEncoderProgram(const QString& text) {
    const std::optional<Launch> l = launchFor(text);
    return l && platform::startProgram(l->program, l->arguments);
}

}  // namespace kova::config
