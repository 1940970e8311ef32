// The characters of a UTF-8 text, counted as the text comes in blocks (a block may end inside a
// character), alongside its validation: the character frequency counts a file once and knows
// its mode only at the end. Plain ASCII is left to the byte counts; only the characters of two
// or more bytes are counted here. A byte-order mark at the start is no character.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "textio/utf8.h"

namespace ft {

class Utf8CharCounts {
public:
    void Add(std::string_view block);
    // True when the whole text was valid UTF-8 (see Utf8Scanner::Finish).
    bool Finish() { return m_scanner.Finish(); }
    bool HasMultibyte() const { return m_scanner.HasMultibyte(); }

    // The characters of two or more bytes that occur, with their counts, in code-point order.
    std::vector<std::pair<char32_t, std::int64_t>> Multibyte() const;

private:
    void Count(char32_t code);
    const char* TakeCarried(const char* at, const char* end);

    Utf8Scanner m_scanner;
    std::vector<std::int64_t> m_twoBytes = std::vector<std::int64_t>(0x800);  // U+0080-U+07FF by code
    std::unordered_map<char32_t, std::int64_t> m_longer;                      // U+0800 and up
    char m_carried[4] = {};  // the start of a character that the last block cut off
    int m_nCarried = 0;
    bool m_atStart = true;   // nothing counted yet: a byte-order mark would be the file's first
};

}  // namespace ft
