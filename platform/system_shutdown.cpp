#include "platform/system_shutdown.h"

#include <QProcess>
#include <QtGlobal>

namespace kova::platform {
namespace {

// Long enough for a polkit agent to ask the user, short enough not to hang.
constexpr int kAnswerTimeoutMs = 60000;

SystemShutdown* g_replacement = nullptr;

enum class Outcome { Accepted, Refused, NotStarted };

Outcome request(const QString& program, const QStringList& arguments) {
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        delete process;
        return Outcome::NotStarted;
    }
    if (!process->waitForFinished(kAnswerTimeoutMs)) {
        // Still waiting (for a password, say): leave the request running rather
        // than kill it, which deleting the QProcess would do.
        return Outcome::Refused;
    }
    const bool accepted = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return accepted ? Outcome::Accepted : Outcome::Refused;
}

}  // namespace

SystemShutdown::~SystemShutdown() = default;

bool LogindShutdown::refusedByEnvironment() {
    return qEnvironmentVariableIsSet("KOVA_NO_REAL_SHUTDOWN");
}

bool LogindShutdown::powerOff() {
    if (refusedByEnvironment()) return false;
    const Outcome viaSystemctl = request(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
    if (viaSystemctl != Outcome::NotStarted) return viaSystemctl == Outcome::Accepted;
    return request(QStringLiteral("loginctl"), {QStringLiteral("poweroff")}) == Outcome::Accepted;
}

bool FakeShutdown::powerOff() {
    ++calls;
    return result;
}

SystemShutdown& systemShutdown() {
    static LogindShutdown real;
    return g_replacement ? *g_replacement : real;
}

void setSystemShutdown(SystemShutdown* replacement) {
    g_replacement = replacement;
}

}  // namespace kova::platform
