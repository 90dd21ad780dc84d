// Module VolData: the per-file volume store "KOVA.vol" in the program folder.
//
// One INI section per audio file, named by the file's full path exactly as
// the main panel holds it, with the keys "LVolume" and "RVolume": volume bar
// positions 0 (loudest) .. 100 (silent) as decimal text. Entries are never
// deleted. Every write replaces the file atomically, so a failed write leaves
// the old file whole.
//
// Section and key names match without regard to ASCII case (the INI rules),
// so two paths that differ only in the case of ASCII letters share an entry.
//
// All functions run on the user-interface thread.
#pragma once

#include <QString>

namespace kova::sound {

inline constexpr char kVolFileName[] = "KOVA.vol";
inline constexpr char kKeyLVolume[] = "LVolume";
inline constexpr char kKeyRVolume[] = "RVolume";

// The program folder with a trailing '/': the folder of "KOVA.ini".
QString ProgramFolder();

// ProgramFolder() + "KOVA.vol".
QString volFilePath();

// `key` of the entry for `path`; empty when the file, the entry or the key
// is missing, or when `path` cannot be a section name.
QString ReadVolEntry(const QString& path, const QString& key);

// Writes key=value into the entry for `path`. False when the file cannot be
// read or written, or when `path` cannot be a section name (empty, "]" or a
// line break in it, a blank at either end); the file is then unchanged.
bool WriteVolEntry(const QString& path, const QString& key, const QString& value);

// Both bar positions of one file, written in one load and one save.
// Same failures as WriteVolEntry.
bool writeVolPair(const QString& path, int lVolume, int rVolume);

struct VolPair {
    QString LVolume;  // empty when missing
    QString RVolume;
};
// Both keys of the entry for `path`, read in one load.
VolPair readVolPair(const QString& path);

}  // namespace kova::sound
