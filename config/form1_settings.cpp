// Loading "KOVA.ini" into the main panel at start-up and saving it back when
// the program ends. The key table itself (order, conversions) lives in
// config/settings_file; this file only moves values between it and the panel.
#include <QCheckBox>

#include "config/ini.h"
#include "config/settings_file.h"
#include "panels/form1.h"
#include "panels/widgets/volume_bar.h"
#include "panels/win_move.h"
#include "platform/mem_info.h"
#include "player/form3.h"

namespace kova::panels {
namespace {

int toInt(const QString& text) {
    return config::parseWholeNumber(text).value_or(0);
}

}  // namespace

config::StoredSettings Form1::defaultStoredSettings() {
    // What keys of windows not open yet hold on a first start.
    config::StoredSettings s;
    s.Pitch = 100;
    s.StateModeS = true;
    s.Flame = 24000;
    s.InFlame = 30;
    s.OutFlame = 20;
    s.InSleep = 5;
    s.OutSleep = 0;
    s.ViewFlame = 20;
    s.History = QStringList(config::kHistoryCount, QString());
    return s;
}

void Form1::KOVAini() {
    config::IniFile ini;
    ini.load(config::iniFilePath());
    const config::LoadedSettings L = config::loadSettings(ini);
    config::applyLoaded(L, m_stored);
    if (L.versionOk) {
        // The equalizer's bands: a missing or unusable value repeats the band
        // before it (the first band starts from 0), so a gap in the curve is
        // bridged instead of dropping to 0 dB.
        int previous = 0;
        for (int i = 0; i < config::kEqBandCount; ++i) {
            const auto& v = L.EQ[std::size_t(i)];
            if (v && *v >= -128 && *v <= 128) previous = *v;
            m_stored.EQ[std::size_t(i)] = previous;
        }
    }

    QString remembered;
    if (!L.versionOk) {
        // No usable settings (a first start): the panel starts in the middle
        // of the screen rather than in a corner.
        const QRectF g = geometryTwips(this);
        moveTwips(this, screenCycleStep(0, g.size(), GetWorkArea(this), screenSizeTwips(this)).topLeft);
        LockPanelsToWorkArea();
    } else {
        // Setting a text field only when the key held a usable value keeps
        // every other field at its initial value.
        auto text = [](const auto& v, QString& field) {
            if (v) field = QString::number(*v);
        };
        QPointF pos = geometryTwips(this).topLeft();
        if (L.Top) pos.setY(*L.Top);
        if (L.Left) pos.setX(*L.Left);
        moveTwips(this, keepOnSomeScreen(QRectF(pos, geometryTwips(this).size())));
        remembered = L.FileName.value_or(QString());
        text(L.FileVolume, st.TxtFileVol);
        text(L.VolumeType, st.TxtLRVol);
        if (st.TxtLRVol == QLatin1String("1")) {
            setCommonVolume(true);
            if (L.MainVolume) MainVol->setValue(*L.MainVolume);
            menus.mnMute = MainVol->value() == 100;
        } else {
            if (L.LVolume) scLVol->setValue(*L.LVolume);
            if (L.RVolume) scRVol->setValue(*L.RVolume);
            menus.mnMute = scLVol->value() == 100 || scRVol->value() == 100;
        }
        if (L.Pitch) hscPitch->setValue(*L.Pitch);
        if (L.Repeat) {
            chrepeat->setChecked(*L.Repeat == 1);
            menus.mnRepeat = *L.Repeat == 1;
        }
        if (L.FadeIn) {
            chkFadeIn->setChecked(*L.FadeIn == 1);
            menus.mnFadeIn = *L.FadeIn == 1;
            vbmp3_setFadeIn(*L.FadeIn == 1 ? 1 : 0);
        }
        if (L.FadeOut) {
            chkFadeOut->setChecked(*L.FadeOut == 1);
            menus.mnFadeOut = *L.FadeOut == 1;
            vbmp3_setFadeOut(*L.FadeOut == 1 ? 1 : 0);
        }
        if (L.SetWin) setFixedHeight(tw(*L.SetWin));
        // "Window" only says where to start (see startInShadePanel);
        // TxtWindow follows the panel actually in use.
        text(L.EQUse, st.TxtSetGE);
        text(L.AutoTag, st.TxtAutoTag);
        text(L.ShoutCut, st.TxtShoutCut);
        text(L.PgmErrorCut, st.TxtPgmError);
        text(L.TAG2AutoCut, st.TxtID3TAG2);
        text(L.FileTAG, st.TxtFileTAG);
        text(L.TimeFlag, st.TxtsfFlag);
        flags.TimeMode = toInt(st.TxtsfFlag);
        text(L.Spectrum, st.LbSpectrum);
        applySpectrumSetting();

        DecodeOption d{};
        Vbmp3Option o{};
        vbmp3_getDecodeOption(&d);
        vbmp3_getVbmp3Option(&o);
        if (L.Sampling) d.Sampling = *L.Sampling;
        if (L.Channel) d.Channel = *L.Channel;
        if (L.Flame) d.OutRate = *L.Flame;
        vbmp3_setDecodeOption(&d);
        text(L.Channel, st.txtChan);
        if (L.InFlame) o.InFlame = *L.InFlame;
        if (L.OutFlame) o.OutFlame = *L.OutFlame;
        if (L.InSleep) o.InSleep = *L.InSleep;
        if (L.OutSleep) o.OutSleep = *L.OutSleep;
        vbmp3_setVbmp3Option(&o);
        text(L.ViewMode, st.TxtViewMode);
        if (st.TxtViewMode == QLatin1String("1")) setViewOff(true);
        if (L.ViewFlame) TimeView.setInterval(*L.ViewFlame);
        text(L.MainPanel, st.LbFront);
        menus.alwaysOnTop = st.LbFront == QLatin1String("1");
        text(L.AllFrame, st.TxtAllFrame);
        vbmp3_setFrameReadFlag(toInt(st.TxtAllFrame) == 1 ? 1 : 0);
        text(L.QuickSeek, st.TxtQuickSeek);
        vbmp3_quickSeek(toInt(st.TxtQuickSeek) == 1 ? 1 : 0);
        text(L.PanelRock, st.TxtTagOutPut);
        text(L.SendName, st.TxtOFileName);
        text(L.SoftVolume, st.TxtSoftVol);
        if (st.TxtSoftVol == QLatin1String("1")) {
            scLVol->setEnabled(true);
            scRVol->setEnabled(true);
            // The bars above went to the stream volume while the kind was
            // still the default; only one kind may attenuate.
            vbmp3_setVolume(100, 100);
            applyVolumeToEngine(100 - scLVol->value(), 100 - scRVol->value());
        }
        text(L.ProgramTagEdit, st.TxtPrgtagipt);
        text(L.SpectFFT, st.TxtFFT);
        vbmp3_setFftWindow(toInt(st.TxtFFT));
        if (L.FolderPgm) st.LbFolderPass = *L.FolderPgm;
        if (L.M3uListPgm) st.LbM3uList = *L.M3uListPgm;
        text(L.LyricsUse, st.TxtLyricsUse);
        text(L.Lyrics3Priority, st.TxtLyrics3);
        text(L.KaraokeTag, st.TxtKaraoke);
        if (L.LyricsFolder) st.TxtLyricsPlace = *L.LyricsFolder;
        if (L.LyricsFilePlace) st.TxtLyricsFord = *L.LyricsFilePlace;
        if (L.AtTag) st.TxtAtTag = *L.AtTag;
        text(L.AutoOpenClose, st.TxtAutoOpen);
        text(L.WinampTimer, st.TxtWinAMP);
        text(L.Docking, st.TxtDocing);
        text(L.TState, st.TxtTaskState);
        menus.noTrayIcon = st.TxtTaskState == QLatin1String("1");
        text(L.Task, st.TxtTask);
        menus.trayOnly = st.TxtTask == QLatin1String("1");
        if (L.Skin) st.TxtSkin = *L.Skin;
        if (L.SkinPath) st.TxtSkinPath = *L.SkinPath;
        if (L.NetPath) st.TxtNetPath = *L.NetPath;
        if (L.VEMode) st.TxtVE = *L.VEMode;
    }
    if (st.LbM3uList.isEmpty()) st.LbM3uList = config::IniPath() + QStringLiteral("KOVA.m3u");
    // The equalizer window, loaded hidden, takes the bars and hands the
    // gains (or "off") to the engine.
    loadEqualizer();

    // Reopen the last file, unless the command line named one.
    if (!m_cmdLineFile) st.diswin = remembered;
    if (st.diswin.isEmpty()) return;
    Opendata();
    if (lbTrackName->text() == QLatin1String("ERROR")) {
        shade.Sdiswin = QStringLiteral("ERROR");
    } else {
        setCaptions(st.diswin + QStringLiteral("：KOVA"));
    }
    if (m_form3) m_form3->FilePath();
}

void Form1::SavKOVAini() {
    vbmp3_stop();
    VolSave();
    vbmp3_free();
    m_memInfo.reset();
    // The effect link is told to end here once it exists.
    st.SendEnd.clear();
    flags.ShutdownPhase = config::PlayerFlags::kShutdownSaving;
    if (st.TxtStartUp == QLatin1String("1")) return;

    config::StoredSettings s = m_stored;
    if (m_form3) s.History = m_form3->history();
    const QRectF g = geometryTwips(this);
    s.Op = toInt(st.TxtStUpTime);
    s.Top = g.top();
    s.Left = g.left();
    s.Task = toInt(st.TxtTask);
    s.TState = toInt(st.TxtTaskState);
    s.FileName = st.diswin;
    s.M3uListPgm = st.LbM3uList;
    s.LVolume = scLVol->value();
    s.RVolume = scRVol->value();
    s.FileVolume = toInt(st.TxtFileVol);
    s.MainVolume = MainVol->value();
    s.VolumeType = toInt(st.TxtLRVol);
    s.Pitch = hscPitch->value();
    s.Repeat = chrepeat->isChecked() ? 1 : 0;
    s.FadeIn = chkFadeIn->isChecked() ? 1 : 0;
    s.FadeOut = chkFadeOut->isChecked() ? 1 : 0;
    s.TimeFlag = toInt(st.TxtsfFlag);
    s.Window = toInt(st.TxtWindow);
    s.Skin = st.TxtSkin;
    s.SkinPath = st.TxtSkinPath;
    s.SetWin = g.height();
    s.MainPanel = toInt(st.LbFront);
    s.AutoTag = toInt(st.TxtAutoTag);
    s.ShoutCut = toInt(st.TxtShoutCut);
    s.PgmErrorCut = toInt(st.TxtPgmError);
    s.TAG2AutoCut = toInt(st.TxtID3TAG2);
    s.FileTAG = toInt(st.TxtFileTAG);
    s.AllFrame = toInt(st.TxtAllFrame);
    s.QuickSeek = toInt(st.TxtQuickSeek);
    s.PanelRock = toInt(st.TxtTagOutPut);
    s.SoftVolume = toInt(st.TxtSoftVol);
    s.SendName = toInt(st.TxtOFileName);
    s.ProgramTagEdit = toInt(st.TxtPrgtagipt);
    s.SpectFFT = toInt(st.TxtFFT);
    s.Spectrum = toInt(st.LbSpectrum);
    s.FolderPgm = st.LbFolderPass;
    s.NetPath = st.TxtNetPath;
    s.VEMode = st.TxtVE;
    s.EQUse = toInt(st.TxtSetGE);
    storeEqualizer(s);
    s.Channel = toInt(st.txtChan);
    s.ViewMode = toInt(st.TxtViewMode);
    s.ViewFlame = TimeView.interval();
    s.LyricsUse = toInt(st.TxtLyricsUse);
    s.Lyrics3Priority = toInt(st.TxtLyrics3);
    s.KaraokeTag = toInt(st.TxtKaraoke);
    s.LyricsFolder = st.TxtLyricsPlace;
    s.LyricsFilePlace = st.TxtLyricsFord;
    s.AtTag = st.TxtAtTag;
    s.AutoOpenClose = toInt(st.TxtAutoOpen);
    s.WinampTimer = toInt(st.TxtWinAMP);
    s.Docking = toInt(st.TxtDocing);
    config::saveSettingsFile(s, flags.ControlledMode);
}

}  // namespace kova::panels
