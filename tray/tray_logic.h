// What the tray icon shows, without a tray: the tip text and the rule that
// keeps the icon from being placed again and again while a file plays.
// Qt Core only.
#pragma once

#include <QString>

namespace kova::tray {

// The icon's pictures, in the player's state numbers.
enum class TrayPicture { Stopped = 0, Playing = 1, Paused = 2 };

// The picture of a player state (0 stopped, 1 playing, 2 paused; anything
// else, such as "not polled yet", shows as stopped).
TrayPicture pictureOfState(int state);

// Longest tip, in characters. Tray hosts show one line of some 100
// characters; more is cut by the host anyway, without a mark.
inline constexpr int kTipMaxChars = 127;

// The icon's tip: the current file followed by "：KOVA", or "：KOVA" alone.
// A longer text keeps its end (the file's name and "：KOVA") behind a
// leading "…"; it is cut between characters, never inside one.
QString trayTip(const QString& currentFile);

// The play-icon flag: while the play picture is shown, the icon is placed
// once; every other picture is placed at each request.
class PlayIconFlag {
public:
    // A refresh request with this picture current: true when the icon must
    // be placed now (and the flag follows).
    bool placeNow(TrayPicture current);
    // The icon went away (removed, or the tray with it): the next request
    // places it whatever the picture.
    void reset() { m_set = false; }
    bool isSet() const { return m_set; }

private:
    bool m_set = false;
};

}  // namespace kova::tray
