/*
 * Builds the table that ColumnOf reads, indexed by byte or code point, with kNoColumn where a
 * character has no column. OfBytes takes over numbers that the frequency count already gave out,
 * while OfUtf8 works them out from the text, so its table grows with the highest character found.
 */
#include "cover/charactercolumns.h"

namespace ft {

CharacterColumns CharacterColumns::OfBytes(const CharFrequency& frequency) {
    CharacterColumns columns(TextEncoding::kBytes);
    columns.m_nColumns = static_cast<std::size_t>(frequency.ColumnCount());
    columns.m_columnOf.assign(kCharTotals, kNoColumn);
    for (unsigned byte = kLastInvisibleByte + 1; byte < kCharTotals; ++byte) {
        if (frequency.m_charTable[byte].nCount > 0) {
            columns.m_columnOf[byte] = static_cast<std::uint32_t>(frequency.m_charTable[byte].nColumn);
        }
    }
    return columns;
}

// Marks each character that occurs, then numbers the marked ones in increasing order.
CharacterColumns CharacterColumns::OfUtf8(std::string_view text) {
    CharacterColumns columns(TextEncoding::kUtf8);
    text = WithoutBom(text);
    std::vector<bool> occurs(kLastInvisibleByte + 1, false);
    // DecodeUtf8 moves p on; the loop has no step of its own.
    for (const char* p = text.data(); p < text.data() + text.size();) {
        const char32_t character = DecodeUtf8(p);
        if (character >= occurs.size()) occurs.resize(character + 1, false);
        occurs[character] = true;
    }
    columns.m_columnOf.assign(occurs.size(), kNoColumn);
    for (std::size_t character = kLastInvisibleByte + 1; character < occurs.size(); ++character) {
        // For "b a b" this gives a column 0 and b column 1; the blank keeps kNoColumn.
        if (occurs[character]) columns.m_columnOf[character] = static_cast<std::uint32_t>(columns.m_nColumns++);
    }
    return columns;
}

}  // namespace ft
