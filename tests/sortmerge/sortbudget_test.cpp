/*
 * Checks how a sort buffer size given as text becomes a byte count, and that the default budget
 * lies above zero and below the available memory.
 */
#include "sortmerge/sortbudget.h"

#include <gtest/gtest.h>

namespace ft {
namespace {

TEST(SortBudgetTest, ReadsSizesAsTheCommandLineGivesThem) {
    struct Case {
        const char* text;
        std::uint64_t bytes;  // 0: not a size
    };
    // A bare number counts units of 1,024 bytes, so "100" equals "100K"; the last row is 2^34
    // times 2^40, past 64 bits.
    const Case cases[] = {
        {"100", 100 << 10},
        {"100K", 100 << 10},
        {"100k", 100 << 10},
        {"7b", 7},
        {"64M", 64 << 20},
        {"2G", std::uint64_t{2} << 30},
        {"1T", std::uint64_t{1} << 40},
        {"", 0},
        {"M", 0},
        {"12X", 0},
        {"12MB", 0},
        {"0", 0},
        {"-5", 0},
        {"101%", 0},
        {" 5", 0},
        {"99999999999999999999", 0},
        {"17179869184T", 0},
    };
    for (const Case& c : cases) {
        // An empty result and a result of 0 both pass as "not a size" here.
        EXPECT_EQ(ParseBufferSize(c.text).value_or(0), c.bytes) << c.text;
    }
    const std::uint64_t half = ParseBufferSize("50%").value_or(0);
    const std::uint64_t all = ParseBufferSize("100%").value_or(0);
    EXPECT_GT(half, 0u);
    // Twice the half may miss the whole by 2%, since available memory can change between the two
    // calls.
    EXPECT_NEAR(static_cast<double>(half) * 2, static_cast<double>(all), static_cast<double>(all) / 50);
}

// The default budget is three quarters of what is available, never nothing.
TEST(SortBudgetTest, DefaultBudgetIsPartOfTheAvailableMemory) {
    EXPECT_GT(DefaultSortBudget(), 0u);
    EXPECT_LT(DefaultSortBudget(), AvailableMemory());
}

}  // namespace
}  // namespace ft
