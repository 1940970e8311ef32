#include "texttools/foldtable.h"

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

// Only bytes from 128 up can change, and most text has none: a run of sixteen bytes below 128
// is passed over whole, the others go through the map one by one.
std::int64_t FoldBytes(char* data, size_t size) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
    std::int64_t changed = 0;
    size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (_mm_movemask_epi8(chunk) != 0) changed += FoldEach(bytes + i, 16);
    }
#endif
    return changed + FoldEach(bytes + i, size - i);
}

}  // namespace ft
