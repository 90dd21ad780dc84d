// The program's side of the desktop's remote control: the MPRIS2 object
// made with the program's actions and published on a bus when main asks.
#include <QAction>

#include "app/program.h"
#include "desktop/mpris.h"

namespace kova::app {

using panels::ActionId;

void Program::makeMpris() {
    m_mpris = std::make_unique<desktop::Mpris>(desktop::MprisParts{
        player,
        sound,
        list,
        [this](ActionId id) { actions.trigger(id); },
        [this](ActionId id) { return actions.isEnabled(id); },
        [this] { raisePanel(); },
        [this](const QString& path) { dropFiles({path}); },
    });
    // What the desktop may offer follows the actions' enabled state.
    for (ActionId id : {ActionId::NextEntry, ActionId::Previous, ActionId::Play})
        connect(actions.action(id), &QAction::changed, m_mpris.get(), &desktop::Mpris::refresh);
}

bool Program::publishMpris(const QDBusConnection& bus) {
    return m_mpris->publish(bus);
}

void Program::raisePanel() {
    // A program under another's control shows no panel of its own.
    if (player.flags.ControlledMode || ended()) return;
    QWidget& panel = panels.current();
    if (panel.isMinimized())
        panel.showNormal();
    else
        panel.show();
    panel.raise();
    panel.activateWindow();
}

}  // namespace kova::app
