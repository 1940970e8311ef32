#include "texttools/sortedletters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace ft {
namespace {

// Lines up to 64 bytes go through a sorting network in 16- or 32-byte registers padded with
// 0xFF, longer ones are counted: every length on both sides of each register size, over all
// byte values and over a few (0xFF among them, which the padding must not disturb; zero bytes),
// in both the best and the baseline instructions, against the plain sort of unsigned bytes.
TEST(SortLettersTest, MatchesAPlainSortOfUnsignedBytes) {
    struct Alphabet {
        int first;
        int count;
    };
    const Alphabet alphabets[] = {{0xFF, 1}, {0xFD, 3}, {0, 3}, {'a', 26}, {' ', 96}, {0, 256}};
    std::mt19937 random(20261215);
    for (size_t size = 0; size <= 300; ++size) {
        for (const Alphabet alphabet : alphabets) {
            std::string line(size, '\0');
            for (char& byte : line)
                byte = static_cast<char>(alphabet.first + static_cast<int>(random() % alphabet.count));
            std::string expected = line;
            std::sort(expected.begin(), expected.end(),
                      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
            std::string best(size, '\x55');
            SortLetters(line, best.data());
            std::string baseline(size, '\x55');
            SortLettersBaseline(line, baseline.data());
            EXPECT_EQ(best, expected) << "size " << size << ", alphabet from " << alphabet.first;
            EXPECT_EQ(baseline, expected) << "size " << size << ", alphabet from " << alphabet.first;
        }
    }
}

}  // namespace
}  // namespace ft
