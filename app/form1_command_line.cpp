// The command line's options, run in order on the main panel: at start-up
// after the settings are loaded, and for every command line a second start
// forwards. An option that matches nothing is skipped.
#include "app/command_line.h"
#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/widgets/volume_bar.h"
#include "sound/equalizer.h"

namespace kova::panels {
namespace {

// "/pch0" .. "/pch5" set these pitches.
constexpr int kPitchSteps[] = {50, 100, 150, 200, 250, 300};

int numberAfter(const QString& option, int prefixLength) {
    return option.mid(prefixLength).toInt();
}

}  // namespace

void Form1::CommandLineSplit(const QStringList& options) {
    for (const QString& o : options) {
        if (o == QLatin1String("/p")) {
            btplay_Click();
        } else if (o == QLatin1String("/s")) {
            btstop_Click();
        } else if (o == QLatin1String("/m")) {
            btPause_Click();
        } else if (o == QLatin1String("/f")) {
            cmdFadeOutNow_Click();
        } else if (o == QLatin1String("/r1")) {
            RepeatOn();
        } else if (o == QLatin1String("/r0")) {
            RepeatOff();
        } else if (o == QLatin1String("/i1")) {
            FadeInOn();
        } else if (o == QLatin1String("/i0")) {
            FadeInOff();
        } else if (o == QLatin1String("/o1")) {
            FadeOutOn();
        } else if (o == QLatin1String("/o0")) {
            FadeOutOff();
        } else if (o == QLatin1String("/n") || o == QLatin1String("/w")) {
            cmdPanelMode(o == QLatin1String("/w"));
        } else if (o == QLatin1String("/h")) {
            cmdTrayOnly();
        } else if (o.startsWith(QLatin1String("/scr"))) {
            if (flags.ControlledMode) continue;
            flags.ScrState = numberAfter(o, 4) + 1;
            ChgMoveScr();
        } else if (o == QLatin1String("/pchu")) {
            hscPitch->setValue(app::pitchUp(hscPitch->value()));
        } else if (o == QLatin1String("/pchd")) {
            hscPitch->setValue(app::pitchDown(hscPitch->value()));
        } else if (o.startsWith(QLatin1String("/pch"))) {
            hscPitch->setValue(kPitchSteps[numberAfter(o, 4)]);
        } else if (o == QLatin1String("/d")) {
            cmdControlledMode();
        } else if (o == QLatin1String("/eqd")) {
            GeqCmdReload();
        } else if (o.startsWith(QLatin1String("/eq"))) {
            GeqCmdLine(sound::eqMenuIndexOfOption(numberAfter(o, 3)));
        } else if (o == QLatin1String("/a")) {
            st.TxtStartUp = QStringLiteral("1");
        } else if (o == QLatin1String("/x")) {
            end_Click();
            return;  // the program is ending: later options never run
        }
        // "/u" is for the early pass only.
    }
}

void Form1::cmdTrayOnly() {
    if (flags.ControlledMode) return;
    st.TxtTaskState = QStringLiteral("0");
    st.TxtTask = QStringLiteral("1");
    menus.noTrayIcon = false;
    menus.trayOnly = true;
    menus.mnuhEnabled = true;
    // Hiding both panels is only safe with a tray icon to bring them back.
    if (!trayIconShown || !trayIconShown()) return;
    hide();
    if (form8) form8->hide();
}

void Form1::cmdControlledMode() {
    setEnabled(false);
    if (form8) form8->setEnabled(false);
    menus.noTrayIcon = true;
    flags.ControlledMode = true;
    emit trayIconRemovalRequested();
}

}  // namespace kova::panels
