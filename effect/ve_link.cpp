/*
 * Drives the outside effect program over a local socket. Each value is sent as one poke: an
 * encoded message written to the effect socket, followed by a wait for a single acknowledge byte,
 * all within one deadline. Switching on sends the startup items and starts the program if no
 * receiver answers. The send functions act only while the TxtVE setting is "1". Any failed poke
 * goes through lose(), which turns the VEMode setting off, emits the not-found message and emits
 * linkLost.
 */
#include "effect/ve_link.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <variant>

#include "config/ini.h"
#include "config/option_text.h"
#include "effect/ve_message.h"
#include "platform/program_start.h"

namespace kova::effect {
namespace {

// Shared by lose() and by both NotFound outcomes of switching on.
const QString kNotFound = QStringLiteral("VEシステムが見つかりません");

QString commandText(player::Transport command) {
    switch (command) {
        case player::Transport::Play:
            return QStringLiteral("Play Audio File");
        case player::Transport::Resume:
            return QStringLiteral("RePlay Audio File");
        case player::Transport::Pause:
            return QStringLiteral("Pause Audio File");
        case player::Transport::Stop:
            return QStringLiteral("Stop Audio File");
    }
    // Reached only by a Transport value outside the four cases; the command text is then empty.
    return {};
}

}  // namespace

VeLink::VeLink(config::Settings& settings, player::Player& player, QObject* parent)
    : QObject(parent), m_settings(settings), m_player(player) {
    // A replaceable member; by default it starts the program through platform::startProgram.
    startProgram = [](const QString& program, const QStringList& arguments) {
        return platform::startProgram(program, arguments);
    };
}

bool VeLink::on() const {
    // Only exactly "1" counts as on.
    return m_settings.st.TxtVE == QLatin1String("1");
}

QString VeLink::programPath() {
    return config::IniPath() + QStringLiteral("KOVA_ve");
}

// Nothing is attempted when the message cannot be encoded or there is no socket path. One deadline
// covers connecting, writing and waiting for the answer. Each wait is given at least 1 ms so that
// a nearly spent deadline does not become an unlimited wait.
bool VeLink::poke(const QString& item, const QString& value, int timeoutMs) {
    const QByteArray message = encodePoke(item, value);
    const QString path = effectSocketPath();
    if (message.isEmpty() || path.isEmpty()) return false;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // A receiver that was just started may not listen yet: try again until
    // the deadline.
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) break;
        if (deadline.hasExpired()) return false;
        socket.abort();
        QThread::msleep(20);
        if (deadline.hasExpired()) return false;
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) return false;
    char answer = 0;
    // Success needs exactly the acknowledge byte; any other byte, or none at all, is a failure.
    const bool acknowledged = socket.getChar(&answer) && answer == kPokeAck;
    socket.disconnectFromServer();
    return acknowledged;
}

void VeLink::setOff() {
    m_settings.set(config::Key::VEMode, QStringLiteral("0"));
}

void VeLink::lose() {
    // The setting is turned off before the signals go out, so anything reacting to them already
    // sees the link as off.
    setOff();
    emit message(false, kNotFound);
    emit linkLost();
}

void VeLink::notify(const QString& item, const QString& value) {
    if (!on()) return;
    if (!poke(item, value)) lose();
}

