// End-to-end runs of `filetools combine`.
#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

using test::RunCommand;
using test::ShellQuote;

std::string Exe() { return ShellQuote(FILETOOLS_EXE); }

TEST(CombineCommandTest, PrintsTheCombinationsAndTheCount) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "xy\nz\nyz\nx\n");
    auto result = RunCommand(Exe() + " combine " + ShellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Start combineren tekens\nxy z\nyz x\nKlaar, 2 regels\n");
    EXPECT_EQ(result.err, "");

    result = RunCommand(Exe() + " combine --max 1 " + ShellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Start combineren tekens\nxy z\nKlaar, 1 regels\n");

    EXPECT_EQ(RunCommand(Exe() + " combine --max -1 " + ShellQuote(path)).status, 2);
}

TEST(CombineCommandTest, MissingInputFails) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    const auto result = RunCommand(Exe() + " combine " + ShellQuote(missing));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Start combineren tekens\n");
    EXPECT_NE(result.err.find(missing), std::string::npos);
}

// Twenty-four characters, each in two equal lines: 2^24 combinations, far more than are found
// before the interrupt comes.
TEST(CombineCommandTest, InterruptStopsTheSearchAndKeepsWhatWasFound) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    std::string lines;
    for (char c = 'a'; c < 'a' + 24; ++c) lines += std::string(1, c) + "\n" + std::string(1, c) + "\n";
    test::WriteBytes(path, lines);
    const std::string out = dir.File("out.txt");
    const auto result = RunCommand("(" + Exe() + " combine " + ShellQuote(path) + " > " + ShellQuote(out) +
                                   " & pid=$!; sleep 1; kill -INT $pid; wait $pid)");
    EXPECT_EQ(result.status, 0);
    const std::string printed = test::ReadBytes(out);
    ASSERT_EQ(printed.rfind("Start combineren tekens\n", 0), 0u);
    size_t lines_printed = 0;
    for (char c : printed) lines_printed += c == '\n';
    ASSERT_GT(lines_printed, 2u);
    const std::string last = "Klaar, " + std::to_string(lines_printed - 2) + " regels\n";
    EXPECT_EQ(printed.substr(printed.size() - last.size()), last);
    EXPECT_LT(lines_printed - 2, size_t{1} << 24);
}

}  // namespace
}  // namespace ft
