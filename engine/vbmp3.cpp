// The engine's public calls: thin wrappers over the one Engine object.
#include "engine/vbmp3.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/convert/mp3_encoder.h"
#include "engine/convert/riff_convert.h"
#include "engine/core/engine.h"
#include "engine/core/file_probe.h"
#include "engine/core/event_hub.h"
#include "engine/engine_control.h"

namespace kova::engine {
namespace {

// Null until vbmp3_init succeeds; each wrapper below tests it and returns 0, an empty value or
// nothing filled when it is null.
std::unique_ptr<Engine> g_engine;
// Settings made before an engine exists are remembered here so that vbmp3_init can hand them to
// the new engine; g_modeForced stays false until setOutputMode is first called, so a default Auto
// is never pushed.
OutputMode g_requestedMode = OutputMode::Auto;
bool g_modeForced = false;
bool g_captureOn = false;

}  // namespace

Engine* engineInstance() {
    return g_engine.get();
}

void setOutputMode(OutputMode mode) {
    g_requestedMode = mode;
    g_modeForced = true;
    if (g_engine) g_engine->setOutputMode(mode);
}

OutputMode outputMode() {
    // The engine's own mode when one exists, else the mode last requested (Auto if none was).
    return g_engine ? g_engine->outputMode() : g_requestedMode;
}

void setCaptureEnabled(bool on) {
    g_captureOn = on;
    if (g_engine) g_engine->setCaptureEnabled(on);
}

CapturedAudio takeCapturedAudio() {
    // With no engine there is nothing captured, so an empty CapturedAudio comes back.
    return g_engine ? g_engine->takeCapture() : CapturedAudio{};
}

}  // namespace kova::engine

using kova::engine::g_engine;

namespace {

// Version times 100, as vbmp3_getVersion reports it.
constexpr std::int32_t kVersion = 250;

std::int32_t ok(bool b) {
    return b ? 1 : 0;
}
// Clamps 64-bit counts into 0..INT32_MAX: 3,000,000,000 samples reads as 2147483647, and a
// negative count reads as 0.
std::int32_t toInt(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}

}  // namespace

int32_t vbmp3_init() {
    // A second init keeps the running engine and still reports success.
    if (g_engine) return 1;
    g_engine = std::make_unique<kova::engine::Engine>();
    // The forced mode is set before init and set again once init succeeds; a mode that was never
    // forced is left to the engine.
    if (kova::engine::g_modeForced) g_engine->setOutputMode(kova::engine::g_requestedMode);
    g_engine->setCaptureEnabled(kova::engine::g_captureOn);
    // A failed init destroys the engine so that g_engine is null again and every later call fails
    // cleanly until the next init.
    if (!g_engine->init()) {
        g_engine.reset();
        return 0;
    }
    if (kova::engine::g_modeForced) g_engine->setOutputMode(kova::engine::g_requestedMode);
    return 1;
}

int32_t vbmp3_free() {
    // The encoder lives apart from the engine, so freeing the engine would not stop it; vbmp3_free
    // ends any running encode first.
    vbmp3_encodeStop();
    g_engine.reset();
    return 1;
}

int32_t vbmp3_getVersion() {
    return kVersion;
}
int32_t vbmp3_getWaveOutSupport() {
    return g_engine ? g_engine->waveOutSupport() : 0;
}

int32_t vbmp3_getDecodeOption(DecodeOption* o) {
    // No engine or a null record gives 0 with nothing written.
    if (!g_engine || !o) return 0;
    *o = g_engine->decodeOption();
    return 1;
}
int32_t vbmp3_setDecodeOption(const DecodeOption* o) {
    return ok(g_engine && o && g_engine->setDecodeOption(*o));
}
int32_t vbmp3_getVbmp3Option(Vbmp3Option* o) {
    if (!g_engine || !o) return 0;
    *o = g_engine->engineOption();
    return 1;
}
int32_t vbmp3_setVbmp3Option(const Vbmp3Option* o) {
    return ok(g_engine && o && g_engine->setEngineOption(*o));
}
int32_t vbmp3_setFrameReadFlag(int32_t on) {
    return ok(g_engine && g_engine->setFrameReadFlag(on));
}
int32_t vbmp3_quickSeek(int32_t on) {
    return ok(g_engine && g_engine->setQuickSeek(on));
}
int32_t vbmp3_setFftWindow(int32_t w) {
    return ok(g_engine && g_engine->setFftWindow(w));
}

