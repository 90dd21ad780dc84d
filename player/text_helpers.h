// Small text helpers shared across the program: cutting engine and system
// texts at NUL, and the file title of a path. No Qt GUI.
#pragma once

#include <QString>

namespace kova::player {

// The text before its first NUL character; the whole text when it has none.
QString CutAtNull(const QString& text);

// When the text holds a NUL somewhere: the text with every leading NUL, CR
// and LF removed. A text without NUL comes back unchanged (leading line
// breaks included).
QString DropLeadingBreaks(const QString& text);

// CutAtNull(DropLeadingBreaks(text)): how lyrics callback texts are cleaned.
QString CleanText(const QString& text);

// The file name of a path with its extension ("/music/a.mp3" -> "a.mp3");
// callers drop the last four characters to get the name without extension.
QString FileTitle(const QString& path);

}  // namespace kova::player
