/*
 * Runs one playback or decode job on its own worker thread. The window thread posts commands
 * (stop, pause, resume, seek, reload, fade-out, settings, volume) into fields under m_cmdMutex
 * and, for most of them, wakes the worker through m_cmdCv. The worker publishes state, position
 * and bit rate under m_pubMutex, where snapshot() reads them. In the play modes the worker decodes
 * ahead into a float buffer, passes blocks through m_chain and writes them to a sink, keeping
 * marks that pair output frames with file frames so the audible position can be worked out.
 * DecodeOnly just copies decoder frames to the WAVE file. Each path ends in endRun, and
 * announceEnd then tells the player the run ended or failed, unless a stop was requested.
 */
#include "engine/core/session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kova::engine {
namespace {

constexpr int kWaitMs = 20;                  // longest the worker sleeps between checks
constexpr std::size_t kReadChunk = 4608;     // frames per decoder read while playing
constexpr std::size_t kDecodeChunk = 16384;  // frames per read when only decoding
// A sink whose queue stops moving at the end of a track is given this long.
constexpr int kEndStallMs = 3000;

}  // namespace

// m_totalFrames takes the config's count when it is positive, else the decoder's; an outcome is
// created when none was passed, so announceEnd always has one to read.
Session::Session(SessionConfig config, const SoundSettings& settings)
    : m_config(std::move(config)),
      m_settings(settings),
      m_volLeft(m_config.volumeLeft),
      m_volRight(m_config.volumeRight),
      // Set before the worker starts: snapshot() reads the rate from any time on.
      m_rate(m_config.decoder->info().rate),
      m_totalFrames(m_config.totalFrames > 0 ? m_config.totalFrames : m_config.decoder->info().totalFrames),
      m_inChannels(m_config.decoder->info().channels) {
    if (!m_config.outcome) m_config.outcome = std::make_shared<RunOutcome>();
}

// Blocks until the worker leaves its loop; the stop request also wakes a worker waiting for a
// resume.
Session::~Session() {
    requestStop();
    if (m_thread.joinable()) m_thread.join();
}

// The stamp is set before the thread starts, so snapshot's time-based guess has a base from the
// first poll on.
void Session::start() {
    m_pubStamp = std::chrono::steady_clock::now();
    m_thread = std::thread([this] { run(); });
}

void Session::requestStop() {
    {
        std::lock_guard lock(m_cmdMutex);
        m_stop = true;
    }
    m_cmdCv.notify_all();
    std::lock_guard lock(m_pubMutex);
    // State 0 is published at once, so a poll right after stopping already says stopped.
    m_state = 0;
}

// Clears any pending resume so the two cannot both stand; there is no notify, since the worker
// reads m_pause on each pass of its loop.
void Session::requestPause() {
    {
        std::lock_guard lock(m_cmdMutex);
        m_pause = true;
        m_resume = false;
    }
    std::lock_guard lock(m_pubMutex);
    if (m_state == 1) m_state = 2;  // the poll right after pausing says so
}

void Session::requestResume() {
    {
        std::lock_guard lock(m_cmdMutex);
        m_resume = true;
        m_pause = false;
    }
    m_cmdCv.notify_all();
    std::lock_guard lock(m_pubMutex);
    if (m_state == 2) m_state = 1;
}

void Session::requestSeek(std::int64_t fileFrame) {
    {
        std::lock_guard lock(m_cmdMutex);
        // Negative targets become 0; the new position is published right away so a poll after
        // seeking shows it before the worker has restarted.
        m_seekTo = std::max<std::int64_t>(0, fileFrame);
    }
    m_cmdCv.notify_all();
    std::lock_guard lock(m_pubMutex);
    m_pubFileFrame = m_pubFileMax = std::max<std::int64_t>(0, fileFrame);
    m_pubStamp = std::chrono::steady_clock::now();
}

void Session::requestReload() {
    {
        std::lock_guard lock(m_cmdMutex);
        m_reload = true;
    }
    m_cmdCv.notify_all();
}

