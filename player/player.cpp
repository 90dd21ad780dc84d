/*
 * Drives the playback engine through its vbmp3_* calls. It opens the file held in Settings'
 * diswin, starts, pauses and stops playback, and polls state and position every 100 ms. Every
 * transport step ends in getState. That call announces state changes, formats the playtime, and
 * notices a track that stopped without a user stop; the track end is then handled by a queued
 * onTrackEnded, which may repeat. The flags UserStopped, PlayOnOpen and TrayRefresh, together with
 * m_playing and m_failed, are shared state that each operation sets in a fixed order before
 * polling. Per-file volumes are saved under diswin before it changes and loaded after each
 * successful open.
 */
#include "player/player.h"

#include <QFileInfo>

#include <cstdio>

#include "player/display_format.h"
#include "sound/sound_state.h"
#include "sound/vol_data.h"

namespace kova::player {

using config::Key;

Player::Player(config::Settings& settings, sound::SoundState& sound, sound::VolData& volumes, QObject* parent)
    : QObject(parent), m_settings(settings), m_sound(sound), m_volumes(volumes) {
    // Each timeout polls the engine through tick. The timer runs only while getState sees state 1
    // or an operation restarts it.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &Player::tick);
}

Player::~Player() {
    // Unregistering the callback stops the engine from calling into a destroyed Player.
    if (m_engineUp) vbmp3_setEventCallback(nullptr, nullptr);
}

bool Player::init() {
    if (!vbmp3_init()) return false;
    m_engineUp = true;
    // The engine calls this from its own thread when the last sample of a
    // track has been heard; the player takes it up in its own thread.
    vbmp3_setEventCallback(
        [](int32_t event, void* user) {
            // Only event 1 (track end) is handled. The user pointer is this Player, registered
            // below.
            if (event == 1) static_cast<Player*>(user)->notifyTrackEnded();
        },
        this);
    // TrayRefresh is set only for this first poll, so the tray may refresh once. UserStopped then
    // marks the idle engine as stopped by the user, so state 0 is not taken as a track end.
    flags.TrayRefresh = true;
    getState();
    flags.TrayRefresh = false;
    flags.UserStopped = true;
    return true;
}

void Player::applySettings() {
    const config::PanelState& st = m_settings.st;
    flags.TimeMode = config::parseWholeNumber(st.TxtsfFlag).value_or(0);
    DecodeOption d{};
    Vbmp3Option o{};
    // The current options are read first, so fields this function does not set keep the engine's
    // values.
    vbmp3_getDecodeOption(&d);
    vbmp3_getVbmp3Option(&o);
    d.Sampling = m_settings.number(Key::Sampling);
    d.Channel = m_settings.number(Key::Channel);
    d.OutRate = m_settings.number(Key::Flame);
    vbmp3_setDecodeOption(&d);
    o.InFlame = m_settings.number(Key::InFlame);
    o.OutFlame = m_settings.number(Key::OutFlame);
    o.InSleep = m_settings.number(Key::InSleep);
    o.OutSleep = m_settings.number(Key::OutSleep);
    vbmp3_setVbmp3Option(&o);
    vbmp3_setFrameReadFlag(m_settings.number(Key::AllFrame) == 1 ? 1 : 0);
    vbmp3_quickSeek(m_settings.number(Key::QuickSeek) == 1 ? 1 : 0);
    vbmp3_setFftWindow(m_settings.number(Key::SpectFFT));
}

void Player::release() {
    // After the first call m_engineUp is false, so a second call returns here.
    if (!m_engineUp) return;
    vbmp3_stop();
    // Saved after the stop and before the engine is freed, while diswin still names the file.
    VolSave();
    vbmp3_setEventCallback(nullptr, nullptr);
    vbmp3_free();
    m_engineUp = false;
    m_timer.stop();
}

QString Player::currentFile() const {
    return m_settings.st.diswin;
}

// ---- transport

int Player::getState() {
    int32_t sec = 0;
    const int state = vbmp3_getState(&sec);
    // State 1 starts the timer and state 0 stops it. State 2 (paused) leaves the timer as the
    // caller set it.
    if (state == 1) {
        m_timer.start();
        m_bitRate = formatBitRate(vbmp3_getPlayBitRate());
    } else if (state == 0) {
        m_timer.stop();
    }
    // An empty total means no stream is open: setFailed and releaseFile clear it. The last
    // playtime then stays as it was.
    if (!m_stream.total.isEmpty()) {
        if (flags.TimeMode == 0)
            m_playtime = formatMinSec(sec);
        else if (flags.TimeMode == 1)
            m_playtime = QString::number(vbmp3_getPlayFlames());
        else
            m_playtime = QString::number(vbmp3_getPlaySamples());
    }
    flags.PlaySec = sec;
    // A track that stopped by itself has ended (the engine's own event may
    // come first; whichever does, the end is taken once).
    if (state == 0 && m_playing && !flags.UserStopped) {
        m_playing = false;
        QMetaObject::invokeMethod(this, &Player::onTrackEnded, Qt::QueuedConnection);
    }
    if (state != m_state) {
        m_state = state;
        emit stateChanged(state);
    }
    emit positionChanged(sec);
    // With TxtTaskState other than "0", trayRefreshRequested comes from tick only, not from here.
    if (m_settings.st.TxtTaskState == QLatin1String("0") && flags.TrayRefresh) {
        emit trayRefreshRequested();
        flags.TrayRefresh = false;
    }
    return state;
}

void Player::tick() {
    getState();
    // Re-armed after the poll, so the next getState from any caller may request a tray refresh
    // again.
    flags.TrayRefresh = true;
    emit trayRefreshRequested();
}

void Player::notifyTrackEnded() {
    // Runs on the engine thread. The queued lambda calls getState on the Player's own thread,
    // where the end is detected.
    QMetaObject::invokeMethod(
        this, [this] { getState(); }, Qt::QueuedConnection);
}

void Player::onTrackEnded() {
    // The program list (when one plays and repeat is off) steps on in its
    // handler of this signal; the player itself only repeats.
    emit trackEnded();
    // Only a track that ended by itself repeats.
    if (m_sound.repeat() && !flags.UserStopped) play();
}

// ---- opening

void Player::setFailed(const QString& reason) {
    m_failed = true;
    m_failureReason = reason;
    // Clearing the stream texts also empties total, which turns off playtime updates in getState.
    m_stream = StreamTexts{};
    m_playtime.clear();
    m_bitRate.clear();
    if (!reason.isEmpty())
        std::fprintf(stderr, "kova: %s: %s\n", qPrintable(currentFile().trimmed()), qPrintable(reason));
    emit openFailed(reason);
}

// Why a file did not open, in words the user can act on.
static QString whyNotOpened(const QString& path) {
    const QFileInfo info(path);
    // The checks run in order. Example: a folder exists but fails isFile; an existing readable
    // file that the engine rejects gets the format message.
    if (path.isEmpty() || !info.exists()) return QStringLiteral("ファイルが見つかりません");
    if (!info.isFile()) return QStringLiteral("ファイルではありません");
    if (!info.isReadable()) return QStringLiteral("ファイルを読み込めません");
    return QStringLiteral("MPEGオーディオまたはWAVEファイルではありません");
}

bool Player::openCurrent() {
    const QString path = currentFile().trimmed();
    m_failed = false;
    // Only the low 16 bits of the result count; zero there means the engine did not open the file.
    // The path goes to the engine as UTF-8.
    if ((vbmp3_open(path.toUtf8().constData(), &m_openInfo) & 0xFFFF) == 0) {
        setFailed(whyNotOpened(path));
        emit openAttempted(false);
        return false;
    }
    // The stored volume is applied before the stream texts and streamOpened, so listeners see the
    // file's own bars.
    LoadVol();
    fillStreamTexts();
    emit streamOpened();
    emit openAttempted(true);
    return true;
}

void Player::fillStreamTexts() {
    StreamTexts t;
    t.bitRate = formatBitRate(m_openInfo.bitRate);
    // With every file read as mono (the decode option) the panel says so,
    // whatever the file holds.
    t.channels =
        m_openInfo.channels == 2 && decodeOption().Channel == 0 ? QStringLiteral("STEREO") : QStringLiteral("MONO");
    t.samplingRate = formatSamplingRate(m_openInfo.samplingRate);
    t.totalSec = m_openInfo.totalSec;
    if (flags.TimeMode == 0) {
        t.total = formatMinSec(t.totalSec);
    } else if (flags.TimeMode == 1) {
        MpegInfo m{};
        vbmp3_getMpegInfo(&m);
        t.total = QString::number(m.frames);
    } else {
        t.total = QString::number(vbmp3_getTotalSamples());
    }
    // Until the tag reader arrives, the track label shows the file's name.
    t.title = QFileInfo(currentFile().trimmed()).fileName();
    m_stream = t;
}

void Player::Opendata() {
    // While ListWriting is set, or with no current file, nothing is closed or opened.
    if (flags.ListWriting || currentFile().isEmpty()) return;
    vbmp3_close();
    if (!openCurrent()) {
        // The program list drops a failing entry itself (it asks
        // openFailedLast() after each open); the player only stops.
        if (m_settings.st.TxtPgmError == QLatin1String("1")) vbmp3_stop();
        flags.TrayRefresh = true;
        getState();
        return;
    }
    flags.TrayRefresh = true;
    getState();
    // Without PlayOnOpen the file is only opened: it is not recorded in the history and does not
    // start.
    if (!flags.PlayOnOpen) return;
    recordHistory(currentFile());
    EnPlay();
}

bool Player::openFile(const QString& path, bool fromHistory) {
    // The file being left keeps its volume.
    VolSave();
    m_settings.st.diswin = path;
    return NormalOpen(fromHistory);
}

bool Player::NormalOpen(bool fromHistory) {
    vbmp3_stop();
    vbmp3_close();
    // Cleared after the stop, so the next poll does not take the stopped old track as a track end.
    m_playing = false;
    if (!openCurrent()) {
        // openCurrent has already emitted openFailed and openAttempted(false); this only resets
        // the caption.
        emit captionChanged(QStringLiteral("KOVA PLAYER"));
        return false;
    }
    getState();
    if (!fromHistory) recordHistory(currentFile());
    // Leave list playback.
    flags.FolderPgmMode = false;
    flags.PgmMode = false;
    emit normalOpened();
    EnPlay();
    return true;
}

void Player::EnPlay() {
    // Nothing is open (none was, or the last open failed): there is nothing
    // to start, and the caption must not claim otherwise.
    if (m_failed || currentFile().isEmpty()) {
        getState();
        return;
    }
    flags.PlayOnOpen = true;
    flags.UserStopped = false;
    // A paused engine resumes at its position. Any other state starts from the beginning, and the
    // volume is applied after play.
    if (getState() == 2) {
        // The signal is emitted before the engine call, as the Transport enum requires.
        emit transportCommand(Transport::Resume);
        vbmp3_restart();
    } else {
        emit playStarted();
        emit transportCommand(Transport::Play);
        vbmp3_play();
        m_sound.applyVolume();
    }
    m_playing = true;
    m_timer.start();
    flags.TrayRefresh = true;
    getState();
    emit captionChanged(currentFile() + QStringLiteral("：KOVA"));
}

void Player::play() {
    // In program mode, pressing play also sets PlayOnOpen, so the following list entries play when
    // opened.
    if (flags.PgmMode) flags.PlayOnOpen = true;
    EnPlay();
}

void Player::stop() {
    emit transportCommand(Transport::Stop);
    vbmp3_stop();
    VolSave();
    m_playing = false;
    m_timer.start();
    flags.PlayOnOpen = false;
    // UserStopped and m_playing are set before the poll, so the stopped state is not taken as a
    // track end and does not repeat.
    flags.UserStopped = true;
    flags.TrayRefresh = true;
    getState();
}

void Player::pause() {
    // Toggles on the engine's state: state 2 resumes; state 0, 1 or any other pauses.
    if (getState() == 2) {
        emit transportCommand(Transport::Resume);
        vbmp3_restart();
        m_timer.start();
    } else {
        emit transportCommand(Transport::Pause);
        vbmp3_pause();
        m_timer.stop();
    }
    flags.TrayRefresh = true;
    getState();
}

void Player::releaseFile() {
    vbmp3_stop();
    // Volume is saved before diswin is cleared below, for the same reason as in openFile.
    VolSave();
    vbmp3_close();
    m_playing = false;
    m_timer.stop();
    flags.PlayOnOpen = false;
    flags.UserStopped = true;
    m_settings.st.diswin.clear();
    m_stream = StreamTexts{};
    m_playtime.clear();
    m_bitRate.clear();
    emit fileReleased();
    emit captionChanged(QStringLiteral("KOVA PLAYER"));
    flags.TrayRefresh = true;
    getState();
}

void Player::seek(int sec) {
    // TxtSeek is written before the engine seeks. seekTo differs only in announcing seekJumped
    // first.
    m_settings.st.TxtSeek = QString::number(sec);
    vbmp3_seek(sec);
}

void Player::seekTo(int sec) {
    m_settings.st.TxtSeek = QString::number(sec);
    emit seekJumped(sec);
    vbmp3_seek(sec);
}

void Player::restartTrack() {
    emit transportCommand(Transport::Stop);
    vbmp3_stop();
    VolSave();
    // Without an open file only the stop happens, and m_playing keeps the value it had.
    if (!m_failed && !currentFile().isEmpty()) {
        emit transportCommand(Transport::Play);
        vbmp3_play();
        m_sound.applyVolume();
        m_playing = true;
    }
    flags.TrayRefresh = true;
    getState();
}

void Player::halt() {
    vbmp3_stop();
    VolSave();
    // UserStopped and PlayOnOpen are left alone. Clearing m_playing keeps getState from treating
    // this stop as a track end.
    m_playing = false;
    m_timer.stop();
}

void Player::recordHistory(const QString& path) {
    QStringList h = m_settings.history();
    // Newest first. How many entries are kept, and duplicates, are up to Settings::setHistory.
    h.prepend(path);
    m_settings.setHistory(h);
}

// ---- engine options

DecodeOption Player::decodeOption() const {
    DecodeOption d{};
    vbmp3_getDecodeOption(&d);
    return d;
}

Vbmp3Option Player::engineOption() const {
    Vbmp3Option o{};
    vbmp3_getVbmp3Option(&o);
    return o;
}

bool Player::setDecodeOption(const DecodeOption& option) {
    // Settings are written only after the engine accepts, so a refused record leaves both
    // unchanged.
    if (!vbmp3_setDecodeOption(&option)) return false;
    m_settings.setNumber(Key::Sampling, option.Sampling);
    m_settings.setNumber(Key::Channel, option.Channel);
    m_settings.setNumber(Key::Flame, option.OutRate);
    return true;
}

bool Player::setEngineOption(const Vbmp3Option& option) {
    if (!vbmp3_setVbmp3Option(&option)) return false;
    m_settings.setNumber(Key::InFlame, option.InFlame);
    m_settings.setNumber(Key::OutFlame, option.OutFlame);
    m_settings.setNumber(Key::InSleep, option.InSleep);
    m_settings.setNumber(Key::OutSleep, option.OutSleep);
    return true;
}

void Player::setAllFrames(bool on) {
    vbmp3_setFrameReadFlag(on ? 1 : 0);
    m_settings.setNumber(Key::AllFrame, on ? 1 : 0);
}

void Player::setQuickSeek(bool on) {
    vbmp3_quickSeek(on ? 1 : 0);
    m_settings.setNumber(Key::QuickSeek, on ? 1 : 0);
}

void Player::setFftWindow(int window) {
    // A value outside 0..3, for example 4, is ignored by both the engine and the settings.
    if (window < 0 || window > 3) return;
    vbmp3_setFftWindow(window);
    m_settings.setNumber(Key::SpectFFT, window);
}

bool Player::reopen() {
    // A blank or whitespace-only path returns false without calling the engine.
    if (currentFile().trimmed().isEmpty()) return false;
    const bool opened = openCurrent();
    flags.TrayRefresh = true;
    getState();
    return opened;
}

// ---- per-file volume

void Player::VolSave() {
    const config::PanelState& st = m_settings.st;
    if (st.TxtFileVol != QLatin1String("1") || st.diswin.isEmpty()) return;
    // With a common volume the main bar is saved as the left value; the right bar is saved either
    // way.
    const int left = m_sound.commonVolume() ? m_sound.mainBar() : m_sound.leftBar();
    m_volumes.setEntry(st.diswin, left, m_sound.rightBar());
}

void Player::LoadVol() {
    if (m_settings.st.TxtFileVol != QLatin1String("1")) return;
    const std::optional<sound::VolPair> v = m_volumes.entry(currentFile());
    if (!v) return;
    // Example: a stored pair (-1, 70) in separate mode keeps the current left bar and sets the
    // right bar to 70. In common mode only the left value is used.
    const auto bar = [](int value) { return value >= 0 && value <= 100; };
    if (m_sound.commonVolume()) {
        if (bar(v->LVolume)) m_sound.setMainBar(v->LVolume);
        return;
    }
    m_sound.setBars(bar(v->LVolume) ? v->LVolume : m_sound.leftBar(),
                    bar(v->RVolume) ? v->RVolume : m_sound.rightBar());
}

}  // namespace kova::player
