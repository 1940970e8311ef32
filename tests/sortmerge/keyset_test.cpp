/*
 * Pins down how a key text of from,count pairs becomes fields in a KeySet, and how those fields
 * then order two records. A table of texts runs through ParseKeyPositions, checking the return
 * code and, where given, the stored offsets; a second list checks the exact Dutch reason for texts
 * in error. The comparison tests parse their key text first, because CompareRecords works on the
 * fields that parse left in the same KeySet. They then run every pair in both directions under
 * both sort orders.
 */
#include "sortmerge/keyset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft {
namespace {

// A field as the KeySet stores it: offsets from 0, with the end exclusive. From 5, count 2 becomes
// start 4 and end 6.
struct Field {
    std::int32_t start;
    // Wider than start because an empty key text gives INT64_MAX. It may also lie before start:
    // "5,-2" gives start 4, end 2.
    std::int64_t end;
};

struct ParseCase {
    std::string name;
    std::string text;
    int result;
    std::vector<Field> fields;  // checked on success, when given
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; failures then show the row's name.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// Builds "1,1,2,1,...,20,1", the largest number of fields that parses. With the trailing comma, a
// caller can append "21,1" to get one field too many.
std::string TwentyPairs(bool trailingComma) {
    std::string text;
    for (int i = 1; i <= 20; ++i) text += std::to_string(i) + ",1" + (i < 20 || trailingComma ? "," : "");
    return text;
}

class ParseKeyPositionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyPositionsTest, ParsesAsTheKeyLabelDescribes) {
    const ParseCase& c = GetParam();
    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(c.text), c.result) << c.text;
    // Rows in error stop here, and so do the TwentyPairs rows, which give no fields: for them only
    // the return code is checked.
    if (c.result != 0 || c.fields.empty()) return;
    // Must be an ASSERT: the loop below indexes the KeySet's arrays by the expected number of
    // fields.
    ASSERT_EQ(keys.m_nKeyCount, static_cast<int>(c.fields.size()));
    for (size_t i = 0; i < c.fields.size(); ++i) {
        EXPECT_EQ(keys.m_nKeyStart[i], c.fields[i].start) << "field " << i;
        EXPECT_EQ(keys.m_nKeyEnd[i], c.fields[i].end) << "field " << i;
    }
}

// The comma decides whether a lone number parses: "5," has an empty count, taken as 0, while "7"
// fails. Likewise "1,3," ends cleanly, but a blank after that comma starts a field without a from.
// Fractions are cut before the range check, so "2.9, 3.9" becomes 2 and 3, giving offsets 1 to 4,
// and "0.9" becomes 0 and is refused. Row names become test names, so they must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseKeyPositionsTest,
    ::testing::Values(
        ParseCase{"Empty", "", 0, {{0, INT64_MAX}}}, ParseCase{"OnePair", "1,3", 0, {{0, 3}}},
        ParseCase{"TwoPairsInWrittenOrder", "5,2,1,3", 0, {{4, 6}, {0, 3}}},
        ParseCase{"FractionsTruncate", "2.9, 3.9", 0, {{1, 4}}}, ParseCase{"TrailingComma", "1,3,", 0, {{0, 3}}},
        ParseCase{"TextAfterLastCountIgnored", "1,3 en verder", 0, {{0, 3}}},
        ParseCase{"EmptyCount", "5,", 0, {{4, 4}}}, ParseCase{"NegativeCount", "5,-2", 0, {{4, 2}}},
        ParseCase{"LeadingWhiteSpace", "\t 2 ,\n3", 0, {{1, 4}}}, ParseCase{"Exponent", "1e1,2", 0, {{9, 11}}},
        ParseCase{"TwentyPairs", TwentyPairs(false), 0, {}},
        ParseCase{"TwentyPairsTrailingComma", TwentyPairs(true), 0, {}},
        ParseCase{"LongTextParsedWhole", std::string(200, ' ') + "1,3", 0, {{0, 3}}},
        ParseCase{"FromWithoutComma", "7", 1, {}}, ParseCase{"ThirdNumberWithoutComma", "1,3,4", 1, {}},
        ParseCase{"BlankAfterLastComma", "1,3, ", 1, {}},
        ParseCase{"TwentyOnePairs", TwentyPairs(true) + "21,1", 1, {}}, ParseCase{"FromZero", "0,3", 1, {}},
        ParseCase{"FromNegative", "-2,3", 1, {}}, ParseCase{"NoFromNumber", ",3", 1, {}},
        ParseCase{"FromBelowOneAfterTruncation", "0.9,3", 1, {}}, ParseCase{"HexadecimalIsNotANumber", "0x10,2", 1, {}},
        ParseCase{"InfinityIsNotANumber", "inf,2", 1, {}}, ParseCase{"NanIsNotANumber", "nan,2", 1, {}},
        ParseCase{"FromTooLarge", "3000000000,2", 1, {}}, ParseCase{"CountTooLarge", "1,3000000000", 1, {}},
        ParseCase{"CountOverflowsDouble", "1,1e400", 1, {}}),
    [](const auto& row) { return row.param.name; });

