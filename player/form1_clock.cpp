// The main panel's wall clock with the memory meter and the power-off
// countdown (100 ms).
#include <QTime>

#include "panels/form1.h"
#include "platform/mem_info.h"
#include "player/display_format.h"

namespace kova::panels {

void Form1::showMemoryUse() {
    if (!m_memInfo) m_memInfo = std::make_unique<platform::clsMemInfo>();
    LblUseRatio->setText(QString::number(m_memInfo->UseRatio()) + QStringLiteral("%"));
}

void Form1::TimeNow_Timer() {
    const QTime now = QTime::currentTime();
    jikan->setText(player::formatClock(now));
    // /proc/meminfo is read only while the meter is shown.
    if (!LblUseRatio->isHidden()) showMemoryUse();

    // The automatic tag title and ID3v2 removal are the tag service's own
    // slot on this timer (app/program_tags.cpp).

    const config::PanelState& st = m_settings.st;
    if (st.lbPowOff == QLatin1String("0")) {
        TimJikan->setText(QStringLiteral("R=--:--:--"));
        m_powerOffTarget.clear();
        return;
    }
    if (st.lbPowOff != QLatin1String("1")) return;
    const auto target = player::parseTargetTime(st.lbTimer);
    if (!target) return;
    if (st.lbTimer != m_powerOffTarget) {
        m_powerOff.arm(*target);
        m_powerOffTarget = st.lbTimer;
    }
    if (m_powerOff.check(now)) {
        emit powerOffReached(st.lbSDown == QLatin1String("1"));
        return;
    }
    TimJikan->setText(player::remainingText(now, target->hour(), target->minute(), target->second()));
}

}  // namespace kova::panels
