// The two 100 ms clocks of the main panel: the wall clock with the memory
// meter and the power-off timer, and the transport tick that follows play.
#include <QTime>

#include "panels/form1.h"
#include "panels/widgets/image_button.h"
#include "platform/mem_info.h"
#include "platform/system_shutdown.h"
#include "player/display_format.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>

namespace kova::panels {

void Form1::TimeNow_Timer() {
    const QTime now = QTime::currentTime();
    const QString clock = player::formatClock(now);
    jikan->setText(clock);
    if (!m_memInfo) m_memInfo = std::make_unique<platform::clsMemInfo>();
    LblUseRatio->setText(QString::number(m_memInfo->UseRatio()) + QStringLiteral("%"));

    // The automatic tag title and ID3v2 removal come with the tag editor.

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
        if (st.lbSDown != QLatin1String("1")) {
            btstop_Click();
            SavKOVAini();
            if (!platform::systemShutdown().powerOff())
                showMessage(QMessageBox::Warning, QStringLiteral("KOVA PLAYER"),
                            QStringLiteral("システムを終了できませんでした。KOVA PLAYERを終了します。"));
            quitApplication();
        } else {
            end_Click();
        }
        return;
    }
    TimJikan->setText(player::remainingText(now, target->hour(), target->minute(), target->second()));
}

void Form1::Timer_Timer() {
    getState();
    // The lyrics display comes with the lyrics window.
    const int state = vbmp3_getState(nullptr);
    if (!chrepeat->isChecked() && state == 0 && (flags.PgmMode || flags.FolderPgmMode)) {
        // Advancing to the next list entry comes with the program list.
        flags.TrayRefresh = true;
        emit trayRefreshRequested();
        return;
    }
    if (chrepeat->isChecked() && state == 0 && !flags.UserStopped) btplay_Click();
    flags.TrayRefresh = true;
    emit trayRefreshRequested();
}

void Form1::btRet_Click() {
    if (flags.PlayOnOpen) {
        vbmp3_stop();
        VolSave();
        vbmp3_play();
        scVol_Change();
    } else {
        PreviousEntry();
    }
    flags.TrayRefresh = true;
    getState();
}

void Form1::btRet_DblClick() {
    PreviousEntry();
}

void Form1::PreviousEntry() {
    flags.ListChangeGuard = true;
    auto step = [this](QListWidget* list, bool folder) -> bool {
        vbmp3_stop();
        VolSave();
        Timer.stop();
        flags.LastIndex = list->count() - 1;
        const int current = list->currentRow();
        if (current < 0) {
            btstop_Click();
            return false;
        }
        const int target = current == 0 ? flags.LastIndex : current - 1;
        list->setCurrentRow(target);
        const QString caption = QStringLiteral("Track %1：KOVA PROGRAM MODE").arg(target + 1);
        setWindowTitle(caption);
        if (current == 0) shade.caption = caption;
        if (folder) {
            QString folderPath = st.LbFolderPass;
            if (!folderPath.endsWith(QLatin1Char('/'))) folderPath += QLatin1Char('/');
            st.diswin = folderPath + list->currentItem()->text();
        } else {
            st.diswin = list->currentItem()->text();
        }
        return true;
    };
    bool open = true;
    if (flags.PgmMode)
        open = step(MP3List, false);
    else if (flags.FolderPgmMode)
        open = step(Mp3Folder, true);
    if (open) Opendata();
    flags.ListChangeGuard = false;
}

}  // namespace kova::panels
