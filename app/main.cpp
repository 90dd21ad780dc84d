// KOVA PLAYER: one instance per user. A second start hands its command line
// to the running one and ends without touching the settings.
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "app/command_line.h"
#include "app/program.h"
#include "app/startup_marks.h"
#include "config/ini.h"
#include "config/settings.h"
#include "panels/frm_op.h"
#include "platform/instance_link.h"
#include "platform/quit_signals.h"

namespace {

// Placing and dragging a borderless window needs X11 semantics; Wayland lets
// no program place its windows. Prefer XWayland unless the user chose.
void choosePlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Whether a session bus is there to be reached. Without an address and
// without the user bus socket the D-Bus library would try to start a bus of
// its own (X11 autolaunch); a program without a bus runs without one.
bool sessionBusAvailable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

int main(int argc, char** argv) {
    // The command line before anything else: "--help" and "--version" end here,
    // touching neither the settings nor a running player.
    const QStringList arguments = kova::app::userArguments(argc, argv);
    const QString workingFolder = QDir::currentPath();
    if (const std::optional<int> exitCode = kova::app::runEarlyCommandLine(arguments, workingFolder)) return *exitCode;

    choosePlatform();
    int qtArgc = 1;  // argv[0] alone: Qt takes none of its options from the user's arguments
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA PLAYER"));
    QApplication::setQuitOnLastWindowClosed(false);

    kova::app::setCannotStartNotice([](const QString& text) {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
        QMessageBox::critical(nullptr, QStringLiteral("KOVA PLAYER"), text);
    });
    kova::platform::InstanceLink link;
    if (const std::optional<int> exitCode = kova::app::becomeFirstOrHandOver(link, arguments, workingFolder))
        return *exitCode;
    // What arrives while the startup screen runs (a second start's command
    // line, a quit signal) waits here for the panel, and is not lost.
    struct Pending {
        QList<QPair<QStringList, QString>> forwarded;
        bool quit = false;
    } pending;
    kova::platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &kova::platform::QuitSignals::quitRequested, &app,
                     [&pending] { pending.quit = true; });
    QObject::connect(&link, &kova::platform::InstanceLink::received, &app,
                     [&pending](const QStringList& args, const QString& folder) {
                         pending.forwarded.append({args, folder});
                     });
    link.listen();

    kova::app::installStartupMarks();

    // The early pass: "/u" (or "Op" in the settings) skips the startup screen.
    const bool skipScreen =
        kova::config::parseWholeNumber(kova::config::GetIni(QStringLiteral("Setting"), QStringLiteral("Op")))
                .value_or(0) != 0 ||
        arguments.contains(QStringLiteral("/u"));
    if (!skipScreen) {
        kova::panels::frmOp screen;
        // The animation was paced by a timer of about 16 ms resolution; at a
        // true 1 ms it would be over before anyone saw it.
        screen.setTickIntervalMs(16);
        screen.exec();
    }

    kova::app::Program program;
    kova::app::setStartupMarksPanel(&program.form1);
    program.startupScreenSkipped = skipScreen;
    if (!program.startUp(arguments, workingFolder)) return 1;
    QObject::disconnect(&quitSignals, nullptr, &app, nullptr);
    QObject::disconnect(&link, nullptr, &app, nullptr);
    QObject::connect(&quitSignals, &kova::platform::QuitSignals::quitRequested, &program,
                     &kova::app::Program::end_Click);
    QObject::connect(&link, &kova::platform::InstanceLink::received, &program, &kova::app::Program::receiveForwarded);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &program, [&program] {
        // The session is ending: keep the settings as a quit would.
        if (!program.ended()) program.SavKOVAini();
    });
    for (const auto& [args, folder] : pending.forwarded) {
        if (program.ended()) break;
        program.receiveForwarded(args, folder);
    }
    if (pending.quit && !program.ended()) program.end_Click();
    // The desktop's media keys and sound applet reach the player over MPRIS.
    if (!program.ended() && sessionBusAvailable()) program.publishMpris(QDBusConnection::sessionBus());
    // "/x" on the command line (or a quit that came early) has saved and
    // released everything already: the event loop must not start.
    if (program.ended()) return 0;
    return app.exec();
}
