/*
 * Checks the printf-style formatter and the trimming of trailing white space against fixed
 * results, each call standing alone without shared state.
 */
#include "framework/format.h"

#include <gtest/gtest.h>

#include <string>

namespace ft {
namespace {

// Widths pad on the left: 42 in six places gets four blanks. The long text gains just the two
// angle brackets, so nothing is cut off.
TEST(FormatTest, FormatsLikePrintfWithoutLengthLimit) {
    EXPECT_EQ(Format("%6ld uit bestand %s", 42L, "A"), "    42 uit bestand A");
    EXPECT_EQ(Format("%5.1f", 12.345), " 12.3");
    const std::string longText(100000, 'x');
    EXPECT_EQ(Format("<%s>", longText.c_str()).size(), longText.size() + 2);
    EXPECT_EQ(Format("%s", ""), "");
}

TEST(FormatTest, TrimRemovesOnlyTrailingWhiteSpaceBytes) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"abc \t\r\n\v\f", "abc"},
        {"  lead", "  lead"},
        {"x\x01", "x\x01"},        // control bytes other than 9..13 stay
        {"caf\xE9  ", "caf\xE9"},  // bytes from 128 stay
        {" \n ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutTrailingWhiteSpace(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ft
