/*
 * Turns seconds, rates and clock times into display texts and picks the seek bar's page step;
 * every function here depends only on its argument.
 */
#include "player/display_format.h"

#include <cmath>

namespace kova::player {

QString formatMinSec(int seconds) {
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString formatSamplingRate(int hz) {
    // The 'g' format with 12 significant digits drops trailing zeros: 44100 gives 44.1, 48000
    // gives 48.
    return QString::number(hz / 1000.0, 'g', 12) + QStringLiteral(" kHz");
}

QString formatBitRate(int kbps) {
    return QString::number(kbps) + QStringLiteral(" kbit/s");
}

int seekLargeStep(int totalSeconds) {
    if (totalSeconds < 11) return 1;
    // Banker's rounding: 25 s gives 2, 35 s gives 4.
    return int(std::nearbyint(totalSeconds / 10.0));
}

QString formatClock(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace kova::player
