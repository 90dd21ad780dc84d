/*
 * Checks whether bytes are valid UTF-8, converts between CP932 and UTF-8 through iconv, and cuts
 * byte strings to a length limit without splitting a multibyte character in either encoding.
 */
#include "engine/core/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace kova::engine {

bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // All n continuation bytes must lie inside s; when i + n equals the size, the last one
        // would already be past the end.
        if (i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0 with n == 1), code points above U+10FFFF, and
        // UTF-16 surrogates.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

namespace {

// One conversion with iconv; `skipBad` replaces an invalid input byte by
// U+FFFD (only used towards UTF-8).
bool convert(const char* to, const char* from, std::string_view in, std::string& out, bool skipBad) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buf[1024];
    bool ok = true;
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r != static_cast<std::size_t>(-1)) continue;
        // E2BIG only means buf filled up. What was converted has already been appended, so the
        // loop goes on with an empty buffer.
        if (errno == E2BIG) continue;
        if (!skipBad) {
            ok = false;
            break;
        }
        // On an invalid or incomplete sequence, U+FFFD is appended and one input byte is skipped
        // before conversion resumes.
        out += "\xEF\xBF\xBD";
        ++src;
        --left;
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

std::string cp932ToUtf8(std::string_view bytes) {
    std::string out;
    convert("UTF-8", "CP932", bytes, out, true);
    return out;
}

bool utf8ToCp932(std::string_view utf8, std::string& out) {
    return isUtf8(utf8) && convert("CP932", "UTF-8", utf8, out, false);
}

std::string cutCp932(const std::string& s, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Lead bytes take two bytes. For example, with maxBytes 3 and "A", a two-byte character,
        // then "B", i goes 1, then 3; "B" would make 4, so 3 bytes are kept.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        const std::size_t n = lead ? 2 : 1;
        if (i + n > maxBytes) break;
        i += n;
    }
    // A final lead byte with no trail byte can push i one past the end; the min keeps substr
    // within s.
    return s.substr(0, std::min(i, s.size()));
}

std::string_view cutUtf8(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

}  // namespace kova::engine
