// End-to-end runs of `filetools sort` as a user types them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Without -o the sorted lines go to standard output and the input stays as it was; sorting in
// place takes -o naming the input.
TEST(SortCommandTest, WritesStandardOutputUnlessOutputIsNamed) {
    test::TempDir dir;
    const std::string in = dir.File("woorden.txt");
    // The second "peer" is left out, which gives the 3 -> 2 in the closing line. That line goes to
    // standard error, so standard output holds nothing but the sorted data.
    test::WriteBytes(in, "peer\nappel\npeer\n");
    auto result = RunCommand(Exe() + " sort " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "appel\npeer\n");
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 3 -> 2\n");
    EXPECT_EQ(test::ReadBytes(in), "peer\nappel\npeer\n");

    // The folder is entered first so that plain relative names work. Input and output are the same
    // file here, so the sort must have read all of it before the old content is replaced.
    result = RunCommand("cd " + ShellQuote(dir.Path()) + " && " + Exe() + " sort -o woorden.txt woorden.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 3 -> 2\n");
    EXPECT_EQ(test::ReadBytes(in), "appel\npeer\n");
    EXPECT_EQ(dir.TemporaryFiles(), 0);
}

// An empty file sorts to an empty output, which is made.
TEST(SortCommandTest, EmptyInputSortsToEmptyOutput) {
    test::TempDir dir;
    const std::string in = dir.File("leeg.txt");
    const std::string out = dir.File("uit.txt");
    test::WriteBytes(in, "");
    auto result = RunCommand(Exe() + " sort -o " + ShellQuote(out) + " " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 0 -> 0\n");
    // Existence is checked on its own, because the expected content is empty.
    EXPECT_TRUE(test::Exists(out));
    EXPECT_EQ(test::ReadBytes(out), "");

    // `-` reads standard input, which ends at once here; an empty sort without -o prints no data
    // and still reports its counts.
    result = RunCommand(Exe() + " sort - < /dev/null");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 0 -> 0\n");
}

TEST(SortCommandTest, OptionsMapOntoTheDialogSettings) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("uit.txt");
    // Two records are identical, trailing blanks included; the other two share only their first
    // byte. The three runs below differ in which of these count as equal.
    test::WriteBytes(in, "b1  \na2\nb1  \na1\n");
    // Descending order gives b1, a2, a1. The second "b1  " is left out and shown on standard
    // output without its trailing blanks, while the copy in the file keeps them.
    auto result = RunCommand(Exe() + " sort -r --show-equal -o " + ShellQuote(out) + " " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(test::ReadBytes(out), "b1  \na2\na1\n");
    EXPECT_EQ(result.out, "b1\n");

    // With the key cut to the first byte, the records read b, a, b, a. Given -u as well as
    // --keep-equal, one record per key remains, so 4 -> 2.
    result = RunCommand(Exe() + " sort --keep-equal -u -k 1,1 -o " + ShellQuote(out) + " " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 4 -> 2\n");

    // Without -u even the two identical records stay, so 4 -> 4.
    result = RunCommand(Exe() + " sort --keep-equal -o " + ShellQuote(out) + " " + ShellQuote(in));
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 4 -> 4\n");
}

TEST(SortCommandTest, FailuresExitOneWithTheirStatusText) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "a\n");
    const std::string earlier = dir.File("uit.txt");
    test::WriteBytes(earlier, "oud\n");
    // The error text is compared whole: first the status line, then the detail. /proc/self/mem can
    // be opened but not read at its start, so that row fails during reading and not at opening. In
    // the row with 'abc', the numbers 1,3 form the first field, which is why the message speaks of
    // field 2.
    struct Case {
        std::string args;
        std::string err;
    } cases[] = {
        {ShellQuote(dir.File("missing")),
         "Invoerbestand is er niet\nfiletools: " + dir.File("missing") + ": No such file or directory\n"},
        {"-o " + ShellQuote(earlier) + " /proc/self/mem",
         "Invoerbestand is er niet\nfiletools: /proc/self/mem: Input/output error\n"},
        {"-k 7 " + ShellQuote(in),
         "Sorteervelden incorrect\neen veld heeft een vanaf en een aantal: 7 alleen is half\n"},
        {"-k 1,3,abc,2 " + ShellQuote(in), "Sorteervelden incorrect\nveld 2: 'abc' is geen getal\n"},
        {"-o " + ShellQuote(dir.File("geen/map/uit.txt")) + " " + ShellQuote(in),
         "Uitvoerbestand kan niet geschreven worden\nfiletools: " + dir.File("geen/map/uit.txt") +
             ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const auto result = RunCommand(Exe() + " sort " + c.args);
        EXPECT_EQ(result.status, 1) << c.args;
        EXPECT_EQ(result.err, c.err) << c.args;
        EXPECT_EQ(result.out, "") << c.args;
    }
    // Checked after all rows, though only the /proc/self/mem row names this file as its output: a
    // read that fails must not have emptied or replaced it.
    EXPECT_EQ(test::ReadBytes(earlier), "oud\n") << "the output of a failed sort stays as it was";
}

// Several -k add their fields in the order given: `-k 2,1 -k 1,1` sorts on the second byte,
// then the first. A text that ends half does not take the next one's number as its count.
TEST(SortCommandTest, SeveralKeysAddTheirFieldsInOrder) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    // On the second byte, c1 and a1 come before b2 and a2; the first byte then settles each pair,
    // giving a1, c1, a2, b2.
    test::WriteBytes(in, "b2\na2\nc1\na1\n");
    auto result = RunCommand(Exe() + " sort -k 2,1 -k 1,1 " + ShellQuote(in));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "a1\nc1\na2\nb2\n");

    // The long and the short option add to the same list, and -r turns the order of all fields
    // together.
    result = RunCommand(Exe() + " sort --keys=2,1 -k 1,1 -r " + ShellQuote(in));
    EXPECT_EQ(result.out, "b2\na2\nc1\na1\n");

    // Each row has one incomplete field: the first lacks its count, the second its start. Were the
    // texts simply joined, the 2 of the first row could take the 1 of the next key as its count.
    for (const char* keys : {"-k 2 -k 1,1", "-k 2,1 -k ,1"}) {
        result = RunCommand(Exe() + " sort " + keys + " " + ShellQuote(in));
        EXPECT_EQ(result.status, 1) << keys;
        EXPECT_EQ(result.out, "") << keys;
        // The detail on the second line differs per row, so just the first line is compared here.
        // Output without a newline gives an empty text, which fails the check.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), "Sorteervelden incorrect\n") << keys;
    }
    // `result` still holds the last row, `-k 2,1 -k ,1`, whose second field has no start.
    EXPECT_EQ(result.err, "Sorteervelden incorrect\nveld 2: vanaf ontbreekt\n");
}

