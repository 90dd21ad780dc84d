// The main panel's playback operations: open, play, pause, stop, seek and the
// state poll that every display follows.
#include <QFileInfo>
#include <QListWidget>

#include "panels/form1.h"
#include "panels/title_area.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "player/display_format.h"
#include "player/form3.h"

namespace kova::panels {

using player::formatMinSec;

int Form1::getState() {
    int32_t sec = 0;
    const int state = vbmp3_getState(&sec);
    if (state == 1) {
        lbState->setText(QStringLiteral("PLAY"));
        shade.lbStateS = QStringLiteral("PLAY");
        scSeek->setEnabled(true);
        Timer.start();
        lbBitRate->setText(player::formatBitRate(vbmp3_getPlayBitRate()));
    } else if (state != 0) {
        lbState->setText(QStringLiteral("PAUSE"));
        shade.lbStateS = QStringLiteral("PAUSE");
    } else {
        lbState->setText(QStringLiteral("STOP"));
        shade.lbStateS = QStringLiteral("STOP");
        scSeek->setEnabled(false);
        Timer.stop();
        if (!TimeView.isActive() && st.TxtViewMode != QLatin1String("1")) TimeView.start();
    }
    if (!lbTotalSec->text().isEmpty()) {
        QString shown;
        if (flags.TimeMode == 0)
            shown = formatMinSec(sec);
        else if (flags.TimeMode == 1)
            shown = QString::number(vbmp3_getPlayFlames());
        else
            shown = QString::number(vbmp3_getPlaySamples());
        setPlaytimeLabels(shown);
    }
    flags.PlaySec = sec;
    // While the user holds the thumb the poll leaves it alone: moving it
    // would seek back to the position polled.
    if (!scSeek->isSliderDown()) {
        m_seekFromPoll = true;
        scSeek->setValue(sec);
        m_seekFromPoll = false;
    }
    if (st.TxtTaskState == QLatin1String("0") && flags.TrayRefresh) {
        emit trayRefreshRequested();
        flags.TrayRefresh = false;
    }
    emit shadeTextsChanged();
    return state;
}

void Form1::setPlaytimeLabels(const QString& text) {
    lbPlaytime->setText(text);
    shade.lbPlaytimeS = text;
}

void Form1::setCaptions(const QString& text) {
    setWindowTitle(text);
    btTitle->setToolTip(text);
    shade.caption = text;
    shade.titleTip = text;
}

void Form1::errorDisplay() {
    lbArtistName->clear();
    lbTrackName->setText(QStringLiteral("ERROR"));
    for (QLabel* l : {lbSamplingRate, lbTotalSec, lbPlaytime, lbBitRate, lbChannels}) l->clear();
    shade.lbPlaytimeS.clear();
    shade.Sdiswin = QStringLiteral("ERROR");
    setCaptions(QStringLiteral("KOVA PLAYER"));
    emit shadeTextsChanged();
}

void Form1::fillStreamLabels() {
    lbBitRate->setText(player::formatBitRate(openInfo.bitRate));
    lbChannels->setText(openInfo.channels == 2 ? QStringLiteral("STEREO") : QStringLiteral("MONO"));
    lbSamplingRate->setText(player::formatSamplingRate(openInfo.samplingRate));
    const int total = openInfo.totalSec;
    if (flags.TimeMode == 0) {
        lbTotalSec->setText(formatMinSec(total));
    } else if (flags.TimeMode == 1) {
        MpegInfo m{};
        vbmp3_getMpegInfo(&m);
        lbTotalSec->setText(QString::number(m.frames));
    } else {
        lbTotalSec->setText(QString::number(vbmp3_getTotalSamples()));
    }
    m_seekFromPoll = true;
    scSeek->setMaximum(total);
    scSeek->setPageStep(player::seekLargeStep(total));
    m_seekFromPoll = false;
    // Until the tag reader arrives, the track label shows the file's title.
    if (lbTrackName->text().trimmed().isEmpty()) {
        lbTrackName->setText(QFileInfo(st.diswin.trimmed()).fileName());
        shade.Sdiswin = lbTrackName->text();
    }
}

void Form1::Opendata() {
    if (flags.ListWriting || st.diswin.isEmpty()) return;
    vbmp3_close();
    lbArtistName->clear();
    lbTrackName->clear();
    const QByteArray path = st.diswin.trimmed().toUtf8();
    if ((vbmp3_open(path.constData(), &openInfo) & 0xFFFF) == 0) {
        lbTrackName->setText(QStringLiteral("ERROR"));
        shade.Sdiswin = QStringLiteral("ERROR");
        for (QLabel* l : {lbArtistName, lbSamplingRate, lbTotalSec, lbPlaytime, lbBitRate, lbChannels}) l->clear();
        shade.lbPlaytimeS.clear();
        if (st.TxtPgmError == QLatin1String("1")) {
            vbmp3_stop();
            // Dropping the failing list entry comes with the program list.
        }
        flags.TrayRefresh = true;
        getState();
        return;
    }
    LoadVol();
    fillStreamLabels();
    flags.TrayRefresh = true;
    getState();
    if (!flags.PlayOnOpen) return;
    recordHistory(st.diswin);
    EnPlay();
}

void Form1::NormalOpen(bool fromHistory) {
    shade.Sdiswin = st.diswin;
    vbmp3_stop();
    vbmp3_close();
    const QString path = st.diswin.trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        errorDisplay();
        setForm3Caption(QStringLiteral("Error!"));
        return;
    }
    Timer.stop();
    lbArtistName->clear();
    lbTrackName->clear();
    if ((vbmp3_open(path.toUtf8().constData(), &openInfo) & 0xFFFF) == 0) {
        errorDisplay();
        setForm3Caption(QStringLiteral("Error!"));
        return;
    }
    LoadVol();
    fillStreamLabels();
    getState();
    if (!fromHistory) recordHistory(st.diswin);
    // Leave list playback.
    setFixedWidth(tw(kWidthTwips));
    MP3List->clear();
    if (m_form3) m_form3->hideWithPreview();
    setForm3Caption(QStringLiteral("File Select(Audio file)"));
    btPgmOpB->show();
    btPgmOpA->hide();
    flags.FolderPgmMode = false;
    flags.PgmMode = false;
    btPgm->show();
    btUnPgm->hide();
    menus.unProgramEnabled = false;
    menus.nextEnabled = false;
    menus.prevEnabled = false;
    menus.normalProgramEnabled = true;
    menus.folderProgramEnabled = true;
    EnPlay();
}

