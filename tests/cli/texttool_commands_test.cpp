// End-to-end runs of `filetools firstword`, `lettersort` and `anagram`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Runs the text commands on small word lists and compares their whole output. Successful reports
// are rows of command, input and expected text, fed to one parameterised test. Separate tests
// cover inputs that cannot be read and the choice of encoding, where one command line is repeated
// for several commands.
struct CommandCase {
    std::string command;
    std::string input;
    std::string out;
};

// GoogleTest finds this overload through the type's namespace and uses it to show a row by its
// command.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.command; }

class TextToolCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(TextToolCommandTest, PrintsTheReportAndSucceeds) {
    test::TempDir dir;
    const std::string path = dir.File("woorden.txt");
    test::WriteBytes(path, GetParam().input);
    const auto result = RunCommand(Exe() + " " + GetParam().command + " " + ShellQuote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
}

// The command also names the test, so each may occur once and must consist of letters, digits or
// underscores. In the anagram row "x" has no partner and is dropped, and the pair comes before the
// group of three. In the lettersort row the space of "de kat" sorts first, and the lone \xE9, not
// valid UTF-8, is kept as a byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToolCommandTest,
    ::testing::Values(
        CommandCase{"firstword",
                    "appel\r\nappel boom\r\nappel taart\r\nbanaan\r\ncitroen geel\r\ncitroen groen\r\ndruif\r\n",
                    "appel\nappel boom\nappel taart\n3\ncitroen geel\ncitroen groen\n2\n"},
        CommandCase{"lettersort", "Anagram\nde kat\ncaf\xE9\n\n",
                    "Start lettercobineren\nAaagmnr\n adekt\nacf\xE9\n\n"},
        CommandCase{"anagram", "regen\nneger\nabc\nx\ngenre\ncab\n", " 2: abc cab \n 3: genre neger regen \n"}),
    [](const auto& row) { return row.param.command; });

TEST(TextToolCommandTest, UnreadableInputFailsWithAMessage) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    for (const std::string command : {"firstword", "lettersort", "anagram"}) {
        const auto result = RunCommand(Exe() + " " + command + " " + ShellQuote(missing));
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.out, "") << command;
        EXPECT_EQ(result.err, "filetools: " + missing + ": No such file or directory\n") << command;
        // A folder exists but cannot be read as a file, so it gets its own system message and the
        // same status 1.
        const auto folder = RunCommand(Exe() + " " + command + " " + ShellQuote(dir.Path()));
        EXPECT_EQ(folder.status, 1) << command;
        EXPECT_EQ(folder.err, "filetools: " + dir.Path() + ": Is a directory\n") << command;
    }
}

// `--encoding`: every text tool refuses a file that is not UTF-8 under utf-8, and reads a UTF-8
// file as characters under auto and as bytes under bytes.
TEST(TextToolCommandTest, EncodingChoosesHowTheTextIsRead) {
    test::TempDir dir;
    const std::string bad = dir.File("bad.txt");
    // The first line is valid: C3 A9 is one character. In the second, EF opens a three-byte
    // sequence, but a plain "v" follows, so the file as a whole is invalid.
    test::WriteBytes(bad, "caf\xC3\xA9\nna\xEFve\n");
    for (const std::string& command :
         std::vector<std::string>{"lettersort", "anagram", "freq", "split", "preview", "fold -o " + dir.File("uit")}) {
        const auto result =
            RunCommand(ShellQuote(FILETOOLS_EXE) + " " + command + " --encoding utf-8 " + ShellQuote(bad));
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.err, "Oei: Bestand " + bad + " is geen geldige UTF-8\n") << command;
    }
    const std::string good = dir.File("goed.txt");
    test::WriteBytes(good, "caf\xC3\xA9\n");
    const std::string sort = ShellQuote(FILETOOLS_EXE) + " lettersort ";
    EXPECT_EQ(RunCommand(sort + ShellQuote(good)).out, "Start lettercobineren\nacf\xC3\xA9\n");
    // As bytes, C3 A9 are two separate letters and A9 sorts before C3, so the character is torn
    // apart; the run above keeps it whole.
    EXPECT_EQ(RunCommand(sort + "--encoding=bytes " + ShellQuote(good)).out, "Start lettercobineren\nacf\xA9\xC3\n");
    const auto wrong = RunCommand(sort + "--encoding latin1 " + ShellQuote(good));
    // An unknown encoding is a usage error with status 2, while a file that does not match a known
    // one gives 1.
    EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace ft
