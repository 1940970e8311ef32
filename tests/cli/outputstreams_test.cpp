// Where a command's data and its report go: with the data on standard output ("-") the report
// lines move to standard error, and an output that cannot be replaced (a pipe, /dev/stdout, a
// device) is written as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// The three commands that write a data file, each with its output named by OUTPUT.
struct DataCommand {
    const char* name;
    std::string (*args)(const test::TempDir& dir, const std::string& output);
    const char* data;    // what the output receives
    std::string report;  // the report lines, "IN" standing for the input's name
    const char* status;  // the status text, if any
};

// The inputs every command reads: in.txt for sort and fold, a.txt and b.txt for merge.
void WriteInputs(const test::TempDir& dir) {
    test::WriteBytes(dir.File("in.txt"), "p\xE9\xE9r\nappel\np\xE9\xE9r\n");
    test::WriteBytes(dir.File("a.txt"), "appel\npeer\n");
    test::WriteBytes(dir.File("b.txt"), "peer\npruim\n");
}

const DataCommand kDataCommands[] = {
    {"sort --show-equal",
     [](const test::TempDir& dir, const std::string& output) {
         return " sort --show-equal -o " + output + " " + ShellQuote(dir.File("in.txt"));
     },
     "appel\np\xE9\xE9r\n", "p\xE9\xE9r\n", "Sorteren klaar, aantal records: 3 -> 2\n"},
    {"fold",
     [](const test::TempDir& dir, const std::string& output) {
         return " fold -o " + output + " " + ShellQuote(dir.File("in.txt"));
     },
     "peer\nappel\npeer\n", "Invoer: IN\nUitvoer: OUT\nAantal records: 3\nAantal gewijzigde diakritische tekens: 4\n",
     ""},
    {"merge",
     [](const test::TempDir& dir, const std::string& output) {
         return " merge -c 5 " + ShellQuote(dir.File("a.txt")) + " " + ShellQuote(dir.File("b.txt")) + " " + output;
     },
     "appel\npeer\npeer\npruim\n",
     "Aantal records A: 2, waarvan gelijk: 0\nAantal records B: 2, waarvan gelijk: 0\nAantal records C: 4\n"
     "     1 uit bestand A\n     1 uit bestand B\n     1 gelijken uit bestand A en bestand B\n",
     "Samenvoegen klaar\n"},
};

std::string Filled(std::string text, const std::string& in, const std::string& out) {
    for (const auto& [mark, name] : {std::pair<std::string, std::string>{"IN", in}, {"OUT", out}}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size())) {
            text.replace(at, mark.size(), name);
        }
    }
    return text;
}

// Standard output carries the data alone; every report line goes to standard error, before the
// status text.
TEST(OutputStreamsTest, DataOnStandardOutputSendsTheReportToStandardError) {
    for (const DataCommand& command : kDataCommands) {
        test::TempDir dir;
        WriteInputs(dir);
        const auto result = RunCommand(Exe() + command.args(dir, "-"));
        EXPECT_EQ(result.status, 0) << command.name << ": " << result.err;
        EXPECT_EQ(result.out, command.data) << command.name;
        EXPECT_EQ(result.err, Filled(command.report, dir.File("in.txt"), "-") + command.status) << command.name;
        EXPECT_EQ(dir.TemporaryFiles(), 0) << command.name;
    }
}

// With the data in a file the report stays on standard output.
TEST(OutputStreamsTest, DataInAFileLeavesTheReportOnStandardOutput) {
    for (const DataCommand& command : kDataCommands) {
        test::TempDir dir;
        WriteInputs(dir);
        const std::string out = dir.File("uit.txt");
        const auto result = RunCommand(Exe() + command.args(dir, ShellQuote(out)));
        EXPECT_EQ(result.status, 0) << command.name << ": " << result.err;
        EXPECT_EQ(result.out, Filled(command.report, dir.File("in.txt"), out)) << command.name;
        EXPECT_EQ(result.err, command.status) << command.name;
        EXPECT_EQ(test::ReadBytes(out), command.data) << command.name;
    }
}

// A pipe, /dev/stdout on a pipe, and a device are written directly: nothing is made beside them
// and nothing is renamed over them. /dev/stdout is standard output by another name, so the report
// goes to standard error there too.
TEST(OutputStreamsTest, OutputsThatAreNoRegularFilesAreWrittenDirectly) {
    for (const DataCommand& command : kDataCommands) {
        test::TempDir dir;
        WriteInputs(dir);
        const std::string fifo = dir.File("pijp");
        const std::string got = dir.File("gelezen.txt");
        const struct {
            std::string output;
            std::string shell;  // runs the command; what the output receives lands in `got`
            bool reportOnStandardError;
        } cases[] = {
            {"/dev/stdout", Exe() + command.args(dir, "/dev/stdout") + " | cat >" + ShellQuote(got), true},
            {fifo,
             "mkfifo " + ShellQuote(fifo) + " && { cat " + ShellQuote(fifo) + " >" + ShellQuote(got) + " & } && " +
                 Exe() + command.args(dir, ShellQuote(fifo)) + " && wait",
             false},
            {"/dev/null", Exe() + command.args(dir, "/dev/null") + " && : >" + ShellQuote(got), false},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(command.name) + " -> " + c.output;
            const auto result = RunCommand(c.shell);
            EXPECT_EQ(result.status, 0) << what << ": " << result.err;
            EXPECT_EQ(test::ReadBytes(got), c.output == "/dev/null" ? "" : command.data) << what;
            const std::string report = Filled(command.report, dir.File("in.txt"), c.output);
            EXPECT_EQ(result.out, c.reportOnStandardError ? "" : report) << what;
            EXPECT_EQ(result.err, (c.reportOnStandardError ? report : "") + command.status) << what;
            EXPECT_EQ(dir.TemporaryFiles(), 0) << what;
            ::unlink(got.c_str());
        }
    }
}

}  // namespace
}  // namespace ft
