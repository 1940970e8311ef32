// Fuzzes the letter sort. The input is the file; one that is valid UTF-8 with a multibyte
// character is checked in UTF-8 mode, its lines decoded to code points and those sorted. The report must hold its first
// line and then one entry per line of the file, read in binary mode: the line without its trailing bytes 1..32, its
// bytes put in order by std::sort on their unsigned values. Each line's bytes, not trimmed, must also come out of both
// ways of sorting them (the widest registers the processor has, and the baseline ones) as std::sort puts them, into a
// buffer of their own and in place.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzsupport.h"
#include "texttools/lettersort.h"
#include "texttools/sortedletters.h"

namespace ft::fuzz {
namespace {

std::string SortedBytes(std::string_view bytes) {
    std::vector<unsigned char> sorted(bytes.begin(), bytes.end());
    std::sort(sorted.begin(), sorted.end());
    return std::string(sorted.begin(), sorted.end());
}

void CheckBothWays(std::string_view line) {
    const std::string expected = SortedBytes(line);
    using SortFunction = void (*)(std::string_view, char*);
    for (const SortFunction sort : {static_cast<SortFunction>(SortLetters), SortLettersBaseline}) {
        std::string into(line.size(), '?');
        sort(line, into.data());
        Check(into == expected, "the bytes of a line sorted");
        std::string inPlace(line);
        sort(inPlace, inPlace.data());
        Check(inPlace == expected, "the bytes of a line sorted in place");
    }
}

}  // namespace
}  // namespace ft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace ft::fuzz;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> expected = {ft::kLetterSortStart};
    const bool utf8 = ReadsAsUtf8(file);
    bool firstLine = true;
    for (const std::string& line : SplitLines(file, false)) {
        CheckBothWays(line);
        if (utf8) {
            // The characters of the trimmed line in code-point order.
            std::u32string codes = CodesOf(ListingTrimmed(line), firstLine);
            std::sort(codes.begin(), codes.end());
            expected.push_back(ft::test::Encoded(codes));
        } else {
            expected.push_back(SortedBytes(ListingTrimmed(line)));
        }
        firstLine = false;
    }

    Check(ListingOf(ft::SortLettersPerLine, file) == expected, "one sorted entry per line");
    return 0;
}
