// The reading of a number on the command line, at the edges of 64 bits and of what is a number.
#include "cli/decimalnumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace ft {
namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();

TEST(DecimalNumberTest, ReadsDecimalWholeNumbersAndHoldsThoseBeyond64Bits) {
    const struct {
        const char* text;
        std::optional<std::int64_t> number;
    } cases[] = {
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"\t\n\v\f\r 12", 12},
        {"9223372036854775807", kLargest},
        {"9223372036854775808", kLargest},
        {"-9223372036854775808", kSmallest},
        {"-9223372036854775809", kSmallest},
        {"000000000000000000000000000001", 1},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"\xD9\xA1", std::nullopt},  // a digit of another script
    };
    for (const auto& c : cases) EXPECT_EQ(ReadDecimalNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace ft