void Session::requestFadeOutNow() {
    {
        std::lock_guard lock(m_cmdMutex);
        m_fadeOutNow = true;
    }
    m_cmdCv.notify_all();
}

// No wake-up here: the worker takes the new settings, and the volume below, on its next pass.
void Session::updateSettings(const SoundSettings& settings) {
    std::lock_guard lock(m_cmdMutex);
    m_settings = settings;
    m_settingsChanged = true;
}

void Session::setVolume(float left, float right) {
    std::lock_guard lock(m_cmdMutex);
    m_volLeft = left;
    m_volRight = right;
    m_volumeChanged = true;
}

PlaybackSnapshot Session::snapshot() const {
    std::lock_guard lock(m_pubMutex);
    PlaybackSnapshot s;
    s.state = m_state;
    s.bitrate = m_pubBitrate;
    s.fileFrame = m_pubFileFrame;
    // The time-based guess applies only while playing on a real-time sink: 50 ms after the last
    // publish at 44100 Hz and a speed ratio of 1 adds 2205 frames, capped at m_pubFileMax.
    if (m_state == 1 && m_pubRunning && m_rate > 0) {
        // Between the worker's updates the sound goes on playing.
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_pubStamp)
                .count();
        s.fileFrame += std::int64_t(double(us) * m_rate * m_pubRatio / 1e6);
        s.fileFrame = std::min(s.fileFrame, m_pubFileMax);
    }
    return s;
}

void Session::publish(int state, bool running) {
    {
        // A pause or resume the window thread asked for stands until the
        // worker acts on it: the state it reported must not flip back.
        std::lock_guard lock(m_cmdMutex);
        if (m_pause && state == 1) state = 2;
        if (m_resume && state == 2) state = 1;
    }
    // The audible output frame is what has been written minus what still waits in the sink; the
    // marks turn it into a file frame.
    std::int64_t audibleOut = m_written;
    if (m_sink) audibleOut -= std::int64_t(m_sink->delayFrames());
    const std::int64_t file = audibleFileFrame(std::max<std::int64_t>(0, audibleOut));
    m_tap.setTiming(m_written, m_written - audibleOut, running && state == 1);
    std::lock_guard lock(m_pubMutex);
    // A stop requested by the window thread is final.
    if (m_state != 0 || state == 0) m_state = state;
    m_pubFileFrame = file;
    // The cap for snapshot's guess is the file frame of the last output produced.
    m_pubFileMax = m_marks.empty() ? file : m_marks.back().fileEnd;
    m_pubRatio = m_chain.speedRatio();
    m_pubRunning = running && m_sink && m_sink->realTime();
    m_pubStamp = std::chrono::steady_clock::now();
    m_pubBitrate = m_config.decoder->currentBitrate();
}

// Drops marks that are already behind out, then interpolates between the first two: marks {1000,
// 500} and {2000, 1500} at out 1500 give 500 + 500*1000/1000 = 1000. No marks gives m_decodedTo; a
// point at or before the first mark gives its fileEnd. Out lies between the two outEnds here, so
// the divisor is positive.
std::int64_t Session::audibleFileFrame(std::int64_t out) {
    while (m_marks.size() >= 2 && m_marks[1].outEnd <= out) m_marks.pop_front();
    if (m_marks.empty()) return m_decodedTo;
    const Mark& a = m_marks[0];
    if (m_marks.size() == 1 || out <= a.outEnd) return a.fileEnd;
    const Mark& b = m_marks[1];
    return a.fileEnd + (out - a.outEnd) * (b.fileEnd - a.fileEnd) / (b.outEnd - a.outEnd);
}

