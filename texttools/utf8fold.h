// The folding of accented letters in UTF-8 text: the same 53 letters as the byte table
// (texttools/foldtable.h), looked up as the characters U+00C0-U+00FF, whose code points equal
// the table's bytes. Each becomes its plain letter, one byte for two; every other character
// is copied whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ft {

// The lead byte of U+00C0-U+00FF in UTF-8: C3 followed by the code point's low six bits + 0x80.
inline constexpr unsigned char kLatin1UpperLead = 0xC3;

// Folds bytes[0, size) in place, moving the rest of the text up over the bytes freed, and
// returns the new size; `changed` grows by the characters folded. When `lastBlock` is false and
// the text ends in a lone C3, that byte is left out of the result and `keptLead` is set: it
// belongs in front of the next block. Bytes that are not valid UTF-8 are copied as they are.
std::size_t FoldUtf8(char* bytes, std::size_t size, bool lastBlock, bool& keptLead, std::int64_t& changed);

}  // namespace ft
