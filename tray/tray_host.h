// The notification area as the tray owner sees it: place the icon (add or
// replace), remove it, and the clicks on it. The desktop's tray is one
// implementation; tests put in their own. GUI thread only.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>

#include <memory>

namespace kova::tray {

class TrayHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Whether the desktop has a notification area now.
    virtual bool available() const = 0;
    virtual void place(const QIcon& icon, const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool placed() const = 0;

signals:
    void leftClicked();
    void rightClicked(const QPoint& globalPos);
    // The notification area came or went (a panel restarted, say).
    void availabilityChanged(bool available);
};

// The desktop's notification area (QSystemTrayIcon). It looks every few
// seconds whether a tray came or went.
std::unique_ptr<TrayHost> makeSystemTrayHost();

}  // namespace kova::tray
