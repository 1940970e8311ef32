// End-to-end runs of `filetools freq`.
#include <gtest/gtest.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Runs the freq command on a small file, an empty one and two paths that cannot be read, and
// compares what it prints byte for byte. The table goes to standard output, a failure to standard
// error with status 1.
TEST(FreqCommandTest, PrintsTheTable) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "abca\r\n");
    const auto result = RunCommand(Exe() + " freq " + ShellQuote(path));
    EXPECT_EQ(result.status, 0);
    // Six bytes, line end included, in order of byte value. Percentages are cut to whole numbers:
    // 1 of 6 gives 16.0 and 2 of 6 gives 33.0, so the rows add up to 97 while the total says
    // 100.0.
    EXPECT_EQ(result.out, "Frequentie tekens bestand " + path +
                              "\n\n 0a:        1  16.0\n 0d:        1  16.0\n  a:        2  33.0\n"
                              "  b:        1  16.0\n  c:        1  16.0\n\nAll:        6 100.0\n");
    EXPECT_EQ(result.err, "");
}

TEST(FreqCommandTest, EmptyFilePrintsNothing) {
    test::TempDir dir;
    const std::string path = dir.File("leeg.txt");
    test::WriteBytes(path, "");
    const auto result = RunCommand(Exe() + " freq " + ShellQuote(path));
    EXPECT_EQ(result.status, 0);
    // Not even the heading is printed, yet the run counts as a success.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST(FreqCommandTest, UnreadableInputFailsWithTheReason) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    const auto result = RunCommand(Exe() + " freq " + ShellQuote(missing));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "filetools: " + missing + ": No such file or directory\n");

    // A folder does exist, so the system gives another reason than for the missing file.
    const auto folder = RunCommand(Exe() + " freq " + ShellQuote(dir.Path()));
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "filetools: " + dir.Path() + ": Is a directory\n");
}

}  // namespace
}  // namespace ft
