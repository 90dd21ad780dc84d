/*
 * Turns the settings window's box texts into numbers and engine option records, and supplies the
 * sound page's default boxes and the power-off presets. buildOptionRecords reads each of seven
 * boxes through leadingWholeNumber, checks it against that field's engine range, and writes it
 * into the matching field of one OptionRecords. Preset captions and durations come from one table
 * that both preset functions index.
 */
#include "config/option_text.h"

#include <array>
#include <cmath>
#include <limits>

namespace kova::config {

std::optional<qint32> leadingWholeNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    QString number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number += text[i++];
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') number += text[i++];
    if (i < text.size() && text[i] == u'.') {
        number += text[i++];
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') number += text[i++];
    }
    // Only a lone dot or a signed dot counts as no digits: ".5" passes as 0.5, while "abc", "."
    // and "-." give 0.
    if (i == digitsStart || number == QLatin1String(".") || number.endsWith(QLatin1String("-.")) ||
        number.endsWith(QLatin1String("+.")))
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok) return 0;
    // "2.5" rounds to 2 and "3.5" to 4; "-2.5" gives -2.
    const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

std::variant<OptionRecords, OutOfRange> buildOptionRecords(const SoundBoxes& b) {
    OptionRecords r{};
    // References into `b` and `r`, so the loop below writes straight into the record's fields.
    struct Box {
        const QString& text;
        int32_t& field;
        Vbmp3OptionRange range;
    };
    const std::array<Box, 7> boxes{{
        {b.txtSam, r.decode.Sampling, kSamplingRange},
        {b.txtChan, r.decode.Channel, kChannelRange},
        {b.txtFre, r.decode.OutRate, kOutRateRange},
        {b.txtInFlame, r.engine.InFlame, kInFlameRange},
        {b.txtOutFlame, r.engine.OutFlame, kOutFlameRange},
        {b.txtInSleep, r.engine.InSleep, kSleepRange},
        {b.txtOutSleep, r.engine.OutSleep, kSleepRange},
    }};
    for (const Box& box : boxes) {
        const std::optional<qint32> v = leadingWholeNumber(box.text);
        // The first bad box ends the build; the record is dropped, so nothing partial is returned.
        if (!v || !box.range.contains(*v)) return OutOfRange{};
        box.field = *v;
    }
    return r;
}

SoundBoxes defaultSoundBoxes() {
    return {QStringLiteral("0"),  QStringLiteral("0"), QStringLiteral("24000"), QStringLiteral("30"),
            QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("0")};
}

SoundBoxes effectLinkSoundBoxes() {
    SoundBoxes b = defaultSoundBoxes();
    b.txtInFlame = QStringLiteral("5");
    b.txtOutFlame = QStringLiteral("3");
    return b;
}

namespace {
struct Preset {
    const char16_t* caption;
    int seconds;
};
constexpr std::array<Preset, kPowerOffPresetCount> kPresets{{
    {u"10分", 10 * 60},
    {u"20分", 20 * 60},
    {u"30分", 30 * 60},
    {u"1時間", 3600},
    {u"2時間", 2 * 3600},
    {u"5時間", 5 * 3600},
}};
}  // namespace

QString powerOffPresetCaption(int index) {
    if (index < 0 || index >= kPowerOffPresetCount) return {};
    return QString::fromUtf16(kPresets[std::size_t(index)].caption);
}

QTime powerOffPresetTime(const QTime& now, int index) {
    // An index outside the table leaves the time unchanged.
    if (index < 0 || index >= kPowerOffPresetCount) return now;
    // addSecs wraps at midnight: the hour past 23 is 0.
    return now.addSecs(kPresets[std::size_t(index)].seconds);
}

QString twoDigits(int value) {
    // The width is a minimum: 5 gives "05", 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace kova::config
