// The tray owner's icon: placing, refreshing and removing it, and its clicks.
#include "tray/task_j.h"

#include <QMenu>

#include "config/settings.h"
#include "panels/action_registry.h"
#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/panel_pair.h"
#include "player/player.h"
#include "tray/tray_icons.h"

namespace kova::tray {

using panels::ActionId;

TaskJ::TaskJ(const TrayParts& parts, std::unique_ptr<TrayHost> host) : m_parts(parts), m_host(std::move(host)) {
    ConfigTimer.setSingleShot(true);
    ConfigTimer.setInterval(50);
    connect(&ConfigTimer, &QTimer::timeout, this, [this] { m_parts.actions.trigger(ActionId::SettingsWindow); });
    buildMenus();
    connectHost();
    player::Player& p = m_parts.player;
    connect(&p, &player::Player::stateChanged, this, &TaskJ::followState);
    connect(&p, &player::Player::trayRefreshRequested, this, &TaskJ::TaskJState);
    followState(p.state());
    m_parts.actions.bind(ActionId::MainPanel, [this] { mnuh_Click(); });
    // Enabled only while the main panel is hidden: the panels' right-click
    // rule and the icon's right click set it.
    m_parts.actions.setEnabled(ActionId::MainPanel, false);
}

TaskJ::~TaskJ() {
    for (QMenu* m : {mnuPopup, PopUpPgm, PopUpConv, PgmDel, FileList}) delete m;
}

void TaskJ::setHost(std::unique_ptr<TrayHost> host) {
    if (m_host) m_host->remove();
    m_host = std::move(host);
    m_playIcon.reset();
    connectHost();
}

void TaskJ::connectHost() {
    if (!m_host) m_host = makeSystemTrayHost();
    connect(m_host.get(), &TrayHost::leftClicked, this, &TaskJ::iconLeftClick);
    connect(m_host.get(), &TrayHost::rightClicked, this, &TaskJ::iconRightClick);
    connect(m_host.get(), &TrayHost::availabilityChanged, this, [this](bool available) {
        m_playIcon.reset();
        if (available) {
            // A tray that appeared later in the session takes the icon.
            TaskJState();
            return;
        }
        // The tray went with the icon: a panel hidden into it must not stay
        // out of reach.
        if (!m_parts.form1.isVisible() && !m_parts.form8.isVisible() && !m_parts.player.flags.ControlledMode)
            m_parts.panels.current().show();
    });
}

void TaskJ::followState(int state) {
    m_picture = pictureOfState(state);
    const QIcon icon = trayIcon(m_picture);
    // The panels' window icons (taskbar, switcher) are the tray picture.
    m_parts.form1.setWindowIcon(icon);
    m_parts.form8.setWindowIcon(icon);
}

void TaskJ::TaskJStart() {
    m_loaded = true;
    const config::Settings& s = m_parts.settings;
    if (s.st.TxtTaskState == QLatin1String("1") || m_parts.player.flags.ControlledMode) return;
    followState(m_parts.player.state());
    m_playIcon.reset();
    TaskJState();
}

void TaskJ::TaskJState() {
    const config::Settings& s = m_parts.settings;
    if (s.st.TxtTaskState == QLatin1String("1") || m_parts.player.flags.ControlledMode) return;
    if (!m_loaded || !m_host->available()) return;
    // While a file plays the icon is placed once: every tick asks.
    if (!m_playIcon.placeNow(m_picture)) return;
    m_host->place(trayIcon(m_picture), trayTip(s.st.diswin));
}

void TaskJ::TaskJKill() {
    m_host->remove();
    m_playIcon.reset();
}

bool TaskJ::iconShown() const {
    const config::Settings& s = m_parts.settings;
    return s.st.TxtTaskState != QLatin1String("1") && !m_parts.player.flags.ControlledMode && m_host->available() &&
           m_host->placed();
}

void TaskJ::iconLeftClick() {
    config::Settings& s = m_parts.settings;
    if (settingsWindowOpen() || s.st.TxtTask != QLatin1String("0")) return;
    panels::Form1& main = m_parts.form1;
    if (main.isVisible()) {
        m_parts.form8.hide();
        main.hide();
        return;
    }
    m_parts.form8.hide();
    main.show();
    main.raise();
    main.activateWindow();
    if (s.st.LbFront == QLatin1String("1")) m_parts.panels.setAlwaysOnTop(true);
}

void TaskJ::iconRightClick(const QPoint& globalPos) {
    const bool trayOnly = m_parts.settings.st.TxtTask == QLatin1String("1");
    m_parts.actions.setEnabled(ActionId::MainPanel, !m_parts.form1.isVisible() && !trayOnly);
    MainF10(globalPos);
}

void TaskJ::mnuh_Click() {
    if (m_parts.panels.shadeShown()) {
        // As the shade panel's restore button does.
        m_parts.actions.trigger(ActionId::ShadePanel);
        return;
    }
    if (m_parts.settings.st.TxtTask != QLatin1String("0")) return;
    m_parts.form8.hide();
    m_parts.form1.show();
    m_parts.form1.raise();
    m_parts.form1.activateWindow();
}

}  // namespace kova::tray
