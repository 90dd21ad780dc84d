// Replacing a user's file without ever leaving it half written.
#pragma once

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

}  // namespace kova::config
