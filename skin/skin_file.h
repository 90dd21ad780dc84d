// The module `skin`: one skin definition file ("*.kvs") and its folder.
//
// The definition is INI text (UTF-8, or CP932 where a value is not valid
// UTF-8); sections and keys match without regard to case. Colours are the
// definition's 0x00BBGGRR numbers (decimal or "&H" hexadecimal), handed out
// as 0xRRGGBB; places and sizes are twips. Bitmap names are looked up in the
// skin folder without regard to case, "\" and "/" both separating folders.
//
// Core only: no pictures are read here, only their paths found. Any thread,
// one object per thread.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

#include "config/ini.h"

namespace kova::skin {

// The name the settings window shows while no skin is applied.
inline const QString kDefaultSkinName = QStringLiteral("KOVA Default Skin(Ocean Blue)");
inline const QString kSkinPattern = QStringLiteral("*.kvs");
// Larger definition files or bitmaps are not skins; they are not read.
inline constexpr qint64 kMaxDefinitionBytes = 1 << 20;
inline constexpr qint64 kMaxBitmapBytes = 16 << 20;

// A colour value: a whole number (decimal, or "&H" hexadecimal with an
// optional trailing "&"), 0x00BBGGRR, returned as 0xRRGGBB. nullopt for
// anything else, including values above 0x00FFFFFF (system colours).
std::optional<int> parseSkinColour(QStringView text);
// A place or size in twips: a decimal number (blanks around it ignored).
// nullopt for anything else, for infinities and for magnitudes past 10^6.
std::optional<double> parseSkinTwips(QStringView text);

// The file in `folder` named `relativeName` ("shade\playS.bmp") matched
// without regard to case, each part in turn. Empty when there is none, when
// it is no regular file or is too large, or when the name would leave the
// folder ("..", an absolute name).
QString findSkinFile(const QString& folder, const QString& relativeName);
// The same for the picture drawn at twice the density: "play@2x.bmp" beside
// "play.bmp". Empty when the skin has none.
QString findSkinFile2x(const QString& folder, const QString& relativeName);

// The folder of a definition file's path, ending in '/'.
QString folderOfSkinFile(const QString& kvsPath);

class SkinFile {
public:
    // Reads the definition. False when it cannot be read, is too large, or
    // holds no section a skin has (an empty or binary file).
    bool load(const QString& kvsPath, const QString& folder);
    bool loaded() const { return m_loaded; }
    const QString& path() const { return m_path; }
    // The skin folder, ending in '/'.
    const QString& folder() const { return m_folder; }

    // `ReadSkinEntry`: the value, "" when the file, section or key is missing.
    QString ReadSkinEntry(const QString& section, const QString& key) const;
    std::optional<int> colour(const QString& section, const QString& key) const;
    std::optional<double> twips(const QString& section, const QString& key) const;
    // "Name" and "Prep" of "Panelskin".
    QString name() const { return ReadSkinEntry(QStringLiteral("Panelskin"), QStringLiteral("Name")); }
    QString prep() const { return ReadSkinEntry(QStringLiteral("Panelskin"), QStringLiteral("Prep")); }

private:
    config::IniFile m_ini;
    QString m_path, m_folder;
    bool m_loaded = false;
};

// `ReadSkinEntry` of a file not held open: the settings and skin windows
// read one or two values of a definition this way.
QString ReadSkinEntry(const QString& kvsPath, const QString& section, const QString& key);

}  // namespace kova::skin
