// The player: the current file, opening, play, pause, stop, seek, the
// transport tick that follows play, the end of a track and repeat, and the
// per-file volume memory. The only caller of the engine's playback calls;
// the windows show what it announces and forward the user's input.
//
// User-interface thread only. The engine's end-of-track event arrives on an
// engine thread and is turned into a queued call here.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "config/player_flags.h"
#include "config/settings.h"
#include "engine/vbmp3.h"

namespace kova::sound {
class SoundState;
class VolData;
}  // namespace kova::sound

namespace kova::player {

// What the panels show of an opened stream.
struct StreamTexts {
    QString samplingRate;  // "44.1 kHz"
    QString bitRate;       // "128 kbit/s"
    QString channels;      // "STEREO" / "MONO"
    QString total;         // in the time display's mode
    int totalSec = 0;
    QString title;  // what the track label shows
};

// The transport commands the player is about to give the engine, announced
// before the engine call so that listeners (the effect link) hear them in
// the order the user gave them.
enum class Transport {
    Play,    // from stopped
    Resume,  // from paused
    Pause,
    Stop,
};

class Player : public QObject {
    Q_OBJECT

public:
    // `volumes` is the per-file volume store, loaded by the caller.
    Player(config::Settings& settings, sound::SoundState& sound, sound::VolData& volumes, QObject* parent = nullptr);
    ~Player() override;

    config::PlayerFlags flags;

    // Starts the engine; false when it cannot start.
    bool init();
    // Start-up, after the settings are loaded: the engine's options and
    // flags from the settings.
    void applySettings();
    // The end of the session: stops, keeps the file's volume, frees the
    // engine. Safe to call twice.
    void release();

    // ---- the current file
    QString currentFile() const;  // "diswin"
    const OpenInfo& openInfo() const { return m_openInfo; }
    StreamTexts streamTexts() const { return m_stream; }
    bool openFailedLast() const { return m_failed; }
    QString failureReason() const { return m_failureReason; }

    // ---- operations
    // Opens the current file; plays it when PlayOnOpen is set.
    void Opendata();
    // Opens `path` as the one file to play (leaving list playback) and plays
    // it. False when it could not be opened (the error is shown).
    bool openFile(const QString& path, bool fromHistory = false);
    bool NormalOpen(bool fromHistory = false);
    void EnPlay();
    void play();   // the play button
    void stop();   // the stop button
    void pause();  // the pause button: pause, or resume when paused
    // The seek bar dragged: the position goes to the engine at once.
    void seek(int sec);
    // The current track again from its start (the previous button's click
    // while playing); stepping back through the list is the list's.
    void restartTrack();
    // Stops the engine for a step of the program list: the file keeps its
    // volume and the tick stops, but PlayOnOpen stays, so the next entry
    // plays when this one did.
    void halt();
    // Both panels' captions and title tips.
    void showCaption(const QString& caption) { emit captionChanged(caption); }
    // Lets go of the current file so it can be deleted: stops, keeps its
    // volume, closes it in the engine and forgets it (diswin empty).
    void releaseFile();
    // The seek bar's change (a click, a key): announced, then the seek.
    void seekTo(int sec);
    // The file history of the file-selection window, newest first.
    void recordHistory(const QString& path);

    // ---- engine options (the settings window)
    DecodeOption decodeOption() const;
    Vbmp3Option engineOption() const;
    // Sends the record; false when the engine refuses it (while playing or
    // paused, or a value outside its ranges), and nothing changes. What the
    // engine took is kept in the settings ("Config" keys, txtChan).
    bool setDecodeOption(const DecodeOption& option);
    bool setEngineOption(const Vbmp3Option& option);
    // Each kept in the settings whatever the engine says: the frame-read
    // flag is refused while playing and then takes effect with the next
    // start of the program.
    void setAllFrames(bool on);
    void setQuickSeek(bool on);
    void setFftWindow(int window);  // 0..3
    // Opens the current file again so that new decode options show in the
    // stream texts; false when there is none or it does not open.
    bool reopen();

    // ---- per-file volume
    void VolSave();
    void LoadVol();

    // ---- transport
    // Polls the engine: state and position, announced. Returns the state
    // (0 stopped, 1 playing, 2 paused).
    int getState();
    int state() const { return m_state; }
    int positionSec() const { return flags.PlaySec; }
    QString playtimeText() const { return m_playtime; }  // in the time display's mode
    QString bitRateText() const { return m_bitRate; }    // while playing
    // What the view shows: 256 values a channel, of the samples heard now.
    void wave(int32_t* left, int32_t* right) const { vbmp3_getWave(left, right); }
    void spectrum(int32_t* left, int32_t* right) const { vbmp3_getSpectrum(left, right); }
    // The engine's end-of-track event (any thread).
    void notifyTrackEnded();

signals:
    void stateChanged(int state);
    void positionChanged(int sec);
    void streamOpened();
    // The file could not be opened; `reason` says why for the user.
    void openFailed(const QString& reason);
    void playStarted();
    void trackEnded();
    void captionChanged(const QString& caption);
    void trayRefreshRequested();
    // A file was opened as the one file to play (list playback left).
    void normalOpened();
    // releaseFile() let go of the file: the panels empty what they showed.
    void fileReleased();
    // Before the engine's transport call (see Transport).
    void transportCommand(kova::player::Transport command);
    // After every attempt to open the current file, whether it opened or not.
    void openAttempted(bool opened);
    // The seek bar's change, before the engine seeks.
    void seekJumped(int sec);

private:
    void tick();
    void onTrackEnded();
    bool openCurrent();
    void setFailed(const QString& reason);
    void fillStreamTexts();

    config::Settings& m_settings;
    sound::SoundState& m_sound;
    sound::VolData& m_volumes;
    OpenInfo m_openInfo{};
    StreamTexts m_stream;
    QTimer m_timer;  // the transport tick, "Timer"
    int m_state = -1;
    bool m_playing = false;  // started and not yet ended or stopped
    bool m_failed = false;
    bool m_engineUp = false;
    QString m_failureReason;
    QString m_playtime;
    QString m_bitRate;
};

}  // namespace kova::player
