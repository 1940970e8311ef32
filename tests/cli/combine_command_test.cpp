// End-to-end runs of `filetools combine`.
#include <gtest/gtest.h>

#include <algorithm>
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

// The input is read once: whatever can be read once serves as well as a file.
TEST(CombineCommandTest, ReadsStandardInputPipesAndFifos) {
    test::TempDir dir;
    const std::string fifo = ShellQuote(dir.File("fifo"));
    const std::string lines = "printf 'a\\nb\\nab\\n'";
    const struct {
        const char* name;
        std::string command;
    } cases[] = {
        {"standard input from a pipe", lines + " | " + Exe() + " combine -"},
        {"a FIFO", "mkfifo " + fifo + " && { " + lines + " > " + fifo + " & } && " + Exe() + " combine " + fifo},
        {"process substitution", "bash -c " + ShellQuote(Exe() + " combine <(" + lines + ")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunCommand("timeout 20 " + c.command);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "Start combineren tekens\na b\nab\nKlaar, 2 regels\n");
    }
}

// Each of `characters` letters in two equal lines: 2^characters combinations.
std::string PairedLines(int characters) {
    std::string lines;
    for (int i = 0; i < characters; ++i) {
        const char c = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[i];
        lines += std::string(1, c) + "\n" + std::string(1, c) + "\n";
    }
    return lines;
}

// 2^40 combinations would keep the search busy for days: the first failed write ends it.
TEST(CombineCommandTest, AFailedWriteOfStandardOutputEndsTheSearch) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, PairedLines(40));
    const auto result = RunCommand("LC_ALL=C timeout 60 " + Exe() + " combine " + ShellQuote(path) + " > /dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "filetools: schrijffout: No space left on device\n");
}

// What a stop leaves: the combinations listed so far, then their number. Returns that number.
size_t StoppedListing(const std::string& printed) {
    EXPECT_EQ(printed.rfind("Start combineren tekens\n", 0), 0u) << printed;
    size_t lines = 0;
    for (char c : printed) lines += c == '\n';
    if (lines < 2) return 0;
    const std::string last = "Klaar, " + std::to_string(lines - 2) + " regels\n";
    EXPECT_TRUE(printed.ends_with(last)) << printed.substr(printed.size() - std::min(printed.size(), size_t{100}));
    return lines - 2;
}

// A real SIGINT, as the terminal sends it on Ctrl-C: during the search (2^24 combinations, far
// more than are found before it comes) and while standard input is still waited for.
TEST(CombineCommandTest, InterruptListsWhatWasFoundAndExitsAsInterrupted) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, PairedLines(24));
    const std::string out = dir.File("out.txt");
    auto result = RunCommand("(" + Exe() + " combine " + ShellQuote(path) + " > " + ShellQuote(out) +
                             " & pid=$!; sleep 1; kill -INT $pid; wait $pid)");
    EXPECT_EQ(result.status, 130);
    const size_t found = StoppedListing(test::ReadBytes(out));
    EXPECT_GT(found, 0u);
    EXPECT_LT(found, size_t{1} << 24);

    // A FIFO whose writer writes nothing: the read waits until the interrupt.
    const std::string fifo = ShellQuote(dir.File("fifo"));
    result = RunCommand("mkfifo " + fifo + "; sleep 20 > " + fifo + " & writer=$!; " + Exe() + " combine - < " +
                        fifo + " > " + ShellQuote(out) +
                        " & pid=$!; sleep 1; kill -INT $pid; wait $pid; status=$?; kill $writer; exit $status");
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(test::ReadBytes(out), "Start combineren tekens\nKlaar, 0 regels\n");
}

}  // namespace
}  // namespace ft
