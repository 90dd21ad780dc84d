/*
 * Keeps the outcome of the latest tag write in two globals, which setTagFault overwrites and
 * vbmp3_getTagFault reads back, and moves text into and out of fixed NUL-padded record fields.
 */
#include "engine/tags/tag_fault.h"

#include <cstring>

#include "engine/core/cp932.h"

namespace kova::engine {
namespace {
Vbmp3TagFault g_fault = kTagFaultNone;
int g_field = -1;
}  // namespace

void setTagFault(Vbmp3TagFault fault, int field) {
    g_fault = fault;
    // Only kTagFaultUnrepresentable keeps the field index; every other fault, kTagFaultNone
    // included, stores -1.
    g_field = fault == kTagFaultUnrepresentable ? field : -1;
}

void putField(char* field, std::size_t size, std::string_view text) {
    std::memset(field, 0, size);
    const std::string_view cut = cutUtf8(text, size - 1);
    std::memcpy(field, cut.data(), cut.size());
}

std::string_view fieldText(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    // With no NUL inside, the whole field is the text: a 5-byte year holding "1999x" yields all
    // five bytes.
    return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size};
}

}  // namespace kova::engine

int32_t vbmp3_getTagFault(int32_t* field) {
    if (field) *field = kova::engine::g_field;
    return kova::engine::g_fault;
}
