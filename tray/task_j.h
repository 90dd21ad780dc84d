// TaskJ, the tray owner: the notification-area icon (its picture follows
// the player's state, its tip names the current file) and the program's
// five popup menus. Every menu item is a view of one action of the
// registry: its enabled state and check mark are the action's, and
// choosing it triggers the action.
//
// Without a notification area (or with "no tray icon", or in controlled
// mode) there is no icon, and nothing hides a panel into it. GUI thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

#include "panels/actions.h"
#include "tray/tray_host.h"
#include "tray/tray_logic.h"

class QAction;
class QMenu;

namespace kova::config {
class Settings;
}
namespace kova::player {
class Player;
}
namespace kova::panels {
class ActionRegistry;
class Form1;
class Form8;
class PanelPair;
}  // namespace kova::panels

namespace kova::tray {

struct TrayParts {
    config::Settings& settings;
    player::Player& player;
    panels::ActionRegistry& actions;
    panels::PanelPair& panels;
    panels::Form1& form1;
    panels::Form8& form8;
};

class TaskJ : public QObject {
    Q_OBJECT

public:
    explicit TaskJ(const TrayParts& parts, std::unique_ptr<TrayHost> host = makeSystemTrayHost());
    ~TaskJ() override;

    // Replaces the notification area (tests). The old icon goes with it.
    void setHost(std::unique_ptr<TrayHost> host);
    TrayHost& host() const { return *m_host; }

    // ---- the icon
    void TaskJStart();  // prepares the owner and places the icon
    void TaskJState();  // (re)places the icon with the current picture and tip
    void TaskJKill();   // removes the icon
    // The icon is up: a hidden panel can come back through it.
    bool iconShown() const;
    TrayPicture picture() const { return m_picture; }
    bool playIconFlag() const { return m_playIcon.isSet(); }

    // ---- the icon's clicks
    void iconLeftClick();                          // shows or hides the main panel
    void iconRightClick(const QPoint& globalPos);  // the main popup menu

    // ---- the popups, at a screen point
    void MainF10(const QPoint& globalPos);     // mnuPopup
    void MainFile(const QPoint& globalPos);    // FileList, for the file-selection window
    void PgmClick(const QPoint& globalPos);    // PopUpPgm
    void mnuConvert(const QPoint& globalPos);  // PopUpConv
    void DelClick(const QPoint& globalPos);    // PgmDel

    // ---- hooks for windows that come later
    // Whether the settings window is open (a left click on the icon then
    // does nothing).
    std::function<bool()> settingsWindowOpen = [] { return false; };
    // Wires a conversion item to its window, shown modal by `open`. The
    // encode, decode and MIDI items first ask to stop playback (answered
    // No, nothing happens), then stop and end program play. An empty
    // `open` disables the item again.
    void setConversionWindow(panels::ActionId id, std::function<void()> open);

    // ---- the menus (named as the program names them; the items carry
    // their names as object names)
    QMenu *mnuPopup, *PopUpPgm, *PopUpConv, *PgmDel, *FileList;
    // Opens the settings window 50 ms after its item was chosen, once the
    // menu has gone.
    QTimer ConfigTimer;
    // The item named `name` in any of the menus; null when none.
    QAction* item(const QString& name) const;

private:
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, panels::ActionId id);
    QMenu* addSubmenu(QMenu* menu, const char* name, const QString& caption);
    void popup(QMenu* menu, const QPoint& globalPos);
    void followState(int state);
    void mnuh_Click();
    void stopAndOpen(const QString& question, const std::function<void()>& open);
    void connectHost();

    TrayParts m_parts;
    std::unique_ptr<TrayHost> m_host;
    TrayPicture m_picture = TrayPicture::Stopped;
    PlayIconFlag m_playIcon;
    // Start-up's last step loads the tray owner; refreshes asked for before
    // it (while the settings are still being read) place nothing.
    bool m_loaded = false;
};

}  // namespace kova::tray
