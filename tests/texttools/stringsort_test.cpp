/*
 * Compares SortStringArray with std::sort on words of several shapes and on sizes from 0 to 1000.
 * Each shape is a function that builds its words from the shared generator, so the order of the
 * loops decides which words a round gets. A separate test gives QuickSortStrings part of an array.
 */
#include "texttools/stringsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ft {
namespace {

using Shape = std::vector<std::string> (*)(std::mt19937&, size_t);

std::vector<std::string> RandomWords(std::mt19937& random, size_t count) {
    std::vector<std::string> words(count);
    for (std::string& word : words) {
        word.resize(random() % 6);
        // The index runs from 0 to 4 and so reaches the written zero byte, but not the terminator
        // behind it.
        for (char& byte : word) byte = static_cast<char>("ab\xE9 \0"[random() % 5]);
    }
    return words;
}

std::vector<std::string> AllEqual(std::mt19937&, size_t count) { return std::vector<std::string>(count, "regen"); }

std::vector<std::string> Sorted(std::mt19937& random, size_t count) {
    auto words = RandomWords(random, count);
    std::sort(words.begin(), words.end());
    return words;
}

std::vector<std::string> Reversed(std::mt19937& random, size_t count) {
    auto words = Sorted(random, count);
    std::reverse(words.begin(), words.end());
    return words;
}

std::vector<std::string> SharedPrefixes(std::mt19937& random, size_t count) {
    auto words = RandomWords(random, count);
    // Puts the first possible difference at byte 300, so comparing only the beginnings cannot
    // order these words.
    for (std::string& word : words) word.insert(0, 300, 'p');
    return words;
}

// The byte order of std::string is that of unsigned bytes, and a string comes before every
// longer one that begins with it: the order SortStringArray must give, whatever the shape.
TEST(SortStringArrayTest, SortsEveryShapeIntoByteOrder) {
    std::mt19937 random(7);
    for (Shape shape : {RandomWords, AllEqual, Sorted, Reversed, SharedPrefixes}) {
        for (size_t count : {0, 1, 2, 3, 10, 1000}) {
            std::vector<std::string> words = shape(random, count);
            std::vector<std::string> expected = words;
            std::sort(expected.begin(), expected.end());
            SortStringArray(words);
            EXPECT_EQ(words, expected) << count;
        }
    }
}

TEST(QuickSortStringsTest, SortsOnlyTheGivenRange) {
    std::vector<std::string> words{"z", "d", "\xE9", "b", "a", "c", "0"};
    // Both bounds are included: positions 1 to 5 are sorted, while "z" and "0" stay put although a
    // full sort would move them.
    QuickSortStrings(words, 1, 5);
    EXPECT_EQ(words, (std::vector<std::string>{"z", "a", "b", "c", "d", "\xE9", "0"}));
}

}  // namespace
}  // namespace ft
