/*
 * Wraps the engine's UTF-8 and CP932 helpers, and provides the NUL-padded field copies that the
 * vbmp3 records use.
 */
#include "engine/lyrics/lyrics_text.h"

#include <cstring>

#include "engine/core/cp932.h"

namespace kova::engine::lyrics {

bool isValidUtf8(std::string_view bytes) {
    return isUtf8(bytes);
}

std::string toUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        // A UTF-8 byte order mark is removed; invalid UTF-8 goes to the CP932 decoder whole.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return cp932ToUtf8(bytes);
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
    return cutUtf8(text, maxBytes).size();
}

// The field is zero-filled first. With terminated, the last byte is never written, so a 4-byte
// field given "abcdef" holds "abc" and a NUL.
void copyField(char* field, std::size_t size, std::string_view text, bool terminated) {
    std::memset(field, 0, size);
    if (size == 0) return;
    const std::size_t n = utf8PrefixLength(text, terminated ? size - 1 : size);
    std::memcpy(field, text.data(), n);
}

// Stops at the first NUL and never reads past `size` bytes.
std::string_view fieldText(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    return {field, nul ? std::size_t(static_cast<const char*>(nul) - field) : size};
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace kova::engine::lyrics
