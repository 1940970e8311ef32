#include "texttools/stringsort.h"

#include <utility>

namespace ft {

void SortStringArray(std::vector<std::string>& array) {
    if (array.size() < 2) return;
    QuickSortStrings(array, 0, static_cast<std::ptrdiff_t>(array.size()) - 1);
}

void QuickSortStrings(std::vector<std::string>& array, std::ptrdiff_t low, std::ptrdiff_t high) {
    do {
        std::ptrdiff_t i = low;
        std::ptrdiff_t j = high;
        const std::string pivot = array[static_cast<size_t>((low + high) / 2)];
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
            if (low < j) QuickSortStrings(array, low, j);
            low = i;
        } else {
            if (i < high) QuickSortStrings(array, i, high);
            high = j;
        }
    } while (low < high);
}

}  // namespace ft
