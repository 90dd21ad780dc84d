/*
 * Holds the open file's probed layout, decoder and stream info, and drives at most one playback or
 * WAVE-decode Session at a time. Control and option calls read the session's snapshot state, where
 * 0 is treated as idle; pause expects 1 and restart expects 2. A replaced or stopped session is
 * asked to stop and moved to m_retired. Each later reap erases those that report finished(), and
 * the destructor erases all of them. Sound settings live in m_sound and are also pushed into a
 * running session.
 */
#include "engine/core/engine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/output/pulse_sink.h"

namespace kova::engine {
namespace {

// One "frame" of the engine options, in output frames.
constexpr int kOptionFrame = 1152;
// The highest rate that is played: the time-stretcher refuses more, and
// sound servers rarely take it.
constexpr int kMaxPlayRate = 192000;

// Zero-fills the buffer and copies at most size - 1 bytes, so the text is always terminated and a
// long name is cut; size must be at least 1.
void copyText(char* dst, std::size_t size, const std::string& text) {
    std::memset(dst, 0, size);
    std::memcpy(dst, text.data(), std::min(size - 1, text.size()));
}

std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fits 64-bit counts into the 32-bit info fields; negative values become 0.
std::int32_t clamp32(std::int64_t v) {
    return std::int32_t(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}

}  // namespace

Engine::Engine() : m_capture(std::make_shared<CaptureBuffer>()) {}

Engine::~Engine() {
    // The running session is retired first, so the waiting reap below erases it too.
    if (m_session) retireSession();
    reapRetired(true);
}

bool Engine::init() {
    if (const char* env = std::getenv("KOVA_AUDIO_OUTPUT")) {
        const std::string v = env;
        if (v == "pulse")
            m_outputMode = OutputMode::Pulse;
        else if (v == "null")
            m_outputMode = OutputMode::NullTimed;
        else if (v == "null-untimed")
            m_outputMode = OutputMode::NullUntimed;
    }
    // Only the Auto and Pulse modes probe the sound server. When none answers, baseConfig uses a
    // timed NullSink instead.
    if (m_outputMode == OutputMode::Auto || m_outputMode == OutputMode::Pulse) {
        m_pulseUsable = PulseSink::serverReachable(1500);
        if (!m_pulseUsable) std::fprintf(stderr, "kova: no sound server answered; playing silently\n");
    }
    return true;
}

// Without a session this reports 1; with one, it reports 1 when the output has a stream volume or
// the session has finished.
int Engine::waveOutSupport() const {
    // Every output we have (sound server stream or null output) carries a
    // stream volume.
    return m_session ? int(m_session->hasStreamVolume() || m_session->finished()) : 1;
}

// A session in snapshot state 0 counts as idle, so options may change then.
bool Engine::busy() {
    return m_session && m_session->snapshot().state != 0;
}

bool Engine::setDecodeOption(const DecodeOption& o) {
    if (busy()) return false;
    if (!kSamplingRange.contains(o.Sampling) || !kChannelRange.contains(o.Channel) ||
        !kOutRateRange.contains(o.OutRate))
        return false;
    // Decided before m_decode is overwritten: the file is reopened only when one is open and the
    // new Sampling shift differs from the one it was opened with.
    const bool reopen = !m_path.empty() && o.Sampling != m_openShift;
    m_decode = o;
    m_sound.monoMix = o.Channel == 1;
    // Positions and lengths are counted at the decoded rate: a new output
    // rate needs the file opened at it. Should that fail, the file stays
    // open as it was.
    if (reopen) {
        if (m_session) retireSession();
        reapRetired(false);
        const std::string path = m_path;
        // The result is ignored because load changes m_path, m_decoder and m_info only after a
        // decoder opened with frames, so a failure keeps the old file.
        load(path, nullptr);
    }
    return true;
}

bool Engine::setEngineOption(const Vbmp3Option& o) {
    if (busy()) return false;
    if (!kInFlameRange.contains(o.InFlame) || !kOutFlameRange.contains(o.OutFlame) ||
        !kSleepRange.contains(o.InSleep) || !kSleepRange.contains(o.OutSleep))
        return false;
    m_options = o;
    return true;
}

bool Engine::setFrameReadFlag(int on) {
    if (busy() || (on != 0 && on != 1)) return false;
    m_allFrames = on == 1;
    return true;
}

bool Engine::setQuickSeek(int on) {
    // Taken at the next open, so it may be set at any time.
    if (on != 0 && on != 1) return false;
    m_quickSeek = on == 1;
    return true;
}

bool Engine::setFftWindow(int window) {
    // Windows 0..3 are accepted and handed to the spectrum at once, even during a run.
    if (window < 0 || window > 3) return false;
    m_fftWindow = window;
    m_spectrum.setWindow(window);
    return true;
}

bool Engine::open(const std::string& path, OpenInfo* info) {
    // close() runs first, so a failed open leaves no file open; this differs from the reopen in
    // setDecodeOption.
    close();
    return load(path, info);
}

bool Engine::load(const std::string& path, OpenInfo* info) {
    if (path.empty()) return false;
    FileLayout layout = probeFile(path);
    if (layout.kind == FileLayout::Kind::None) return false;
    DecoderParams params;
    params.downShift = m_decode.Sampling;
    params.scanAllFrames = m_allFrames;
    params.quickSeek = m_quickSeek;
    params.maxRate = kMaxPlayRate;
    auto decoder = openDecoder(path, layout, params);
    // Nothing of the engine changes until both the probe and a decoder with a positive length
    // succeed.
    if (!decoder || decoder->info().totalFrames <= 0) return false;

    m_path = path;
    m_openShift = m_decode.Sampling;
    m_layout = layout;
    m_info = decoder->info();
    m_decoder = std::move(decoder);
    if (info) {
        copyText(info->text1, sizeof info->text1, fileName(path));
        std::string kind = "PCM WAVE";
        if (layout.kind == FileLayout::Kind::Mpeg) {
            const auto& h = layout.firstHeader;
            // Version 3 is shown as 2.5 and other versions by number; version 1, layer 3 gives
            // "MPEG-1 Layer 3".
            kind = std::string("MPEG-") + (h.version == 3 ? "2.5" : std::to_string(h.version)) + " Layer " +
                   std::to_string(h.layer);
        }
        copyText(info->text2, sizeof info->text2, kind);
        info->channels = m_info.channels;
        info->bitRate = m_info.bitrateKbps;
        info->samplingRate = m_info.fileRate;
        // totalFrames counts frames at the decoded rate, so dividing by m_info.rate gives seconds.
        info->totalSec = clamp32(m_info.totalFrames / std::max(1, m_info.rate));
    }
    return true;
}

bool Engine::close() {
    if (m_session) retireSession();
    reapRetired(false);
    const bool wasOpen = !m_path.empty();
    m_path.clear();
    m_decoder.reset();
    m_layout = {};
    m_info = {};
    return wasOpen;
}

bool Engine::mpegInfo(MpegInfo* info) const {
    if (!info || m_path.empty()) return false;
    *info = {};
    // Shifting back by downShift turns decoded frames into file-rate samples; 100000 frames at
    // shift 1 give 200000.
    const std::int64_t samples = m_info.totalFrames << m_info.downShift;
    info->bitRate = m_info.bitrateKbps;
    info->samplingRate = m_info.fileRate;
    info->fileSize = clamp32(m_layout.fileSize);
    info->totalSec = clamp32(m_info.totalFrames / std::max(1, m_info.rate));
    // Uses the decoder's frame count when it has one; otherwise file-rate samples divided by
    // samples per frame, so 200000 / 1152 gives 173.
    info->frames = clamp32(m_info.mpegFrames > 0 ? m_info.mpegFrames : samples / std::max(1, m_info.samplesPerFrame));
    // Non-MPEG files get the common fields filled but return false, with the header fields left
    // zero.
    if (m_layout.kind != FileLayout::Kind::Mpeg) return false;
    const MpegHeader& h = m_layout.firstHeader;
    info->version = h.version;
    info->layer = h.layer;
    info->crc = h.crc ? 0 : 1;
    info->privateBit = h.privateBit;
    info->mode = h.mode;
    info->copyright = h.copyright;
    info->original = h.original;
    info->emphasis = h.emphasis;
    info->vbrKind = m_info.vbrKind;
    return true;
}

std::int64_t Engine::totalSamples() const {
    return m_path.empty() ? 0 : m_info.totalFrames << m_info.downShift;
}

std::unique_ptr<Decoder> Engine::takeDecoder(SampleFormat format, bool forWave, bool heard) {
    // The decoder from open goes to the first playback and m_decoder is left empty. Later runs and
    // every WAVE run open a fresh decoder from the same layout.
    if (!forWave && m_decoder) return std::move(m_decoder);
    DecoderParams params;
    params.format = format;
    // WAVE output decodes without the rate shift, and the play-rate cap applies only when the run
    // is heard.
    params.downShift = forWave ? 0 : m_info.downShift;
    params.maxRate = heard ? kMaxPlayRate : 0;
    // The length is known from the open; a second scan would only stall.
    params.scanAllFrames = false;
    params.scanVariable = false;
    params.quickSeek = m_quickSeek;
    return openDecoder(m_path, m_layout, params);
}

SessionConfig Engine::baseConfig() {
    SessionConfig c;
    const OutputMode mode = m_outputMode;
    const bool pulse = m_pulseUsable && (mode == OutputMode::Auto || mode == OutputMode::Pulse);
    auto capture = m_captureOn ? m_capture : nullptr;
    std::uint64_t gen = 0;
    if (capture) {
        // A new run: what earlier runs still hand over is no longer kept.
        std::lock_guard lock(capture->mutex);
        gen = ++capture->generation;
        capture->samples.clear();
    }
    if (mode == OutputMode::NullUntimed) {
        // Each sink factory holds its own copy of capture and gen, so a sink from an older run
        // keeps handing over under that run's generation.
        c.makeSink = [capture, gen] { return std::make_unique<NullSink>(false, capture, gen); };
        c.makeFallbackSink = c.makeSink;
    } else {
        // The choice between PulseSink and a timed NullSink is fixed here from the server probe
        // made in init.
        c.makeSink = [pulse, capture, gen]() -> std::unique_ptr<AudioSink> {
            if (pulse) return std::make_unique<PulseSink>();
            return std::make_unique<NullSink>(true, capture, gen);
        };
        c.makeFallbackSink = [capture, gen] { return std::make_unique<NullSink>(true, capture, gen); };
    }
    // Option counts are in units of 1152 frames; OutFlame 4 gives a sink buffer of 4608 frames.
    c.sinkBufferFrames = std::size_t(m_options.OutFlame) * kOptionFrame;
    c.decodeAheadFrames = std::size_t(m_options.InFlame) * kOptionFrame;
    const int outChannels = m_sound.monoMix ? 1 : std::max(1, m_info.channels);
    // Divides OutRate by twice the output channel count with a floor of 256; 44100 in stereo gives
    // 11025 and mono output divides by 2.
    c.blockFrames = std::max<std::size_t>(256, std::size_t(m_decode.OutRate) / (2 * std::size_t(outChannels)));
    c.inSleepMs = m_options.InSleep;
    c.outSleepMs = m_options.OutSleep;
    // A new run: its outcome is what vbmp3_getLastError tells from now on.
    m_lastRun = std::make_shared<RunOutcome>();
    c.outcome = m_lastRun;
    c.events = &engineEvents();
    c.volumeLeft = m_volLeft;
    c.volumeRight = m_volRight;
    return c;
}

void Engine::retireSession() {
    // The session is only asked to stop here; it stays in m_retired until a reap erases it.
    m_session->requestStop();
    m_retired.push_back(std::move(m_session));
}

void Engine::reapRetired(bool wait) {
    // With wait, every retired session is erased; without it, only those reporting finished().
    std::erase_if(m_retired, [wait](const std::unique_ptr<Session>& s) { return wait || s->finished(); });
}

bool Engine::play() {
    if (m_path.empty()) return false;
    if (m_session) retireSession();
    reapRetired(false);
    SessionConfig c = baseConfig();
    c.decoder = takeDecoder(SampleFormat::Float, false, true);
    if (!c.decoder) {
        // baseConfig has just made a fresh m_lastRun, so this failure is recorded for the run that
        // failed to start.
        m_lastRun->fail(RunError::DecodeFailed);
        return false;
    }
    c.totalFrames = m_info.totalFrames;
    m_session = std::make_unique<Session>(std::move(c), m_sound);
    m_session->start();
    return true;
}

bool Engine::decodeWave(const std::string& out, bool withSound) {
    if (m_path.empty() || out.empty()) return false;
    // The file is written beside the output's name: refuse at once when its
    // folder cannot take it, rather than failing later on the worker.
    const auto slash = out.find_last_of('/');
    // With no slash the current folder is checked, and with only a leading slash the root is;
    // "/a/b.wav" checks "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : out.substr(0, slash);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        m_lastRun = std::make_shared<RunOutcome>();
        m_lastRun->fail(RunError::OutputFailed);
        return false;
    }
    if (m_session) retireSession();
    reapRetired(false);
    SessionConfig c = baseConfig();
    c.mode = withSound ? SessionConfig::Mode::PlayAndDecode : SessionConfig::Mode::DecodeOnly;
    c.wavePath = out;
    c.decoder = takeDecoder(SampleFormat::S16, true, withSound);
    if (!c.decoder) {
        m_lastRun->fail(RunError::DecodeFailed);
        return false;
    }
    // Converts the length from the open's shifted frames to this decoder's shift; 100000 frames at
    // shift 1 become 200000 at shift 0.
    c.totalFrames = (m_info.totalFrames << m_info.downShift) >> c.decoder->info().downShift;
    m_session = std::make_unique<Session>(std::move(c), m_sound);
    m_session->start();
    return true;
}

bool Engine::stop() {
    if (m_session) retireSession();
    reapRetired(false);
    return true;
}

bool Engine::pause() {
    if (!m_session || m_session->snapshot().state != 1) return false;
    m_session->requestPause();
    return true;
}

bool Engine::restart() {
    if (!m_session || m_session->snapshot().state != 2) return false;
    m_session->requestResume();
    return true;
}

bool Engine::seek(int sec) {
    // Seeking works only in a non-idle Play run. Seconds become a decoded-rate frame clamped to
    // the file, so 10 s at 22050 is frame 220500.
    if (!m_session || m_session->mode() != SessionConfig::Mode::Play || m_session->snapshot().state == 0) return false;
    const std::int64_t frame = std::clamp<std::int64_t>(std::int64_t(sec) * m_info.rate, 0, m_info.totalFrames);
    m_session->requestSeek(frame);
    return true;
}

std::int64_t Engine::fileFramesPlayed() {
    if (!m_session) return 0;
    const auto snap = m_session->snapshot();
    if (snap.state == 0) return 0;
    // The snapshot's frame is at the decoded rate; the session's downShift scales it back to
    // file-rate samples.
    return snap.fileFrame << m_session->downShift();
}

int Engine::state(int* sec) {
    int st = 0;
    std::int64_t frames = 0;
    if (m_session) {
        const auto snap = m_session->snapshot();
        st = snap.state;
        frames = fileFramesPlayed();
    }
    // Seconds use fileRate because fileFramesPlayed already undid the downShift.
    if (sec) *sec = st == 0 ? 0 : clamp32(frames / std::max(1, m_info.fileRate));
    return st;
}

int Engine::playBitRate() {
    if (m_session && m_session->snapshot().state != 0) {
        // A positive bitrate from a fresh snapshot wins; otherwise the file's bitrate from open is
        // reported.
        const int br = m_session->snapshot().bitrate;
        if (br > 0) return br;
    }
    return m_info.bitrateKbps;
}

std::int64_t Engine::playFrames() {
    return fileFramesPlayed() / std::max(1, m_info.samplesPerFrame);
}

std::int64_t Engine::playSamples() {
    return fileFramesPlayed();
}

Engine::Clock Engine::clock() {
    Clock c;
    if (m_path.empty()) return c;
    c.samples = fileFramesPlayed();
    c.fileRate = m_info.fileRate;
    c.samplesPerFrame = std::max(1, m_info.samplesPerFrame);
    c.totalSamples = totalSamples();
    return c;
}

bool Engine::setVolume(int left, int right) {
    // Maps 0..100 onto 0.0..1.0, keeps the value for later runs and passes it to a running one.
    m_volLeft = std::clamp(left, 0, 100) / 100.0f;
    m_volRight = std::clamp(right, 0, 100) / 100.0f;
    if (m_session) m_session->setVolume(m_volLeft, m_volRight);
    return true;
}

void Engine::pushSettings() {
    if (m_session) m_session->updateSettings(m_sound);
}

bool Engine::setSoftVolume(int left, int right) {
    m_sound.softLeft = std::clamp(left, 0, 100) / 100.0f;
    m_sound.softRight = std::clamp(right, 0, 100) / 100.0f;
    pushSettings();
    return true;
}

int Engine::setPitch(int percent) {
    // Clamps to 50..300 and returns the value actually used.
    m_sound.pitchPercent = std::clamp(percent, 50, 300);
    pushSettings();
    return m_sound.pitchPercent;
}

bool Engine::setStepPitch(int step, int mode) {
    // Only mode 5 with a step of 1..3 is accepted.
    if (mode != 5 || step < 1 || step > 3) return false;
    m_sound.speedStep = step;
    pushSettings();
    return true;
}

bool Engine::setEqualizer(const std::int32_t* gains) {
    // A null table turns the equalizer off and keeps the old gains. Otherwise Equalizer::kBands
    // values are read, each clamped to -128..128.
    m_sound.eqOn = gains != nullptr;
    if (gains)
        for (int i = 0; i < Equalizer::kBands; ++i) m_sound.eqGains[std::size_t(i)] = std::clamp(gains[i], -128, 128);
    pushSettings();
    return true;
}

bool Engine::reload() {
    // A decode run writes every frame once; going back would write it twice.
    if (!m_session || m_session->snapshot().state == 0 || m_session->mode() != SessionConfig::Mode::Play) return false;
    m_session->requestReload();
    return true;
}

bool Engine::setFadeIn(int on) {
    m_sound.fadeIn = on != 0;
    pushSettings();
    return true;
}

bool Engine::setFadeOut(int on) {
    m_sound.fadeOut = on != 0;
    pushSettings();
    return true;
}

bool Engine::fadeOut() {
    // Only a Play run in state 1 can start a fade-out now.
    if (!m_session || m_session->snapshot().state != 1 || m_session->mode() != SessionConfig::Mode::Play) return false;
    m_session->requestFadeOutNow();
    return true;
}

bool Engine::spectrum(std::int32_t* a, std::int32_t* b) {
    if (!a || !b) return false;
    if (m_session && m_session->snapshot().state != 0) {
        // While a run is active the spectrum comes from the session's tap; otherwise both arrays
        // of Spectrum::kBins are zeroed.
        m_spectrum.compute(m_session->tap(), a, b);
    } else {
        std::fill(a, a + Spectrum::kBins, 0);
        std::fill(b, b + Spectrum::kBins, 0);
    }
    return true;
}

bool Engine::wave(std::int32_t* a, std::int32_t* b) {
    if (!a || !b) return false;
    if (m_session && m_session->snapshot().state != 0) {
        m_session->tap().wave(a, b);
    } else {
        std::fill(a, a + AnalysisTap::kValues, 0);
        std::fill(b, b + AnalysisTap::kValues, 0);
    }
    return true;
}

CapturedAudio Engine::takeCapture() {
    CapturedAudio out;
    std::lock_guard lock(m_capture->mutex);
    out.rate = m_capture->format.rate;
    out.channels = m_capture->format.channels;
    // The swap hands over the captured samples and leaves the shared buffer empty. It runs under
    // the same mutex that baseConfig holds when it starts a new generation.
    out.samples.swap(m_capture->samples);
    return out;
}

}  // namespace kova::engine
