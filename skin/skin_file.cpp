/*
 * Reads skin definition files and the values and pictures they name. parseSkinColour and
 * parseSkinTwips turn an entry's text into a colour or a twips number and refuse anything outside
 * their narrow formats. findSkinFile resolves a picture's relative name inside the skin folder,
 * matching each path part without regard to case. It refuses absolute names, dot parts and
 * oversized files. SkinFile::load accepts an INI file only when it holds a key the skin table
 * knows or Panelskin/Name. The getters read through ReadSkinEntry, which cuts a value at its first
 * NUL.
 */
#include "skin/skin_file.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "skin/skin_table.h"

namespace kova::skin {

std::optional<int> parseSkinColour(QStringView text) {
    QStringView t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    // "&H" takes hexadecimal with an optional trailing '&'. Any other text must be plain decimal.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&'))) t.chop(1);
        // Hexadecimal digits only: no sign, no blanks, no "0x".
        if (t.isEmpty() || t.size() > 8) return std::nullopt;
        for (QChar c : t)
            if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                return std::nullopt;
        v = t.toLongLong(&ok, 16);
    } else {
        // Ten digits allow any decimal up to 0xFFFFFF. Longer digit runs that still fit are caught
        // by the range check.
        if (t.isEmpty() || t.size() > 10) return std::nullopt;
        for (QChar c : t)
            if (!c.isDigit()) return std::nullopt;
        v = t.toLongLong(&ok, 10);
    }
    if (!ok || v < 0 || v > 0xFFFFFF) return std::nullopt;
    const int bgr = int(v);
    // Swaps the byte order, because the text holds blue in its high byte. "&H0000FF&" and decimal
    // 255 both give 0xFF0000.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

std::optional<double> parseSkinTwips(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > 32) return std::nullopt;
    // Plain decimals only ("1.5e3", "inf", "0x10" are not places).
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return double(float(v));  // single precision, as the definition's numbers are
}

namespace {

// One entry of `dir` named `name` without regard to case; an exact match
// wins over others.
QString matchEntry(const QDir& dir, const QString& name) {
    // An exact name is found without listing the folder.
    if (QFileInfo::exists(dir.filePath(name))) return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return {};
}

}  // namespace

QString findSkinFile(const QString& folder, const QString& relativeName) {
    if (folder.isEmpty() || relativeName.isEmpty()) return {};
    QString rel = relativeName;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading '/' or '\' makes the name absolute and is refused. Empty parts from doubled
    // slashes are dropped.
    if (rel.startsWith(QLatin1Char('/'))) return {};
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    QDir dir(folder);
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // "." and ".." are refused, so a name cannot step up out of the skin folder.
        if (part == QLatin1String(".") || part == QLatin1String("..")) return {};
        const QString found = matchEntry(dir, part);
        if (found.isEmpty()) return {};
        path = dir.filePath(found);
        if (i + 1 < parts.size()) {
            if (!QFileInfo(path).isDir()) return {};
            dir.setPath(path);
        }
    }
    const QFileInfo info(path);
    // Only a regular file of at most kMaxBitmapBytes is returned. A folder or a larger file gives
    // an empty string.
    if (!info.isFile() || info.size() > kMaxBitmapBytes) return {};
    return info.filePath();
}

QString findSkinFile2x(const QString& folder, const QString& relativeName) {
    const qsizetype dot = relativeName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash =
        std::max(relativeName.lastIndexOf(QLatin1Char('/')), relativeName.lastIndexOf(QLatin1Char('\\')));
    if (dot <= slash) return findSkinFile(folder, relativeName + QStringLiteral("@2x"));
    return findSkinFile(folder, relativeName.left(dot) + QStringLiteral("@2x") + relativeName.mid(dot));
}

QString folderOfSkinFile(const QString& kvsPath) {
    const qsizetype slash = kvsPath.lastIndexOf(QLatin1Char('/'));
    // With no slash the result is "./", and "C:/skins/a.kvs" gives "C:/skins/".
    return slash < 0 ? QStringLiteral("./") : kvsPath.left(slash + 1);
}

bool SkinFile::load(const QString& kvsPath, const QString& folder) {
    // Every field is reset before the early returns, so a failed load leaves m_loaded false and an
    // empty INI behind.
    m_loaded = false;
    m_path = kvsPath;
    // A non-empty folder always ends in '/', as findSkinFile's callers expect of folder().
    m_folder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    m_ini = config::IniFile();
    const QFileInfo info(kvsPath);
    if (kvsPath.isEmpty() || !info.isFile() || info.size() > kMaxDefinitionBytes) return false;
    if (m_ini.load(kvsPath) != config::IniFile::LoadResult::Loaded) return false;
    // A skin holds at least one of its own keys; anything else (an empty
    // file, a binary one, some other INI) is not taken for one.
    for (const SkinRow& row : skinTable()) {
        // Rows without a section hold no keys of the definition and are skipped.
        if (row.section.empty()) continue;
        const QString section = QString::fromLatin1(row.section);
        for (SkinKey k : row.keys)
            if (m_ini.contains(section, QString::fromLatin1(skinKeyName(k)))) return m_loaded = true;
    }
    return m_loaded = m_ini.contains(QStringLiteral("Panelskin"), QStringLiteral("Name"));
}

QString SkinFile::ReadSkinEntry(const QString& section, const QString& key) const {
    QString v = m_ini.value(section, key);
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0) v.truncate(nul);
    return v;
}

std::optional<int> SkinFile::colour(const QString& section, const QString& key) const {
    return parseSkinColour(ReadSkinEntry(section, key));
}

std::optional<double> SkinFile::twips(const QString& section, const QString& key) const {
    return parseSkinTwips(ReadSkinEntry(section, key));
}

// Each call loads the whole file again, with the folder taken from the file's own path.
QString ReadSkinEntry(const QString& kvsPath, const QString& section, const QString& key) {
    SkinFile f;
    f.load(kvsPath, folderOfSkinFile(kvsPath));
    return f.ReadSkinEntry(section, key);
}

}  // namespace kova::skin
