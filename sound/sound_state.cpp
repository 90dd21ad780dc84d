/*
 * Keeps the player's sound settings in config::Settings and passes each change straight to the
 * vbmp3 engine, then emits a signal for it. Getters read the settings on every call; only the
 * speed step, preset number, output support flag and mute memory live in this object. Volume bars
 * store attenuation and the engine gets 100 minus it. Equalizer gains are stored negated and
 * negated back by eqGains. applySettings pushes every value and emits every signal, so views built
 * before it can sync.
 */
#include "sound/sound_state.h"

#include "engine/vbmp3.h"

namespace kova::sound {

using config::Key;

SoundState::SoundState(config::Settings& settings, QObject* parent) : QObject(parent), m_settings(settings) {}

void SoundState::applySettings() {
    // Queried only here; volumeAdjustable reads this cached answer.
    m_waveOutSupport = vbmp3_getWaveOutSupport() != 0;
    // With one common bar, both channels are overwritten with the main bar's value.
    if (commonVolume()) {
        m_settings.setNumber(Key::LVolume, mainBar());
        m_settings.setNumber(Key::RVolume, mainBar());
    }
    // Only one kind of volume may attenuate: with the software volume the
    // stream stays at full.
    if (softVolume()) vbmp3_setVolume(100, 100);
    // Bars of 30 and 40 reach the engine as 70 and 60.
    sendVolume(100 - leftBar(), 100 - rightBar());
    noteMute();
    vbmp3_setFadeIn(fadeIn() ? 1 : 0);
    vbmp3_setFadeOut(fadeOut() ? 1 : 0);
    vbmp3_setPitch(pitch());
    // Gains go to the engine only when the equalizer is on; otherwise sendEqualizer gets null.
    sendEqualizerState();
    emit volumeChanged();
    emit commonVolumeChanged(commonVolume());
    emit fadeInChanged(fadeIn());
    emit fadeOutChanged(fadeOut());
    emit pitchChanged(pitch());
    emit repeatChanged(repeat());
    emit equalizerChanged();
}

// ---- volume

int SoundState::leftBar() const {
    return m_settings.number(Key::LVolume);
}
int SoundState::rightBar() const {
    return m_settings.number(Key::RVolume);
}
int SoundState::mainBar() const {
    return m_settings.number(Key::MainVolume);
}
bool SoundState::commonVolume() const {
    return m_settings.st.TxtLRVol == QLatin1String("1");
}
bool SoundState::softVolume() const {
    return m_settings.st.TxtSoftVol == QLatin1String("1");
}
bool SoundState::volumeAdjustable() const {
    return m_waveOutSupport || softVolume();
}

void SoundState::sendVolume(int left, int right) {
    // TxtSoftVol "0" selects the stream volume and "1" the software volume; any other string sends
    // nothing.
    if (m_settings.st.TxtSoftVol == QLatin1String("0"))
        vbmp3_setVolume(left, right);
    else if (softVolume())
        vbmp3_setSoftVolume(left, right);
}

void SoundState::applyVolume() {
    sendVolume(100 - leftBar(), 100 - rightBar());
}

void SoundState::noteMute() {
    const bool now = muted();
    // muteChanged is emitted only when the state differs from the last one announced, which starts
    // as false.
    if (now == m_lastMuted) return;
    m_lastMuted = now;
    emit muteChanged(now);
}

bool SoundState::muted() const {
    // A single bar at 100 counts as muted.
    return leftBar() == 100 || rightBar() == 100;
}

void SoundState::setBars(int left, int right) {
    // An unchanged pair writes nothing, sends nothing and emits no signal.
    if (left == leftBar() && right == rightBar()) return;
    m_settings.setNumber(Key::LVolume, left);
    m_settings.setNumber(Key::RVolume, right);
    sendVolume(100 - left, 100 - right);
    noteMute();
    emit volumeChanged();
}

void SoundState::setMainBar(int value) {
    // Returns early only when the main, left and right bars all already hold the value.
    if (value == mainBar() && value == leftBar() && value == rightBar()) return;
    m_settings.setNumber(Key::MainVolume, value);
    m_settings.setNumber(Key::LVolume, value);
    m_settings.setNumber(Key::RVolume, value);
    sendVolume(100 - value, 100 - value);
    noteMute();
    emit volumeChanged();
}

void SoundState::setCommonVolume(bool on) {
    if (on == commonVolume()) return;
    m_settings.st.TxtLRVol = on ? QStringLiteral("1") : QStringLiteral("0");
    // The bar that takes over starts where the left one was.
    if (on)
        m_settings.setNumber(Key::MainVolume, leftBar());
    else
        setBars(mainBar(), mainBar());
    emit commonVolumeChanged(on);
    emit volumeChanged();
}

void SoundState::setSoftVolume(bool on) {
    m_settings.setNumber(Key::SoftVolume, on ? 1 : 0);
    // The path not chosen is set to full volume before applyVolume sends the bars to the chosen
    // one.
    if (on)
        vbmp3_setVolume(100, 100);
    else
        vbmp3_setSoftVolume(100, 100);
    applyVolume();
    emit volumeKindChanged(on);
}

void SoundState::toggleMute() {
    // The volumes are remembered only when the button has not muted yet, so a second press
    // restores the levels from before the first. For example, bars at 20 and 30 store 80 and 70;
    // the next press restores bars 20 and 30.
    if (!m_muteFlag) {
        m_muteLVol = 100 - leftBar();
        m_muteRVol = 100 - rightBar();
    }
    // Silences only when neither bar is at 100; otherwise the remembered volumes come back.
    if (leftBar() != 100 && rightBar() != 100) {
        m_settings.setNumber(Key::LVolume, 100);
        m_settings.setNumber(Key::RVolume, 100);
        m_settings.setNumber(Key::MainVolume, 100);
        sendVolume(0, 0);
        m_muteFlag = true;
    } else {
        m_settings.setNumber(Key::LVolume, 100 - m_muteLVol);
        m_settings.setNumber(Key::RVolume, 100 - m_muteRVol);
        if (commonVolume()) m_settings.setNumber(Key::MainVolume, 100 - m_muteLVol);
        sendVolume(m_muteLVol, m_muteRVol);
        m_muteFlag = false;
    }
    noteMute();
    emit volumeChanged();
}

// ---- fades, pitch, speed, repeat

bool SoundState::fadeIn() const {
    return m_settings.number(Key::FadeIn) == 1;
}
bool SoundState::fadeOut() const {
    return m_settings.number(Key::FadeOut) == 1;
}
bool SoundState::repeat() const {
    return m_settings.number(Key::Repeat) == 1;
}
int SoundState::pitch() const {
    return m_settings.number(Key::Pitch);
}
int SoundState::pitchInForce() const {
    return vbmp3_getPitch();
}

void SoundState::setFadeIn(bool on) {
    m_settings.setNumber(Key::FadeIn, on ? 1 : 0);
    vbmp3_setFadeIn(on ? 1 : 0);
    emit fadeInChanged(on);
}

void SoundState::setFadeOut(bool on) {
    m_settings.setNumber(Key::FadeOut, on ? 1 : 0);
    vbmp3_setFadeOut(on ? 1 : 0);
    emit fadeOutChanged(on);
}

void SoundState::fadeOutNow() {
    vbmp3_fadeOut();
}

void SoundState::setPitch(int percent) {
    // The bar following a change made here comes back with the same value.
    if (percent == pitch()) return;
    // The pitch signal is emitted only after the value is stored and sent.
    if (!m_settings.setNumber(Key::Pitch, percent)) return;  // outside the bar's range
    vbmp3_setPitch(percent);
    emit pitchChanged(percent);
}

void SoundState::setSpeedStep(int step) {
    // Steps outside 1..3 are ignored and the current step stays.
    if (step < 1 || step > 3) return;
    m_speedStep = step;
    // The second argument selects the engine's time-stretch mode; always 5.
    vbmp3_setStepPitch(step, 5);
    emit speedChanged(step);
}

// Repeat is applied by the player at the end of a track; the engine is not told.
void SoundState::setRepeat(bool on) {
    // Repeat changes only the setting and the signal.
    if (on == repeat()) return;
    m_settings.setNumber(Key::Repeat, on ? 1 : 0);
    emit repeatChanged(on);
}

// ---- equalizer

EqGains SoundState::eqGains() const {
    EqGains g{};
    // Settings hold the negated gain, the same number the equalizer bars show.
    for (int i = 0; i < kEqBands; ++i) g[std::size_t(i)] = -m_settings.number(config::eqKey(i));
    return g;
}

bool SoundState::equalizerOn() const {
    // A value that is not a number reads as 0, so the equalizer counts as off.
    return m_settings.st.TxtSetGE.trimmed().toInt() != 0;
}

void SoundState::sendEqualizerState() {
    if (equalizerOn()) {
        const EqGains g = eqGains();
        sendEqualizer(&g);
    } else {
        sendEqualizer(nullptr);
    }
}

void SoundState::setEqGain(int band, int gain) {
    // An out-of-range band, or a gain that equals the stored one, changes nothing and sends no
    // signal.
    if (band < 0 || band >= kEqBands || gain == eqGains()[std::size_t(band)]) return;
    if (!m_settings.setNumber(config::eqKey(band), -gain)) return;
    // The engine hears of the gain only when the equalizer is on, but the signal always goes out
    // so views refresh.
    if (equalizerOn()) sendEqualizerState();
    emit equalizerChanged();
}

void SoundState::setEqGains(const EqGains& gains) {
    // Every band is written, whether or not setNumber accepts it, and the signal is emitted even
    // if nothing changed.
    for (int i = 0; i < kEqBands; ++i) m_settings.setNumber(config::eqKey(i), -gains[std::size_t(i)]);
    if (equalizerOn()) sendEqualizerState();
    emit equalizerChanged();
}

void SoundState::setEqualizerOn(bool on) {
    // Always sends the state and emits, even when on/off is unchanged.
    m_settings.st.TxtSetGE = on ? QStringLiteral("1") : QStringLiteral("0");
    sendEqualizerState();
    emit equalizerChanged();
}

void SoundState::applyEqPattern(int menuIndex) {
    const EqPattern* pattern = eqPatternAt(menuIndex);
    if (!pattern) return;
    // The preset number is kept only for an index that has a pattern.
    m_eqPresetNo = menuIndex;
    for (int i = 0; i < kEqBands; ++i) m_settings.setNumber(config::eqKey(i), -pattern->gains[std::size_t(i)]);
    // setEqualizerOn sends the new gains and emits the single equalizerChanged for the whole
    // pattern.
    setEqualizerOn(true);
}

void SoundState::reloadEqualizer() {
    // With the equalizer off, OK does not touch the engine.
    if (equalizerOn()) vbmp3_reload();
}

}  // namespace kova::sound
