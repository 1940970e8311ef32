// The manual page as man shows it: a Dutch word is never broken by hyphenation rules meant for
// another language, so every hyphen at the end of a line is one that the page itself writes.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

using test::RunCommand;
using test::ShellQuote;

TEST(ManualPageTest, LinesEndInAHyphenOnlyWhereThePageWritesOne) {
    std::string source = test::ReadBytes(FILETOOLS_MANUAL_PAGE);
    source = std::regex_replace(source, std::regex(R"(\\-)"), "-");
    source = std::regex_replace(source, std::regex(R"(\\%|\\f[RBIP])"), "");
    // Narrow, so that many words reach the end of a line.
    for (const char* width : {"40n", "55n", "78n"}) {
        SCOPED_TRACE(width);
        const auto result = RunCommand("groff -man -Tascii -P-cbu -rLL=" + std::string(width) + " " +
                                       ShellQuote(FILETOOLS_MANUAL_PAGE) + " 2>/dev/null");
        ASSERT_EQ(result.status, 0);
        ASSERT_GT(result.out.size(), 1000u);
        std::istringstream lines(result.out);
        static const std::regex kBrokenWord(R"(([A-Za-z]+-)$)");
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, kBrokenWord)) continue;
            EXPECT_NE(source.find(match[1].str()), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace ft
