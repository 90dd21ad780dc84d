// The program's argument list read as a command line: an argument equal to
// an option is an option (in order); the first other argument is the file,
// resolved against the working folder of the start that gave it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kova::platform {
class InstanceLink;
}

namespace kova::app {

struct CommandLine {
    QString file;         // absolute path; empty when none was given
    QStringList options;  // in the order given
};

// True for every option the program knows ("/p", "/scr3", "/eq15", ...),
// compared exactly and case-sensitively.
bool isOption(const QString& argument);

CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder);

// A forwarded file is opened only when its name ends in one of the audio
// extensions (any case).
bool hasAudioExtension(const QString& path);

// "/pchu" and "/pchd": ten per cent up or down within 50..300.
inline int pitchUp(int percent) {
    return percent > 289 ? 300 : percent + 10;
}
inline int pitchDown(int percent) {
    return percent < 61 ? 50 : percent - 10;
}

// --- one instance per user -----------------------------------------------------

// Takes the instance lock, or hands the command line to the running player.
// Returns nothing when this process is the first instance and goes on; else
// the exit code (0 when handed over or when there was nothing to hand over,
// 1 on failure, said on stderr and, when the player cannot start at all, in a
// message box). Needs the application object.
std::optional<int> becomeFirstOrHandOver(platform::InstanceLink& link, const QStringList& arguments,
                                         const QString& workingFolder);

}  // namespace kova::app
