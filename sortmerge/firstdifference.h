// The first position at which two byte strings differ, found eight bytes at a time, and the
// byte order of two strings of the same length: sorted records share long beginnings, and the
// merge compares every record twice (with its predecessor and with the other input's record).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ft {

// The first j in [from, limit) where a[j] != b[j], or limit when there is none.
inline size_t FirstDifference(const unsigned char* a, const unsigned char* b, size_t from, size_t limit) {
    size_t j = from;
    if constexpr (std::endian::native == std::endian::little) {
        if (limit - from >= 8) {
            // Whole words, then the last word ending at `limit`, which may overlap bytes already
            // found equal, so that no byte is left for a byte loop.
            for (;;) {
                if (limit - j < 8) j = limit - 8;
                std::uint64_t wa;
                std::uint64_t wb;
                std::memcpy(&wa, a + j, 8);
                std::memcpy(&wb, b + j, 8);
                if (wa != wb) return j + static_cast<size_t>(std::countr_zero(wa ^ wb)) / 8;
                j += 8;
                if (j == limit) return limit;
            }
        }
    }
    while (j < limit && a[j] == b[j]) ++j;
    return j;
}

// The `Word` at `bytes` with the first byte the most significant: words so loaded order as
// their bytes do.
template <typename Word>
Word LoadBigEndian(const unsigned char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        if constexpr (sizeof word == 8) {
            word = __builtin_bswap64(word);
        } else {
            word = __builtin_bswap32(word);
        }
    }
    return word;
}

namespace detail {

// The order of two words loaded big-endian: the order of their bytes.
template <typename Word>
int CompareWords(Word a, Word b) {
    return (a > b) - (a < b);
}

}  // namespace detail

// memcmp's sign for `n` bytes, without a call: short records are compared in one or two words
// (the second ending at n, over bytes the first found equal), longer ones from byte 16 by memcmp.
inline int CompareBytes(const unsigned char* a, const unsigned char* b, size_t n) {
    using detail::CompareWords;
    if (n >= 8) {
        const auto a0 = LoadBigEndian<std::uint64_t>(a);
        const auto b0 = LoadBigEndian<std::uint64_t>(b);
        if (a0 != b0) return CompareWords(a0, b0);
        if (n > 16) return std::memcmp(a + 8, b + 8, n - 8);
        return CompareWords(LoadBigEndian<std::uint64_t>(a + n - 8), LoadBigEndian<std::uint64_t>(b + n - 8));
    }
    if (n >= 4) {
        const auto a0 = LoadBigEndian<std::uint32_t>(a);
        const auto b0 = LoadBigEndian<std::uint32_t>(b);
        if (a0 != b0) return CompareWords(a0, b0);
        return CompareWords(LoadBigEndian<std::uint32_t>(a + n - 4), LoadBigEndian<std::uint32_t>(b + n - 4));
    }
    for (size_t j = 0; j < n; ++j) {
        if (a[j] != b[j]) return a[j] < b[j] ? -1 : 1;
    }
    return 0;
}

}  // namespace ft