// A text in error says in one line what is wrong, naming the field (counted from 1) and the
// text at fault as typed; a text that parses leaves the reason alone.
TEST(ParseKeyPositionsTest, ErrorNamesWhatIsWrong) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // The text at fault is cut to at most 24 bytes before "...". In the row with \xC3\xA9, 23
    // letters come first, so byte 24 would be half of that character and only the 23 letters are
    // shown.
    const Case cases[] = {
        {"1,3,abc,2", "veld 2: 'abc' is geen getal"},
        {"x y", "veld 1: 'x y' is geen getal"},
        {"0x10,2", "veld 1: '0x10' is geen getal"},
        {"inf,2", "veld 1: 'inf' is geen getal"},
        {TwentyPairs(true) + "21,1", "meer dan 20 velden"},
        {"3", "een veld heeft een vanaf en een aantal: 3 alleen is half"},
        {"1,3, 4.5", "een veld heeft een vanaf en een aantal: 4.5 alleen is half"},
        {",3", "veld 1: vanaf ontbreekt"},
        {"1,3, ", "veld 2: vanaf ontbreekt"},
        {"1,3,,2", "veld 2: vanaf ontbreekt"},
        {"0,3", "veld 1: vanaf 0 is kleiner dan 1"},
        {"1,1,-2,3", "veld 2: vanaf -2 is kleiner dan 1"},
        {"0.9,3", "veld 1: vanaf 0.9 is kleiner dan 1"},
        {"3000000000,2", "veld 1: vanaf 3000000000 is te groot (hoogstens 2147483647)"},
        {"1,3000000000", "veld 1: aantal 3000000000 is te groot (hoogstens 2147483647)"},
        {"1,1e400", "veld 1: aantal 1e400 is te groot (hoogstens 2147483647)"},
        {"1,-3000000000", "veld 1: aantal -3000000000 is te klein (minstens -2147483647)"},
        // A long piece is cut, never inside a UTF-8 character.
        {"abcdefghijklmnopqrstuvwxyz,1", "veld 1: 'abcdefghijklmnopqrstuvwx...' is geen getal"},
        {"abcdefghijklmnopqrstuvw\xC3\xA9,1", "veld 1: 'abcdefghijklmnopqrstuvw...' is geen getal"},
        {"1" + std::string(40, '0') + ",1",
         "veld 1: vanaf 100000000000000000000000... is te groot (hoogstens 2147483647)"},
    };
    for (const Case& c : cases) {
        KeySet keys;
        std::string reason;
        EXPECT_EQ(keys.ParseKeyPositions(c.text, reason), 1) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
    KeySet keys;
    std::string reason = "eerder";
    // Both numbers are the outermost values accepted. The reason is filled beforehand so that a
    // successful parse that cleared it would show.
    EXPECT_EQ(keys.ParseKeyPositions("2147483647,-2147483647", reason), 0);
    EXPECT_EQ(reason, "eerder");
}

TEST(ParseKeyPositionsTest, TwentyPairsGiveTwentyFields) {
    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(TwentyPairs(true)), 0);
    EXPECT_EQ(keys.m_nKeyCount, 20);
    // Pair 20 is "20,1", so the last field covers just offset 19.
    EXPECT_EQ(keys.m_nKeyStart[19], 19);
    EXPECT_EQ(keys.m_nKeyEnd[19], 20);
}

struct CompareCase {
    std::string name;
    std::string keys;
    // Records include their newline, if they have one. Rows with a zero byte need the s suffix,
    // since a string made from a plain literal would end at that byte.
    std::string a;
    std::string b;
    int ascending;  // the sign of CompareRecords(a, b) ascending; descending is the reverse
};

