// The volume bars, mute and the per-file volume of the main panel. Bars run
// 0 (top, loudest) to 100 (bottom, silent); the engine gets 100 minus that.
#include "panels/form1.h"
#include "panels/widgets/volume_bar.h"
#include "sound/vol_data.h"

namespace kova::panels {

// Bar values are converted before they reach this point. TxtSoftVol "0" uses vbmp3_setVolume and
// "1" uses vbmp3_setSoftVolume; any other value sends nothing.
void Form1::applyVolumeToEngine(int left, int right) {
    if (st.TxtSoftVol == QLatin1String("0"))
        vbmp3_setVolume(left, right);
    else if (st.TxtSoftVol == QLatin1String("1"))
        vbmp3_setSoftVolume(left, right);
}

void Form1::scVol_Change() {
    // The guard is set while code moves the bars, so that one volume is sent instead of one per
    // bar.
    if (m_volumeGuard) return;
    // The bars count downward, so bar 30 becomes engine volume 70.
    applyVolumeToEngine(100 - scLVol->value(), 100 - scRVol->value());
    MuteMode();
    // The effect link hears of volume changes once it exists.
}

void Form1::MainVol_Change() {
    if (m_volumeGuard) return;
    const int v = MainVol->value();
    scLVol->setValue(v);
    scRVol->setValue(v);
    applyVolumeToEngine(100 - v, 100 - v);
    // The mute mark is shown only when the common bar is at the bottom (silent).
    menus.mnMute = v == 100;
}

void Form1::MuteMode() {
    // Either bar at the bottom counts as muted.
    menus.mnMute = scLVol->value() == 100 || scRVol->value() == 100;
}

// The engine volumes are saved only when not already muted, so a second mute cannot overwrite
// them. For example, bars 20/40 save 80/60, and unmuting sets the bars back to 20/40 and sends
// 80,60.
void Form1::btmute_Click() {
    if (!flags.MuteFlag) {
        flags.MuteLVol = 100 - scLVol->value();
        flags.MuteRVol = 100 - scRVol->value();
    }
    // Muting happens only when neither bar is at the bottom; otherwise the saved volumes are
    // restored.
    if (scLVol->value() != 100 && scRVol->value() != 100) {
        // Setting the bars would send their volumes; the mute sends once.
        m_volumeGuard = true;
        scLVol->setValue(100);
        scRVol->setValue(100);
        MainVol->setValue(100);
        m_volumeGuard = false;
        applyVolumeToEngine(0, 0);
        menus.mnMute = true;
        flags.MuteFlag = true;
        return;
    }
    scLVol->setValue(100 - flags.MuteLVol);
    scRVol->setValue(100 - flags.MuteRVol);
    // The common bar follows the saved left volume only while it is shown.
    if (MainVol->isVisibleTo(this)) MainVol->setValue(100 - flags.MuteLVol);
    applyVolumeToEngine(flags.MuteLVol, flags.MuteRVol);
    menus.mnMute = false;
    flags.MuteFlag = false;
}

void Form1::VolSave() {
    // A per-file volume is written only when that option is "1" and there is a current file name.
    // In common mode the main bar stands for the left value.
    if (st.TxtFileVol != QLatin1String("1") || st.diswin.isEmpty()) return;
    const int left = st.TxtLRVol == QLatin1String("1") ? MainVol->value() : scLVol->value();
    sound::writeVolPair(st.diswin, left, scRVol->value());
}

void Form1::LoadVol() {
    // In common mode LVolume sets all three bars. A value that is not a number leaves the bars as
    // they are; in separate mode each key is taken or skipped on its own.
    if (st.TxtFileVol != QLatin1String("1")) return;
    bool ok = false;
    if (st.TxtLRVol == QLatin1String("1")) {
        const int v = sound::ReadVolEntry(st.diswin, QStringLiteral("LVolume")).trimmed().toInt(&ok);
        if (!ok) return;
        MainVol->setValue(v);
        scLVol->setValue(v);
        scRVol->setValue(v);
        return;
    }
    const int l = sound::ReadVolEntry(st.diswin, QStringLiteral("LVolume")).trimmed().toInt(&ok);
    if (ok) scLVol->setValue(l);
    const int r = sound::ReadVolEntry(st.diswin, QStringLiteral("RVolume")).trimmed().toInt(&ok);
    if (ok) scRVol->setValue(r);
}

void Form1::setCommonVolume(bool on) {
    st.TxtLRVol = on ? QStringLiteral("1") : QStringLiteral("0");
    // The bars are switched only when the other set is hidden. Turning common mode on carries the
    // left bar to the main bar; turning it off copies the main bar to both side bars.
    if (on && !MainVol->isVisibleTo(this)) {
        scLVol->hide();
        scRVol->hide();
        MainVol->setValue(scLVol->value());
        MainVol->show();
    } else if (!on && !scLVol->isVisibleTo(this)) {
        scLVol->setValue(MainVol->value());
        scRVol->setValue(MainVol->value());
        scLVol->show();
        scRVol->show();
        MainVol->hide();
    }
}

}  // namespace kova::panels