VeLink::SwitchOutcome VeLink::ChkVE_Click(bool checked) {
    // Ignored while the program is saving during shutdown.
    if (m_player.flags.ShutdownPhase == config::PlayerFlags::kShutdownSaving) return SwitchOutcome::Ignored;
    m_settings.set(config::Key::VEMode, checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (!checked) {
        // SendEnd holds "1" only while TxtEnd is being poked.
        m_settings.st.SendEnd = QStringLiteral("1");
        // The program may be gone already; switching off goes on regardless.
        poke(QStringLiteral("TxtEnd"), m_settings.st.SendEnd);
        m_settings.st.SendEnd.clear();
        emit message(true, QStringLiteral("VEシステムを開放しました"));
        return SwitchOutcome::Off;
    }
    // Decode and engine options are applied only while the player is stopped; if any is refused,
    // the link goes off again.
    if (m_player.getState() == 0) {
        const auto records = config::buildOptionRecords(config::effectLinkSoundBoxes());
        const auto* r = std::get_if<config::OptionRecords>(&records);
        if (!r || !m_player.setDecodeOption(r->decode) || !m_player.setEngineOption(r->engine)) {
            emit message(false, QStringLiteral("反映に失敗しました。VEシステムを開放します"));
            setOff();
            return SwitchOutcome::EngineRefused;
        }
    }
    // A receiver that is already there (a program left running) is used as
    // it is; otherwise the program is started and given time to answer.
    if (!poke(QStringLiteral("MaxFlame"), m_settings.st.TxtAllFrame)) {
        // The program is started with "/v", and the second try waits the longer kStartTimeoutMs.
        if (!startProgram(programPath(), {QStringLiteral("/v")}) ||
            !poke(QStringLiteral("MaxFlame"), m_settings.st.TxtAllFrame, kStartTimeoutMs)) {
            setOff();
            emit message(false, kNotFound);
            return SwitchOutcome::NotFound;
        }
    }
    // The three remaining startup items follow MaxFlame in this order. A failure switches off and
    // reports the program as not found, but does not emit linkLost.
    if (!poke(QStringLiteral("QuickSeek"), m_settings.st.TxtQuickSeek) ||
        !poke(QStringLiteral("VolSoft"), m_settings.st.TxtSoftVol) ||
        !poke(QStringLiteral("VEFile"), m_settings.st.diswin)) {
        setOff();
        emit message(false, kNotFound);
        return SwitchOutcome::NotFound;
    }
    return SwitchOutcome::On;
}

void VeLink::sendCommand(player::Transport command) {
    // Returning early keeps VEMeirei unchanged while the link is off; notify alone would still
    // overwrite it.
    if (!on()) return;
    m_settings.st.VEMeirei = commandText(command);
    notify(QStringLiteral("DEMeirei"), m_settings.st.VEMeirei);
}

void VeLink::sendFile() {
    notify(QStringLiteral("VEFile"), m_settings.st.diswin);
}

void VeLink::sendVolume(int leftBar, int rightBar) {
    if (!on()) return;
    // Bars are inverted into volumes: bars 20 and 35 send "80,65".
    m_settings.st.TxtVol = QString::number(100 - leftBar) + QLatin1Char(',') + QString::number(100 - rightBar);
    notify(QStringLiteral("SpeakVol"), m_settings.st.TxtVol);
}

void VeLink::sendSpeed(int step) {
    // Step 2 sends "x2".
    notify(QStringLiteral("PlaySpeed"), QStringLiteral("x") + QString::number(step));
}

void VeLink::sendPitch(int percent) {
    notify(QStringLiteral("Pitch"), QString::number(percent));
}

void VeLink::sendSeek(int sec) {
    notify(QStringLiteral("Seek"), QString::number(sec));
}

bool VeLink::VESend() {
    // An off link counts as success. The four items go in order, and the first one that fails
    // drops the link and stops the rest.
    if (!on()) return true;
    const std::pair<const char*, const QString*> items[] = {
        {"MaxFlame", &m_settings.st.TxtAllFrame},
        {"QuickSeek", &m_settings.st.TxtQuickSeek},
        {"VolSoft", &m_settings.st.TxtSoftVol},
        {"VEFile", &m_settings.st.diswin},
    };
    for (const auto& [item, value] : items) {
        if (!poke(QLatin1String(item), *value)) {
            lose();
            return false;
        }
    }
    return true;
}

void VeLink::sendEnd(bool endingSession) {
    if (!on()) return;
    m_settings.st.SendEnd = QStringLiteral("1");
    const bool delivered = poke(QStringLiteral("TxtEnd"), m_settings.st.SendEnd);
    m_settings.st.SendEnd.clear();
    // When the session is ending, a failed delivery leaves the setting as it is and emits nothing.
    if (!delivered && !endingSession) lose();
}

}  // namespace kova::effect
