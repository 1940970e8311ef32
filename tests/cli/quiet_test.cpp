// `-q, --quiet` on every command: silent on success, apart from the data a command is run for;
// a failure still shows everything, its error on standard error.
#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

using test::RunCommand;
using test::ShellQuote;

// Runs the tool through the shell with `-q` or `--quiet` and checks exit status, output and error
// text. The fixture gives each test a fresh folder with an unsorted and a sorted input, and every
// command of that test works in this one folder. Where no text is spelled out, and for the failing
// merge, the same command runs again without the option and the two results must agree.
std::string Exe() { return ShellQuote(FILETOOLS_EXE); }

class QuietTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteBytes(In(), "b\na\n");
        test::WriteBytes(m_dir.File("sorted.txt"), "a\nb\n");
    }
    std::string In() const { return m_dir.File("in.txt"); }
    // Quoted for use in a command line; In() stays unquoted because the tool prints the bare path.
    std::string Q(const std::string& name) const { return ShellQuote(m_dir.File(name)); }

    test::TempDir m_dir;
};

TEST_F(QuietTest, SuccessPrintsOnlyTheData) {
    const std::string in = ShellQuote(In());
    // The input is four bytes, two of them newlines, hence 50.0 for 0a and 25.0 for a and b in the
    // freq row.
    const struct {
        std::string arguments;
        std::string out;  // "?": a listing, as without --quiet
    } cases[] = {
        {"sort -q -o " + Q("out.txt") + " " + in, ""},
        {"sort --quiet " + in, "a\nb\n"},
        {"merge -q " + Q("sorted.txt") + " " + Q("sorted.txt") + " " + Q("merged.txt"), ""},
        {"split -q " + in, ""},
        {"fold -q -o " + Q("folded.txt") + " " + in, ""},
        {"fold -q -o - " + in, "b\na\n"},
        {"freq -q " + in, "Frequentie tekens bestand " + In() +
                              "\n\n 0a:        2  50.0\n  a:        1  25.0\n"
                              "  b:        1  25.0\n\nAll:        4 100.0\n"},
        {"firstword -q " + in, "?"},
        {"lettersort -q " + in, "Start lettercobineren\nb\na\n"},
        {"anagram -q " + in, "?"},
        {"combine -q " + in, "Start combineren tekens\nb a\nKlaar, 1 regels\n"},
        {"preview -q " + in, In() + "\nb\na\n...\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = RunCommand(Exe() + " " + c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        if (c.out == "?") {
            // Cuts " -q" out to get the loud command: "firstword -q x" becomes "firstword x". A
            // "?" row must therefore use the short option.
            EXPECT_EQ(result.out, RunCommand(Exe() + " " + c.arguments.substr(0, c.arguments.find(" -q")) +
                                             c.arguments.substr(c.arguments.find(" -q") + 3))
                                      .out);
        } else {
            EXPECT_EQ(result.out, c.out);
        }
    }
}

TEST_F(QuietTest, FailureStillShowsEverything) {
    test::WriteBytes(m_dir.File("unsorted.txt"), "b\na\n");
    const auto merge = RunCommand(Exe() + " merge -q " + Q("unsorted.txt") + " " + Q("sorted.txt") + " " + Q("c.txt"));
    const auto loud = RunCommand(Exe() + " merge " + Q("unsorted.txt") + " " + Q("sorted.txt") + " " + Q("c.txt"));
    EXPECT_EQ(merge.status, 1);
    EXPECT_EQ(merge.out, loud.out);
    EXPECT_EQ(merge.err, loud.err);
    // Two silent failures would also be equal, so some text is required.
    EXPECT_NE(merge.out + merge.err, "");

    const auto missing = RunCommand(Exe() + " sort -q -o " + Q("out.txt") + " " + Q("weg.txt"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("weg.txt"), std::string::npos);
}

}  // namespace
}  // namespace ft
