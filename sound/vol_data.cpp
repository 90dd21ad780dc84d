#include "sound/vol_data.h"

#include "config/ini.h"

namespace kova::sound {
namespace {

using config::IniFile;

// The INI reader trims blanks around a section name, so an entry for
// "/a/song.mp3 " would come back as the one for "/a/song.mp3"; IniFile
// refuses the other names that cannot be sections (empty, "]", line breaks).
bool blankAtAnEnd(const QString& path) {
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    return !path.isEmpty() && (blank(path.front()) || blank(path.back()));
}

// Loads KOVA.vol for a change; false when an existing file cannot be read
// (saving then would replace it with only our entry).
bool loadForWrite(IniFile& file) {
    return file.load(volFilePath()) != IniFile::LoadResult::Failed;
}

}  // namespace

QString ProgramFolder() {
    return config::IniPath();
}

QString volFilePath() {
    return ProgramFolder() + QLatin1String(kVolFileName);
}

QString ReadVolEntry(const QString& path, const QString& key) {
    if (blankAtAnEnd(path)) return {};
    IniFile file;
    file.load(volFilePath());
    return file.value(path, key);
}

bool WriteVolEntry(const QString& path, const QString& key, const QString& value) {
    if (blankAtAnEnd(path)) return false;
    IniFile file;
    return loadForWrite(file) && file.setValue(path, key, value) && file.save();
}

bool writeVolPair(const QString& path, int lVolume, int rVolume) {
    if (blankAtAnEnd(path)) return false;
    IniFile file;
    return loadForWrite(file) && file.setValue(path, QLatin1String(kKeyLVolume), QString::number(lVolume)) &&
           file.setValue(path, QLatin1String(kKeyRVolume), QString::number(rVolume)) && file.save();
}

VolPair readVolPair(const QString& path) {
    if (blankAtAnEnd(path)) return {};
    IniFile file;
    file.load(volFilePath());
    return {file.value(path, QLatin1String(kKeyLVolume)), file.value(path, QLatin1String(kKeyRVolume))};
}

}  // namespace kova::sound
