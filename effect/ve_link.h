// The link to the outside effect program "KOVA_ve": while it is on (the
// panel state's TxtVE is "1") the player tells that program which file is
// open, what the transport does and how volume, speed, pitch and the seek
// bar are set, one poke of a text value to a named item at a time
// (effect/ve_message.h). The player only sends; it reads nothing back.
//
// A poke that fails while the link is on (the effect program has gone)
// switches the link off once and announces linkLost(); the operation that
// caused the poke goes on as if the link had been off.
//
// User-interface thread only. A poke blocks for at most a short, bounded
// time (kPokeTimeoutMs).
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "config/settings.h"
#include "player/player.h"

namespace kova::effect {

class VeLink : public QObject {
    Q_OBJECT

public:
    static constexpr int kPokeTimeoutMs = 500;
    // How long the effect program may take, after being started, before its
    // receiver answers.
    static constexpr int kStartTimeoutMs = 5000;

    VeLink(config::Settings& settings, player::Player& player, QObject* parent = nullptr);

    bool on() const;

    // The effect program's file: "KOVA_ve" in the program folder.
    static QString programPath();

    enum class SwitchOutcome {
        On,             // the program runs and has the settings
        Off,            // switched off as asked (the program was told to end)
        Ignored,        // the program is ending
        NotFound,       // the program could not be started or does not answer
        EngineRefused,  // the engine refused the light options while stopped
    };
    // The check box "VEを使用する(要KOVA VE)" (also run once at start-up when
    // the link was on). Switching on while stopped first gives the engine
    // the light options (Sampling 0, Channel 0, OutRate 24000, InFlame 5,
    // OutFlame 3, InSleep 5, OutSleep 0). The outcome's message has been
    // announced by message() when there is one.
    SwitchOutcome ChkVE_Click(bool on);

    // ---- the senders; each does nothing while the link is off
    void sendCommand(player::Transport command);  // "DEMeirei"
    void sendFile();                              // "VEFile": the current file
    void sendVolume(int leftBar, int rightBar);   // "SpeakVol": 100 - each bar, "left,right"
    void sendSpeed(int step);                     // "PlaySpeed": "x1", "x2", "x3"
    void sendPitch(int percent);                  // "Pitch"
    void sendSeek(int sec);                       // "Seek"
    // "MaxFlame", "QuickSeek", "VolSoft", "VEFile", in this order. False when
    // one failed (the link is then off).
    bool VESend();
    // "TxtEnd" = "1": the effect program is to end. At the end of the
    // session a failure changes nothing (the setting stays for the next
    // start); otherwise a failure is a lost link.
    void sendEnd(bool endingSession);

    // Replaced by tests: how the effect program is started.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;

signals:
    // A message for the user: information (true) or warning (false).
    void message(bool information, const QString& text);
    // The link went off because a poke failed ("VEシステムが見つかりません"
    // has been announced).
    void linkLost();

private:
    // One poke; false when it could not be delivered within the timeout.
    bool poke(const QString& item, const QString& value, int timeoutMs = kPokeTimeoutMs);
    // A poke of a sender: on failure the link goes off once.
    void notify(const QString& item, const QString& value);
    void lose();
    void setOff();

    config::Settings& m_settings;
    player::Player& m_player;
};

}  // namespace kova::effect
