// End-to-end runs of `filetools preview`.
#include <gtest/gtest.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

TEST(PreviewCommandTest, PrintsNameFirstLinesAndDots) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "b \r\n\xE9\n");
    const auto result = RunCommand(Exe() + " preview " + ShellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, path + "\nb\n\xE9\n...\n");
    EXPECT_EQ(result.err, "");
}

TEST(PreviewCommandTest, UnreadableFileFailsWithAMessage) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    const auto result = RunCommand(Exe() + " preview " + ShellQuote(missing));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Bestand " + missing + " is niet te lezen\n");
}

// A pipe has no preview, and the command does not wait for a writer.
TEST(PreviewCommandTest, PipeIsRefusedWithoutWaiting) {
    test::TempDir dir;
    const std::string fifo = dir.File("pijp");
    const auto result =
        RunCommand("mkfifo " + ShellQuote(fifo) + " && timeout 20 " + Exe() + " preview " + ShellQuote(fifo));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Bestand " + fifo + " is niet te lezen\n");
}

// "-" is standard input, a pipe included: its first eight lines under the name "-".
TEST(PreviewCommandTest, DashReadsStandardInput) {
    const auto result = RunCommand("printf '1\\n2\\n3\\n4\\n5\\n6 \\r\\n7\\n8\\n9\\n10\\n' | " + Exe() + " preview -");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "-\n1\n2\n3\n4\n5\n6\n7\n8\n...\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace ft
