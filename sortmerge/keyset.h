// The key fields on which the sort and the merge order records, parsed from the key text
// ("vanaf, aantal, vanaf, aantal ..."), and the comparison of two records under them. In UTF-8
// text the positions count characters; the order is the bytes' order either way, which for UTF-8
// is the order of the code points.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "sortmerge/firstdifference.h"
#include "textio/utf8.h"

namespace ft {

enum SortOrder : int { kAscending = 1, kDescending = 2 };

class KeySet {
public:
    static constexpr int kMaxKeys = 20;
    // The largest from number and count (and the smallest count is its negative).
    static constexpr std::int32_t kMaxPosition = INT32_MAX;

    // Parses the key text. 0 on success, 1 on an error of the text; `reason` then says in one
    // line what is wrong with it (sortmerge/keyseterror.h). The empty text is one field over
    // the whole record.
    int ParseKeyPositions(std::string_view text, std::string& reason);
    int ParseKeyPositions(std::string_view text) {
        std::string reason;
        return ParseKeyPositions(text, reason);
    }

    // Negative when a comes before b in the current order, 0 when they are equal on every
    // key field, positive when a comes after b. Records are byte strings of any length.
    // Inline for the whole record as the key (the empty key text): the merge compares every
    // record twice.
    int CompareRecords(std::string_view a, std::string_view b) const {
        return IsWholeRecord() ? CompareWhole(a, b) : CompareFields(a, b);
    }

    // True for the one field from the first byte to the end (the empty key text): records are
    // then equal on the keys exactly when they are the same bytes.
    bool IsWholeRecord() const { return m_nKeyCount == 1 && m_nKeyStart[0] == 0 && m_nKeyEnd[0] == INT64_MAX; }

    // +1 ascending, -1 descending: the factor by which the byte order becomes the sort order.
    int Sign() const { return m_nSortOrder == kAscending ? 1 : -1; }

    int m_nKeyCount = 1;
    std::int32_t m_nKeyStart[kMaxKeys] = {0};
    std::int64_t m_nKeyEnd[kMaxKeys] = {INT64_MAX};  // exclusive
    int m_nSortOrder = kAscending;                   // 1 ascending, any other value descending
    // kUtf8: the records are valid UTF-8 and the positions count characters. The whole record
    // as the key needs no counting: it compares the same bytes either way.
    TextEncoding m_encoding = TextEncoding::kBytes;

    bool CountsCharacters() const { return m_encoding == TextEncoding::kUtf8; }
    // Whether a byte-order mark before a file's first record is left out of its keys: where the
    // positions count characters, under a key text. The whole record as the key compares the
    // record as it is written, mark included, so that lines written alike are equal records.
    bool LeavesOutByteOrderMark() const { return CountsCharacters() && !IsWholeRecord(); }

    // CompareRecords for the whole record as the key, where the caller knows it is (IsWholeRecord):
    // plain byte order, the shorter of two records that agree up to its end first.
    int CompareWhole(std::string_view a, std::string_view b) const {
        const int sign = Sign();
        const size_t common = std::min(a.size(), b.size());
        const int byBytes = CompareBytes(reinterpret_cast<const unsigned char*>(a.data()),
                                         reinterpret_cast<const unsigned char*>(b.data()), common);
        if (byBytes != 0) return byBytes < 0 ? -sign : sign;
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -sign : sign);
    }

private:
    int CompareFields(std::string_view a, std::string_view b) const;
    int CompareCharacterFields(std::string_view a, std::string_view b) const;
};

}  // namespace ft