int32_t vbmp3_open(const char* path, OpenInfo* info) {
    return ok(g_engine && path && g_engine->open(path, info));
}
int32_t vbmp3_close() {
    return ok(g_engine && g_engine->close());
}
int32_t vbmp3_getFileType(const char* path) {
    // Works without an engine, since probeFile needs only the path; a null path gives -1, like an
    // unreadable file.
    if (!path) return -1;
    return kova::engine::probeFile(path).type;
}
int32_t vbmp3_getMpegInfo(MpegInfo* info) {
    return ok(g_engine && g_engine->mpegInfo(info));
}
int32_t vbmp3_getTotalSamples() {
    return g_engine ? toInt(g_engine->totalSamples()) : 0;
}

int32_t vbmp3_play() {
    return ok(g_engine && g_engine->play());
}
int32_t vbmp3_stop() {
    return ok(g_engine && g_engine->stop());
}
int32_t vbmp3_pause() {
    return ok(g_engine && g_engine->pause());
}
int32_t vbmp3_restart() {
    return ok(g_engine && g_engine->restart());
}
int32_t vbmp3_seek(int32_t sec) {
    return ok(g_engine && g_engine->seek(sec));
}
int32_t vbmp3_getState(int32_t* sec) {
    // With no engine the state is 0 (stopped) and *sec is zeroed when given.
    if (!g_engine) {
        if (sec) *sec = 0;
        return 0;
    }
    int s = 0;
    // The position goes to a local first, so a null sec still reads the state.
    const int st = g_engine->state(&s);
    if (sec) *sec = s;
    return st;
}
int32_t vbmp3_getLastError() {
    return g_engine ? g_engine->lastError() : 0;
}
int32_t vbmp3_getPlayBitRate() {
    return g_engine ? g_engine->playBitRate() : 0;
}
int32_t vbmp3_getPlayFlames() {
    return g_engine ? toInt(g_engine->playFrames()) : 0;
}
int32_t vbmp3_getPlaySamples() {
    return g_engine ? toInt(g_engine->playSamples()) : 0;
}

int32_t vbmp3_setEventCallback(Vbmp3EventCallback callback, void* user) {
    // The callback is held by engineEvents, not by the Engine, so it can be set before vbmp3_init
    // and survives vbmp3_free.
    kova::engine::engineEvents().set(callback, user);
    return 1;
}

int32_t vbmp3_setVolume(int32_t l, int32_t r) {
    return ok(g_engine && g_engine->setVolume(l, r));
}
int32_t vbmp3_setSoftVolume(int32_t l, int32_t r) {
    return ok(g_engine && g_engine->setSoftVolume(l, r));
}
int32_t vbmp3_setPitch(int32_t p) {
    // Returns the engine's result as it stands rather than mapping it to 0 or 1.
    return g_engine ? g_engine->setPitch(p) : 0;
}
int32_t vbmp3_getPitch() {
    return g_engine ? g_engine->pitch() : 0;
}
int32_t vbmp3_setStepPitch(int32_t step, int32_t mode) {
    return ok(g_engine && g_engine->setStepPitch(step, mode));
}
int32_t vbmp3_setEqualizer(const int32_t* gains) {
    return ok(g_engine && g_engine->setEqualizer(gains));
}
int32_t vbmp3_reload() {
    return ok(g_engine && g_engine->reload());
}
int32_t vbmp3_setFadeIn(int32_t on) {
    return ok(g_engine && g_engine->setFadeIn(on));
}
int32_t vbmp3_setFadeOut(int32_t on) {
    return ok(g_engine && g_engine->setFadeOut(on));
}
int32_t vbmp3_fadeOut() {
    return ok(g_engine && g_engine->fadeOut());
}

