#include "platform/quit_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kova::platform {
namespace {

// Created once and kept for the life of the process: a handler running on some
// other thread during destruction must never write into a closed or reused fd.
int g_fds[2] = {-1, -1};
std::atomic<bool> g_taken{false};

extern "C" void onQuitSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking: if the pair is full, enough quit requests are pending already.
    const ssize_t written = ::write(g_fds[1], &byte, 1);
    (void)written;
    errno = savedErrno;
}

bool ensureSocketPair() {
    if (g_fds[0] >= 0) return true;
    return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_fds) == 0;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (g_taken.exchange(true)) {
        qWarning("QuitSignals: another instance is already active");
        return;
    }
    if (!ensureSocketPair()) {
        qWarning("QuitSignals: socketpair failed");
        g_taken = false;
        return;
    }
    m_notifier = new QSocketNotifier(g_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::drain);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &m_previous[i]);
    m_active = true;
}

QuitSignals::~QuitSignals() {
    if (!m_active) return;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    delete m_notifier;
    // Bytes of signals that arrived after the last drain must not leak into a
    // later instance.
    unsigned char buffer[64];
    while (::read(g_fds[0], buffer, sizeof buffer) > 0) {
    }
    g_taken = false;
}

void QuitSignals::drain() {
    unsigned char buffer[64];
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(g_fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        m_lastSignal = buffer[n - 1];
        any = true;
    }
    if (any) emit quitRequested();
}

}  // namespace kova::platform
