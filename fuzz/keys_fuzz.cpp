// Fuzzes the key text parser and the record comparison. The input's first line is a flag byte
// (bit 0: descending) and a key text; each further line is a record. The whole input is parsed
// as a key text too. Both parses must agree with a plain rendering of the parse's steps, and
// the comparison of every pair of records with a plain byte-by-byte rendering of its steps; the
// comparison must also be an order: a record equals itself, exchanging the records reverses
// the sign, descending reverses ascending, and the order is transitive.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzsupport.h"
#include "sortmerge/keyset.h"

namespace ft::fuzz {
namespace {

constexpr size_t kMaxRecords = 8;

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as strtod reads it from `p`, decimal only: where none stands there, 0 and `p`
// stays. `tooLarge` for a value beyond the range of a 32-bit int.
double ReferenceNumber(const std::string& text, size_t& p, bool& tooLarge) {
    size_t q = p;
    while (q < text.size() && IsCSpace(text[q])) ++q;
    size_t sign = q < text.size() && (text[q] == '+' || text[q] == '-') ? 1 : 0;
    const size_t first = q + sign;
    const bool decimal =
        first < text.size() &&
        (IsDigit(text[first]) || (text[first] == '.' && first + 1 < text.size() && IsDigit(text[first + 1])));
    if (!decimal) return 0;
    // strtod would read "0x.." as a hexadecimal number: only its 0 is decimal.
    if (text[first] == '0' && first + 1 < text.size() && (text[first + 1] == 'x' || text[first + 1] == 'X')) {
        p = first + 1;
        return 0;
    }
    char* end = nullptr;
    const double value = std::trunc(std::strtod(text.c_str() + p, &end));
    p = static_cast<size_t>(end - text.c_str());
    if (!(std::fabs(value) <= std::numeric_limits<std::int32_t>::max())) tooLarge = true;
    return value;
}

struct ReferenceKeys {
    int result = 0;
    std::vector<std::int32_t> starts;
    std::vector<std::int64_t> ends;
};

// The parse's steps: pairs of a from number and a count, separated by commas.
ReferenceKeys ReferenceParse(std::string_view typed) {
    const std::string text(typed);
    ReferenceKeys keys;
    size_t p = 0;
    while (p < text.size()) {
        if (keys.starts.size() == KeySet::kMaxKeys) return {1, keys.starts, keys.ends};
        bool tooLarge = false;
        const double from = ReferenceNumber(text, p, tooLarge);
        if (tooLarge || from < 1) return {1, keys.starts, keys.ends};
        size_t comma = text.find(',', p);
        if (comma == std::string::npos) return {1, keys.starts, keys.ends};
        p = comma + 1;
        const double count = ReferenceNumber(text, p, tooLarge);
        if (tooLarge) return {1, keys.starts, keys.ends};
        keys.starts.push_back(static_cast<std::int32_t>(from) - 1);
        keys.ends.push_back(static_cast<std::int64_t>(from) - 1 + static_cast<std::int64_t>(count));
        comma = text.find(',', p);
        if (comma == std::string::npos) return keys;
        p = comma + 1;
    }
    if (keys.starts.empty()) {
        keys.starts.push_back(0);
        keys.ends.push_back(INT64_MAX);
    }
    return keys;
}

void CheckParse(std::string_view text, KeySet& keys) {
    const ReferenceKeys expected = ReferenceParse(text);
    const int result = keys.ParseKeyPositions(text);
    Check(result == expected.result, "parse result");
    if (result != 0) return;
    Check(keys.m_nKeyCount == static_cast<int>(expected.starts.size()), "key count");
    for (int i = 0; i < keys.m_nKeyCount; ++i) {
        Check(keys.m_nKeyStart[i] == expected.starts[i], "key start");
        Check(keys.m_nKeyEnd[i] == expected.ends[i], "key end");
        Check(keys.m_nKeyStart[i] >= 0, "a key starts at or after the first byte");
    }
}

int Sign(int value) { return (value > 0) - (value < 0); }

// The comparison's steps, byte by byte, on records that carry their lengths.
int ReferenceCompare(const KeySet& keys, std::string_view a, std::string_view b) {
    const int sign = keys.m_nSortOrder == kAscending ? 1 : -1;
    for (int i = 0; i < keys.m_nKeyCount; ++i) {
        const std::uint64_t start = static_cast<std::uint64_t>(keys.m_nKeyStart[i]);
        const std::int64_t end = keys.m_nKeyEnd[i];
        const bool aEnded = start >= a.size();
        const bool bEnded = start >= b.size();
        if (aEnded && bEnded) continue;
        if (aEnded) return -sign;
        if (bEnded) return sign;
        if (end <= static_cast<std::int64_t>(start)) continue;
        std::uint64_t j = start;
        while (static_cast<std::int64_t>(j) < end && j < a.size() && j < b.size() && a[j] == b[j]) ++j;
        if (static_cast<std::int64_t>(j) == end) continue;
        if (j < a.size() && j < b.size()) {
            return sign * Sign(static_cast<unsigned char>(a[j]) - static_cast<unsigned char>(b[j]));
        }
        if (a.size() == b.size()) return 0;
        return a.size() < b.size() ? -sign : sign;
    }
    return 0;
}

void CheckOrder(KeySet& keys, const std::vector<std::string_view>& records) {
    const int order = keys.m_nSortOrder;
    for (const std::string_view a : records) {
        Check(keys.CompareRecords(a, a) == 0, "a record equals itself");
        for (const std::string_view b : records) {
            const int ab = Sign(keys.CompareRecords(a, b));
            Check(ab == ReferenceCompare(keys, a, b), "comparison as its steps say");
            Check(ab == -Sign(keys.CompareRecords(b, a)), "exchanging the records reverses the sign");
            keys.m_nSortOrder = order == kAscending ? kDescending : kAscending;
            Check(Sign(keys.CompareRecords(a, b)) == -ab, "descending reverses ascending");
            keys.m_nSortOrder = order;
            for (const std::string_view c : records) {
                const int bc = Sign(keys.CompareRecords(b, c));
                const int ac = Sign(keys.CompareRecords(a, c));
                if (ab <= 0 && bc <= 0) Check(ac <= 0, "transitive");
                if (ab == 0 && bc == 0) Check(ac == 0, "equality is transitive");
            }
        }
    }
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ft::KeySet keys;
    CheckParse(input, keys);

    const Header header = ReadHeader(input);
    keys.m_nSortOrder = (header.flags & 1) != 0 ? ft::kDescending : ft::kAscending;
    CheckParse(header.keys, keys);
    if (keys.ParseKeyPositions(header.keys) != 0) return 0;
    std::vector<std::string_view> records;
    std::string_view rest = header.body;
    while (!rest.empty() && records.size() < kMaxRecords) {
        const size_t newline = rest.find('\n');
        const size_t length = newline == std::string_view::npos ? rest.size() : newline + 1;
        records.push_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    // The empty record, which ends before every field (a view of no bytes that still points
    // somewhere, as every record a command reads does).
    records.push_back(std::string_view(input.data(), 0));
    CheckOrder(keys, records);
    return 0;
}
