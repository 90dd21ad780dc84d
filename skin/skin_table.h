// The fixed order in which a skin is applied: one row per step, each naming
// its bitmaps, the controls that take them, the definition's section and
// the keys applied to the row's controls. The windows walk these rows; the
// controls are named as the panels name them ("btplay", "lbStateS").
//
// Within a row the pictures come first (bitmaps[i] to pictureTargets[i]),
// then each key in order to each of keyTargets in order.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace kova::skin {

enum class SkinPanel { Main, Shade };

// What a key sets on a control.
enum class SkinKey {
    Back,   // background colour
    Label,  // text colour
    Color,  // line colour
    Top,    // twips
    Left,   // twips
    Width,  // twips
};

struct SkinRow {
    int step;
    SkinPanel panel;
    std::string_view section;  // empty: pictures only
    // Relative to the skin folder, as the definition's authors write them.
    std::vector<std::string_view> bitmaps;
    std::vector<std::string_view> pictureTargets;  // one per bitmap
    std::vector<std::string_view> keyTargets;
    std::vector<SkinKey> keys;
};

// Every step in order. The window itself is "Form1" or "Form8"; "Form8"'s
// Top and Left are its place on the screen.
std::span<const SkinRow> skinTable();
std::string_view skinKeyName(SkinKey key);

// The panels' areas in twips, within which every control a skin places must
// lie whole: the main panel with its list side open, and the shade panel.
inline constexpr int kMainAreaWidthTwips = 7185;
inline constexpr int kMainAreaHeightTwips = 3120;
inline constexpr int kShadeAreaWidthTwips = 4380;
inline constexpr int kShadeAreaHeightTwips = 345;

// Whether a control `size` twips long may start at `pos` on an axis of
// `area` twips: it must lie whole inside.
inline bool fitsOnPanel(double pos, double size, double area) {
    return pos >= 0 && pos + size <= area + 0.5;
}

}  // namespace kova::skin
