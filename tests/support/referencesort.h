// The plain reference of the file sort's order: a recursive rendering of the quicksort's steps
// (middle entry as pivot, two scans that stop at entries equal to it, exchange, recurse left
// then right) over whole records, compared with KeySet::CompareRecords or another order of the
// same sign (such as the code-point reference of tests/support/codepointkeys.h). The order of
// records that are equal on the keys follows from these steps alone, so the sort must give
// exactly this order, whatever fast paths it takes.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sortmerge/keyset.h"

namespace ft::test {

template <typename Order = KeySet>
class ReferenceQuickSort {
public:
    ReferenceQuickSort(const Order& keys, std::vector<std::string_view>& records) : m_keys(keys), m_records(records) {}

    void Sort(long lo, long hi) {
        const std::string_view pivot = m_records[static_cast<size_t>((lo + hi) / 2)];
        long i = lo;
        long j = hi;
        do {
            while (Compare(At(i), pivot) < 0) ++i;
            while (Compare(At(j), pivot) > 0) --j;
            if (i <= j) std::swap(At(i++), At(j--));
        } while (i <= j);
        if (lo < j) Sort(lo, j);
        if (i < hi) Sort(i, hi);
    }

private:
    std::string_view& At(long k) { return m_records[static_cast<size_t>(k)]; }
    int Compare(std::string_view a, std::string_view b) const {
        if constexpr (std::is_same_v<Order, KeySet>) {
            return m_keys.CompareRecords(a, b);
        } else {
            return m_keys(a, b);
        }
    }

    const Order& m_keys;
    std::vector<std::string_view>& m_records;
};

// The records of `text` (each up to and including its newline; a last line without one is
// given one), sorted by the reference and written back to back.
inline std::string ReferenceSortedText(std::string text, std::string_view keyText, int order) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    std::vector<std::string_view> records;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at) + 1;
        records.emplace_back(text.data() + at, end - at);
        at = end;
    }
    KeySet keys;
    keys.ParseKeyPositions(keyText);
    keys.m_nSortOrder = order;
    if (!records.empty()) ReferenceQuickSort(keys, records).Sort(0, static_cast<long>(records.size()) - 1);
    std::string sorted;
    sorted.reserve(text.size());
    for (std::string_view record : records) sorted += record;
    return sorted;
}

}  // namespace ft::test
