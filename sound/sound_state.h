// The player's sound settings and their one owner: volumes (stream or
// software), mute and its memory, fades, pitch, speed, repeat and the
// equalizer. Every change reaches the engine at once and is announced; the
// windows show these values and forward the user's input here.
//
// The values that are stored live in the settings (config::Settings), so a
// change here is a change of the file's next save. Volume bars run
// 0 (loudest) .. 100 (silent), the engine takes 100 minus that.
// User-interface thread only.
#pragma once

#include <QObject>

#include "config/settings.h"
#include "sound/equalizer.h"

namespace kova::sound {

class SoundState : public QObject {
    Q_OBJECT

public:
    explicit SoundState(config::Settings& settings, QObject* parent = nullptr);

    // Start-up, after the settings are loaded: hands every value to the
    // engine (volumes, fades, pitch, the equalizer).
    void applySettings();

    // ---- volume
    int leftBar() const;
    int rightBar() const;
    int mainBar() const;
    bool commonVolume() const;  // one bar for both channels ("VolumeType")
    bool softVolume() const;    // the engine's software volume
    // Whether the bars can change anything: the output has a stream volume
    // or the software volume is on.
    bool volumeAdjustable() const;
    void setBars(int left, int right);  // the left and right bars moved
    void setMainBar(int value);         // the common bar moved
    void setCommonVolume(bool on);
    // The volume kind: the engine's software volume (true) or the output
    // stream's volume. The path left is set to full and the bars' values go
    // to the path chosen, so the loudness heard stays as it was.
    void setSoftVolume(bool on);
    // The mute button: remembers the volumes and silences, or gives them back.
    void toggleMute();
    bool muted() const;  // the mute item's check mark: a bar at the bottom
    // Sends the bars to the engine (playback start resets its volume).
    void applyVolume();

    // ---- fades, pitch, speed, repeat
    bool fadeIn() const;
    void setFadeIn(bool on);
    bool fadeOut() const;
    void setFadeOut(bool on);
    void fadeOutNow();
    int pitch() const;         // the bar's position, per cent
    int pitchInForce() const;  // what the engine applies (it may limit it)
    void setPitch(int percent);
    int speedStep() const { return m_speedStep; }  // 1, 2 or 3; never stored
    void setSpeedStep(int step);
    bool repeat() const;
    void setRepeat(bool on);

    // ---- equalizer
    EqGains eqGains() const;  // engine gains (the sliders hold their negation)
    void setEqGain(int band, int gain);
    void setEqGains(const EqGains& gains);
    bool equalizerOn() const;
    void setEqualizerOn(bool on);
    // Pattern n of the pattern popup: its gains, equalizer on.
    void applyEqPattern(int menuIndex);
    // The equalizer window's "OK": the engine applies it to the playing file.
    void reloadEqualizer();
    int eqPresetNo() const { return m_eqPresetNo; }

signals:
    void volumeChanged();
    void commonVolumeChanged(bool on);
    void volumeKindChanged(bool soft);
    void muteChanged(bool muted);
    void fadeInChanged(bool on);
    void fadeOutChanged(bool on);
    void pitchChanged(int percent);
    void speedChanged(int step);
    void repeatChanged(bool on);
    void equalizerChanged();

private:
    void sendVolume(int left, int right);
    void noteMute();
    void sendEqualizerState();

    config::Settings& m_settings;
    int m_speedStep = 1;
    int m_eqPresetNo = 0;
    bool m_waveOutSupport = true;
    bool m_lastMuted = false;
    // The mute button's memory: engine volumes 0..100 to give back.
    bool m_muteFlag = false;
    int m_muteLVol = 0;
    int m_muteRVol = 0;
};

}  // namespace kova::sound
