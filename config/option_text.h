// The arithmetic of the settings window's boxes, without the window: the
// number a box holds, the option records built from the sound page's boxes
// (checked against what the engine accepts), and the power-off presets.
#pragma once

#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>
#include <variant>

#include "engine/vbmp3.h"

namespace kova::config {

// The number at the start of a box's text, as the boxes have always read
// it: leading blanks skipped, an optional sign, digits with an optional
// decimal part (rounded to the nearest whole number, halves to the even
// one); whatever follows is ignored and a text without a number gives 0.
// nullopt when the number does not fit a signed 32-bit integer.
std::optional<qint32> leadingWholeNumber(QStringView text);

// The sound page's boxes as typed.
struct SoundBoxes {
    QString txtSam, txtChan, txtFre;
    QString txtInFlame, txtOutFlame, txtInSleep, txtOutSleep;
};

struct OptionRecords {
    DecodeOption decode;
    Vbmp3Option engine;
};
// Why the boxes cannot be sent: a value beyond 32 bits or outside what the
// engine accepts. Either way nothing is sent.
struct OutOfRange {};

std::variant<OptionRecords, OutOfRange> buildOptionRecords(const SoundBoxes& boxes);

// The sound page's "default" values, and the engine values the effect link
// switches to while stopped ("default" with the "Low-Level" frames).
SoundBoxes defaultSoundBoxes();
SoundBoxes effectLinkSoundBoxes();

// The power-off presets of the settings window, in menu order: "10分",
// "20分", "30分", "1時間", "2時間", "5時間".
inline constexpr int kPowerOffPresetCount = 6;
QString powerOffPresetCaption(int index);
// The time `now` plus the preset's duration on a 24-hour clock (seconds
// kept): "30分" at 23:45:10 gives 00:15:10.
QTime powerOffPresetTime(const QTime& now, int index);
// A time box's text: two digits.
QString twoDigits(int value);

}  // namespace kova::config
