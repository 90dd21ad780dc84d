// The program's settings: the panel-state record and every key of "KOVA.ini",
// described once in one key table (config/settings_table.cpp) from which the
// start-up load and the saves are both driven.
//
// A key's value lives either in its panel-state field (the table names it)
// or in this object; either way text(), number() and set() reach it, and
// changed() follows every change made through set(). Code may also write a
// panel-state field directly (st.TxtFileVol = "1"); the next save takes it.
//
// Owned by the program; user-interface thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "config/ini.h"
#include "config/panel_state.h"
#include "config/settings_keys.h"

namespace kova::config {

class Settings : public QObject {
    Q_OBJECT

public:
    explicit Settings(QObject* parent = nullptr);

    PanelState st;  // the live panel-state record

    // ---- values
    QString text(Key key) const;
    // A number key as a whole number (0 when its text is not one).
    int number(Key key) const;
    double single(Key key) const;
    bool boolean(Key key) const;
    // Sets the value when it is one the key accepts (a number within its
    // range); false, and nothing changed, otherwise. changed() follows a
    // change of the stored text.
    bool set(Key key, const QString& value);
    bool setNumber(Key key, int value);
    bool setSingle(Key key, double value);
    bool setBoolean(Key key, bool value);

    // The ten "History" entries, newest first; an unused one is kHistoryUnused
    // (setHistory() stores an empty or missing entry as that).
    QStringList history() const;
    void setHistory(const QStringList& entries);

    // ---- the file
    // Reads every key in table order; a missing key, a value that is not a
    // number or one out of its range leaves that value as it is. False (and
    // nothing read) when "KOVA"/"Version" is not exactly the version text.
    bool load(const IniFile& ini);
    // Writes "Version" and every key in the save order into `ini`; in
    // controlled mode "StartUp"/"TState" is left out. Other keys of the file
    // stay. Then saves `ini` atomically.
    bool save(IniFile& ini, bool controlledMode) const;
    // The same on iniFilePath(), loaded afresh so that keys other windows
    // wrote meanwhile survive. A file of another version is kept beside it
    // as "KOVA.ini.bak" first.
    bool saveFile(bool controlledMode) const;
    // The text a save would write (the keys of the table only), for telling
    // whether anything changed since the last save.
    QString snapshot(bool controlledMode) const;

signals:
    void changed(config::Key key);

private:
    QString& slot(Key key);
    const QString& slot(Key key) const;
    std::array<QString, kKeyCount> m_values;  // keys without a panel-state field
};

// A number of the settings file: surrounding blanks ignored, decimals
// rounded to the nearest whole number (halves to the even one). nullopt for
// an empty text, anything that is not a number, or a value outside int.
std::optional<int> parseWholeNumber(QStringView text);

// A single-precision number in its shortest text, never in exponent form:
// 1500 -> "1500", 1234.5 -> "1234.5", -150 -> "-150".
QString singleText(double value);

struct SettingsKeyName {
    const char* section;
    const char* key;
};
// The keys the load reads, in reading order ("Version" not included).
std::vector<SettingsKeyName> settingsReadOrder();
// The keys a save writes, in writing order, "Version" first.
std::vector<SettingsKeyName> settingsSaveOrder(bool controlledMode);

}  // namespace kova::config
