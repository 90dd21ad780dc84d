// What the about and readme windows show, without the windows: the engine
// version line, the wave of the logo's rows, and the readme file.
// Core only; any thread.
#pragma once

#include <QString>

#include <optional>

namespace kova::tools {

inline const QString kNameLine = QStringLiteral("MPEG/Audio PLAYER + Converter");
inline const QString kVersionText = QStringLiteral("Type 2.7 Phase 5 R1");
inline const QString kReadmeName = QStringLiteral("readme.txt");
inline const QString kReadmeLost = QStringLiteral("You lost readme.txt file.");

// "[VBMP3 Ver." + version / 100 in its shortest decimal form + "]":
// 250 -> "[VBMP3 Ver.2.5]", 300 -> "[VBMP3 Ver.3]", 213 -> "[VBMP3 Ver.2.13]".
QString engineVersionLabel(int versionTimes100);
// The same for our engine's own version.
QString engineVersionLabel();

// The logo animation: 80 steps; at step n row i of the logo is drawn at
// x = round(70 + (40 - n/2) * sin(angle)), angle (10i + 10n) degrees for
// even rows and (-10i - 10n) for odd ones, halves rounded to even.
inline constexpr int kLogoSteps = 80;
inline constexpr int kLogoRows = 50;
inline constexpr int kLogoWidth = 140;
int logoRowX(int row, int step);

// Where the readme is: "readme.txt" in the program folder, else the copy
// installed with the program (beside the executable, or in
// ../share/doc/kova/ from it). The program folder's path even when no file
// is there.
QString readmePath();
// The readme's text: UTF-8, or CP932 when it is not valid UTF-8, lines
// ending in "\n". nullopt when it cannot be read (or is past 4 MiB).
std::optional<QString> readReadme(const QString& path);

}  // namespace kova::tools
