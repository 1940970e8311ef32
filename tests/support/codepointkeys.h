// A plain reference of the key comparison in UTF-8 text: each record is decoded to code points
// first, and the key fields are taken and compared as runs of code points, by the rules of the
// key text (a record that ends before a field first; two that end at the same place inside a
// field equal, later fields not looked at; a field of count 0 or less equal). It shares no code
// with the sort's character positions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sortmerge/keyset.h"

namespace ft::test {

// The code points of `bytes`, or nothing when they are not valid UTF-8 (overlong forms,
// surrogates, code points above U+10FFFF and cut-off characters are not).
inline std::optional<std::u32string> DecodeCodePoints(std::string_view bytes) {
    std::u32string points;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int ones = 0;
        while (ones < 8 && (lead & (0x80 >> ones)) != 0) ++ones;
        if (ones == 1 || ones > 4) return std::nullopt;
        const int length = ones == 0 ? 1 : ones;
        if (i + static_cast<size_t>(length) > bytes.size()) return std::nullopt;
        char32_t point = ones == 0 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
        points += point;
        i += static_cast<size_t>(length);
    }
    return points;
}

// Valid UTF-8 with a character of two or more bytes: the text the sort and the merge read as
// characters when left to decide.
inline bool ReadsAsCharacters(std::string_view bytes) {
    const std::optional<std::u32string> points = DecodeCodePoints(bytes);
    return points && points->size() != bytes.size();
}

// The order of two records of valid UTF-8 under the key fields of `keys`, counted in code points.
class CodePointOrder {
public:
    explicit CodePointOrder(const KeySet& keys) : m_keys(keys) {}

    int operator()(std::string_view a, std::string_view b) const {
        return Compare(*DecodeCodePoints(a), *DecodeCodePoints(b));
    }

private:
    int Compare(const std::u32string& a, const std::u32string& b) const {
        const int sign = m_keys.m_nSortOrder == kAscending ? 1 : -1;
        for (int i = 0; i < m_keys.m_nKeyCount; ++i) {
            const auto start = static_cast<std::int64_t>(m_keys.m_nKeyStart[i]);
            const std::int64_t end = m_keys.m_nKeyEnd[i];
            const bool aEnded = start >= static_cast<std::int64_t>(a.size());
            const bool bEnded = start >= static_cast<std::int64_t>(b.size());
            if (aEnded || bEnded) {
                if (aEnded && bEnded) continue;
                return aEnded ? -sign : sign;
            }
            if (end <= start) continue;
            const std::u32string fieldA = Field(a, start, end);
            const std::u32string fieldB = Field(b, start, end);
            if (fieldA != fieldB) return fieldA < fieldB ? -sign : sign;
            if (static_cast<std::int64_t>(fieldA.size()) < end - start) return 0;  // both end inside the field
        }
        return 0;
    }

    static std::u32string Field(const std::u32string& record, std::int64_t start, std::int64_t end) {
        const auto stop = std::min<std::int64_t>(end, static_cast<std::int64_t>(record.size()));
        return record.substr(static_cast<size_t>(start), static_cast<size_t>(stop - start));
    }

    const KeySet& m_keys;
};

}  // namespace ft::test
