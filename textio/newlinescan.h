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

#include "textio/lineend.h"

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

// Calls `take(i)` for the position i of each newline in data[from, to) whose line ends otherwise
// than `lineEnd`, in order, until `take` returns false: for LineEnd::LF the newlines of lines in
// CR LF, for LineEnd::CRLF those of lines in LF alone. A line is in CR LF as EndsInCrLf says, so
// the CR before data[from] counts only where from > 0. Sixteen bytes at a time where the
// processor allows: a copy whose line ends mostly agree costs no call per line.
template <typename Take>
inline void ForEachOtherLineEnd(const char* data, size_t from, size_t to, LineEnd lineEnd, Take take) {
    const bool crLfWanted = lineEnd == LineEnd::CRLF;
    size_t i = from;
#if defined(__SSE2__)
    unsigned crBefore = EndsInCrLf(data, data + i) ? 1 : 0;
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; to - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned newlines = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        const unsigned ofCrLf = newlines & ((crs << 1) | crBefore);
        crBefore = crs >> 15;
        for (unsigned other = crLfWanted ? newlines & ~ofCrLf : ofCrLf; other != 0; other &= other - 1) {
            if (!take(i + static_cast<size_t>(std::countr_zero(other)))) return;
        }
    }
#endif
    for (; i < to; ++i) {
        if (data[i] == '\n' && EndsInCrLf(data, data + i) != crLfWanted && !take(i)) return;
    }
}

#if defined(__SSE2__)
// The sum of sixteen unsigned byte counters, such as matches of _mm_cmpeq_epi8 subtracted up.
inline std::int64_t SumOfBytes(__m128i counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}
#endif

// The number of newlines in [begin, end). Sixteen byte counters gather the matches of up to
// 255 blocks before they are summed, which needs no population count from the processor.
inline std::int64_t CountNewlines(const char* begin, const char* end) {
    std::int64_t count = 0;
    const char* at = begin;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    while (end - at >= 16) {
        __m128i counters = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && end - at >= 16; ++blocks, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            // A match is all ones, -1: subtracting it adds one.
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, newline));
        }
        count += SumOfBytes(counters);
    }
#endif
    for (; at < end; ++at) count += *at == '\n';
    return count;
}

}  // namespace ft