int32_t vbmp3_getSpectrum(int32_t* a, int32_t* b) {
    return ok(g_engine && g_engine->spectrum(a, b));
}
int32_t vbmp3_getWave(int32_t* a, int32_t* b) {
    return ok(g_engine && g_engine->wave(a, b));
}

int32_t vbmp3_decodeWave(const char* out) {
    return ok(g_engine && out && g_engine->decodeWave(out, false));
}
int32_t vbmp3_playDecodeWave(const char* out) {
    return ok(g_engine && out && g_engine->decodeWave(out, true));
}

namespace {

// Created on first use and independent of g_engine, so encoding works with or without an engine.
kova::engine::Mp3Encoder& encoder() {
    static kova::engine::Mp3Encoder e;
    return e;
}
// Read only at vbmp3_encodeStart: a new rate affects the next start, not a running encode.
int g_encodeKbps = 128;
int g_convertError = 0;

// Every conversion call, successful ones included, overwrites the code that vbmp3_getConvertError
// reports; only kConvertOk yields 1.
std::int32_t converted(kova::engine::ConvertError e) {
    g_convertError = e;
    return ok(e == kova::engine::kConvertOk);
}

}  // namespace

int32_t vbmp3_encodeOpen(const char* path, EncodeOpenInfo* info) {
    kova::engine::EncodeSource s;
    if (!path || !encoder().open(path, &s)) return 0;
    // frames is clamped through toInt; reserved is always 0.
    if (info) *info = EncodeOpenInfo{s.channels, s.bitsPerSample, s.sampleRate, toInt(s.frames), 0};
    return 1;
}
int32_t vbmp3_encodeStart(const char* path) {
    return ok(path && encoder().start(path, g_encodeKbps));
}
int32_t vbmp3_encodeStop() {
    encoder().stop();
    return 1;
}
int32_t vbmp3_getEncodeState(int32_t* readBytes, int32_t* writtenBytes) {
    using State = kova::engine::Mp3Encoder::State;
    auto& e = encoder();
    const State s = e.state();
    if (readBytes) *readBytes = toInt(e.bytesRead());
    if (writtenBytes) *writtenBytes = toInt(e.bytesWritten());
    // Encoding maps to 1, Stopped to 2, Failed to -1; any other state, such as before any encoding
    // or after a completed one, gives 0.
    switch (s) {
        case State::Encoding:
            return 1;
        case State::Stopped:
            return 2;
        case State::Failed:
            return -1;
        default:
            return 0;
    }
}
int32_t vbmp3_getEncodeError() {
    return encoder().error();
}
int32_t vbmp3_setEncodeBitRate(int32_t kbps) {
    // Only these exact values are accepted: 128 is taken, 100 returns 0 and keeps the previous
    // rate.
    static constexpr int kRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    if (std::find(std::begin(kRates), std::end(kRates), kbps) == std::end(kRates)) return 0;
    g_encodeKbps = kbps;
    return 1;
}

int32_t vbmp3_changeRmp(const char* source, const char* target) {
    // A null path is recorded as an unreadable source, so vbmp3_getConvertError still says why the
    // call failed.
    if (!source || !target) return converted(kova::engine::kConvertUnreadable);
    return converted(kova::engine::convertContainer(source, target, kova::engine::RiffKind::Rmp3));
}
int32_t vbmp3_changeWav(const char* source, const char* target) {
    if (!source || !target) return converted(kova::engine::kConvertUnreadable);
    return converted(kova::engine::convertContainer(source, target, kova::engine::RiffKind::WaveMpeg));
}
int32_t vbmp3_changeMp3(const char* source, const char* target) {
    if (!source || !target) return converted(kova::engine::kConvertUnreadable);
    return converted(kova::engine::convertContainer(source, target, kova::engine::RiffKind::PlainMpeg));
}
int32_t vbmp3_cutMacBinary(const char* path) {
    if (!path) return converted(kova::engine::kConvertUnreadable);
    return converted(kova::engine::cutMacBinary(path));
}
int32_t vbmp3_getConvertError() {
    return g_convertError;
}
