#include "textio/linereader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

std::vector<std::string> ReadAllLines(const std::string& path, TextMode mode, LineEnd* firstEnd = nullptr) {
    LineReader reader(mode);
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line)) lines.emplace_back(line);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.Tell(), reader.Length());
    if (firstEnd != nullptr) *firstEnd = reader.FirstLineEnd();
    return lines;
}

struct ReadCase {
    std::string name;
    std::string bytes;
    TextMode mode;
    std::vector<std::string> lines;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class LineReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReaderTest, ReadsLinesWithTheirNewline) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, GetParam().bytes);
    EXPECT_EQ(ReadAllLines(path, GetParam().mode), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTest,
    ::testing::Values(
        ReadCase{"Empty", "", TextMode::Text, {}},
        ReadCase{"LastLineWithoutNewline", "a\nbc", TextMode::Text, {"a\n", "bc"}},
        ReadCase{"BlankLines", "\n\n", TextMode::Text, {"\n", "\n"}},
        ReadCase{"CrLfIsOneNewlineInText", "a\r\nb\r\n", TextMode::Text, {"a\n", "b\n"}},
        ReadCase{"CrLfKeptInBinary", "a\r\nb", TextMode::Binary, {"a\r\n", "b"}},
        ReadCase{"LoneCrIsData", "a\rb\n\r", TextMode::Text, {"a\rb\n", "\r"}},
        ReadCase{"ZeroBytesAreData", "\0a\n\0\0\n"s, TextMode::Text, {"\0a\n"s, "\0\0\n"s}}),
    [](const auto& info) { return info.param.name; });

TEST(LineReaderLongLinesTest, NeverCutsALine) {
    test::TempDir dir;
    const std::string path = dir.File("long.txt");
    const std::string longLine(3 * 1024 * 1024 + 17, 'x');
    test::WriteBytes(path, "kort\r\n" + longLine + "\r\nna\r\n");
    LineEnd firstEnd = LineEnd::LF;
    const auto lines = ReadAllLines(path, TextMode::Text, &firstEnd);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longLine + "\n");
    EXPECT_EQ(lines[2], "na\n");
    EXPECT_EQ(firstEnd, LineEnd::CRLF);
}

TEST(LineReaderLongLinesTest, FirstLineEndIsLfForUnixFiles) {
    test::TempDir dir;
    const std::string path = dir.File("unix.txt");
    test::WriteBytes(path, "a\nb\r\n");
    LineEnd firstEnd = LineEnd::CRLF;
    ReadAllLines(path, TextMode::Text, &firstEnd);
    EXPECT_EQ(firstEnd, LineEnd::LF);
}

TEST(LineReaderOpenTest, RefusesMissingFilesAndFolders) {
    test::TempDir dir;
    LineReader reader;
    EXPECT_FALSE(reader.Open(dir.File("missing")));
    EXPECT_FALSE(reader.Open(dir.Path()));
    EXPECT_FALSE(reader.Open(""));
}

}  // namespace
}  // namespace ft
