/*
 * Maps the player's state number to one of three pictures, builds the icon's tip capped at
 * kTipMaxChars, and keeps the flag that lets the play picture be placed only once.
 */
#include "tray/tray_logic.h"

namespace kova::tray {

TrayPicture pictureOfState(int state) {
    if (state == 1) return TrayPicture::Playing;
    if (state == 2) return TrayPicture::Paused;
    return TrayPicture::Stopped;
}

QString trayTip(const QString& currentFile) {
    const QString tip = currentFile + QStringLiteral("：KOVA");
    if (tip.size() <= kTipMaxChars) return tip;
    const QChar ellipsis(0x2026);
    // Example: a 200-character tip keeps its last 126 characters (from 74), which is 127 with the
    // ellipsis.
    qsizetype from = tip.size() - (kTipMaxChars - 1);
    // Never start inside a surrogate pair: half a character is no character.
    if (tip.at(from).isLowSurrogate()) ++from;
    return ellipsis + tip.mid(from);
}

bool PlayIconFlag::placeNow(TrayPicture current) {
    if (current != TrayPicture::Playing) m_set = false;
    if (m_set) return false;
    if (current == TrayPicture::Playing) m_set = true;
    return true;
}

}  // namespace kova::tray
