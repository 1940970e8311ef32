// Finds every newline in a stretch of bytes in one pass, sixteen bytes at a time where the
// processor allows: much cheaper than one search per line when lines are short.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ft {

// Calls `take(i)` for the position i of each newline in data[from, to), in order, until
// `take` returns false. `take` may change bytes before i.
template <typename Take>
inline void ForEachNewline(const char* data, size_t from, size_t to, Take take) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    for (; to - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        while (mask != 0) {
            if (!take(i + static_cast<size_t>(std::countr_zero(mask)))) return;
            mask &= mask - 1;
        }
    }
#endif
    while (i < to) {
        const void* hit = std::memchr(data + i, '\n', to - i);
        if (hit == nullptr) return;
        i = static_cast<size_t>(static_cast<const char*>(hit) - data);
        if (!take(i)) return;
        ++i;
    }
}

// The number of newlines in [begin, end).
inline std::int64_t CountNewlines(const char* begin, const char* end) {
    std::int64_t count = 0;
    const char* at = begin;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        count += std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline))));
    }
#endif
    for (; at < end; ++at) count += *at == '\n';
    return count;
}

}  // namespace ft
