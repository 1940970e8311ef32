// Standard output and standard error are checked to the end: a report that cannot be written
// (a full disk, a closed stream) makes the command fail with the reason, and an output file is
// still committed only when it was written completely.
#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

using test::RunCommand;
using test::ShellQuote;

std::string Exe() { return ShellQuote(FILETOOLS_EXE); }

TEST(ConsoleOutputTest, FailingStandardOutputFailsTheCommand) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("uit.txt");
    test::WriteBytes(in, "b\na\nb\na\n");
    const struct {
        std::string command;
        std::string err;
    } cases[] = {
        {" sort --show-equal -o " + ShellQuote(out) + " " + ShellQuote(in) + " >/dev/full",
         "Sorteren klaar, aantal records: 4 -> 2\nfiletools: schrijffout: No space left on device\n"},
        {" preview " + ShellQuote(in) + " >/dev/full", "filetools: schrijffout: No space left on device\n"},
        {" preview " + ShellQuote(in) + " >&-", "filetools: schrijffout: Bad file descriptor\n"},
        {" --help >/dev/full", "filetools: schrijffout: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunCommand(Exe() + c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
    EXPECT_EQ(test::ReadBytes(out), "a\nb\n") << "the sorted file was written completely";
}

// Where standard error fails too, nothing can be said, but the status still tells.
TEST(ConsoleOutputTest, FailingStandardErrorFailsTheCommand) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "a\n");
    const auto result = RunCommand(Exe() + " preview " + ShellQuote(in) + " >/dev/full 2>/dev/full");
    EXPECT_EQ(result.status, 1);
    const auto sort = RunCommand(Exe() + " sort " + ShellQuote(in) + " 2>/dev/full");
    EXPECT_EQ(sort.status, 1);
    EXPECT_EQ(test::ReadBytes(in), "a\n");
}

// A standard output that was closed and is never written is no failure.
TEST(ConsoleOutputTest, ClosedStandardOutputThatIsNotWrittenIsFine) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "b\na\n");
    const auto result = RunCommand(Exe() + " sort -o " + ShellQuote(in) + " " + ShellQuote(in) + " >&-");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 2 -> 2\n");
    EXPECT_EQ(test::ReadBytes(in), "a\nb\n");
}

}  // namespace
}  // namespace ft