bool Session::openSink() {
    // The fallback sink is tried when the first one is missing or fails to open; if both fail the
    // run cannot start.
    m_sink = m_config.makeSink ? m_config.makeSink() : nullptr;
    const AudioFormat fmt{m_rate, m_chain.outChannels()};
    if (!m_sink || !m_sink->open(fmt, m_config.sinkBufferFrames)) {
        m_sink = m_config.makeFallbackSink ? m_config.makeFallbackSink() : nullptr;
        if (!m_sink || !m_sink->open(fmt, m_config.sinkBufferFrames)) return false;
        std::fprintf(stderr, "kova: no sound output could be opened; playing silently\n");
    }
    float left, right;
    {
        std::lock_guard lock(m_cmdMutex);
        left = m_volLeft;
        right = m_volRight;
    }
    // The volume is read under the command lock because setVolume may change it from the window
    // thread at any time.
    m_sink->setStreamVolume(left, right);
    m_hasStreamVolume = m_sink->hasStreamVolume();
    m_realtime = m_sink->realTime();
    return true;
}

// Everything between decoding and the sink is thrown away and a single mark ties the current
// m_written to fileFrame, so the position reads right from the next publish.
void Session::restartAt(std::int64_t fileFrame) {
    if (m_sink) m_sink->flush();
    m_chain.reset();
    // The decoder seeks unless the restart is at frame 0 with nothing decoded yet.
    if (fileFrame != m_decodedTo || fileFrame != 0) m_config.decoder->seek(fileFrame);
    m_decodeAhead.clear();
    m_aheadRead = 0;
    m_aheadFileFrame = m_decodedTo = fileFrame;
    m_eof = m_tailDone = m_outputEnded = false;
    m_pending.clear();
    m_pendingOff = 0;
    m_marks.clear();
    m_marks.push_back({m_written, fileFrame});
}

void Session::writeWave(const void* data, long frames) {
    // After the first write failure nothing more is written.
    if (frames <= 0 || m_waveFailed) return;
    if (m_wave.write(static_cast<const std::int16_t*>(data), std::size_t(frames))) return;
    // Said once: a full disk stays full. The unfinished file is removed at
    // the end of the run.
    m_waveFailed = true;
    fail(RunError::WriteFailed);
    std::fprintf(stderr, "kova: writing the WAVE file failed (%s); it is not kept\n", std::strerror(m_wave.failure()));
}

bool Session::fillDecodeAhead() {
    const std::size_t ch = std::size_t(m_inChannels);
    const bool s16 = m_config.mode == SessionConfig::Mode::PlayAndDecode;
    bool decoded = false;
    // Consumed frames are erased only when all buffered frames have been read or more than 65536
    // were consumed, which keeps these erases rare.
    if (m_aheadRead > 0 && (m_aheadRead * ch == m_decodeAhead.size() || m_aheadRead > 65536)) {
        m_decodeAhead.erase(m_decodeAhead.begin(), m_decodeAhead.begin() + std::ptrdiff_t(m_aheadRead * ch));
        m_aheadRead = 0;
    }
    // Reads kReadChunk frames at a time until decodeAheadFrames unread frames are buffered or the
    // stream ends.
    while (!m_eof && m_decodeAhead.size() / ch - m_aheadRead < m_config.decodeAheadFrames) {
        const std::size_t old = m_decodeAhead.size();
        long got;
        if (s16) {
            m_scratch16.resize(kReadChunk * ch);
            got = m_config.decoder->read(m_scratch16.data(), kReadChunk);
            // In PlayAndDecode the 16-bit frames go to the WAVE file before being turned into
            // floats; dividing by 32768 maps -32768 to -1.0.
            writeWave(m_scratch16.data(), got);
            if (got > 0) {
                m_decodeAhead.resize(old + std::size_t(got) * ch);
                for (std::size_t i = 0; i < std::size_t(got) * ch; ++i)
                    m_decodeAhead[old + i] = float(m_scratch16[i]) / 32768.0f;
            }
        } else {
            m_decodeAhead.resize(old + kReadChunk * ch);
            got = m_config.decoder->read(m_decodeAhead.data() + old, kReadChunk);
            // The buffer is shrunk back to the frames actually read, none when the read failed.
            m_decodeAhead.resize(old + std::size_t(std::max(got, 0L)) * ch);
        }
        // 0 means end of stream, a negative count a decode failure; both stop further reads.
        if (got <= 0) {
            if (got < 0) fail(RunError::DecodeFailed);
            m_eof = true;
            break;
        }
        m_decodedTo += got;
        decoded = true;
    }
    // The optional pause applies only on a real-time sink and only after something was decoded.
    if (decoded && m_realtime && m_config.inSleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_config.inSleepMs));
    return decoded;
}

