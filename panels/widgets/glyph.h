// Built-in symbols of the panels' image buttons. Each symbol is drawn from
// paths, so it stays sharp at every size the panels use, down to the
// 18 x 10 pixel view and list buttons.
#pragma once

#include <QColor>
#include <QRectF>

#include <array>

class QPainter;

namespace kova::panels {

enum class Glyph {
    None,
    Play,
    Stop,
    Pause,
    Open,
    Info,
    Program,
    ProgramEnd,
    ListShow,
    ListShown,
    Settings,
    About,
    Minimize,
    Close,
    Mute,
    Screen,
    Convert,
    Equalizer,
    FadeOutNow,
    Speed1,
    Speed2,
    Speed3,
    Config,
    Oscilloscope,
    Spectrum,
    Memory,
    ListAdd,
    ListSelect,
    ListDelete,
    ListSave,
    Previous,
    Next,
    Up,
    Down,
    ListHide,
};

// Every glyph in declaration order (tests and galleries iterate over it).
inline constexpr std::array kAllGlyphs{
    Glyph::None,       Glyph::Play,       Glyph::Stop,     Glyph::Pause,      Glyph::Open,       Glyph::Info,
    Glyph::Program,    Glyph::ProgramEnd, Glyph::ListShow, Glyph::ListShown,  Glyph::Settings,   Glyph::About,
    Glyph::Minimize,   Glyph::Close,      Glyph::Mute,     Glyph::Screen,     Glyph::Convert,    Glyph::Equalizer,
    Glyph::FadeOutNow, Glyph::Speed1,     Glyph::Speed2,   Glyph::Speed3,     Glyph::Config,     Glyph::Oscilloscope,
    Glyph::Spectrum,   Glyph::Memory,     Glyph::ListAdd,  Glyph::ListSelect, Glyph::ListDelete, Glyph::ListSave,
    Glyph::Previous,   Glyph::Next,       Glyph::Up,       Glyph::Down,       Glyph::ListHide,
};

// Short English name of a glyph ("Play", "ListAdd"), for tests and diagnostics.
const char* glyphName(Glyph glyph);

// Width / height the glyph looks best at; paintGlyph never draws wider than
// this relative to the height it is given.
qreal glyphAspect(Glyph glyph);

// Draws `glyph` in `ink`, antialiased, centred in `rect` (pixels of the
// painter's device) and as large as fits. The painter's state is restored.
// Glyph::None draws nothing.
void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& ink);

}  // namespace kova::panels
