#include "sortmerge/firstdifference.h"

#include <gtest/gtest.h>

#include <cstring>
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

int Sign(int value) { return (value > 0) - (value < 0); }

// memcmp's sign at every length across the one-word, two-word and memcmp steps, with the first
// difference at every place, in either direction (a high byte must order above a low one), and
// a later difference the other way that must not win.
TEST(CompareBytesTest, GivesMemcmpsSignAtEveryLengthAndPlace) {
    for (size_t length = 0; length <= 40; ++length) {
        std::string a(length, 'x');
        for (size_t k = 0; k < length; ++k) a[k] = static_cast<char>('a' + k % 26);
        const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
        EXPECT_EQ(CompareBytes(pa, pa, length), 0);
        for (size_t at = 0; at < length; ++at) {
            for (const char changed : {'\x01', '\xFF'}) {
                std::string b = a;
                b[at] = changed;
                if (at + 1 < length) b[length - 1] = changed == '\x01' ? '\xFF' : '\x01';
                const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
                EXPECT_EQ(Sign(CompareBytes(pa, pb, length)), Sign(std::memcmp(pa, pb, length)))
                    << length << " " << at << " " << int{changed};
                EXPECT_EQ(Sign(CompareBytes(pb, pa, length)), -Sign(std::memcmp(pa, pb, length)));
            }
        }
    }
}

}  // namespace
}  // namespace ft
