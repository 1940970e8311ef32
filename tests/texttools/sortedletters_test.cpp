#include "texttools/sortedletters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace ft {
namespace {

// Lines up to 256 bytes are sorted by nibbles, longer ones by counting: lengths on both sides
// of the cut, over all byte values and over a few, against the plain sort of unsigned bytes.
TEST(SortLettersTest, MatchesAPlainSortOfUnsignedBytes) {
    std::mt19937 random(20261215);
    for (size_t size = 0; size <= 300; ++size) {
        for (int alphabet : {1, 3, 26, 256}) {
            std::string line(size, '\0');
            for (char& byte : line) byte = static_cast<char>(255 - random() % alphabet);
            std::string expected = line;
            std::sort(expected.begin(), expected.end(),
                      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
            std::string sorted;
            SortedLettersInto(line, sorted);
            EXPECT_EQ(sorted, expected) << "size " << size << ", alphabet " << alphabet;
        }
    }
}

}  // namespace
}  // namespace ft
