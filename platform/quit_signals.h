#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into the Qt signal quitRequested(), delivered
// on the thread of this object, so that a quit from outside (logout, kill, Ctrl+C)
// runs the normal save-and-quit path on the UI thread instead of dying mid-write.
//
// The C handler only writes one byte to a socket pair (async-signal-safe); a
// QSocketNotifier reads it in the event loop. Only one QuitSignals is active per
// process; the destructor puts the previous handlers back.

#include <QObject>

#include <array>
#include <signal.h>

class QSocketNotifier;

namespace kova::platform {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the handlers could not be installed or another QuitSignals is active.
    bool isActive() const { return m_active; }
    // The last signal number that was turned into quitRequested(), 0 before any.
    int lastSignal() const { return m_lastSignal; }

signals:
    // Emitted once per batch of pending signals; receivers must tolerate repeats
    // (a second Ctrl+C while saving).
    void quitRequested();

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_previous{};
    bool m_active = false;
    int m_lastSignal = 0;
};

}  // namespace kova::platform
