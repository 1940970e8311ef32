/*
 * Each block goes through the scanner first; then a character left over from the block before is
 * completed, and the rest is walked from one non-ASCII byte to the next. Codes below U+0800 are
 * counted in an array indexed by code, higher ones in a hash map, and Multibyte joins the two into
 * one sorted list. The counts are complete only if Finish returns true, since counting stops at
 * invalid text.
 */
#include "texttools/utf8counts.h"

#include <algorithm>

namespace ft {

void Utf8CharCounts::Count(char32_t code) {
    const bool bom = m_atStart && code == 0xFEFF;
    m_atStart = false;
    if (bom) return;
    if (code < 0x800) {
        ++m_twoBytes[code];
    } else {
        ++m_longer[code];
    }
}

// Completes a character that the block before cut off; returns where the block's own
// characters begin.
const char* Utf8CharCounts::TakeCarried(const char* at, const char* end) {
    const int length = Utf8SequenceLength(static_cast<unsigned char>(m_carried[0]));
    while (m_nCarried < length && at < end) m_carried[m_nCarried++] = *at++;
    // With E2 82 carried, length is 3 and one byte is taken from the block. A block too short to
    // complete the character leaves it carried for the next call.
    if (m_nCarried == length) {
        const char* from = m_carried;
        Count(DecodeUtf8(from));
        m_nCarried = 0;
    }
    return at;
}

void Utf8CharCounts::Add(std::string_view block) {
    m_scanner.Feed(block);
    // Counting stops as soon as the text is known not to be UTF-8: it will be counted as bytes.
    if (!m_scanner.ValidSoFar() || block.empty()) return;
    const char* at = block.data();
    const char* const end = at + block.size();
    if (m_nCarried > 0) at = TakeCarried(at, end);
    // Count never sees ASCII, so a leading ASCII byte must clear the flag here, or a later U+FEFF
    // would be dropped as a byte-order mark.
    if (m_atStart && at < end && static_cast<unsigned char>(*at) < 0x80) m_atStart = false;
    for (;;) {
        at = FindNonAscii(at, end);
        if (at == end) return;
        const int length = Utf8SequenceLength(static_cast<unsigned char>(*at));
        if (end - at < length) {
            m_nCarried = static_cast<int>(end - at);
            std::copy(at, end, m_carried);
            return;
        }
        Count(DecodeUtf8(at));
    }
}

std::vector<std::pair<char32_t, std::int64_t>> Utf8CharCounts::Multibyte() const {
    std::vector<std::pair<char32_t, std::int64_t>> counts;
    for (char32_t code = 0x80; code < 0x800; ++code) {
        if (m_twoBytes[code] > 0) counts.emplace_back(code, m_twoBytes[code]);
    }
    std::vector<std::pair<char32_t, std::int64_t>> longer(m_longer.begin(), m_longer.end());
    // The map has no order of its own. Its codes all lie above the array's, so appending them
    // keeps the whole list ascending.
    std::sort(longer.begin(), longer.end());
    counts.insert(counts.end(), longer.begin(), longer.end());
    return counts;
}

}  // namespace ft