void Form1::EnPlay() {
    flags.PlayOnOpen = true;
    flags.UserStopped = false;
    if (getState() == 2) {
        vbmp3_restart();
    } else {
        resetView();
        const int left = 100 - scLVol->value();
        const int right = 100 - scRVol->value();
        vbmp3_play();
        applyVolumeToEngine(left, right);
    }
    Timer.start();
    flags.TrayRefresh = true;
    getState();
    if (m_form3) m_form3->FilePath();
    setCaptions(st.diswin + QStringLiteral("：KOVA"));
    emit shadeTextsChanged();
}

void Form1::btplay_Click() {
    if (MP3List->count() == 0) flags.PgmMode = false;
    if (flags.PgmMode) flags.PlayOnOpen = true;
    EnPlay();
}

void Form1::btstop_Click() {
    vbmp3_stop();
    VolSave();
    Timer.start();
    flags.PlayOnOpen = false;
    flags.UserStopped = true;
    flags.TrayRefresh = true;
    getState();
}

void Form1::btPause_Click() {
    if (getState() == 2) {
        vbmp3_restart();
        Timer.start();
    } else {
        vbmp3_pause();
        Timer.stop();
    }
    flags.TrayRefresh = true;
    getState();
}

void Form1::bteject_Click() {
    player::Form3& f = form3();
    setForm3Caption(player::Form3::kCaption);
    f.FilePath();
    if (st.TxtFileTAG == QLatin1String("1")) f.tagPreviewOpen();
    f.showModal();
}

void Form1::onSeekChange(int value) {
    if (m_seekFromPoll) return;
    const int step = scSeek->pageStep();
    if (step > 1 && (value < flags.PlaySec || value >= flags.PlaySec + step)) {
        st.TxtSeek = QString::number(value);
        vbmp3_seek(value);
    }
}

}  // namespace kova::panels
