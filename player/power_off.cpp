/*
 * Parses the power-off target, formats the time left until it and decides on each tick when to
 * fire; PowerOffTrigger keeps the last tick's second so a target skipped between ticks still fires
 * once.
 */
#include "player/power_off.h"

#include <QStringList>

namespace kova::player {

std::optional<QTime> parseTargetTime(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3) return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        // Three-digit parts such as "005" fail here; QTime then rejects values such as 24 or -1.
        if (!ok || parts[i].trimmed().size() > 2) return std::nullopt;
    }
    const QTime t(v[0], v[1], v[2]);
    if (!t.isValid()) return std::nullopt;
    return t;
}

QString remainingText(const QTime& now, int targetH, int targetN, int targetS) {
    int s = targetS - now.second();
    int n = targetN - now.minute();
    int h = targetH - now.hour();
    // Borrows like written subtraction: from 22:59:30 to 23:00:00 gives s=-30, n=-59, h=1, then
    // n=-60, h=0, s=30, n=0.
    if (s < 0) n -= 1;
    if (n < 0) h -= 1;
    if (s < 0) s += 60;
    if (n < 0) n += 60;
    if (h < 0) h += 24;
    return QStringLiteral("R=%1:%2:%3").arg(h).arg(n).arg(s);
}

void PowerOffTrigger::arm(const QTime& target) {
    m_armed = target.isValid();
    m_target = target;
    m_last.reset();
}

bool PowerOffTrigger::check(const QTime& now) {
    if (!m_armed) return false;
    const QTime second(now.hour(), now.minute(), now.second());
    bool fire = false;
    if (!m_last) {
        fire = second == m_target;
    } else if (*m_last != second) {
        // Did the clock step over the target since the last tick? Seconds
        // since the last tick and since the target, both wrapping at midnight.
        const int sinceLast = (m_last->secsTo(second) + 86400) % 86400;
        const int sinceTarget = (m_target.secsTo(second) + 86400) % 86400;
        // Fires when the target lies in (last, now]: last 10:00:00, now 10:00:02, target 10:00:01
        // gives 1 < 2.
        fire = sinceTarget < sinceLast;
    }
    m_last = second;
    if (fire) m_armed = false;
    return fire;
}

}  // namespace kova::player
