// Turning bytes read from old settings and text files into program text.
// Files written by the original program are in code page 932 (Shift-JIS);
// files we write are UTF-8. A byte string that is valid UTF-8 is taken as
// UTF-8, anything else as CP932.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <string>
#include <string_view>

namespace kova::config {

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// CP932 to UTF-8 through glibc iconv. A byte that does not start a valid
// CP932 character becomes U+FFFD and decoding goes on after it.
std::string cp932ToUtf8(std::string_view bytes);

// UTF-8 when the bytes are valid UTF-8, otherwise CP932. A leading byte
// order mark is kept as U+FEFF: the bytes are one value, not a whole file.
QString decodeText(QByteArrayView bytes);

}  // namespace kova::config
