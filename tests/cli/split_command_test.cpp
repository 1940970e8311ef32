// End-to-end runs of `filetools split`.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

using test::RunCommand;
using test::ShellQuote;

std::string Exe() { return ShellQuote(FILETOOLS_EXE); }

TEST(SplitCommandTest, WritesTheFilesAndPrintsTheCounts) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "abc\r\nde\r\nlonger\r\n");
    const auto result = RunCommand(Exe() + " split -m 3 " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Splitsen " + in + "\nAantal records lengte  2:      1\nAantal records lengte  3:      2\nKlaar\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadBytes(dir.File("w03.doc")), "abc\r\nlonger\r\n");
    EXPECT_EQ(test::ReadBytes(dir.File("w02.doc")), "de\r\n");
}

TEST(SplitCommandTest, MaximumOutsideItsRangeIsAUsageError) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "abc\n");
    for (const char* max : {"1", "100"}) {
        const auto result = RunCommand(Exe() + " split --max " + max + " " + ShellQuote(in));
        EXPECT_EQ(result.status, 2) << max;
        EXPECT_EQ(result.out, "") << max;
        EXPECT_FALSE(test::Exists(dir.File("w03.doc")));
    }
    const auto fromStandardInput = RunCommand("echo abc | " + Exe() + " split -");
    EXPECT_EQ(fromStandardInput.status, 2);
    EXPECT_EQ(fromStandardInput.out, "");
}

TEST(SplitCommandTest, UnreadableInputAndUnwritableOutputFail) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    const auto unread = RunCommand(Exe() + " split " + ShellQuote(missing));
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.out, "");
    EXPECT_EQ(unread.err, "filetools: " + missing + ": No such file or directory\n");

    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "ab\n");
    ASSERT_EQ(::mkdir(dir.File("w02.doc").c_str(), 0755), 0);
    const auto unwritten = RunCommand(Exe() + " split " + ShellQuote(in));
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.out, "Splitsen " + in + "\nBestand " + dir.File("w02.doc") + " niet te schrijven\nKlaar\n");
}

}  // namespace
}  // namespace ft
