#include "sortmerge/keyset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sortmerge/firstdifference.h"
#include "sortmerge/keycharacters.h"
#include "sortmerge/keyseterror.h"

namespace ft {

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number of the key text: its value truncated toward zero, and the characters it was read
// from (empty where no number stood there).
struct KeyNumber {
    double value = 0.0;
    std::string_view text;
};

// Reads a decimal number the way strtod does, without hexadecimal, infinity or nan: blanks,
// a sign, digits with an optional fraction and exponent. Where no number stands at `pos`,
// yields 0 and leaves `pos` where it was.
KeyNumber ReadNumber(std::string_view text, size_t& pos) {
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
    if (digits == 0) return {};
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q])) ++q;
            p = q;
        }
    }
    const std::string_view number = text.substr(numberStart, p - numberStart);
    pos = p;
    return {std::trunc(std::strtod(std::string(number).c_str(), nullptr)), number};
}

// The text from `pos` up to the next comma (or the end), without the blanks around it: what
// stands where a from number was looked for.
std::string_view PieceAt(std::string_view text, size_t pos) {
    std::string_view piece = text.substr(pos, text.find(',', pos) - pos);
    while (!piece.empty() && IsCSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsCSpace(piece.back())) piece.remove_suffix(1);
    return piece;
}

// Ends a parse on an error of the text, with the line that says what is wrong.
int Refuse(std::string& reason, KeyTextFault fault, int field, std::string_view piece) {
    reason = KeyTextReason(fault, field, piece);
    return 1;
}

// A record's characters, walked from field to field: where character `index` begins is found
// from the place found for the field before, so fields in rising order pass every character once.
class CharacterCursor {
public:
    explicit CharacterCursor(std::string_view record)
        : m_begin(reinterpret_cast<const unsigned char*>(record.data())),
          m_end(m_begin + record.size()),
          m_at(m_begin) {}

    const unsigned char* End() const { return m_end; }

    // Where character `index` begins; the record's end when it holds no such character.
    const unsigned char* Start(size_t index) {
        if (index < m_index) {
            m_at = m_begin;
            m_index = 0;
        }
        size_t missing = index - m_index;
        m_at = PassCharacters(m_at, m_end, missing);
        m_index = index - missing;
        return m_at;
    }

    // Where the field of `count` characters from the current place ends, at most at the
    // record's end; `whole` tells whether the record holds all of them.
    const unsigned char* FieldEnd(size_t count, bool& whole) {
        size_t missing = count;
        m_at = PassCharacters(m_at, m_end, missing);
        m_index += count - missing;
        whole = missing == 0;
        return m_at;
    }

private:
    const unsigned char* m_begin;
    const unsigned char* m_end;
    const unsigned char* m_at;
    size_t m_index = 0;  // the character that begins at m_at
};

}  // namespace

int KeySet::ParseKeyPositions(std::string_view text, std::string& reason) {
    constexpr double kMax = kMaxPosition;
    m_nKeyCount = 0;
    size_t p = 0;
    while (p < text.size()) {
        const int field = m_nKeyCount + 1;
        if (m_nKeyCount == kMaxKeys) return Refuse(reason, KeyTextFault::kTooManyFields, field, {});
        const std::string_view piece = PieceAt(text, p);
        const KeyNumber from = ReadNumber(text, p);
        if (piece.empty()) return Refuse(reason, KeyTextFault::kFromMissing, field, piece);
        // Below 1 with more than the number before the comma ("0x10", where C reads the 0): what
        // was typed was no number.
        if (from.text.empty() || (from.value < 1 && from.text != piece)) {
            return Refuse(reason, KeyTextFault::kNotANumber, field, piece);
        }
        if (from.value < 1) return Refuse(reason, KeyTextFault::kFromBelowOne, field, from.text);
        if (from.value > kMax) return Refuse(reason, KeyTextFault::kFromTooLarge, field, from.text);
        const std::int32_t start = static_cast<std::int32_t>(from.value) - 1;
        size_t comma = text.find(',', p);
        if (comma == std::string_view::npos) return Refuse(reason, KeyTextFault::kHalfField, field, from.text);
        p = comma + 1;
        const KeyNumber count = ReadNumber(text, p);
        if (count.value > kMax) return Refuse(reason, KeyTextFault::kCountTooLarge, field, count.text);
        if (count.value < -kMax) return Refuse(reason, KeyTextFault::kCountTooSmall, field, count.text);
        m_nKeyStart[m_nKeyCount] = start;
        m_nKeyEnd[m_nKeyCount] = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(count.value);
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
    if (CountsCharacters()) return CompareCharacterFields(a, b);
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

// The same rules with the positions counted in characters: each field is the run of characters
// from its first to its last (or to the record's end), compared as bytes. UTF-8 is prefix-free,
// so where one run of bytes is the start of the other, its record ended inside the field.
int KeySet::CompareCharacterFields(std::string_view a, std::string_view b) const {
    const int sign = Sign();
    CharacterCursor ca(a);
    CharacterCursor cb(b);
    for (int i = 0; i < m_nKeyCount; ++i) {
        const size_t start = static_cast<size_t>(m_nKeyStart[i]);
        const unsigned char* fa = ca.Start(start);
        const unsigned char* fb = cb.Start(start);
        const bool aEnded = fa == ca.End();
        const bool bEnded = fb == cb.End();
        if (aEnded && bEnded) continue;
        if (aEnded) return -sign;
        if (bEnded) return sign;
        const std::int64_t end = m_nKeyEnd[i];
        if (end <= static_cast<std::int64_t>(start)) continue;
        const size_t count = static_cast<size_t>(end - static_cast<std::int64_t>(start));
        bool wholeA = false;
        bool wholeB = false;
        const size_t la = static_cast<size_t>(ca.FieldEnd(count, wholeA) - fa);
        const size_t lb = static_cast<size_t>(cb.FieldEnd(count, wholeB) - fb);
        const size_t limit = std::min(la, lb);
        const size_t j = FirstDifference(fa, fb, 0, limit);
        if (j < limit) return sign * (static_cast<int>(fa[j]) - static_cast<int>(fb[j]));
        if (la == lb) {
            if (wholeA) continue;  // the field is equal
            return 0;              // both end here: equal, later fields are not looked at
        }
        return la < lb ? -sign : sign;
    }
    return 0;
}

}  // namespace ft