void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

class CompareRecordsTest : public ::testing::TestWithParam<CompareCase> {};

// Reduces a result to -1, 0 or 1, so the tests depend on the sign of CompareRecords and not on its
// size.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST_P(CompareRecordsTest, OrdersBothWaysAndIsAntisymmetric) {
    const CompareCase& c = GetParam();
    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(c.keys), 0);
    keys.m_nSortOrder = kAscending;
    EXPECT_EQ(Sign(keys.CompareRecords(c.a, c.b)), c.ascending);
    EXPECT_EQ(Sign(keys.CompareRecords(c.b, c.a)), -c.ascending);
    EXPECT_EQ(keys.CompareRecords(c.a, c.a), 0);
    EXPECT_EQ(keys.CompareRecords(c.b, c.b), 0);
    // The order can be switched without parsing again; the fields stay as they were.
    keys.m_nSortOrder = kDescending;
    EXPECT_EQ(Sign(keys.CompareRecords(c.a, c.b)), -c.ascending);
    EXPECT_EQ(Sign(keys.CompareRecords(c.b, c.a)), c.ascending);
}

using namespace std::string_literals;

// Where records end matters as much as their bytes. If both end inside a field without a
// difference, they are equal and later fields are not consulted: "2,10,1,1" gives 0 for xab and
// yab. If both end before a field starts, the next field decides, as in "9,2,1,1". If only one
// ends before it, that one is lower, even for an empty field: under "3,0", "b\n" has no byte at
// offset 2 but "aaa\n" has.
INSTANTIATE_TEST_SUITE_P(Cases, CompareRecordsTest,
                         ::testing::Values(CompareCase{"IdenticalRecords", "", "abc\n", "abc\n", 0},
                                           CompareCase{"NewlineBelowLetters", "", "abc\n", "abcd\n", -1},
                                           CompareCase{"NewlineAgainstLetterInsideField", "1,5", "ab\n", "abx\n", -1},
                                           CompareCase{"EndsBeforeField", "4,2", "ab\n", "abcdef\n", -1},
                                           CompareCase{"NewlineAtFieldStartIsAByte", "4,1", "abc\n", "abc\t\n", 1},
                                           CompareCase{"BytesAreUnsigned", "", "\xE9\n", "z\n", 1},
                                           CompareCase{"EqualUpToTheirEndsInsideField", "2,10,1,1", "xab\n", "yab\n",
                                                       0},
                                           CompareCase{"LaterFieldDecides", "1,1,3,1", "xab\n", "xba\n", 1},
                                           CompareCase{"FieldsInWrittenOrder", "3,1,1,1", "ab1\n", "ba0\n", 1},
                                           CompareCase{"BothEndBeforeFieldGoOn", "9,2,1,1", "b\n", "a\n", 1},
                                           CompareCase{"BothEndBeforeOnlyField", "9,2", "b\n", "a\n", 0},
                                           CompareCase{"EmptyFieldEqual", "1,0", "b\n", "a\n", 0},
                                           CompareCase{"NegativeCountEqual", "2,-1", "b\n", "a\n", 0},
                                           CompareCase{"EmptyFieldPastOneEnd", "3,0", "b\n", "aaa\n", -1},
                                           CompareCase{"ZeroByteIsData", "", "a\0b\n"s, "a\0c\n"s, -1},
                                           CompareCase{"EndingSortsBeforeZeroByte", "", "a"s, "a\0"s, -1},
                                           CompareCase{"WithoutNewline", "", "abc", "abc\n", -1},
                                           CompareCase{"LongRecordsWholeKey", "", std::string(5000, 'x') + "a\n",
                                                       std::string(5000, 'x') + "b\n", -1}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace ft

namespace ft {
namespace {

// An empty record may be an empty view with no bytes behind it at all; it still compares.
TEST(CompareRecordsTest, EmptyViewsWithoutBytesCompare) {
    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(""), 0);
    EXPECT_EQ(keys.CompareRecords(std::string_view(), std::string_view()), 0);
    // No sort order is set here, so this expectation also relies on a new KeySet being ascending.
    EXPECT_LT(keys.CompareRecords(std::string_view(), std::string_view("a\n")), 0);
}

}  // namespace
}  // namespace ft
