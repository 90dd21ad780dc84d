#include "engine/midi/midi_renderer.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

namespace kova::engine {
namespace {

// FluidSynth prints its complaints to stderr; a converter reports through
// its own results instead.
void quietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
    });
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};

constexpr int kBlock = 4096;

}  // namespace

std::string MidiRenderer::soundFont() {
    for (const char* f : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (::access(f, R_OK) == 0) return f;
    return {};
}

bool MidiRenderer::isMidiFile(const std::string& path) {
    return fluid_is_midifile(path.c_str()) != 0;
}

bool MidiRenderer::render(const std::string& path, const Sink& sink, const std::atomic<bool>& stop) {
    quietFluidSynth();
    const std::string font = soundFont();
    if (font.empty() || !isMidiFile(path)) return false;
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) return false;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kRate);
    // The default gain (0.2) leaves a General MIDI song far below full scale.
    fluid_settings_setnum(settings.get(), "synth.gain", 0.6);
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    // Time follows the samples rendered, not the wall clock.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), font.c_str(), 1) == FLUID_FAILED) return false;
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add(player.get(), path.c_str()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        return false;

    std::vector<std::int16_t> buf(std::size_t(kBlock) * kChannels);
    const auto block = [&](int frames) {
        fluid_synth_write_s16(synth.get(), frames, buf.data(), 0, 2, buf.data(), 1, 2);
        sink(buf.data(), std::size_t(frames));
    };
    // The player reports the end only when the notes of the last events have
    // rung out, so the release is part of the recording.
    while (!stop && fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING) block(kBlock);
    return true;
}

}  // namespace kova::engine