void Session::produceOutput() {
    // Nothing new is made while earlier output is still waiting to be written.
    if (m_pendingOff < m_pending.size() / std::size_t(std::max(1, m_chain.outChannels()))) return;
    m_pending.clear();
    m_pendingOff = 0;
    if (m_outputEnded) return;
    const std::size_t ch = std::size_t(m_inChannels);
    const std::size_t available = m_decodeAhead.size() / ch - m_aheadRead;
    // At most blockFrames of the unread read-ahead go through the chain at once; with none left
    // after the end of stream, the chain's tail is flushed once.
    const std::size_t n = std::min(available, m_config.blockFrames);
    if (n > 0) {
        m_chain.process(m_decodeAhead.data() + m_aheadRead * ch, n, m_aheadFileFrame, m_pending);
        m_aheadRead += n;
        m_aheadFileFrame += std::int64_t(n);
    } else if (m_eof && !m_tailDone) {
        m_chain.finish(m_pending);
        m_tailDone = true;
    } else {
        return;
    }
    if (m_chain.fadeOutNowFinished()) {
        // The ramp is at silence: the rest of the block is not put out, and
        // the run ends once what was put out has been heard.
        const std::size_t oc = std::size_t(m_chain.outChannels());
        // The frames past the point of silence are cut off the block.
        const std::size_t silent = std::min(std::size_t(m_chain.fadeOutNowOvershoot()), m_pending.size() / oc);
        m_pending.resize(m_pending.size() - silent * oc);
        m_outputEnded = true;
    }
    const std::int64_t produced = std::int64_t(m_pending.size()) / m_chain.outChannels();
    // The mark pairs the output end with the file frame of what left the chain: frames fed in
    // minus those the chain still holds.
    if (produced > 0) m_marks.push_back({m_written + produced, m_aheadFileFrame - m_chain.pendingFrames()});
}

void Session::run() noexcept {
    // A run that ends normally announces its end and returns here; only a thrown fault reaches the
    // code after the catches.
    try {
        runSteps();
        announceEnd();
        return;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kova: the engine stopped this run on a fault: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kova: the engine stopped this run on a fault\n");
    }
    // Nothing thrown may leave the worker (that would end the process): the
    // run ends with an error state instead. What the fault left half done is
    // dropped: the WAVE file is not kept, the output is released.
    fail(RunError::Internal);
    m_waveFailed = true;
    m_wave.abandon();
    try {
        endRun();
    } catch (...) {
    }
    // endRun may have thrown before it could mark the run finished, so the stopped state is set
    // here.
    if (!m_finished) {
        std::lock_guard lock(m_pubMutex);
        m_state = 0;
        m_finished = true;
    }
    try {
        announceEnd();
    } catch (...) {
    }
}

void Session::announceEnd() {
    // At most one announcement per run, and none without an event hub.
    if (!m_config.events || m_announced) return;
    m_announced = true;
    // Under the command lock: a stop requested before this point is seen,
    // and one requested while the player is told waits until it has been.
    std::lock_guard lock(m_cmdMutex);
    // A stopped run is not announced as ended.
    if (m_stop) return;
    m_config.events->post(m_config.outcome->error.load() == 0 ? kVbmp3EventEnded : kVbmp3EventFailed);
}

