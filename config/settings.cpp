#include "config/settings.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <limits>

namespace kova::config {
namespace {

std::optional<double> parseSingle(QStringView text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Halves go to the even neighbour; std::round would send them away from 0.
double roundHalfEven(double v) {
    const double low = std::floor(v);
    const double rest = v - low;
    if (rest > 0.5) return low + 1;
    if (rest < 0.5) return low;
    return std::fmod(low, 2.0) == 0.0 ? low : low + 1;
}

bool hasRange(const KeyRow& r) {
    return r.min <= r.max;
}
bool inRange(const KeyRow& r, double v) {
    return !hasRange(r) || (v >= r.min && v <= r.max);
}

// The canonical text of a value read from the file or handed to set(); a
// null QString when the key does not accept it.
QString accepted(const KeyRow& r, const QString& text) {
    switch (r.kind) {
        case Kind::Text:
            return text.isNull() ? QString(QLatin1String("")) : text;
        case Kind::Boolean:
            return text == QLatin1String("True") ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Single: {
            const std::optional<double> v = parseSingle(text);
            if (!v) return {};
            // Positions far outside any screen are brought in rather than
            // refused; they never overflow what a window can take.
            return singleText(std::clamp(*v, r.min, r.max));
        }
        case Kind::Number: {
            std::optional<int> v = parseWholeNumber(text);
            if (!v) return {};
            // Values with a meaning of their own, before the range check.
            if (r.key == Key::ViewFlame && *v == 0) v = 20;
            if ((r.key == Key::MainPanel || r.key == Key::TState) && *v == 20) v = 0;
            if (!inRange(r, *v)) return {};
            return QString::number(*v);
        }
    }
    return {};
}

// What a save writes for the value in hand.
QString savedText(const KeyRow& r, const QString& value) {
    switch (r.kind) {
        case Kind::Text:
            return value;
        case Kind::Boolean:
            return value == QLatin1String("True") ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Single:
            return singleText(parseSingle(value).value_or(0));
        case Kind::Number:
            return QString::number(parseWholeNumber(value).value_or(0));
    }
    return value;
}

std::vector<const KeyRow*> rowsInSaveOrder(bool controlledMode) {
    std::vector<const KeyRow*> rows(kKeyCount);
    for (const KeyRow& r : keyTable()) rows[std::size_t(r.saveRank - 1)] = &r;
    if (controlledMode) std::erase_if(rows, [](const KeyRow* r) { return r->key == Key::TState; });
    return rows;
}

}  // namespace

Settings::Settings(QObject* parent) : QObject(parent) {
    for (const KeyRow& r : keyTable())
        if (!r.field) m_values[std::size_t(r.key)] = QString::fromLatin1(r.initial);
}

QString& Settings::slot(Key key) {
    const KeyRow& r = keyRow(key);
    return r.field ? st.*r.field : m_values[std::size_t(key)];
}

const QString& Settings::slot(Key key) const {
    const KeyRow& r = keyRow(key);
    return r.field ? st.*r.field : m_values[std::size_t(key)];
}

QString Settings::text(Key key) const {
    return slot(key);
}
int Settings::number(Key key) const {
    return parseWholeNumber(slot(key)).value_or(0);
}
double Settings::single(Key key) const {
    return parseSingle(slot(key)).value_or(0);
}
bool Settings::boolean(Key key) const {
    return slot(key) == QLatin1String("True");
}

bool Settings::set(Key key, const QString& value) {
    const KeyRow& r = keyRow(key);
    // Text keys and panel-state fields take any text, as their boxes do;
    // numbers must be numbers the key's control takes.
    QString v = value;
    if (r.kind != Kind::Text && !(r.field && r.kind == Kind::Number && !hasRange(r))) {
        v = accepted(r, value);
        if (v.isNull()) return false;
    }
    QString& s = slot(key);
    if (s == v && s.isNull() == v.isNull()) return true;
    s = v;
    emit changed(key);
    return true;
}

bool Settings::setNumber(Key key, int value) {
    return set(key, QString::number(value));
}
bool Settings::setSingle(Key key, double value) {
    return set(key, singleText(value));
}
bool Settings::setBoolean(Key key, bool value) {
    return set(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

QStringList Settings::history() const {
    QStringList list;
    for (int i = 0; i < kHistoryCount; ++i) list << text(historyKey(i));
    return list;
}

void Settings::setHistory(const QStringList& entries) {
    for (int i = 0; i < kHistoryCount; ++i) {
        const QString entry = entries.value(i);
        set(historyKey(i), entry.isEmpty() ? QString::fromLatin1(kHistoryUnused) : entry);
    }
}

bool Settings::load(const IniFile& ini) {
    if (ini.value(kSectionKova, kKeyVersion) != QLatin1String(kVersionValue)) return false;
    int previousBand = 0;
    for (const KeyRow& r : keyTable()) {
        const bool present = ini.contains(r.section, r.name);
        const QString raw = ini.value(r.section, r.name);
        QString v;
        if (r.kind == Kind::Text)
            v = raw;  // a missing text key reads as empty
        else if (r.kind == Kind::Boolean)
            v = accepted(r, raw);  // missing reads as false
        else if (present || r.kind == Kind::Number)
            v = accepted(r, raw);
        const bool band = int(r.key) >= int(Key::EQ0) && int(r.key) <= int(Key::EQ9);
        if (band) {
            // A missing, unreadable or out-of-range band repeats the band
            // before it (the first starts from 0): a gap in the curve is
            // bridged instead of dropping to 0 dB.
            if (v.isNull()) v = QString::number(previousBand);
            previousBand = v.toInt();
        }
        if (r.key == Key::M3uListPgm && v.isEmpty()) v = IniPath() + QStringLiteral("KOVA.m3u");
        if (!v.isNull()) set(r.key, v);
    }
    return true;
}

QString Settings::snapshot(bool controlledMode) const {
    QString text;
    for (const KeyRow* r : rowsInSaveOrder(controlledMode))
        text += QLatin1String(r->section) + QLatin1Char('/') + QLatin1String(r->name) + QLatin1Char('=') +
                savedText(*r, slot(r->key)) + QLatin1Char('\n');
    return text;
}

bool Settings::save(IniFile& ini, bool controlledMode) const {
    // The names are fixed and valid, so setValue cannot refuse them.
    ini.setValue(kSectionKova, kKeyVersion, QLatin1String(kVersionValue));
    for (const KeyRow* r : rowsInSaveOrder(controlledMode))
        ini.setValue(r->section, r->name, savedText(*r, slot(r->key)));
    return ini.save();
}

bool Settings::saveFile(bool controlledMode) const {
    IniFile ini;
    const QString path = iniFilePath();
    if (ini.load(path) == IniFile::LoadResult::Failed) return false;
    if (QFile::exists(path) && ini.value(kSectionKova, kKeyVersion) != QLatin1String(kVersionValue)) {
        // Another version's file: keep it beside ours before it is rewritten.
        const QString backup = path + QStringLiteral(".bak");
        QFile::remove(backup);
        QFile::copy(path, backup);
    }
    return save(ini, controlledMode);
}

std::optional<int> parseWholeNumber(QStringView text) {
    const std::optional<double> v = parseSingle(text);
    if (!v) return std::nullopt;
    const double whole = roundHalfEven(*v);
    if (whole < double(std::numeric_limits<int>::min()) || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

QString singleText(double value) {
    float f = static_cast<float>(value);
    if (!std::isfinite(f) || f == 0.0f) return QStringLiteral("0");  // also turns -0 into 0
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
    if (result.ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::vector<SettingsKeyName> settingsReadOrder() {
    std::vector<SettingsKeyName> names;
    for (const KeyRow& r : keyTable()) names.push_back({r.section, r.name});
    return names;
}

std::vector<SettingsKeyName> settingsSaveOrder(bool controlledMode) {
    std::vector<SettingsKeyName> names{{kSectionKova, kKeyVersion}};
    for (const KeyRow* r : rowsInSaveOrder(controlledMode)) names.push_back({r->section, r->name});
    return names;
}

}  // namespace kova::config
