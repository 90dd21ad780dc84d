#include "panels/panel_pair.h"

#include "config/player_flags.h"
#include "config/settings.h"
#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/title_area.h"
#include "panels/win_move.h"

namespace kova::panels {

using config::Key;

PanelPair::PanelPair(Form1& main, Form8& shade, config::Settings& settings, config::PlayerFlags& flags, QObject* parent)
    : QObject(parent), m_main(main), m_shade(shade), m_settings(settings), m_flags(flags) {
    connect(main.btTitle, &TitleArea::dragMoved, this, [this] { m_flags.PanelShifted = false; });
    connect(main.btTitle, &TitleArea::dragFinished, this, [this] { onDragFinished(&m_main); });
    connect(&shade, &Form8::dragFinished, this, [this] { onDragFinished(&m_shade); });
    connect(&main, &Form1::levelLinesChanged, &shade, &Form8::setLevelLines);
    m_shade.setStateMode(m_settings.boolean(Key::StateModeS));
}

void PanelPair::onDragFinished(QWidget* panel) {
    // A release that reaches the hidden panel (the end of the double click
    // that switched panels) must not lock the new one before it is placed.
    if (!panel->isVisible()) return;
    if (m_settings.st.TxtTagOutPut.trimmed().toDouble() == 1) LockPanelsToWorkArea();
}

bool PanelPair::shadeShown() const {
    return m_shade.isVisible();
}

QWidget& PanelPair::current() const {
    if (m_shade.isVisible()) return m_shade;
    if (m_main.isVisible()) return m_main;
    return m_settings.st.TxtWindow == QLatin1String("1") ? static_cast<QWidget&>(m_shade) : m_main;
}

void PanelPair::showShade() {
    m_shade.move(m_main.pos());
    m_settings.st.TxtWindow = QStringLiteral("1");
    m_main.hide();
    m_shade.show();
    // The docked lyrics window moves under this panel once it exists.
}

void PanelPair::showMain() {
    m_main.move(m_shade.pos());
    m_settings.st.TxtWindow = QStringLiteral("0");
    m_shade.hide();
    m_main.show();
    // Always, whatever the edge-lock setting says.
    LockPanelsToWorkArea();
}

void PanelPair::switchPanels() {
    if (m_shade.isVisible())
        showMain();
    else
        showShade();
}

bool PanelPair::startInShadePanel(bool fileFromCommandLine) {
    m_shade.setStateMode(m_settings.boolean(Key::StateModeS));
    // Only with a remembered file: a file named on the command line, or none
    // at all, starts in the main panel; so does tray-only mode.
    const bool remembered = !fileFromCommandLine && !m_settings.st.diswin.isEmpty();
    const bool window = m_settings.number(Key::Window) != 0;
    const bool task = m_settings.number(Key::Task) == 1;
    m_settings.st.TxtWindow = QStringLiteral("0");
    if (!remembered || !window || task) return false;
    showShade();
    return true;
}

void PanelPair::cmdPanelMode(bool shadePanel) {
    if (m_flags.ControlledMode) return;
    if (shadePanel) {
        m_shade.move(current().pos());
        m_main.hide();
        m_shade.show();
    } else {
        m_main.move(current().pos());
        m_shade.hide();
        m_main.show();
    }
    m_settings.st.TxtWindow = shadePanel ? QStringLiteral("1") : QStringLiteral("0");
    m_settings.st.TxtTask = QStringLiteral("0");
    if (m_settings.st.TxtTaskState != QLatin1String("1")) m_settings.st.TxtTaskState = QStringLiteral("0");
}

void PanelPair::cmdTrayOnly() {
    if (m_flags.ControlledMode) return;
    m_settings.st.TxtTaskState = QStringLiteral("0");
    m_settings.st.TxtTask = QStringLiteral("1");
    // Hiding both panels is only safe with a tray icon to bring them back.
    if (!trayIconShown || !trayIconShown()) return;
    m_main.hide();
    m_shade.hide();
}

void PanelPair::setControlled() {
    m_main.setEnabled(false);
    m_shade.setEnabled(false);
    m_flags.ControlledMode = true;
}

void PanelPair::btScr_Click() {
    QWidget& panel = current();
    const ScreenStep step = screenCycleStep(m_flags.ScrState, geometryTwips(&panel).size(), GetWorkArea(&panel),
                                            screenGeometryTwips(&panel));
    moveTwips(&panel, step.topLeft);
    m_flags.ScrState = step.nextState;
    // Both panels share the position; the docked lyrics window follows once
    // it exists.
    (&panel == &m_main ? static_cast<QWidget&>(m_shade) : m_main).move(panel.pos());
}

void PanelPair::ChgMoveScr() {
    if (m_main.isVisible() || m_shade.isVisible()) btScr_Click();
}

void PanelPair::btMin_Click() {
    QWidget& panel = current();
    // Only the panel in use: the hidden one stays hidden.
    if (!panel.isVisible()) return;
    if (m_settings.st.TxtTaskState == QLatin1String("0")) {
        // Reachable again through the tray icon; without one there would be
        // no way back, so minimise instead.
        if (trayIconShown && trayIconShown())
            panel.hide();
        else
            panel.showMinimized();
    } else if (m_settings.st.TxtTaskState == QLatin1String("1")) {
        panel.showMinimized();
    }
}

void PanelPair::LockPanelsToWorkArea() {
    for (QWidget* w : {static_cast<QWidget*>(&m_main), static_cast<QWidget*>(&m_shade)}) {
        if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) continue;
        moveTwips(w, lockToWorkArea(geometryTwips(w), GetWorkArea(w)));
    }
}

void PanelPair::setAlwaysOnTop(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(&m_main), static_cast<QWidget*>(&m_shade)}) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) w->show();  // changing window flags hides a shown window
    }
    m_settings.st.LbFront = on ? QStringLiteral("1") : QStringLiteral("0");
    m_settings.st.LbFrontState = QStringLiteral("1");
}

void PanelPair::storeGeometry() {
    // Positions are saved from the main panel even while the shade panel is
    // in use: both share one place.
    if (m_shade.isVisible()) m_main.move(m_shade.pos());
    m_main.storeGeometry();
}

}  // namespace kova::panels
