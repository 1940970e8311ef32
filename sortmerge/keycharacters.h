// Where key positions lie in a record of UTF-8 text, where "vanaf, aantal" count characters:
// the byte at which a given character begins. Records are mostly plain ASCII, so the bytes are
// passed over eight at a time, each word's characters counted by its lead bytes at once; only
// the last word before the character sought is walked byte by byte. The text must be valid
// UTF-8 from a character's start.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ft {

// Every byte but a continuation byte (10xxxxxx) begins a character.
inline bool BeginsCharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// Passes up to `n` characters from `p`, which begins one, but never `end`: returns where the
// next character begins, or `end`. `n` is left with the number of characters that could not be
// passed before `end` (0 when all were), so that a text of exactly `n` characters and a shorter
// one can be told apart.
inline const unsigned char* PassCharacters(const unsigned char* p, const unsigned char* end, std::size_t& n) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t high = word & kHighBits;
        if (high == 0 && n < 8) {  // ASCII: the character sought is the n-th byte
            p += n;
            n = 0;
            return p;
        }
        // A continuation byte has its high bit set and the next one clear.
        const std::size_t characters = high == 0 ? 8 : 8 - static_cast<std::size_t>(std::popcount(high & ~(word << 1)));
        if (characters > n) break;
        n -= characters;
        p += 8;
    }
    for (; p < end; ++p) {
        if (!BeginsCharacter(*p)) continue;
        if (n == 0) return p;
        --n;
    }
    return end;
}

}  // namespace ft
