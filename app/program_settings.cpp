// The program's side of the settings window and the effect link: opening
// Form6 with the hooks that reach the panels and the tray, key Z, and the
// effect link's senders wired to the player and the sound state.
#include <QFileDialog>
#include <QScreen>

#include "app/program.h"
#include "config/external_app.h"
#include "panels/form1.h"
#include "platform/program_start.h"
#include "settings/form6.h"

namespace kova::app {

using panels::ActionId;

// Forwards player and sound-state signals to the effect link so it follows transport, file, seek,
// volume, speed and pitch; each connection uses the effect object as its context, so it is dropped
// if that object is destroyed.
void Program::connectEffectLink() {
    connect(&player, &player::Player::transportCommand, &effect, &effect::VeLink::sendCommand);
    // The link is told on every open attempt, not only on successful ones, and sendFile gets no
    // path from the signal.
    connect(&player, &player::Player::openAttempted, &effect, [this] { effect.sendFile(); });
    connect(&player, &player::Player::seekJumped, &effect, &effect::VeLink::sendSeek);
    // Volume goes out as the left and right bar values read when the signal fires, not as the
    // signal's own arguments.
    connect(&sound, &sound::SoundState::volumeChanged, &effect,
            [this] { effect.sendVolume(sound.leftBar(), sound.rightBar()); });
    connect(&sound, &sound::SoundState::speedChanged, &effect, &effect::VeLink::sendSpeed);
    // The pitch label shows what the engine applies; so does the link.
    connect(&sound, &sound::SoundState::pitchChanged, &effect, [this] { effect.sendPitch(sound.pitchInForce()); });
    // Here the flag means information, so true gives an Information box; the Form6 hook below
    // takes the opposite sense, where true means warning.
    connect(&effect, &effect::VeLink::message, this, [this](bool information, const QString& text) {
        showMessage(information ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("KOVA PLAYER"), text);
    });
}

settings::Form6* Program::form6() const {
    return m_form6;
}

// Matches the panels to the tray setting: TxtTask "1" asks for the tray icon and hides both
// panels, but only when the tray-icon query says it is shown; otherwise the shade panel (form8) or
// the main panel (form1) is shown and the other hidden.
void Program::applyTrayMode() {
    // An unset trayIconShown hook counts as no icon, which keeps the panels visible.
    const bool trayIcon = panels.trayIconShown && panels.trayIconShown();
    if (settings.st.TxtTask == QLatin1String("1")) {
        emit trayIconWanted(true);
        // Never hide the last window into a tray that is not there.
        if (trayIcon) {
            form1.hide();
            form8.hide();
        }
    } else if (panels.shadeShown()) {
        form1.hide();
        form8.show();
    } else {
        form8.hide();
        form1.show();
    }
}

// Opens the settings window once; while it exists, a second click only brings it to the front.
void Program::btConfig_Click() {
    if (m_form6) {
        m_form6->raise();
        m_form6->activateWindow();
        return;
    }
    settings::Form6Hooks h;
    h.showMessage = [this](bool warning, const QString& text) {
        showMessage(warning ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("KOVA PLAYER"), text);
    };
    h.setTrayIcon = [this](bool shown) { emit trayIconWanted(shown); };
    h.setOpenMainPanelEnabled = [this](bool enabled) { emit openMainPanelEnabled(enabled); };
    h.panelsVisible = [this] { return form1.isVisible() || form8.isVisible(); };
    h.applyTrayMode = [this] { applyTrayMode(); };
    h.setViewOff = [this](bool off) { form1.setViewOff(off); };
    h.viewInterval = [this] { return form1.TimeView.interval(); };
    h.setViewInterval = [this](int ms) { form1.TimeView.setInterval(ms); };
    h.setAlwaysOnTop = [this](bool on) {
        actions.setChecked(ActionId::AlwaysOnTop, on);
        panels.setAlwaysOnTop(on);
    };
    // With countdown true and jikan already hidden, the countdown label is taken as shown and
    // nothing changes; otherwise jikan and TimJikan swap so exactly one is visible.
    h.showCountdown = [this](bool countdown) {
        if (countdown && form1.jikan->isHidden()) return;  // shown already
        form1.jikan->setVisible(!countdown);
        form1.TimJikan->setVisible(countdown);
    };
    setLyricsHooks(h);
    // The label is set only when the text differs, so repeated reports of the same channels leave
    // it alone.
    h.showChannels = [this](const QString& text) {
        if (form1.lbChannels->text() != text) form1.lbChannels->setText(text);
    };
    h.skinName = [this] { return skinName(); };
    h.changeSkin = [this] { showSkinWindow(); };
    // A chooseProgram override, when set, replaces the file dialog; otherwise the dialog opens
    // over the settings window.
    h.chooseProgram = [this](const QString& caption) {
        if (chooseProgram) return chooseProgram(caption);
        return QFileDialog::getOpenFileName(m_form6, caption);
    };
    h.openSoundSettings = [this] { return openSoundSettings ? openSoundSettings() : platform::openSoundSettings(); };
    // The current panel becomes the parent only if it is visible; otherwise the window is created
    // with no parent.
    QWidget& owner = panels.current();
    auto* w = new settings::Form6(settings::Form6Core{settings, player, sound, effect}, std::move(h),
                                  owner.isVisible() ? &owner : nullptr);
    m_form6 = w;
    // Application-modal: other windows of the program take no input while it is open.
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    // Centred on the screen.
    if (QScreen* s = w->screen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        w->move(r.topLeft());
    }
    w->raise();
    w->activateWindow();
}

// Starts the configured external application and warns with the not-registered text when that
// fails.
void Program::CmdApOpen_Click() {
    if (!config::startExternalApplication(settings))
        showMessage(QMessageBox::Warning, QStringLiteral("KOVA PLAYER"), QString::fromUtf16(config::kNotRegistered));
}

}  // namespace kova::app
