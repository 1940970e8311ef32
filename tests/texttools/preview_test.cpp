/*
 * Runs the file preview on real files in a temporary directory. A table of byte strings goes
 * through FilePreview, which fills a vector with the file name, at most eight entries and "...",
 * and the whole vector is compared. Two further tests go through ShowFilePreview with a recording
 * report box: a preview that fails leaves the earlier report standing, and one that succeeds
 * replaces it.
 */
#include "texttools/preview.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "framework/recording.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

struct PreviewCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;  // the entries between the file name and "..."
};

// googletest finds this overload by the type of the parameter, so a failing row prints its name
// instead of its raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

class FilePreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(FilePreviewTest, ListsNameLinesAndDots) {
    const PreviewCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, c.bytes);
    std::vector<std::string> expected{path};
    // For an empty file this range is empty, so the name and the dots are still expected.
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("...");
    std::vector<std::string> entries;
    ASSERT_FALSE(FilePreview(path, entries).Failed());
    EXPECT_EQ(entries, expected);
}

const std::string k299(299, 'a');

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// A piece holds 299 bytes, so 700 bytes give 299 + 299 + 102. With 290 letters and 20 blanks the
// first piece takes 9 blanks and loses them in the trim, and the other 11 open the next piece. A
// line of exactly 299 bytes leaves its newline for the next piece, which becomes an empty entry;
// 298 bytes and a CR LF still fit in one piece, because the pair counts as one byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePreviewTest,
    ::testing::Values(
        PreviewCase{"ThreeLines", "een\ntwee\ndrie\n", {"een", "twee", "drie"}}, PreviewCase{"EmptyFile", "", {}},
        PreviewCase{"BlankLineIsEmptyEntry", "a\n\nb", {"a", "", "b"}},
        PreviewCase{"LongLineInPieces",
                    std::string(700, 'x') + "\n",
                    {std::string(299, 'x'), std::string(299, 'x'), std::string(102, 'x')}},
        PreviewCase{"PieceEndingInBlanksLosesThem",
                    std::string(290, 'x') + std::string(20, ' ') + "y\n",
                    {std::string(290, 'x'), std::string(11, ' ') + "y"}},
        PreviewCase{"LineOfExactlyOnePieceLeavesItsNewline", k299 + "\nb\n", {k299, "", "b"}},
        PreviewCase{"TrailingControlBytesGoLeadingBlanksStay", "  a \t\x01\x1f\r\n", {"  a"}},
        PreviewCase{"HighByteStopsTheTrim", "caf\xE9\n\xE9 \t\n", {"caf\xE9", "\xE9"}},
        PreviewCase{"ZeroByteIsDataAndStopsTheTrim", "\0a\n b\0 \n"s, {"\0a"s, " b\0"s}},
        PreviewCase{"CrLfReadsAsOneNewline", "a\r\nb\rc\r\n", {"a", "b\rc"}},
        PreviewCase{"AtMostEightLines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        PreviewCase{"PiecesCountAsLines", std::string(size_t{299} * 9, 'z'),
                    std::vector<std::string>(8, std::string(299, 'z'))},
        PreviewCase{"CrLfLinesOfAFullPiece", Repeat(std::string(298, 'q') + "\r\n", 9),
                    std::vector<std::string>(8, std::string(298, 'q'))}),
    [](const auto& row) { return row.param.name; });

// A pipe that nobody writes and a device are no regular files: no preview, and no waiting for
// a writer, wherever the preview is asked for.
TEST(FilePreview, EmptyNameUnreadableOrSpecialFileLeavesTheReport) {
    test::TempDir dir;
    const std::string fifo = dir.File("pijp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RecordingReportBox report;
    report.AddString("verslag");
    for (const std::string& name :
         {std::string(), dir.File("bestaat-niet.txt"), dir.Path(), fifo, std::string("/dev/null")}) {
        const CommandResult result = ShowFilePreview(name, report);
        EXPECT_TRUE(result.Failed()) << name;
        ASSERT_TRUE(result.fileProblem.has_value()) << name;
        EXPECT_EQ(result.fileProblem->name, name);
        EXPECT_NE(result.fileProblem->error, 0) << name;
    }
    // The old line must still be there, and without a reset: clearing the box and filling it again
    // would not pass.
    EXPECT_EQ(report.lines, std::vector<std::string>{"verslag"});
    EXPECT_EQ(report.resets, 0);
}

TEST(FilePreview, ReplacesTheReport) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "regel\n");
    RecordingReportBox report;
    report.AddString("oud");
    EXPECT_FALSE(ShowFilePreview(path, report).Failed());
    EXPECT_EQ(report.lines, (std::vector<std::string>{path, "regel", "..."}));
}

}  // namespace
}  // namespace ft
