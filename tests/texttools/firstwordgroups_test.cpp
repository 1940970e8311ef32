#include "texttools/firstwordgroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/commandreport.h"

namespace ft {
namespace {

using namespace std::string_literals;

struct FirstWordCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> report;
};

void PrintTo(const FirstWordCase& c, std::ostream* out) { *out << c.name; }

class FirstWordGroupsTest : public ::testing::TestWithParam<FirstWordCase> {};

TEST_P(FirstWordGroupsTest, ListsRunsAndTheirSizes) {
    EXPECT_EQ(test::ReportOf(ListFirstWordGroups, GetParam().bytes), GetParam().report);
}

const std::string kLongWord(5000, 'w');

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstWordGroupsTest,
    ::testing::Values(
        FirstWordCase{"FruitList",
                      "appel\nappel boom\nappel taart\nbanaan\ncitroen geel\ncitroen groen\ndruif\n",
                      {"appel", "appel boom", "appel taart", "3", "citroen geel", "citroen groen", "2"}},
        // A member needs a blank after its first word.
        FirstWordCase{"EqualLinesWithoutBlank", "appel\nappel\n", {}},
        // Only the member's first word is compared with the start of the first line.
        FirstWordCase{"FirstLineLongerWord", "appelboom x\nappel y\n", {"appelboom x", "appel y", "2"}},
        FirstWordCase{"ComparedWithFirstNotPrevious", "abc\nab x\nabc y\nabd z\n", {"abc", "ab x", "abc y", "3"}},
        // A leading blank is an empty first word; on the first line it joins the empty start.
        FirstWordCase{"LeadingBlankFirstLine", " x\ny\n", {"", " x", "2"}},
        FirstWordCase{
            "LeadingBlankExtendsAndOpens", "a b\na c\n d\nq\n e\n", {"a b", "a c", " d", "3", "q", " e", "2"}},
        FirstWordCase{"BlankLineOpensOnlyForLeadingBlanks", "a\n   \n z\n   \na b\n", {"", " z", "2"}},
        FirstWordCase{"NoRuns", "een\ntwee\ndrie", {}}, FirstWordCase{"EmptyFile", "", {}},
        // Trailing bytes 1..32 go, CR LF included; a byte from 128 up stops the trim.
        FirstWordCase{"TrimmedListing",
                      "kat \t\r\nkat zwart \r\nkat\xE9 \r\nkat\xE9 wit\r\n",
                      {"kat", "kat zwart", "2", "kat\xE9", "kat\xE9 wit", "2"}},
        FirstWordCase{"OpenRunAtEndWithoutNewline", "x\nx 1\nx 2", {"x", "x 1", "x 2", "3"}},
        // Lines are whole records and a zero byte is data.
        FirstWordCase{
            "LongLinesStayWhole", kLongWord + " a\n" + kLongWord + " b\n", {kLongWord + " a", kLongWord + " b", "2"}},
        FirstWordCase{"ZeroBytesAreData", "a\0b 1\na\0b 2\na\0c 3\n"s, {"a\0b 1"s, "a\0b 2"s, "2"}},
        FirstWordCase{"HundredsCounted",
                      [] {
                          std::string s = "w\n";
                          for (int i = 0; i < 120; ++i) s += "w " + std::to_string(i) + "\n";
                          return s;
                      }(),
                      [] {
                          std::vector<std::string> r{"w"};
                          for (int i = 0; i < 120; ++i) r.push_back("w " + std::to_string(i));
                          r.push_back("121");
                          return r;
                      }()}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace ft