void Session::endRun() {
    if (m_sink) {
        m_sink->flush();
        m_sink->close();
    }
    // With no WAVE path nothing is finished; a finish failure is reported only if no write failure
    // was reported before.
    if (!m_config.wavePath.empty() && !m_wave.finish() && !m_waveFailed) {
        fail(RunError::WriteFailed);
        std::fprintf(stderr, "kova: the WAVE file could not be completed\n");
    }
    m_tap.clear();
    publish(0, false);
    m_finished = true;
}

void Session::runSteps() {
    const StreamInfo& si = m_config.decoder->info();
    const bool decodeOnly = m_config.mode == SessionConfig::Mode::DecodeOnly;
    const bool writesWave = m_config.mode != SessionConfig::Mode::Play;
    // The WAVE file takes the decoder's own rate and channels; when it cannot be opened the path
    // is cleared so endRun does not try to finish it.
    if (writesWave && !m_wave.open(m_config.wavePath, si.rate, si.channels)) {
        m_config.wavePath.clear();
        fail(RunError::OutputFailed);
        endRun();
        return;
    }
    // Output and file frames both start at 0.
    m_marks.push_back({0, 0});

    if (decodeOnly) {
        std::vector<std::int16_t> buf(kDecodeChunk * std::size_t(m_inChannels));
        for (;;) {
            {
                std::unique_lock lock(m_cmdMutex);
                // While paused, decoding waits until a resume or a stop; both flags are cleared
                // once it goes on.
                if (m_pause) m_cmdCv.wait(lock, [this] { return m_stop || m_resume; });
                m_resume = m_pause = false;
                if (m_stop) break;
            }
            const long got = m_config.decoder->read(buf.data(), kDecodeChunk);
            if (got < 0) fail(RunError::DecodeFailed);
            if (got <= 0) break;
            writeWave(buf.data(), got);
            if (m_waveFailed) break;
            m_decodedTo += got;
            // Decode-only output matches the file frame for frame, so one mark at the decoded end
            // is enough.
            m_marks.back() = {m_decodedTo, m_decodedTo};
            std::lock_guard lock(m_pubMutex);
            m_pubFileFrame = m_pubFileMax = m_decodedTo;
        }
        endRun();
        return;
    }

    // Only what is heard goes through the sound chain (a decode run writes
    // the file's own rate, which may be beyond what the chain takes).
    SoundSettings startSettings;
    {
        std::lock_guard lock(m_cmdMutex);
        startSettings = m_settings;
    }
    // The chain is set up with the settings as they stand when the run starts; later changes come
    // through the loop below.
    m_chain.configure(startSettings, m_rate, m_inChannels, m_totalFrames);

    if (!openSink()) {
        fail(RunError::OutputFailed);
        endRun();
        return;
    }
    // The tap is reset with the chain's output channel count and the sink's buffer size before any
    // audio goes out.
    m_tap.reset(m_rate, m_chain.outChannels(), m_config.sinkBufferFrames);
    m_chain.startFadeIn();
    bool paused = false;
    std::int64_t lastDelay = -1;
    auto stallSince = std::chrono::steady_clock::now();
    publish(1, true);

    for (;;) {
        bool reload = false, fadeNow = false, settingsChanged = false, volumeChanged = false;
        std::int64_t seekTo = -1;
        SoundSettings settings;
        float volLeft = 1.0f, volRight = 1.0f;
        {
            std::unique_lock lock(m_cmdMutex);
            // While paused, waits up to 100 ms for a command; the timeout also catches settings
            // and volume changes, which send no notify.
            if (paused && !m_stop && !m_resume && m_seekTo < 0 && !m_reload && !m_fadeOutNow)
                m_cmdCv.wait_for(lock, std::chrono::milliseconds(100));
            if (m_stop) break;
            if (m_pause && !paused) {
                paused = true;
                m_pause = false;
                // The lock is released before the sink is touched, so the window thread is never
                // held up by the sink.
                lock.unlock();
                m_sink->setPaused(true);
                publish(2, false);
                continue;
            }
            if (m_resume && paused) {
                paused = false;
                m_resume = false;
                lock.unlock();
                m_sink->setPaused(false);
                // Resuming starts with a fade-in, as the run's start does.
                m_chain.startFadeIn();
                publish(1, true);
                continue;
            }
            // A resume with no pause in force is dropped; each swap below takes a flag and leaves
            // it reset for the next request.
            m_resume = false;
            std::swap(seekTo, m_seekTo);
            std::swap(reload, m_reload);
            std::swap(fadeNow, m_fadeOutNow);
            std::swap(settingsChanged, m_settingsChanged);
            std::swap(volumeChanged, m_volumeChanged);
            settings = m_settings;
            volLeft = m_volLeft;
            volRight = m_volRight;
        }
        if (settingsChanged) m_chain.configure(settings, m_rate, m_inChannels, m_totalFrames);
        if (volumeChanged) m_sink->setStreamVolume(volLeft, volRight);
        // A reload or an immediate fade-out restarts from what is heard now, so audio decoded but
        // not yet heard is made again with the new state.
        if (seekTo >= 0 || reload || fadeNow) {
            const std::int64_t at =
                seekTo >= 0 ? seekTo : audibleFileFrame(m_written - std::int64_t(m_sink->delayFrames()));
            restartAt(at);
            if (fadeNow) m_chain.startFadeOutNow();
            publish(paused ? 2 : 1, !paused);
        }
        if (paused) continue;

        if (!m_outputEnded) fillDecodeAhead();
        produceOutput();

        const std::size_t oc = std::size_t(m_chain.outChannels());
        const std::size_t pendingFrames = m_pending.size() / oc;
        if (m_pendingOff < pendingFrames) {
            const long took = m_sink->write(m_pending.data() + m_pendingOff * oc, pendingFrames - m_pendingOff);
            // A negative count means the sink failed; the run goes on with the fallback sink, or
            // fails if that cannot be opened.
            if (took < 0) {
                // The sound server went away: go on silently in real time.
                m_sink = m_config.makeFallbackSink ? m_config.makeFallbackSink() : nullptr;
                if (!m_sink || !m_sink->open({m_rate, int(oc)}, m_config.sinkBufferFrames)) {
                    fail(RunError::OutputFailed);
                    break;
                }
                std::fprintf(stderr, "kova: the sound output failed; playing silently\n");
                m_realtime = m_sink->realTime();
                continue;
            }
            // Only the frames the sink accepted go to the tap and count as written.
            m_tap.push(m_pending.data() + m_pendingOff * oc, std::size_t(took));
            m_pendingOff += std::size_t(took);
            m_written += took;
        }
        publish(1, true);

        // Everything is out once output ended (or the stream and its tail are done) and no pending
        // frames remain.
        const bool allOut = (m_outputEnded || (m_eof && m_tailDone)) && m_pendingOff >= m_pending.size() / oc;
        if (allOut) {
            // The track ends when its last sample has been heard.
            if (m_sink->drain(kWaitMs)) break;
            // A sink that never says so (its queue standing still) is not
            // waited on for ever.
            const std::int64_t delay = std::int64_t(m_sink->delayFrames());
            const auto now = std::chrono::steady_clock::now();
            // A change in the sink's delay restarts the stall clock; a delay unchanged for
            // kEndStallMs ends the run.
            if (delay != lastDelay) {
                lastDelay = delay;
                stallSince = now;
            } else if (now - stallSince > std::chrono::milliseconds(kEndStallMs)) {
                break;
            }
            continue;
        }
        if (m_pendingOff < m_pending.size() / oc) {
            // With output left over the sink is full: sleep if set, then wait up to kWaitMs for
            // room.
            if (m_realtime && m_config.outSleepMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_config.outSleepMs));
            m_sink->waitWritable(kWaitMs);
        }
    }
    endRun();
}

}  // namespace kova::engine
