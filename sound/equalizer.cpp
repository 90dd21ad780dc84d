/*
 * Keeps the equalizer's fixed patterns in popup order, maps popup indices and command-line pattern
 * numbers onto them, and passes gains to the engine. An optional tap then sees what was sent.
 */
#include "sound/equalizer.h"

#include "engine/vbmp3.h"

namespace kova::sound {
namespace {

// A function-local static, so it exists before its first use; one tap is shared by the whole
// program.
std::function<void(const EqGains*)>& tap() {
    static std::function<void(const EqGains*)> t;
    return t;
}

// Fills every band with the same gain, e.g. all(60) gives ten 60s.
constexpr EqGains all(std::int32_t v) {
    return {v, v, v, v, v, v, v, v, v, v};
}

// By popup index; separators have no caption.
const std::array<EqPattern, kEqMenuItems> kPatterns = {{
    {"Normal(Default)", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {nullptr, {}},
    {"Rock", {60, 40, 20, 0, -20, -20, 0, 20, 40, 60}},
    {"Pop", {20, 30, 40, 60, 60, 40, 30, 20, 0, 0}},
    {"Classic", {40, -30, -70, -80, -70, -30, 10, 30, 40, 40}},
    {"Back Music", {-80, -60, -50, -70, -80, -60, -70, -50, -90, -70}},
    {"Old Radio", {-128, -128, -110, -100, -80, 128, 0, -70, -128, -128}},
    {"Telephone", {-128, 0, 0, 0, 0, 0, -128, -128, -128, -128}},
    {nullptr, {}},
    {"Base Boost", {60, 80, 40, 20, 0, 0, 0, 0, 0, 0}},
    {"Treble Boost", {0, 0, 0, 0, 20, 30, 40, 60, 60, 60}},
    {"Highend Boost", {0, 0, 0, 0, 0, 0, 60, 70, 80, 80}},
    {"Middle Boost", {0, 20, 30, 40, 50, 30, 20, 0, 0, 0}},
    {"Total Boost", all(60)},
    {"Total Reduce", all(-60)},
    {"Max Boost", all(128)},
    {"Min Reduce", all(-128)},
    {nullptr, {}},
    {"Virtual 3D", {40, -30, -40, 20, -60, -90, -50, 0, 60, 70}},
}};

}  // namespace

const std::array<const char*, kEqBands> kEqBandLabels = {"60", "170", "310", "600", "1K",
                                                         "3K", "6K",  "12K", "14K", "16K"};

// Separator entries have a null caption, so they give null just like an index outside the popup.
const EqPattern* eqPatternAt(int menuIndex) {
    if (menuIndex < 0 || menuIndex >= kEqMenuItems) return nullptr;
    const EqPattern& p = kPatterns[std::size_t(menuIndex)];
    return p.caption ? &p : nullptr;
}

// Counts only the captioned entries. For example, n=2 skips separator 1, counts Normal and Rock,
// and returns 3 (Pop).
int eqMenuIndexOfOption(int n) {
    if (n < 0 || n >= kEqPatternCount) return -1;
    int seen = 0;
    for (int i = 0; i < kEqMenuItems; ++i) {
        if (!kPatterns[std::size_t(i)].caption) continue;
        if (seen++ == n) return i;
    }
    return -1;
}

// A null gains pointer reaches the engine as null, which switches it off. The tap runs after the
// engine call.
void sendEqualizer(const EqGains* gains) {
    vbmp3_setEqualizer(gains ? gains->data() : nullptr);
    if (tap()) tap()(gains);
}

void setEqualizerTap(std::function<void(const EqGains*)> t) {
    tap() = std::move(t);
}

}  // namespace kova::sound
