#include "sortmerge/firstdifference.h"

#include <gtest/gtest.h>

#include <string>

namespace ft {
namespace {

// Every length across several words, every place of the first difference, and no difference:
// the word steps and the overlapping last word must find the same place as a byte loop.
TEST(FirstDifferenceTest, FindsTheFirstDifferingByteAtEveryPlace) {
    for (size_t length = 0; length <= 27; ++length) {
        for (size_t from = 0; from <= length; from += 3) {
            std::string a(length, 'x');
            for (size_t k = 0; k < length; ++k) a[k] = static_cast<char>('a' + k % 26);
            const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
            EXPECT_EQ(FirstDifference(pa, pa, from, length), length);
            for (size_t at = from; at < length; ++at) {
                std::string b = a;
                b[at] = '\xFF';
                b[length - 1] ^= 1;  // a later difference must not win
                const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
                EXPECT_EQ(FirstDifference(pa, pb, from, length), at) << length << " " << from << " " << at;
            }
        }
    }
}

}  // namespace
}  // namespace ft
