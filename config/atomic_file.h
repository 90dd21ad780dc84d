// Replacing a user's file without ever leaving it half written.
#pragma once

#include <QString>

#include <chrono>
#include <string>
#include <string_view>

namespace kova::config {

// Writes `data` to a temporary file in the target's folder, fsyncs it and
// renames it over `path`, so readers see either the old or the new content.
// An existing file keeps its permission bits (and, when we may, its owner);
// a new one gets 0666 minus the umask. A symlink is followed: the file it
// points to is replaced and the link stays.
//
// Returns false on any failure; the original file is then as it was and the
// temporary file is gone. `error`, when given, receives a short reason.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

// How old a temporary file of ours must be to count as left over even while
// something holds its lock (a save that hangs).
inline constexpr std::chrono::seconds kStaleTempAge{60};

// Removes the temporary files that writeFileAtomically() left beside
// `targetPath` when the process died during a save: files named exactly
// "." + name + ".tmp-" + digits + "-" + digits in the folder of the target
// (of the file a symlink points to, as the writer does), that no save holds
// locked or that are older than kStaleTempAge. Other files, whatever their
// names, and anything that is not a regular file are left alone.
//
// Returns how many files were removed. Any thread; meant for the start of
// the program, before the first save.
int removeStaleTempFiles(const QString& targetPath);

}  // namespace kova::config
