#include "tray/tray_host.h"

#include <QCursor>
#include <QSystemTrayIcon>
#include <QTimer>

namespace kova::tray {
namespace {

class SystemTrayHost : public TrayHost {
public:
    SystemTrayHost() {
        m_available = QSystemTrayIcon::isSystemTrayAvailable();
        connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger)
                emit leftClicked();
            else if (r == QSystemTrayIcon::Context)
                emit rightClicked(QCursor::pos());
        });
        // Qt tells no one when a tray appears or goes; a look every two
        // seconds costs nothing and finds a restarted panel.
        m_watch.setInterval(2000);
        connect(&m_watch, &QTimer::timeout, this, [this] {
            const bool now = QSystemTrayIcon::isSystemTrayAvailable();
            if (now == m_available) return;
            m_available = now;
            if (!now) m_icon.hide();
            emit availabilityChanged(now);
        });
        m_watch.start();
    }
    bool available() const override { return m_available; }
    void place(const QIcon& icon, const QString& tip) override {
        if (!m_available) return;
        m_icon.setIcon(icon);
        m_icon.setToolTip(tip);
        // Shown again: a tray that restarted since gets the icon anew.
        m_icon.hide();
        m_icon.show();
    }
    void remove() override { m_icon.hide(); }
    bool placed() const override { return m_available && m_icon.isVisible(); }

private:
    QSystemTrayIcon m_icon;
    QTimer m_watch;
    bool m_available = false;
};

}  // namespace

std::unique_ptr<TrayHost> makeSystemTrayHost() {
    return std::make_unique<SystemTrayHost>();
}

}  // namespace kova::tray
