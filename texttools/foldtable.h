// The folding of accented letters: the 53 accented Latin-1 / Windows-1252 letters that fold to
// a plain lower-case letter (capitals too), and nothing else. Ã, ú, Æ, æ, Ð, ð, Þ, þ, ß, × and
// ÷ are not in the table, nor any byte from 0x80 to 0xBF (Š, Œ, Ž, Ÿ and their small letters).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ft {

// The accented bytes in increasing order, and the plain letter of each at the same position.
inline constexpr std::string_view kAccentedLetters =
    "\xC0\xC1\xC2\xC4\xC5\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFB\xFC\xFD\xFF";
inline constexpr std::string_view kPlainLetters =
    "aaaaa"
    "c"
    "eeee"
    "iiii"
    "n"
    "oooooo"
    "uuuu"
    "y"
    "aaaaaa"
    "c"
    "eeee"
    "iiii"
    "n"
    "oooooo"
    "uuu"
    "yy";

static_assert(kAccentedLetters.size() == 53 && kPlainLetters.size() == kAccentedLetters.size());

// Every byte value mapped to what folding makes of it: itself, or the plain letter.
using FoldMap = std::array<unsigned char, 256>;

inline constexpr FoldMap kFoldMap = [] {
    FoldMap map{};
    for (size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
    for (size_t i = 0; i < kAccentedLetters.size(); ++i) {
        map[static_cast<unsigned char>(kAccentedLetters[i])] = static_cast<unsigned char>(kPlainLetters[i]);
    }
    return map;
}();

// Folds the bytes in place and returns how many were changed.
std::int64_t FoldBytes(char* bytes, size_t size);

}  // namespace ft
