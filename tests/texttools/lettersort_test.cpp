/*
 * Checks SortLettersPerLine, which lists the lines of a file with the bytes of each line in
 * ascending order. ReportOf runs the command on the bytes of a case and returns the report, which
 * must be the start line followed by one entry per input line; an empty file gives the start line
 * alone.
 */
#include "texttools/lettersort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/commandreport.h"

namespace ft {
namespace {

using namespace std::string_literals;

struct LetterSortCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> entries;  // after "Start lettercobineren"
};

void PrintTo(const LetterSortCase& c, std::ostream* out) { *out << c.name; }

class LetterSortTest : public ::testing::TestWithParam<LetterSortCase> {};

TEST_P(LetterSortTest, ListsEveryLineWithItsLettersSorted) {
    std::vector<std::string> expected{"Start lettercobineren"};
    expected.insert(expected.end(), GetParam().entries.begin(), GetParam().entries.end());
    EXPECT_EQ(test::ReportOf(SortLettersPerLine, GetParam().bytes), expected);
}

std::string LongLine() {
    std::string line;
    for (int i = 0; i < 3000; ++i) line.push_back(static_cast<char>('z' - i % 26));
    return line;
}

// 3000 is 115 * 26 + 10, and LongLine counts down from z, so the ten letters z to q occur 116
// times and a to p 115 times.
std::string LongLineSorted() {
    std::string sorted;
    for (char c = 'a'; c <= 'z'; ++c) sorted.append(3000 / 26 + (('z' - c) < 3000 % 26 ? 1 : 0), c);
    return sorted;
}

// Trailing blanks go before sorting, so "zy \r\n" gives "yz" without a leading blank, while the
// blank inside "de kat" stays and sorts first.
INSTANTIATE_TEST_SUITE_P(Cases, LetterSortTest,
                         ::testing::Values(
                             // Capitals before lower case, a blank before both, bytes from 128 up after all.
                             LetterSortCase{"Anagram", "Anagram\n", {"Aaagmnr"}},
                             LetterSortCase{"BlankMovesToFront", "de kat\n", {" adekt"}},
                             LetterSortCase{"HighBytesLast", "caf\xE9\n", {"acf\xE9"}},
                             LetterSortCase{"EmptyAndBlankLines", "\n   \t\nx\nba", {"", "", "x", "ab"}},
                             LetterSortCase{"CrLfTrimmed", "dcba\r\nzy \r\n", {"abcd", "yz"}},
                             LetterSortCase{"EmptyFile", "", {}},
                             LetterSortCase{"LongLineIsOneEntry", LongLine() + "\n", {LongLineSorted()}},
                             LetterSortCase{"ZeroBytesAreData", "b\0a\n\0\n"s, {"\0ab"s, "\0"s}}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace ft
