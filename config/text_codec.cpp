/*
 * Turns raw text bytes into a QString. Bytes that form strict UTF-8 are decoded as UTF-8, and a
 * leading byte-order mark is kept as part of the text. Any other bytes are taken as CP932 and
 * converted through iconv, and each byte that cannot be converted is replaced by one marker.
 */
#include "config/text_codec.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace kova::config {

// Strict check: overlong forms (cp below min), values past 0x10FFFF and surrogates are all
// refused. For example, C0 80 builds cp 0, which is below 0x80, so it fails.
bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // A lead byte needs `extra` bytes after it, so fewer than extra+1 bytes remaining means
        // the sequence is cut off.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

std::string cp932ToUtf8(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    if (bytes.empty()) return out;

    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter on this system: keep ASCII, mark the rest.
        for (char ch : bytes) {
            if (static_cast<unsigned char>(ch) < 0x80)
                out += ch;
            else
                out += kReplacement;
        }
        return out;
    }

    // Every CP932 byte yields at most three UTF-8 bytes.
    std::string buffer(bytes.size() * 3 + 8, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        // Success ends the loop. On E2BIG the output made so far has already been appended, so the
        // same buffer is reused for the rest.
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a lead byte cut off at the end): skip one byte.
        out += kReplacement;
        ++in;
        --inLeft;
        // Resets the converter's shift state before going on after the skipped byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

QString decodeText(QByteArrayView bytes) {
    const std::string_view view(bytes.data(), static_cast<size_t>(bytes.size()));
    if (isValidUtf8(view)) {
        // QString::fromUtf8 would drop a leading U+FEFF, which belongs to the
        // text here (a value, a file name).
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return QString::fromStdString(cp932ToUtf8(view));
}

}  // namespace kova::config
