// Code page 932 and UTF-8 for the texts of tags and lyrics, through glibc iconv ("CP932": the
// Windows form of Shift-JIS, with its NEC and IBM extensions). No Qt.
#pragma once

#include <string>
#include <string_view>

namespace kova::engine {

bool isUtf8(std::string_view bytes);
// A byte that starts no CP932 character becomes U+FFFD.
std::string cp932ToUtf8(std::string_view bytes);
// False when a character has no CP932 form (out is then unspecified).
bool utf8ToCp932(std::string_view utf8, std::string& out);
// The longest head of `cp932` of at most `maxBytes` bytes that does not cut a
// two-byte character.
std::string cutCp932(const std::string& cp932, std::size_t maxBytes);
// The longest head of `utf8` of at most `maxBytes` bytes that does not cut a
// character.
std::string_view cutUtf8(std::string_view utf8, std::size_t maxBytes);
// Bytes taken as UTF-8 when they are valid UTF-8, else as CP932.
inline std::string textFromBytes(std::string_view bytes) {
    return isUtf8(bytes) ? std::string(bytes) : cp932ToUtf8(bytes);
}

}  // namespace kova::engine
