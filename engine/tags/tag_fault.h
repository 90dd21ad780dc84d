// The outcome of the latest tag write, kept for vbmp3_getTagFault. The
// engine's calls are made from one thread, so plain globals do.
#pragma once

#include <string_view>

#include "engine/vbmp3.h"

namespace kova::engine {

void setTagFault(Vbmp3TagFault fault, int field = -1);

// Copies `text` into a NUL-padded field of `size` bytes, cut at a UTF-8
// character boundary so that at least one NUL ends it.
void putField(char* field, std::size_t size, std::string_view text);
// The text of a NUL-padded field, up to its first NUL.
std::string_view fieldText(const char* field, std::size_t size);

}  // namespace kova::engine
