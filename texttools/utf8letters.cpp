#include "texttools/utf8letters.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "textio/utf8.h"
#include "texttools/sortedletters.h"

namespace ft {

namespace {

bool IsAscii(std::string_view line) {
    unsigned char any = 0;
    for (const char byte : line) any |= static_cast<unsigned char>(byte);
    return any < 0x80;
}

// A character as one number that sorts as its bytes do: the bytes from the most significant
// end, then the number of bytes in the lowest eight bits.
std::uint64_t PackedCharacter(const unsigned char* at, std::size_t length) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i) packed = (packed << 8) | (i < length ? at[i] : 0);
    return (packed << 8) | length;
}

// Sorts the characters of a line that holds bytes from 0x80 up, each as one packed number. Kept
// out of line, so that the call for a plain ASCII line stays short.
[[gnu::noinline]] void SortCharacters(std::string_view line, char* sorted) {
    thread_local std::vector<std::uint64_t> characters;
    characters.clear();
    const auto* at = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = at + line.size();
    while (at < end) {
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(Utf8SequenceLength(*at)),
                                                         static_cast<std::size_t>(end - at));
        characters.push_back(PackedCharacter(at, length));
        at += length;
    }
    std::sort(characters.begin(), characters.end());
    char* out = sorted;
    for (const std::uint64_t packed : characters) {
        const std::size_t length = packed & 0xFF;
        for (std::size_t i = 0; i < length; ++i) *out++ = static_cast<char>(packed >> (32 - 8 * i));
    }
}

}  // namespace

// Most lines of a UTF-8 word list are plain ASCII. The byte sort leaves a line's largest byte
// last, so one look after it tells whether the line needed the sort by characters; only a line
// sorted in place must be looked at beforehand, as the byte sort overwrites it.
void SortUtf8Letters(std::string_view line, char* sorted) {
    if (sorted != line.data()) {
        SortLetters(line, sorted);
        if (line.empty() || static_cast<unsigned char>(sorted[line.size() - 1]) < 0x80) return;
    } else if (IsAscii(line)) {
        SortLetters(line, sorted);
        return;
    }
    SortCharacters(line, sorted);
}

void SortedUtf8LettersInto(std::string_view line, std::string& letters) {
    letters.resize(line.size());
    SortUtf8Letters(line, letters.data());
}

bool HasFewerUtf8Chars(std::string_view line, std::size_t count) {
    if (line.size() < count) return true;
    if (line.size() >= 4 * count) return false;
    return SkipUtf8Chars(line.data(), line.data() + line.size(), count - 1) == line.data() + line.size();
}

}  // namespace ft
