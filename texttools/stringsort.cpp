#include "texttools/stringsort.h"

#include <utility>

namespace ft {

namespace {

// The quicksort of the array's elements low to high, on strings or on views of them.
template <typename Element>
void QuickSortRange(std::vector<Element>& array, std::ptrdiff_t low, std::ptrdiff_t high) {
    do {
        std::ptrdiff_t i = low;
        std::ptrdiff_t j = high;
        const Element pivot = array[static_cast<size_t>((low + high) / 2)];
        // Partition: everything left of i is at most the pivot, everything right of j at least.
        for (;;) {
            while (array[static_cast<size_t>(i)] < pivot) ++i;
            while (array[static_cast<size_t>(j)] > pivot) --j;
            if (i < j) {
                std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
                ++i;
                --j;
                if (i <= j) continue;
            } else if (i == j) {
                ++i;
                --j;
            }
            break;
        }
        // Recurse into the smaller part, go on with the larger one here.
        if (j - low < high - i) {
            if (low < j) QuickSortRange(array, low, j);
            low = i;
        } else {
            if (i < high) QuickSortRange(array, i, high);
            high = j;
        }
    } while (low < high);
}

// A string of the array as the quicksort moves it: a pointer, compared by the string's bytes.
struct StringRef {
    const std::string* string;
    bool operator<(const StringRef& other) const { return *string < *other.string; }
    bool operator>(const StringRef& other) const { return *string > *other.string; }
};

}  // namespace

// The quicksort moves pointers to the strings, which stay where they are: the pivot is a
// pointer instead of a copy of what may be a long entry, and a swap moves no bytes. The strings
// then take their places in one pass. Equal strings are the same bytes, so the order is the
// one that sorting the strings themselves gives.
void SortStringArray(std::vector<std::string>& array) {
    if (array.size() < 2) return;
    std::vector<StringRef> refs;
    refs.reserve(array.size());
    for (const std::string& string : array) refs.push_back({&string});
    QuickSortRange(refs, 0, static_cast<std::ptrdiff_t>(refs.size()) - 1);
    std::vector<std::string> sorted;
    sorted.reserve(array.size());
    for (const StringRef ref : refs) sorted.push_back(std::move(array[static_cast<size_t>(ref.string - array.data())]));
    array = std::move(sorted);
}

void QuickSortStrings(std::vector<std::string>& array, std::ptrdiff_t low, std::ptrdiff_t high) {
    QuickSortRange(array, low, high);
}

}  // namespace ft
