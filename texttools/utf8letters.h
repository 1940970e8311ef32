// The letters of a line of UTF-8 text in ascending order of their code points: the key of the
// letter sort and of the anagram finder in UTF-8 mode. A character moves as a whole; since the
// byte order of UTF-8 is the order of code points, the characters are ordered by their bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ft {

// Writes the characters of `line` in ascending order of code point to `sorted`, which has room
// for line.size() bytes and may be where `line` stands. A line of plain ASCII takes the byte
// sort. Bytes that are not valid UTF-8 are kept, none is read beyond the line.
void SortUtf8Letters(std::string_view line, char* sorted);

// The characters of `line` in ascending order, written over `letters`.
void SortedUtf8LettersInto(std::string_view line, std::string& letters);

// True when `line` holds fewer than `count` characters (it may be cut short in the middle of
// a character; what is there counts).
bool HasFewerUtf8Chars(std::string_view line, std::size_t count);

}  // namespace ft
