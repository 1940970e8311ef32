// End-to-end runs of `filetools fold`.
#include <gtest/gtest.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Runs the fold command as a process of its own on files in a temporary folder and checks the exit
// status, the messages and the bytes written. Two runs succeed, one of them reading a pipe, and
// the others must be refused. Status 2 marks a call that is wrong in itself, status 1 a file that
// cannot be used.
TEST(FoldCommandTest, FoldsIntoTheDefaultOutput) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    // C9 and E9 each become a plain e, hence the count of 2; the pair C3 A7 passes unchanged and
    // uncounted.
    test::WriteBytes(in, "\xC9\xE9n\r\nca\xC3\xA7\r\n");
    const auto result = RunCommand(Exe() + " fold " + ShellQuote(in));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Invoer: " + in + "\nUitvoer: " + in +
                              "d\nAantal records: 2\nAantal gewijzigde diakritische tekens: 2\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadBytes(in + "d"), "een\r\nca\xC3\xA7\r\n");
}

TEST(FoldCommandTest, StandardInputNeedsAnOutput) {
    test::TempDir dir;
    const std::string out = dir.File("uit.txt");
    const auto folded = RunCommand("printf '\\351\\n' | " + Exe() + " fold -o " + ShellQuote(out) + " -");
    EXPECT_EQ(folded.status, 0);
    EXPECT_EQ(test::ReadBytes(out), "e\n");
    const auto refused = RunCommand("printf 'x\\n' | " + Exe() + " fold -");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    // The default name, the input's name plus d, would here have been a file -d in the working
    // folder.
    EXPECT_FALSE(test::Exists("-d"));
}

TEST(FoldCommandTest, OutputThatIsTheInputIsRefused) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    test::WriteBytes(in, "\xE9\n");
    // The same file under another spelling, as /tmp/x/../x/w.txt for /tmp/x/w.txt, so that
    // comparing the names as text would not notice it.
    const std::string same = dir.Path() + "/../" + dir.Path().substr(dir.Path().rfind('/') + 1) + "/w.txt";
    const auto result = RunCommand(Exe() + " fold -o " + ShellQuote(same) + " " + ShellQuote(in));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Invoer: " + in + "\nUitvoer: " + same + "\n");
    EXPECT_EQ(result.err, "Fout bij openen uitvoerbestand: " + same + "\n");
    EXPECT_EQ(test::ReadBytes(in), "\xE9\n");
}

TEST(FoldCommandTest, MissingInputIsRefused) {
    test::TempDir dir;
    const std::string missing = dir.File("weg.txt");
    const auto result =
        RunCommand(Exe() + " fold --output " + ShellQuote(dir.File("uit.txt")) + " " + ShellQuote(missing));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Invoer: " + missing + "\nUitvoer: " + dir.File("uit.txt") + "\n");
    // The command's own message comes first, then the system's reason.
    EXPECT_EQ(result.err, "Fout bij openen invoerbestand: " + missing + "\nfiletools: " + missing +
                              ": No such file or directory\n");
    EXPECT_FALSE(test::Exists(dir.File("uit.txt")));
}

}  // namespace
}  // namespace ft
