// UTF-8 written the long way, for tests that check the commands' UTF-8 mode against a reference
// that works on code points (std::u32string) instead of bytes.
#pragma once

#include <optional>
#include <string>

namespace ft::test {

// The lead byte's leading ones give the length, the bits are gathered, and the result must be in
// range, no surrogate, and in its shortest form. Nothing when the bytes are not valid UTF-8.
inline std::optional<std::u32string> DecodeReference(const std::string& bytes) {
    std::u32string codes;
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned lead = static_cast<unsigned char>(bytes[i]);
        int ones = 0;
        while (ones < 8 && (lead & (0x80u >> ones)) != 0) ++ones;
        if (ones == 1 || ones > 4) return std::nullopt;
        const size_t length = ones == 0 ? 1 : static_cast<size_t>(ones);
        if (i + length > bytes.size()) return std::nullopt;
        char32_t code = ones == 0 ? lead : (lead & (0x7Fu >> ones));
        for (size_t k = 1; k < length; ++k) {
            const unsigned next = static_cast<unsigned char>(bytes[i + k]);
            if ((next >> 6) != 2) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        const size_t shortest = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (shortest != length || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        codes += code;
        i += length;
    }
    return codes;
}

// Valid text only: the code points of `bytes`.
inline std::u32string Decoded(const std::string& bytes) { return DecodeReference(bytes).value(); }

// The bytes of code points, each built from its payload bits and its length's marker.
inline std::string Encoded(const std::u32string& codes) {
    std::string bytes;
    for (const char32_t code : codes) {
        const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (length == 1) {
            bytes += static_cast<char>(code);
            continue;
        }
        static const unsigned kMarker[] = {0, 0, 0xC0, 0xE0, 0xF0};
        bytes += static_cast<char>(kMarker[length] | (code >> (6 * (length - 1))));
        for (int k = length - 2; k >= 0; --k) bytes += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
    }
    return bytes;
}

}  // namespace ft::test
