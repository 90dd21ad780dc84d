#pragma once

// Powering the machine off (the power-off timer's last step). Everything goes
// through systemShutdown() so that tests install a FakeShutdown; no test may
// reach the real request. As a second guard the real implementation refuses
// whenever the environment variable KOVA_NO_REAL_SHUTDOWN is set.

#include <QStringList>

#include <vector>

namespace kova::platform {

class SystemShutdown {
public:
    virtual ~SystemShutdown();
    // Asks the system to power off without forcing: logind may refuse (polkit,
    // inhibitors). True when the request was accepted. Called on the UI thread;
    // blocks for a bounded time.
    virtual bool powerOff() = 0;
};

// Asks systemd-logind through `systemctl poweroff` (then `loginctl poweroff`),
// started directly with an argument list, never through a shell.
class LogindShutdown final : public SystemShutdown {
public:
    bool powerOff() override;
    static bool refusedByEnvironment();
};

// Records the calls and answers with `result`.
class FakeShutdown final : public SystemShutdown {
public:
    bool powerOff() override;

    bool result = true;
    int calls = 0;
};

// The implementation in use (the real one unless a test replaced it).
SystemShutdown& systemShutdown();
// Installs `replacement` (not owned; must outlive its use); nullptr restores the real one.
void setSystemShutdown(SystemShutdown* replacement);

}  // namespace kova::platform
