// The key fields on which the sort and the merge order records, parsed from the key text
// ("vanaf, aantal, vanaf, aantal ..."), and the comparison of two records under them.
#pragma once

#include <cstdint>
#include <string_view>

namespace ft {

enum SortOrder : int { kAscending = 1, kDescending = 2 };

class KeySet {
public:
    static constexpr int kMaxKeys = 20;

    // Parses the key text. 0 on success, 1 on an error of the text. The empty text is one
    // field over the whole record.
    int ParseKeyPositions(std::string_view text);

    // Negative when a comes before b in the current order, 0 when they are equal on every
    // key field, positive when a comes after b. Records are byte strings of any length.
    int CompareRecords(std::string_view a, std::string_view b) const;

    int m_nKeyCount = 1;
    std::int32_t m_nKeyStart[kMaxKeys] = {0};
    std::int64_t m_nKeyEnd[kMaxKeys] = {INT64_MAX};  // exclusive
    int m_nSortOrder = kAscending;  // 1 ascending, any other value descending
};

}  // namespace ft
