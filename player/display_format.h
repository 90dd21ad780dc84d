// Texts the panels show for times and stream values.
#pragma once

#include <QString>
#include <QTime>

namespace kova::player {

// Whole minutes and seconds, each with at least two digits: "03:07",
// "65:00", "100:00".
QString formatMinSec(int seconds);
// The sampling rate in kHz in its shortest decimal form: "44.1 kHz", "48 kHz".
QString formatSamplingRate(int hz);
// "128 kbit/s".
QString formatBitRate(int kbps);
// The seek bar's large step: 1 under 11 seconds, else a tenth of the total
// rounded to the nearest whole number, halves to even.
int seekLargeStep(int totalSeconds);
// The wall clock as "HH:NN:SS" (24-hour).
QString formatClock(const QTime& time);

}  // namespace kova::player
