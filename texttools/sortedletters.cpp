#include "texttools/sortedletters.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ft {

namespace {

// Up to this many bytes an insertion sort is quicker than counting: a word seldom has more.
constexpr size_t kInsertionSortBytes = 24;

void InsertionSort(unsigned char* bytes, size_t size) {
    for (size_t i = 1; i < size; ++i) {
        const unsigned char byte = bytes[i];
        size_t j = i;
        for (; j > 0 && bytes[j - 1] > byte; --j) bytes[j] = bytes[j - 1];
        bytes[j] = byte;
    }
}

// Counts every byte value and writes the values back in order; only the range between the
// smallest and the largest value seen is walked.
void CountingSort(unsigned char* bytes, size_t size) {
    std::array<size_t, 256> counts{};
    unsigned lowest = 255;
    unsigned highest = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned byte = bytes[i];
        ++counts[byte];
        lowest = byte < lowest ? byte : lowest;
        highest = byte > highest ? byte : highest;
    }
    unsigned char* out = bytes;
    for (unsigned value = lowest; value <= highest; ++value) {
        std::memset(out, static_cast<int>(value), counts[value]);
        out += counts[value];
    }
}

}  // namespace

void SortLetters(char* bytes, size_t size) {
    auto* data = reinterpret_cast<unsigned char*>(bytes);
    if (size <= kInsertionSortBytes) {
        InsertionSort(data, size);
    } else {
        CountingSort(data, size);
    }
}

void SortedLettersInto(std::string_view line, std::string& letters) {
    letters.assign(line);
    SortLetters(letters.data(), letters.size());
}

}  // namespace ft
