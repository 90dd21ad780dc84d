// The power-off timer's arithmetic: the remaining-time text and when to fire.
#pragma once

#include <QString>
#include <QTime>
#include <optional>

namespace kova::player {

// A target time "HH:NN:SS" whose parts may hold one digit ("5:0:0" is
// 05:00:00). Nothing when it is not a valid time of day.
std::optional<QTime> parseTargetTime(const QString& text);

// "R=" + hours:minutes:seconds left until the target, each a plain number
// (wrapping past midnight): at 22:59:30 for 23:00:00, "R=0:0:30".
QString remainingText(const QTime& now, int targetH, int targetN, int targetS);

// Fires exactly once when the clock reaches or passes the target, even when
// a tick skips the target second, and not again in the ticks of the same
// second.
class PowerOffTrigger {
public:
    // Resets the trigger for a (new) target.
    void arm(const QTime& target);
    void disarm() { m_armed = false; }
    bool armed() const { return m_armed; }
    // Called on every clock tick; true once, at the first tick at or past
    // the target.
    bool check(const QTime& now);

private:
    bool m_armed = false;
    QTime m_target;
    std::optional<QTime> m_last;
};

}  // namespace kova::player
