#include "texttools/foldtable.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ft {

namespace {

std::int64_t FoldEach(unsigned char* bytes, size_t size) {
    std::int64_t changed = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char folded = kFoldMap[bytes[i]];
        changed += folded != bytes[i];
        bytes[i] = folded;
    }
    return changed;
}

}  // namespace

// Only bytes from 128 up can change, and most text has few: of each run of sixteen bytes only
// those go through the map.
std::int64_t FoldBytes(char* data, size_t size) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
    std::int64_t changed = 0;
    size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(chunk)); high != 0; high &= high - 1) {
            unsigned char& byte = bytes[i + static_cast<size_t>(std::countr_zero(high))];
            const unsigned char folded = kFoldMap[byte];
            changed += folded != byte;
            byte = folded;
        }
    }
#endif
    return changed + FoldEach(bytes + i, size - i);
}

}  // namespace ft
