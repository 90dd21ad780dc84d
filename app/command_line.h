// The program's argument list read as a command line: an argument equal to
// an option is an option (in order); the first other argument is the file,
// resolved against the working folder of the start that gave it. Arguments
// that look like options but are none are left out.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kova::platform {
class InstanceLink;
}

namespace kova::app {

struct CommandLine {
    QString file;         // absolute path; empty when none was given
    QStringList options;  // in the order given
    QStringList unknown;  // option-like arguments that are no option, in order
};

// True for every option the program knows ("/p", "/scr3", "/eq15", ...),
// compared exactly and case-sensitively.
bool isOption(const QString& argument);

// An argument meant as an option that the program does not know: it begins
// with "-", or it is "/" and a name without a further "/" ("/P", "/scr5"; a
// longer path is a file name), it is no option, and it names nothing that
// exists (relative to the working folder).
bool isUnknownOption(const QString& argument, const QString& workingFolder);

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

// --- before the application object exists -------------------------------------

// argv[1..] decoded as file names are. The application object is built from
// argv[0] alone, so Qt takes none of its own options ("-reverse", "-style")
// from what the user typed.
QStringList userArguments(int argc, char** argv);

enum class EarlyAction { None, PrintHelp, PrintVersion };

struct EarlyCommandLine {
    EarlyAction action = EarlyAction::None;  // the first of "--help"/"-h" and "--version"/"-v"
    QStringList unknownOptions;              // as parseCommandLine() finds them, but for those four
};

EarlyCommandLine earlyCommandLine(const QStringList& arguments, const QString& workingFolder);

// Every option of the table, one line each, in Japanese and English.
QString usageText();
QString versionText();

// The first thing a start does: prints the usage or the version to stdout and
// returns the exit code, or reports unknown options on stderr and returns
// nothing (the start goes on, without them).
std::optional<int> runEarlyCommandLine(const QStringList& arguments, const QString& workingFolder);

// --- one instance per user -----------------------------------------------------

// Takes the instance lock, or hands the command line to the running player.
// Returns nothing when this process is the first instance and goes on; else
// the exit code (0 when handed over or when there was nothing to hand over,
// 1 on failure, said on stderr and, when the player cannot start at all,
// through the notice of setCannotStartNotice).
// How the reason a player cannot start reaches a user without a terminal
// (the windows install a message box).
void setCannotStartNotice(std::function<void(const QString& text)> notice);
std::optional<int> becomeFirstOrHandOver(platform::InstanceLink& link, const QStringList& arguments,
                                         const QString& workingFolder);

}  // namespace kova::app
