// Replacing a user's audio file without ever leaving it broken: the new
// content goes to a temporary file in the same folder, is fsynced and renamed
// over the original, then the folder is fsynced. A kill at any moment leaves
// the old file or the new one (and at worst a temporary ".name.kova-*" file).
// No Qt; the caller's thread.
#pragma once

#include <functional>
#include <string>

#include "engine/vbmp3.h"

namespace kova::engine {

// Whether `path` is a regular file we may replace: it and its folder are
// writable. kTagFaultNone, kTagFaultUnreadable or kTagFaultReadOnly.
Vbmp3TagFault checkReplaceable(const std::string& path);

// Makes the temporary file beside `path` (same permission bits, and owner
// when we may), lets `fill` write it (given its path and an open descriptor;
// `fill` returns a fault or kTagFaultNone), then fsyncs and renames it over
// `path`. On any failure the temporary file is removed and `path` is as it
// was. A symlink is followed: the file it names is replaced.
Vbmp3TagFault replaceFile(const std::string& path,
                          const std::function<Vbmp3TagFault(const std::string& tempPath, int fd)>& fill);

// Writes all of `size` bytes; false on an error.
bool writeAll(int fd, const void* data, std::size_t size);
// Copies `length` bytes from `offset` of `fromFd` to the end of `toFd`.
bool copyRange(int fromFd, long long offset, long long length, int toFd);

}  // namespace kova::engine