// A memory size or a folder for the temporary files that cannot be used is a usage error that
// names the value and what is accepted, before the input is read.
TEST(SortCommandTest, BufferSizeAndTemporaryFolderErrorsSayWhatIsAccepted) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "b\na\n");
    // An ordinary file, to be refused as a folder for temporary files.
    test::WriteBytes(dir.File("bestand"), "");
    const std::string kSize =
        "filetools: --buffer-size: de waarde moet een grootte zijn: een geheel getal met K, M, G of T erachter "
        "(zonder letter K, b = bytes) of een percentage van het geheugen, zoals 512M, 2G of 50%, niet ";
    // The rows separate malformed sizes, zero, a percentage above 100, a size that is too large,
    // and folders that are missing or not folders. 17179869184 is 2^34, so with T as 2^40 the size
    // is 2^74, which 64-bit arithmetic would wrap to 0.
    struct Case {
        std::string args;
        std::string first;  // the first line on standard error
    } cases[] = {
        {"-S 12X", kSize + "'12X'"},
        {"-S abc", kSize + "'abc'"},
        {"--buffer-size=-5M", kSize + "'-5M'"},
        {"-S 0", "filetools: --buffer-size: de waarde moet groter dan 0 zijn, niet '0'"},
        {"-S 0%", "filetools: --buffer-size: de waarde moet groter dan 0 zijn, niet '0%'"},
        {"-S 200%", "filetools: --buffer-size: de waarde moet een percentage van 1 tot en met 100 zijn, niet '200%'"},
        {"-S 17179869184T",
         "filetools: --buffer-size: de waarde moet een grootte onder 2^64 bytes zijn, niet "
         "'17179869184T'"},
        {"-T " + ShellQuote(dir.File("geen")),
         "filetools: --temporary-directory: de map '" + dir.File("geen") + "' bestaat niet"},
        {"-T " + ShellQuote(dir.File("bestand")),
         "filetools: --temporary-directory: de waarde moet een map zijn, niet '" + dir.File("bestand") + "'"},
    };
    for (const Case& c : cases) {
        const auto result = RunCommand(Exe() + " sort " + c.args + " " + ShellQuote(in));
        // A usage error exits with 2, unlike the 1 of a sort that fails on its files or fields.
        EXPECT_EQ(result.status, 2) << c.args;
        EXPECT_EQ(result.out, "") << c.args;
        EXPECT_EQ(result.err, c.first + "\nZie 'filetools sort --help' voor meer informatie.\n") << c.args;
    }
    // The same two options with usable values, so the refusals above are due to the values and not
    // to the options.
    const auto result = RunCommand(Exe() + " sort -S 1M -T " + ShellQuote(dir.Path()) + " " + ShellQuote(in));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "a\nb\n");
}

