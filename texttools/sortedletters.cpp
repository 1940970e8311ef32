#include "texttools/sortedletters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ft {

namespace {

// Counts every byte value of `from` and writes the values in order to `to`, which may be
// `from`. The walk over the 256 values costs the same for every line, so it is what longer
// lines use.
void CountingSort(const unsigned char* from, size_t size, unsigned char* to) {
    std::array<std::uint32_t, 256> counts{};
    for (size_t i = 0; i < size; ++i) ++counts[from[i]];
    unsigned char* out = to;
    unsigned char* const end = to + size;
    for (unsigned value = 0; value < 256; ++value) {
        const std::uint32_t count = counts[value];
        if (count == 0) continue;
        // A short run is one store of 16 bytes, of which the next runs overwrite the surplus.
        unsigned char run[16];
        if (count <= sizeof run && end - out >= static_cast<std::ptrdiff_t>(sizeof run)) {
            std::memset(run, static_cast<int>(value), sizeof run);
            std::memcpy(out, run, sizeof run);
        } else {
            std::memset(out, static_cast<int>(value), count);
        }
        out += count;
    }
}

#if defined(__SSE2__)

// Short lines are sorted inside the processor's vector registers (texttools/bitonicnetwork.inc):
// in the 16-byte registers that every x86-64 processor has, or in 32-byte ones where the
// processor has AVX2, with fewer and cheaper steps.
namespace sse2 {

using Reg = __m128i;
constexpr int kRegisterBytes = 16;

inline Reg Min(Reg a, Reg b) { return _mm_min_epu8(a, b); }
inline Reg Max(Reg a, Reg b) { return _mm_max_epu8(a, b); }
inline Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
inline Reg Select(Reg low, Reg high, Reg mask) {
    return _mm_or_si128(_mm_andnot_si128(mask, low), _mm_and_si128(mask, high));
}
inline Reg AllLanes() { return _mm_set1_epi8(-1); }
inline Reg NoLanes() { return _mm_setzero_si128(); }
inline Reg LoadWhole(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
inline void StoreWhole(unsigned char* p, Reg x) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), x); }

inline Reg LoadPartial(const unsigned char* p, int m) {
    alignas(16) unsigned char padded[kRegisterBytes];
    std::memset(padded, 0xFF, sizeof padded);
    std::memcpy(padded, p, static_cast<size_t>(m));
    return _mm_load_si128(reinterpret_cast<const Reg*>(padded));
}

inline void StorePartial(unsigned char* p, Reg x, int m) {
    alignas(16) unsigned char bytes[kRegisterBytes];
    _mm_store_si128(reinterpret_cast<Reg*>(bytes), x);
    std::memcpy(p, bytes, static_cast<size_t>(m));
}

// Plain SSE2 has no byte shuffle: the partners come from swapping halves, dwords, words, bytes.
template <int kDistance>
inline Reg Partner(Reg x) {
    if constexpr (kDistance == 8) return _mm_shuffle_epi32(x, 0x4E);
    if constexpr (kDistance == 4) return _mm_shuffle_epi32(x, 0xB1);
    if constexpr (kDistance == 2) return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1);
    if constexpr (kDistance == 1) return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}

template <int kBit>
inline Reg LanesWithBit() {
    constexpr auto kLane = [](int i) -> char { return (i & kBit) != 0 ? -1 : 0; };
    return _mm_setr_epi8(kLane(0), kLane(1), kLane(2), kLane(3), kLane(4), kLane(5), kLane(6), kLane(7), kLane(8),
                         kLane(9), kLane(10), kLane(11), kLane(12), kLane(13), kLane(14), kLane(15));
}

#include "texttools/bitonicnetwork.inc"

}  // namespace sse2

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define FT_HAVE_AVX2_NETWORK 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace avx2 {

using Reg = __m256i;
constexpr int kRegisterBytes = 32;

inline Reg Min(Reg a, Reg b) { return _mm256_min_epu8(a, b); }
inline Reg Max(Reg a, Reg b) { return _mm256_max_epu8(a, b); }
inline Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
inline Reg Select(Reg low, Reg high, Reg mask) { return _mm256_blendv_epi8(low, high, mask); }
inline Reg AllLanes() { return _mm256_set1_epi8(-1); }
inline Reg NoLanes() { return _mm256_setzero_si256(); }
inline Reg LoadWhole(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
inline void StoreWhole(unsigned char* p, Reg x) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), x); }

// The lanes of a pair of pieces of k bytes moved to where the first m bytes belong, 0xFF after
// them (see LoadPartial). The shuffle looks at the low four bits of each index, inside each
// 16-byte half, and gives 0 where the index has its top bit set.
inline Reg PairInPlace(Reg pair, int k, int m) {
    const Reg lanes = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                       23, 24, 25, 26, 27, 28, 29, 30, 31);
    const Reg inSecond = _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(k - 1)));
    const Reg past = _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(m - 1)));
    const Reg index = _mm256_or_si256(
        _mm256_add_epi8(lanes, _mm256_and_si256(inSecond, _mm256_set1_epi8(static_cast<char>(2 * k - m)))), past);
    return _mm256_or_si256(_mm256_shuffle_epi8(pair, index), past);
}

