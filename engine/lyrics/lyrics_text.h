// Byte-level text helpers of the lyrics code: the engine has no Qt, so it
// decodes the text files users have (UTF-8, or code page 932) itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kova::engine::lyrics {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// Text of a file as UTF-8: valid UTF-8 as it is (without a byte order mark),
// anything else decoded as CP932 (a byte that starts no CP932 character
// becomes U+FFFD).
std::string toUtf8(std::string_view bytes);
// The longest prefix of `text` of at most `maxBytes` bytes that does not cut
// a UTF-8 character.
std::size_t utf8PrefixLength(std::string_view text, std::size_t maxBytes);
// Copies `text` into a NUL-padded field of `size` bytes, cut on a character
// boundary; with `terminated`, at least one NUL is kept at the end.
void copyField(char* field, std::size_t size, std::string_view text, bool terminated = true);
// The field's text up to its first NUL (or all `size` bytes).
std::string_view fieldText(const char* field, std::size_t size);
std::string_view trimmed(std::string_view text);

}  // namespace kova::engine::lyrics
