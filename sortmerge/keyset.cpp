#include "sortmerge/keyset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "sortmerge/firstdifference.h"

namespace ft {

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number the way strtod does, without hexadecimal, infinity or nan: blanks,
// a sign, digits with an optional fraction and exponent. Where no number stands at `pos`,
// yields 0 and leaves `pos` where it was. `tooLarge` is set for a value outside int32.
double ReadNumber(std::string_view text, size_t& pos, bool& tooLarge) {
    size_t p = pos;
    while (p < text.size() && IsCSpace(text[p])) ++p;
    const size_t numberStart = p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    size_t digits = 0;
    while (p < text.size() && IsDigit(text[p])) ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p])) ++p, ++digits;
    }
    if (digits == 0) return 0.0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q])) ++q;
            p = q;
        }
    }
    const std::string number(text.substr(numberStart, p - numberStart));
    const double value = std::trunc(std::strtod(number.c_str(), nullptr));
    if (!(std::fabs(value) <= std::numeric_limits<std::int32_t>::max())) tooLarge = true;
    pos = p;
    return value;
}

}  // namespace

int KeySet::ParseKeyPositions(std::string_view text) {
    m_nKeyCount = 0;
    size_t p = 0;
    while (p < text.size()) {
        if (m_nKeyCount == kMaxKeys) return 1;
        bool tooLarge = false;
        const double from = ReadNumber(text, p, tooLarge);
        if (tooLarge || from < 1) return 1;
        const std::int32_t start = static_cast<std::int32_t>(from) - 1;
        size_t comma = text.find(',', p);
        if (comma == std::string_view::npos) return 1;
        p = comma + 1;
        const double count = ReadNumber(text, p, tooLarge);
        if (tooLarge) return 1;
        m_nKeyStart[m_nKeyCount] = start;
        m_nKeyEnd[m_nKeyCount] = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(count);
        ++m_nKeyCount;
        comma = text.find(',', p);
        if (comma == std::string_view::npos) return 0;
        p = comma + 1;
    }
    if (m_nKeyCount == 0) {
        m_nKeyCount = 1;
        m_nKeyStart[0] = 0;
        m_nKeyEnd[0] = INT64_MAX;
    }
    return 0;
}

// The key fields one by one; the whole record as the key is handled inline.
int KeySet::CompareFields(std::string_view a, std::string_view b) const {
    const int sign = Sign();
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    const size_t la = a.size();
    const size_t lb = b.size();
    for (int i = 0; i < m_nKeyCount; ++i) {
        const size_t start = static_cast<size_t>(m_nKeyStart[i]);
        const bool aEnded = start >= la;
        const bool bEnded = start >= lb;
        if (aEnded && bEnded) continue;  // both end before the field: equal on it
        if (aEnded) return -sign;        // the record that ends before the field comes first
        if (bEnded) return sign;
        const std::int64_t end = m_nKeyEnd[i];
        if (end <= static_cast<std::int64_t>(start)) continue;  // an empty field is equal
        const size_t limit = static_cast<size_t>(std::min<std::uint64_t>({static_cast<std::uint64_t>(end), la, lb}));
        const size_t j = FirstDifference(pa, pb, start, limit);
        if (j < limit) return sign * (static_cast<int>(pa[j]) - static_cast<int>(pb[j]));
        if (j == static_cast<std::uint64_t>(end)) continue;  // the field is equal
        // At least one record ends at j inside the field.
        if (la == lb) return 0;  // both end here: equal, later fields are not looked at
        return la < lb ? -sign : sign;
    }
    return 0;
}

}  // namespace ft
