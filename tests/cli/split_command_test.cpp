// End-to-end runs of `filetools split`.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Runs the split command on small files and checks the report, the exit status and the files it
// leaves beside the input. Each output is named after the input, without its extension, followed
// by a two-digit line length and .doc. Each test works in its own temporary folder, so whatever
// stands there under an output name was put there by that test.
TEST(SplitCommandTest, WritesTheFilesAndPrintsTheCounts) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "abc\r\nde\r\nlonger\r\n");
    // With a maximum of 3, the six-letter "longer" joins "abc" in w03.doc, still whole. The line
    // ends are not counted in the length but are written back.
    const auto result = RunCommand(Exe() + " split -m 3 " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "Splitsen " + in + "\nAantal records lengte  2:      1\nAantal records lengte  3:      2\nKlaar\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadBytes(dir.File("w03.doc")), "abc\r\nlonger\r\n");
    EXPECT_EQ(test::ReadBytes(dir.File("w02.doc")), "de\r\n");
}

TEST(SplitCommandTest, MaximumOutsideItsRangeIsAUsageError) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "abc\n");
    // The three-letter line would go to w03.doc, so the absence of that file shows that the
    // refusal came before any writing.
    for (const char* max : {"1", "100"}) {
        const auto result = RunCommand(Exe() + " split --max " + max + " " + ShellQuote(in));
        EXPECT_EQ(result.status, 2) << max;
        EXPECT_EQ(result.out, "") << max;
        EXPECT_FALSE(test::Exists(dir.File("w03.doc")));
    }
    // Standard input is a usage error here, even with good data: the output files take their names
    // from the input file.
    const auto fromStandardInput = RunCommand("echo abc | " + Exe() + " split -");
    EXPECT_EQ(fromStandardInput.status, 2);
    EXPECT_EQ(fromStandardInput.out, "");
}

TEST(SplitCommandTest, UnreadableInputAndUnwritableOutputFail) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    const auto unread = RunCommand(Exe() + " split " + ShellQuote(missing));
    EXPECT_EQ(unread.status, 1);
    // Not even the "Splitsen" heading appears when the input cannot be opened.
    EXPECT_EQ(unread.out, "");
    EXPECT_EQ(unread.err, "filetools: " + missing + ": No such file or directory\n");

    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "ab\n");
    // A folder under the output's name makes opening it for writing fail, also for root, whom
    // permission bits would not stop.
    ASSERT_EQ(::mkdir(dir.File("w02.doc").c_str(), 0755), 0);
    const auto unwritten = RunCommand(Exe() + " split " + ShellQuote(in));
    EXPECT_EQ(unwritten.status, 1);
    // The report runs on to "Klaar" despite the failure, so the exit status is what tells a caller
    // that a file is absent.
    EXPECT_EQ(unwritten.out, "Splitsen " + in + "\nBestand " + dir.File("w02.doc") + " niet te schrijven\nKlaar\n");
}

// Two hidden word lists in one folder each get their own files, and a file named only by a
// length stays someone else's.
TEST(SplitCommandTest, HiddenInputKeepsItsNameInTheOutputs) {
    test::TempDir dir;
    test::WriteBytes(dir.File(".woorden"), "ab\n");
    test::WriteBytes(dir.File(".namen"), "cd\n");
    // The name both inputs would share if everything from their leading dot were dropped as an
    // extension.
    test::WriteBytes(dir.File("02.doc"), "van iemand anders\n");
    for (const char* input : {".woorden", ".namen"}) {
        const auto result = RunCommand("cd " + ShellQuote(dir.Path()) + " && " + Exe() + " split " + input);
        EXPECT_EQ(result.status, 0) << input;
        EXPECT_EQ(result.out, std::string("Splitsen ") + input + "\nAantal records lengte  2:      1\nKlaar\n");
    }
    EXPECT_EQ(test::ReadBytes(dir.File(".woorden02.doc")), "ab\n");
    EXPECT_EQ(test::ReadBytes(dir.File(".namen02.doc")), "cd\n");
    EXPECT_EQ(test::ReadBytes(dir.File("02.doc")), "van iemand anders\n");
}

// An output name that is a link to the input is refused; the input keeps every line.
TEST(SplitCommandTest, OutputLinkedToTheInputIsRefused) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    const std::string trap = dir.File("w03.doc");
    test::WriteBytes(in, "abc\nde\nfgh\n");
    // The link's target is relative to its own folder, so w03.doc leads to w.txt. Writing the
    // lines of length 3 through it would destroy the input.
    ASSERT_EQ(::symlink("w.txt", trap.c_str()), 0);
    const auto result = RunCommand(Exe() + " split " + ShellQuote(in));
    EXPECT_EQ(result.status, 1);
    // One refused output does not undo the others: length 2 is written and counted, length 3 is
    // reported as unwritable, and the command ends with status 1.
    EXPECT_EQ(result.out,
              "Splitsen " + in + "\nAantal records lengte  2:      1\nBestand " + trap + " niet te schrijven\nKlaar\n");
    EXPECT_EQ(result.err, "Fout bij openen uitvoerbestand: " + trap + "\n");
    EXPECT_EQ(test::ReadBytes(in), "abc\nde\nfgh\n");
    EXPECT_EQ(test::ReadBytes(dir.File("w02.doc")), "de\n");
}

}  // namespace
}  // namespace ft