// A full disk while sorting a file over itself: the file keeps its old content and the
// command fails. The file-size limit stands in for the full disk.
TEST(SortCommandTest, FullDiskLosesNothing) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    std::string text;
    // Counting down makes the sorted output differ from the input, so an overwritten file would be
    // noticed. The text is about 340 KB, far above the limit of 16 blocks set below, whether the
    // shell counts blocks of 512 or 1024 bytes.
    for (int i = 30000; i > 0; --i) text += "regel " + std::to_string(i) + "\n";
    test::WriteBytes(in, text);
    // Passing the limit normally kills a process with SIGXFSZ. An ignored signal stays ignored
    // across exec, so the write fails with an error the sort can report. LC_ALL=C keeps the
    // system's error text in English for the comparison.
    const auto result = RunCommand("export LC_ALL=C; trap '' XFSZ; ulimit -f 16; exec " + Exe() + " sort -o " +
                                   ShellQuote(in) + " " + ShellQuote(in));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Uitvoerbestand kan niet geschreven worden\nfiletools: " + in + ": File too large\n");
    EXPECT_EQ(test::ReadBytes(in), text);
}

// The command line reads a pipe as input, as any tool does, waiting for its writer.
TEST(SortCommandTest, ReadsAPipe) {
    test::TempDir dir;
    const std::string fifo = dir.File("pijp");
    const std::string out = dir.File("uit.txt");
    // Opening a FIFO for writing waits for a reader, so the writer runs in the background; in the
    // foreground the shell would never get to the sort. The parentheses are needed because `&`
    // cannot be followed directly by `&&`.
    const auto result = RunCommand("mkfifo " + ShellQuote(fifo) + " && (printf 'b\\na\\n' >" + ShellQuote(fifo) +
                                   " &) && " + Exe() + " sort -o " + ShellQuote(out) + " " + ShellQuote(fifo));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(test::ReadBytes(out), "a\nb\n");
}

TEST(SortCommandTest, UsageErrorsExitTwo) {
    // No input at all, an unknown option, and an unknown command.
    for (const char* args : {"sort", "sort --bogus x", "frobnicate"}) {
        const auto result = RunCommand(Exe() + " " + args);
        EXPECT_EQ(result.status, 2) << args;
    }
    // Help that was asked for is no error: it exits with 0 and comes on standard output.
    const auto help = RunCommand(Exe() + " sort --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Aflopend sorteren"), std::string::npos);
}

}  // namespace
}  // namespace ft
