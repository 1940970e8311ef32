#include "texttools/sortedletters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Lines of up to kNetworkBytes bytes are sorted inside the processor's 16-byte registers by a
// bitonic sorting network: the line is padded with 0xFF bytes to a whole number of registers,
// and since the padding sorts last (after, or among equal, real 0xFF bytes) the first `size`
// bytes of the sorted registers are the sorted line. No table, no branch that depends on the
// data: a fixed number of minimum/maximum steps per register.
constexpr size_t kRegisterBytes = 16;
constexpr size_t kNetworkBytes = 64;

// The byte at lane i ^ distance, for each lane i, with the shuffles of plain SSE2.
template <int distance>
__m128i Partner(__m128i x) {
    if constexpr (distance == 8) return _mm_shuffle_epi32(x, 0x4E);
    if constexpr (distance == 4) return _mm_shuffle_epi32(x, 0xB1);
    if constexpr (distance == 2) return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1);
    if constexpr (distance == 1) return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}

// All ones in the lanes whose index has `bit` set (0: none).
template <int bit>
__m128i LanesWithBit() {
    constexpr auto lane = [](int i) -> char { return (i & bit) != 0 ? -1 : 0; };
    return _mm_setr_epi8(lane(0), lane(1), lane(2), lane(3), lane(4), lane(5), lane(6), lane(7), lane(8), lane(9),
                         lane(10), lane(11), lane(12), lane(13), lane(14), lane(15));
}

// One compare-exchange step between the lanes `distance` apart inside each register. A lane
// keeps the larger byte where its `distance` bit is set, the smaller one elsewhere, and the
// other way round where `descending` has its lanes set.
template <int distance>
__m128i ExchangeInside(__m128i x, __m128i descending) {
    const __m128i partner = Partner<distance>(x);
    const __m128i low = _mm_min_epu8(x, partner);
    const __m128i high = _mm_max_epu8(x, partner);
    const __m128i takesHigh = _mm_xor_si128(LanesWithBit<distance>(), descending);
    return _mm_or_si128(_mm_andnot_si128(takesHigh, low), _mm_and_si128(takesHigh, high));
}

// The lanes that merge into descending order in blocks of `block` bytes: inside a register
// they alternate by the block's size, from a register on the whole register goes one way.
template <int block>
__m128i DescendingLanes(int reg) {
    if constexpr (block < static_cast<int>(kRegisterBytes)) return LanesWithBit<block>();
    return ((reg * static_cast<int>(kRegisterBytes)) & block) != 0 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
}

// One bitonic merge of every block of `block` bytes: first whole registers against each
// other for the distances of a register or more, then the lanes inside each register.
template <int count, int block>
void MergeBlocks(__m128i (&regs)[count]) {
    constexpr int kApart = block / 2 / static_cast<int>(kRegisterBytes);
    for (int apart = kApart; apart >= 1; apart /= 2) {
        for (int r = 0; r < count; ++r) {
            if ((r & apart) != 0) continue;
            const __m128i low = _mm_min_epu8(regs[r], regs[r + apart]);
            const __m128i high = _mm_max_epu8(regs[r], regs[r + apart]);
            const bool ascending = ((r * static_cast<int>(kRegisterBytes)) & block) == 0;
            regs[r] = ascending ? low : high;
            regs[r + apart] = ascending ? high : low;
        }
    }
    for (int r = 0; r < count; ++r) {
        const __m128i descending = DescendingLanes<block>(r);
        __m128i x = regs[r];
        if constexpr (block > 8) x = ExchangeInside<8>(x, descending);
        if constexpr (block > 4) x = ExchangeInside<4>(x, descending);
        if constexpr (block > 2) x = ExchangeInside<2>(x, descending);
        regs[r] = ExchangeInside<1>(x, descending);
    }
}

// Sorts the 16 × count bytes of the registers into ascending order, lane 0 of register 0
// first: bitonic merges of blocks of 2, 4, … bytes, each block ascending or descending as the
// halves of the next larger block need them, the last one ascending.
template <int count, int block = 2>
void BitonicSort(__m128i (&regs)[count]) {
    MergeBlocks<count, block>(regs);
    if constexpr (block < count * static_cast<int>(kRegisterBytes)) BitonicSort<count, block * 2>(regs);
}

template <int count>
void NetworkSort(const unsigned char* from, size_t size, unsigned char* to) {
    alignas(16) unsigned char padded[count * kRegisterBytes];
    std::memset(padded, 0xFF, sizeof padded);
    std::memcpy(padded, from, size);
    __m128i regs[count];
    for (int r = 0; r < count; ++r) regs[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(padded) + r);
    BitonicSort(regs);
    for (int r = 0; r < count; ++r) _mm_store_si128(reinterpret_cast<__m128i*>(padded) + r, regs[r]);
    std::memcpy(to, padded, size);
}

// True when the line was short enough for the network, and is sorted.
bool SortedByNetwork(const unsigned char* from, size_t size, unsigned char* to) {
    if (size <= kRegisterBytes) {
        NetworkSort<1>(from, size, to);
    } else if (size <= 2 * kRegisterBytes) {
        NetworkSort<2>(from, size, to);
    } else if (size <= kNetworkBytes) {
        NetworkSort<4>(from, size, to);
    } else {
        return false;
    }
    return true;
}

#else

bool SortedByNetwork(const unsigned char*, size_t, unsigned char*) { return false; }

#endif

}  // namespace

void SortLetters(std::string_view line, char* sorted) {
    const auto* from = reinterpret_cast<const unsigned char*>(line.data());
    auto* to = reinterpret_cast<unsigned char*>(sorted);
    if (line.size() < 2) {
        if (!line.empty()) *to = *from;
        return;
    }
    if (!SortedByNetwork(from, line.size(), to)) CountingSort(from, line.size(), to);
}

void SortLetters(char* bytes, size_t size) { SortLetters(std::string_view(bytes, size), bytes); }

void SortedLettersInto(std::string_view line, std::string& letters) {
    letters.resize(line.size());
    SortLetters(line, letters.data());
}

}  // namespace ft
