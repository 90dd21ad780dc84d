// The command line's options, run in order: at start-up after the settings
// are loaded, and for every command line a second start forwards. An option
// that matches nothing is skipped.
#include "app/command_line.h"
#include "app/program.h"
#include "sound/equalizer.h"
#include "sound/frm_ge.h"

#include <iterator>

namespace kova::app {
namespace {

// "/pch0" .. "/pch5" set these pitches.
constexpr int kPitchSteps[] = {50, 100, 150, 200, 250, 300};

int numberAfter(const QString& option, int prefixLength) {
    return option.mid(prefixLength).toInt();
}

}  // namespace

void Program::CommandLineSplit(const QStringList& options) {
    using panels::ActionId;
    for (const QString& o : options) {
        if (o == QLatin1String("/p")) {
            actions.trigger(ActionId::Play);
        } else if (o == QLatin1String("/s")) {
            actions.trigger(ActionId::Stop);
        } else if (o == QLatin1String("/m")) {
            actions.trigger(ActionId::Pause);
        } else if (o == QLatin1String("/f")) {
            actions.trigger(ActionId::FadeOutNow);
        } else if (o == QLatin1String("/r1") || o == QLatin1String("/r0")) {
            sound.setRepeat(o.endsWith(QLatin1Char('1')));
        } else if (o == QLatin1String("/i1") || o == QLatin1String("/i0")) {
            sound.setFadeIn(o.endsWith(QLatin1Char('1')));
        } else if (o == QLatin1String("/o1") || o == QLatin1String("/o0")) {
            sound.setFadeOut(o.endsWith(QLatin1Char('1')));
        } else if (o == QLatin1String("/n") || o == QLatin1String("/w")) {
            panels.cmdPanelMode(o == QLatin1String("/w"));
            if (!player.flags.ControlledMode) actions.setEnabled(ActionId::MainPanel, true);
        } else if (o == QLatin1String("/h")) {
            if (player.flags.ControlledMode) continue;
            // The icon first: the panels hide only into an icon that is up.
            settings.st.TxtTaskState = QStringLiteral("0");
            taskJ.TaskJState();
            panels.cmdTrayOnly();
            actions.setEnabled(ActionId::MainPanel, true);
        } else if (o.startsWith(QLatin1String("/scr"))) {
            if (player.flags.ControlledMode) continue;
            player.flags.ScrState = numberAfter(o, 4) + 1;
            panels.ChgMoveScr();
        } else if (o == QLatin1String("/pchu")) {
            sound.setPitch(pitchUp(sound.pitch()));
        } else if (o == QLatin1String("/pchd")) {
            sound.setPitch(pitchDown(sound.pitch()));
        } else if (o.startsWith(QLatin1String("/pch"))) {
            // Callers pass options as given; a step outside the table is skipped.
            const int step = numberAfter(o, 4);
            if (step >= 0 && step < int(std::size(kPitchSteps))) sound.setPitch(kPitchSteps[step]);
        } else if (o == QLatin1String("/d")) {
            panels.setControlled();
            emit trayIconRemovalRequested();
        } else if (o == QLatin1String("/eqd")) {
            // The equalizer window's "OK".
            sound.reloadEqualizer();
            if (m_frmGE) m_frmGE->close();
        } else if (o.startsWith(QLatin1String("/eq"))) {
            sound.applyEqPattern(sound::eqMenuIndexOfOption(numberAfter(o, 3)));
        } else if (o == QLatin1String("/a")) {
            settings.st.TxtStartUp = QStringLiteral("1");
        } else if (o == QLatin1String("/x")) {
            end_Click();
            return;  // the program is ending: later options never run
        }
        // "/u" is for the early pass only.
    }
}

}  // namespace kova::app
