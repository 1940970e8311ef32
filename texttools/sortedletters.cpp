#include "texttools/sortedletters.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ft {

namespace {

// Up to this many bytes a line is sorted by its two halves of each byte (a least-significant-
// digit radix sort in 16 buckets, twice): a few steps per byte, no table of 256 to clear or walk.
// Longer lines are counted in 256 buckets, whose cost is then spread over many bytes.
constexpr size_t kNibbleSortBytes = 256;

// Stable distribution of `from` into `to` by the nibble at `shift`.
void DistributeByNibble(const unsigned char* from, unsigned char* to, size_t size, unsigned shift) {
    unsigned starts[16] = {};
    for (size_t i = 0; i < size; ++i) ++starts[(from[i] >> shift) & 15];
    unsigned sum = 0;
    for (unsigned& start : starts) {
        const unsigned count = start;
        start = sum;
        sum += count;
    }
    for (size_t i = 0; i < size; ++i) to[starts[(from[i] >> shift) & 15]++] = from[i];
}

void NibbleSort(unsigned char* bytes, size_t size) {
    unsigned char low[kNibbleSortBytes];
    DistributeByNibble(bytes, low, size, 0);
    DistributeByNibble(low, bytes, size, 4);
}

// Counts every byte value and writes the values back in order.
void CountingSort(unsigned char* bytes, size_t size) {
    std::array<size_t, 256> counts{};
    for (size_t i = 0; i < size; ++i) ++counts[bytes[i]];
    unsigned char* out = bytes;
    for (unsigned value = 0; value < 256; ++value) {
        std::memset(out, static_cast<int>(value), counts[value]);
        out += counts[value];
    }
}

}  // namespace

void SortLetters(char* bytes, size_t size) {
    auto* data = reinterpret_cast<unsigned char*>(bytes);
    if (size < 2) return;
    if (size <= kNibbleSortBytes) {
        NibbleSort(data, size);
    } else {
        CountingSort(data, size);
    }
}

void SortedLettersInto(std::string_view line, std::string& letters) {
    letters.assign(line);
    SortLetters(letters.data(), letters.size());
}

}  // namespace ft
