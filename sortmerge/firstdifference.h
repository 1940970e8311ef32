// The first position at which two byte strings differ, found eight bytes at a time: sorted
// records share long beginnings, and the merge compares every record twice (with its
// predecessor and with the other input's record).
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

}  // namespace ft
