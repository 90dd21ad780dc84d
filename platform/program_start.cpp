/*
 * Starts outside programs detached and opens a sound settings tool by trying a fixed list of
 * candidates in order.
 */
#include "platform/program_start.h"

#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace kova::platform {

bool startProgram(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

bool openSoundSettings() {
    const std::pair<const char*, QStringList> choices[] = {
        {"pavucontrol", {}},
        {"pavucontrol-qt", {}},
        {"gnome-control-center", {QStringLiteral("sound")}},
        {"systemsettings", {QStringLiteral("kcm_pulseaudio")}},
    };
    for (const auto& [name, arguments] : choices) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name));
        // A tool that is installed but fails to start does not end the search; the next candidate
        // is tried.
        if (!program.isEmpty() && startProgram(program, arguments)) return true;
    }
    return false;
}

}  // namespace kova::platform