// The m bytes are read as two overlapping pieces of 16, 8 or 4 bytes (the first piece and the
// one that ends at byte m), put side by side, and moved into place by one byte shuffle: lane i
// takes byte i of the first piece, or byte i + 2k - m of the pair for a piece of k bytes.
// Reading in register-sized steps from bytes that were just copied would stall the processor.
inline Reg LoadPartial(const unsigned char* p, int m) {
    __m128i pair;
    int k = 16;
    if (m >= 16) {
        return PairInPlace(
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m - 16)), 1),
            16, m);
    }
    if (m >= 8) {
        k = 8;
        pair = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + m - 8)));
    } else if (m >= 4) {
        k = 4;
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + m - 4, 4);
        pair =
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)), _mm_cvtsi32_si128(static_cast<int>(last)));
    } else {
        std::uint32_t few = p[0];
        if (m > 1) few |= static_cast<std::uint32_t>(p[1]) << 8;
        if (m > 2) few |= static_cast<std::uint32_t>(p[2]) << 16;
        pair = _mm_cvtsi32_si128(static_cast<int>(few));
    }
    return PairInPlace(_mm256_inserti128_si256(_mm256_setzero_si256(), pair, 0), k, m);
}

inline void StorePartial(unsigned char* p, Reg x, int m) {
    alignas(32) unsigned char bytes[kRegisterBytes];
    _mm256_store_si256(reinterpret_cast<Reg*>(bytes), x);
    // Two overlapping copies of a fixed size: plain moves, no call.
    if (m >= 16) {
        std::memcpy(p, bytes, 16);
        std::memcpy(p + m - 16, bytes + m - 16, 16);
    } else if (m >= 8) {
        std::memcpy(p, bytes, 8);
        std::memcpy(p + m - 8, bytes + m - 8, 8);
    } else if (m >= 4) {
        std::memcpy(p, bytes, 4);
        std::memcpy(p + m - 4, bytes + m - 4, 4);
    } else {
        for (int i = 0; i < m; ++i) p[i] = bytes[i];
    }
}

template <int kBit>
inline Reg LanesWithBit() {
    constexpr auto kLane = [](int i) -> char { return (i & kBit) != 0 ? -1 : 0; };
    return _mm256_setr_epi8(kLane(0), kLane(1), kLane(2), kLane(3), kLane(4), kLane(5), kLane(6), kLane(7), kLane(8),
                            kLane(9), kLane(10), kLane(11), kLane(12), kLane(13), kLane(14), kLane(15), kLane(16),
                            kLane(17), kLane(18), kLane(19), kLane(20), kLane(21), kLane(22), kLane(23), kLane(24),
                            kLane(25), kLane(26), kLane(27), kLane(28), kLane(29), kLane(30), kLane(31));
}

// The byte shuffle works inside each 16-byte half; the halves themselves swap as 64-bit pieces.
template <int kDistance>
inline Reg Partner(Reg x) {
    if constexpr (kDistance == 16) {
        return _mm256_permute4x64_epi64(x, 0x4E);
    } else {
        constexpr auto kLane = [](int i) -> char { return static_cast<char>((i ^ kDistance) & 15); };
        const Reg index =
            _mm256_setr_epi8(kLane(0), kLane(1), kLane(2), kLane(3), kLane(4), kLane(5), kLane(6), kLane(7), kLane(8),
                             kLane(9), kLane(10), kLane(11), kLane(12), kLane(13), kLane(14), kLane(15), kLane(0),
                             kLane(1), kLane(2), kLane(3), kLane(4), kLane(5), kLane(6), kLane(7), kLane(8), kLane(9),
                             kLane(10), kLane(11), kLane(12), kLane(13), kLane(14), kLane(15));
        return _mm256_shuffle_epi8(x, index);
    }
}

#include "texttools/bitonicnetwork.inc"

}  // namespace avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

using ShortLineSort = bool (*)(const unsigned char*, size_t, unsigned char*);

ShortLineSort BestShortLineSort() {
#if defined(FT_HAVE_AVX2_NETWORK)
    if (__builtin_cpu_supports("avx2")) return avx2::SortShortLine;
#endif
    return sse2::SortShortLine;
}

ShortLineSort BaselineShortLineSort() { return sse2::SortShortLine; }

#else

bool NoShortLineSort(const unsigned char*, size_t, unsigned char*) { return false; }
using ShortLineSort = bool (*)(const unsigned char*, size_t, unsigned char*);
ShortLineSort BestShortLineSort() { return NoShortLineSort; }
ShortLineSort BaselineShortLineSort() { return NoShortLineSort; }

#endif

void SortWith(ShortLineSort sortShortLine, std::string_view line, char* sorted) {
    const auto* from = reinterpret_cast<const unsigned char*>(line.data());
    auto* to = reinterpret_cast<unsigned char*>(sorted);
    if (line.size() < 2) {
        if (!line.empty()) *to = *from;
        return;
    }
    if (!sortShortLine(from, line.size(), to)) CountingSort(from, line.size(), to);
}

}  // namespace

void SortLetters(std::string_view line, char* sorted) {
    static const ShortLineSort kSortShortLine = BestShortLineSort();
    SortWith(kSortShortLine, line, sorted);
}

void SortLettersBaseline(std::string_view line, char* sorted) { SortWith(BaselineShortLineSort(), line, sorted); }

}  // namespace ft
