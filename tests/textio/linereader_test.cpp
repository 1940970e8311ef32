#include "textio/linereader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

std::vector<std::string> ReadAllLines(const std::string& path, TextMode mode,
                                      std::optional<LineEnd>* firstEnd = nullptr) {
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
    ::testing::Values(ReadCase{"Empty", "", TextMode::Text, {}},
                      ReadCase{"LastLineWithoutNewline", "a\nbc", TextMode::Text, {"a\n", "bc"}},
                      ReadCase{"BlankLines", "\n\n", TextMode::Text, {"\n", "\n"}},
                      ReadCase{"CrLfIsOneNewlineInText", "a\r\nb\r\n", TextMode::Text, {"a\n", "b\n"}},
                      ReadCase{"CrLfKeptInBinary", "a\r\nb", TextMode::Binary, {"a\r\n", "b"}},
                      ReadCase{"LoneCrIsData", "a\rb\n\r", TextMode::Text, {"a\rb\n", "\r"}},
                      ReadCase{"ZeroBytesAreData", "\0a\n\0\0\n"s, TextMode::Text, {"\0a\n"s, "\0\0\n"s}}),
    [](const auto& row) { return row.param.name; });

TEST(LineReaderLongLinesTest, NeverCutsALine) {
    test::TempDir dir;
    const std::string path = dir.File("long.txt");
    const std::string longLine(3 * 1024 * 1024 + 17, 'x');
    test::WriteBytes(path, "kort\r\n" + longLine + "\r\nna\r\n");
    std::optional<LineEnd> firstEnd;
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
    std::optional<LineEnd> firstEnd;
    ReadAllLines(path, TextMode::Text, &firstEnd);
    EXPECT_EQ(firstEnd, LineEnd::LF);
}

// ReadBlock hands out the same lines as ReadLine, in blocks whose lines stay valid while the
// reader goes on in other storage: across block boundaries, with CR LF, zero bytes, a line
// longer than a block and a last line without newline.
TEST(LineReaderBlockTest, BlocksHoldTheSameLinesAsReadLine) {
    test::TempDir dir;
    const std::string path = dir.File("blocks.txt");
    std::string bytes;
    for (int i = 0; bytes.size() < size_t{3} * 1024 * 1024; ++i) {
        bytes += std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        bytes += i % 5 == 0 ? "\r\n" : i % 7 == 0 ? "\0\n"s : "\n";
    }
    bytes += std::string(size_t{3} * 1024 * 1024 + 5, 'L') + "\r\n" + "end";
    test::WriteBytes(path, bytes);

    // What ReadLine gives: each line and the position in the file where it ends.
    std::vector<std::pair<std::string, std::uint64_t>> expected;
    LineReader byLine;
    ASSERT_TRUE(byLine.Open(path));
    for (std::string_view line; byLine.ReadLine(line);) expected.emplace_back(line, byLine.Tell());

    LineReader reader;
    ASSERT_TRUE(reader.Open(path));
    constexpr size_t kMaxLines = 5000;
    std::vector<std::pair<std::string, std::uint64_t>> lines;
    LineBlock blocks[2];  // read into in turn, as a reader that hands blocks back does
    const LineBlock* before = nullptr;
    std::string lastBefore;
    for (int turn = 0;; ++turn) {
        LineBlock& block = blocks[turn % 2];
        if (!reader.ReadBlock(block, kMaxLines)) break;
        ASSERT_GE(block.lines.size(), 1u);
        ASSERT_LE(block.lines.size(), kMaxLines);
        EXPECT_EQ(block.firstLineEnd, LineEnd::CRLF);
        if (before != nullptr) {
            EXPECT_EQ(before->lines.back(), lastBefore) << "reading on spoilt the block before";
        }
        for (size_t i = 0; i < block.lines.size(); ++i) lines.emplace_back(block.lines[i], block.PositionAfter(i));
        before = &block;
        lastBefore = block.lines.back();
    }
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(expected.back().first, "end");
    EXPECT_EQ(expected.back().second, bytes.size());
}

// When the line limit ends a block early, the unread lines move on to the next block's
// storage; that must not make the storage grow with the size of the file.
TEST(LineReaderBlockTest, StorageStaysBoundedWhenTheLineLimitEndsABlock) {
    test::TempDir dir;
    const std::string path = dir.File("short.txt");
    test::WriteBytes(path, std::string(size_t{16} * 1024 * 1024, '\n'));
    LineReader reader;
    ASSERT_TRUE(reader.Open(path));
    LineBlock blocks[2];
    size_t lines = 0;
    size_t largest = 0;
    for (int turn = 0; reader.ReadBlock(blocks[turn % 2], 1000); ++turn) {
        lines += blocks[turn % 2].lines.size();
        largest = std::max(largest, blocks[turn % 2].bytes.size());
    }
    EXPECT_EQ(lines, 16u * 1024 * 1024);
    EXPECT_LE(largest, 1024u * 1024);
}

TEST(LineReaderOpenTest, RefusesMissingFilesAndFoldersWithTheSystemsReason) {
    test::TempDir dir;
    LineReader reader;
    EXPECT_FALSE(reader.Open(dir.File("missing")));
    EXPECT_EQ(reader.Error(), ENOENT);
    EXPECT_FALSE(reader.Open(dir.Path()));
    EXPECT_EQ(reader.Error(), EISDIR);
    EXPECT_FALSE(reader.Open(""));
}

// /proc/self/mem opens as a regular file, and reading its start fails with EIO, as a failing
// disk does.
TEST(LineReaderOpenTest, ReadErrorIsFailedNotTheEnd) {
    LineReader reader;
    ASSERT_TRUE(reader.Open("/proc/self/mem"));
    std::string_view line;
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Error(), EIO);
}

}  // namespace
}  // namespace ft
