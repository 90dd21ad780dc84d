/*
 * Interprets the command strings of send() against two pretend devices: a recorder whose
 * m_recorded buffer collects interleaved 16-bit frames, and a MIDI file that "play file" renders
 * on a worker thread. The worker hands each rendered block to a sink that appends it to m_recorded
 * under m_mutex, but only while recording is on, so a whole song is captured when "record test"
 * comes before "play file". stopRendering() joins the worker before any new render, path change or
 * destruction, so at most one render runs at a time.
 */
#include "engine/midi/media_control.h"

#include "engine/core/wave_writer.h"
#include "engine/midi/midi_renderer.h"

namespace kova::engine {
namespace {

// True when s begins with prefix; a shorter s compares unequal. On success, rest receives the text
// after the prefix.
bool startsWith(const std::string& s, const char* prefix, std::string* rest = nullptr) {
    const std::string p(prefix);
    if (s.compare(0, p.size(), p) != 0) return false;
    if (rest) *rest = s.substr(p.size());
    return true;
}

}  // namespace

MediaControl::~MediaControl() {
    stopRendering();
}

// Setting m_stop first makes the render loop leave at its next block, so the join returns soon;
// the call is also harmless when no worker was started.
void MediaControl::stopRendering() {
    m_stop = true;
    if (m_worker.joinable()) m_worker.join();
    m_playing = false;
}

std::size_t MediaControl::recordedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_recorded.size() / MidiRenderer::kChannels;
}

MediaControl::Result MediaControl::send(const std::string& command, std::string* reply) {
    if (reply) reply->clear();
    std::string rest;
    // The exact recorder command is tested before the generic "open " branch at the end, which
    // would refuse it for lacking " alias file".
    if (command == "open new type waveaudio alias test") {
        std::lock_guard lock(m_mutex);
        m_testOpen = true;
        m_recording = false;
        m_recorded.clear();
        return kOk;
    }
    if (command == "record test") {
        if (!m_testOpen) return kNoDevice;
        std::lock_guard lock(m_mutex);
        m_recording = true;
        return kOk;
    }
    if (command == "stop test") {
        if (!m_testOpen) return kNoDevice;
        std::lock_guard lock(m_mutex);
        m_recording = false;
        return kOk;
    }
    if (command == "close test") {
        if (!m_testOpen) return kNoDevice;
        std::lock_guard lock(m_mutex);
        m_testOpen = false;
        m_recording = false;
        m_recorded = {};
        return kOk;
    }
    // The lock keeps the worker from appending while the buffer is written; an empty path counts
    // as a save failure.
    if (startsWith(command, "save test ", &rest)) {
        if (!m_testOpen) return kNoDevice;
        std::lock_guard lock(m_mutex);
        WaveWriter out;
        if (rest.empty() || !out.open(rest, MidiRenderer::kRate, MidiRenderer::kChannels) ||
            !out.write(m_recorded.data(), m_recorded.size() / MidiRenderer::kChannels) || !out.finish())
            return kCannotSave;
        return kOk;
    }
    if (command == "play file") {
        if (!m_fileOpen) return kNoDevice;
        // Joins any earlier render first, then clears m_stop, which the new render reads as its
        // stop flag.
        stopRendering();
        m_stop = false;
        m_playing = true;
        // The path is copied into the thread, so a later "open" or "close file" cannot change it
        // mid-render.
        m_worker = std::thread([this, path = m_midiPath] {
            MidiRenderer::render(
                path,
                [this](const std::int16_t* frames, std::size_t count) {
                    std::lock_guard lock(m_mutex);
                    if (m_recording)
                        m_recorded.insert(m_recorded.end(), frames, frames + count * MidiRenderer::kChannels);
                },
                m_stop);
            // Runs when the render ends by itself, so "status file mode" turns to "stopped"
            // without a "stop file".
            m_playing = false;
        });
        return kOk;
    }
    if (command == "status file mode") {
        if (!m_fileOpen) return kNoDevice;
        if (reply) *reply = m_playing ? "playing" : "stopped";
        return kOk;
    }
    if (command == "stop file") {
        if (!m_fileOpen) return kNoDevice;
        stopRendering();
        return kOk;
    }
    if (command == "close file") {
        if (!m_fileOpen) return kNoDevice;
        stopRendering();
        m_fileOpen = false;
        m_midiPath.clear();
        return kOk;
    }
    if (startsWith(command, "open ", &rest)) {
        const std::size_t alias = rest.rfind(" alias file");
        // " alias file" is 11 characters and must end the text, with a path before it: "open a
        // b.mid alias file" gives the path "a b.mid", while "open  alias file" finds it at 0 and
        // is refused.
        if (alias == std::string::npos || alias + 11 != rest.size() || alias == 0) return kUnknownCommand;
        const std::string path = rest.substr(0, alias);
        // A refused file returns before stopRendering(), so an earlier open file and its render
        // are left untouched.
        if (MidiRenderer::soundFont().empty() || !MidiRenderer::isMidiFile(path)) return kCannotOpen;
        stopRendering();
        m_midiPath = path;
        m_fileOpen = true;
        return kOk;
    }
    return kUnknownCommand;
}

}  // namespace kova::engine
