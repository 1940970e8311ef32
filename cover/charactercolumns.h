// CharacterColumns: the column of the letter combination that each character of its text is.
// In byte mode a character is a byte, and the columns are the ones the character count numbered
// (the distinct bytes above the blank, in byte order). In UTF-8 mode a character is a code
// point, and the distinct ones above the blank are numbered in code-point order; a byte-order
// mark at the start of the text is no character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "textio/utf8.h"
#include "texttools/charfrequency.h"

namespace ft {

class CharacterColumns {
public:
    static constexpr std::uint32_t kNoColumn = std::numeric_limits<std::uint32_t>::max();

    // The byte columns of a table that CharFrequency has counted.
    static CharacterColumns OfBytes(const CharFrequency& frequency);
    // The characters of valid UTF-8 text.
    static CharacterColumns OfUtf8(std::string_view text);

    TextEncoding Encoding() const { return m_encoding; }
    std::size_t Count() const { return m_nColumns; }

    // The column of a character of the text (a byte value in byte mode, a code point in UTF-8
    // mode); kNoColumn for the blank and the characters below it.
    std::uint32_t ColumnOf(char32_t character) const { return m_columnOf[character]; }

private:
    explicit CharacterColumns(TextEncoding encoding) : m_encoding(encoding) {}

    TextEncoding m_encoding;
    std::size_t m_nColumns = 0;
    std::vector<std::uint32_t> m_columnOf;  // up to the highest character of the text
};

}  // namespace ft
