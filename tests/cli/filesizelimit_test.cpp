// A write beyond the file-size limit (ulimit -f) is a failed write like one to a full disk: the
// command says why and fails, no output is replaced and no temporary file stays behind.
#include <gtest/gtest.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Far more than the limit below: sorted lines, all of one length, so that every command writes
// them all to one output.
std::string ManyLines() {
    std::string text;
    for (int i = 10000; i < 40000; ++i) text += "regel " + std::to_string(i) + "\n";
    return text;
}

TEST(FileSizeLimitTest, WritingCommandsFailWithTheReasonAndReplaceNothing) {
    const struct {
        const char* name;
        const char* args;    // run in the folder of the files
        const char* output;  // an output that exists already and must keep its content
    } cases[] = {
        {"sort", "sort -o uit.txt in.txt", "uit.txt"},
        {"fold", "fold -o uit.txt in.txt", "uit.txt"},
        {"merge", "merge -c 5 a.txt b.txt uit.txt", "uit.txt"},
        {"split", "split in.txt", "in11.doc"},
    };
    const std::string text = ManyLines();
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string out = dir.File(c.output);
        test::WriteBytes(dir.File("in.txt"), text);
        test::WriteBytes(dir.File("a.txt"), text);
        test::WriteBytes(dir.File("b.txt"), text);
        test::WriteBytes(out, "oud\n");
        // The limit is set by the shell that runs the command, which leaves SIGXFSZ at its default.
        const auto result =
            RunCommand("cd " + ShellQuote(dir.Path()) + " && export LC_ALL=C && ulimit -c 0 && ulimit -f 16 && exec " +
                       Exe() + " " + c.args);
        EXPECT_EQ(result.status, 1) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(": File too large\n"), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(test::ReadBytes(out), "oud\n") << c.name;
        EXPECT_EQ(dir.TemporaryFiles(), 0) << c.name;
    }
}

}  // namespace
}  // namespace ft
