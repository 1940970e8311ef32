// The letters of a line in ascending order: the key of the letter sort and of the anagram
// finder. Bytes order by their unsigned values, so capitals come before lower-case letters, a
// blank before both, and bytes from 128 up after all of them.
#pragma once

#include <string_view>

namespace ft {

// Writes the bytes of `line` in ascending order of their unsigned values to `sorted`, which
// has room for line.size() bytes and may be where `line` stands.
void SortLetters(std::string_view line, char* sorted);

// SortLetters with only the instructions that every processor of its kind has (on x86-64 the
// 16-byte registers, where SortLetters takes the 32-byte ones of AVX2 when it can). The same
// result; it is there so that the tests see both ways.
void SortLettersBaseline(std::string_view line, char* sorted);

}  // namespace ft
