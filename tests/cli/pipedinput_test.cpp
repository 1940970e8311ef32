// A UTF-8 input that comes through a pipe (standard input, a FIFO) runs in UTF-8 mode, as the same
// file named does: sort, fold, lettersort and split read it into a copy and settle the mode there.
#include <gtest/gtest.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

// Two-, three- and four-byte characters where the character keys, the letters, the folded
// letters and the lengths differ from the bytes.
const std::string kUtf8Words =
    "x\xC3\xA9z\nxab\n\xC3\xA9"
    "ab\nA\xC3\xAF"
    "da\nAida\n\xE2\x82\xAC"
    "5\nz\xF0\x9F\x98\x80y\n";

struct PipedCase {
    const char* name;
    std::string command;  // "IN" stands for the input
};

void PrintTo(const PipedCase& c, std::ostream* out) { *out << c.name; }

class PipedInputTest : public ::testing::TestWithParam<PipedCase> {
protected:
    std::string Run(const std::string& input, const std::string& prefix = "") {
        std::string command = GetParam().command;
        command.replace(command.find("IN"), 2, input);
        const auto result = RunCommand(prefix + Exe() + " " + command);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }

    test::TempDir m_dir;
};

TEST_P(PipedInputTest, GivesWhatTheFileNamedGives) {
    const std::string path = m_dir.File("woorden.txt");
    test::WriteBytes(path, kUtf8Words);
    const std::string named = Run(ShellQuote(path));
    EXPECT_EQ(Run("-", "cat " + ShellQuote(path) + " | "), named);
    EXPECT_EQ(Run("-", "< " + ShellQuote(path) + " "), named);
    // The input is one where UTF-8 mode makes a difference.
    EXPECT_NE(Run("--encoding bytes " + ShellQuote(path)), named);
}

INSTANTIATE_TEST_SUITE_P(Commands, PipedInputTest,
                         ::testing::Values(PipedCase{"sort", "sort -k 2,1 --keep-equal IN"},
                                           PipedCase{"fold", "fold -o - IN"}, PipedCase{"lettersort", "lettersort IN"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The split builds its output names from the input's, so its pipe is a FIFO with a name.
TEST(PipedSplitTest, FifoGivesWhatTheFileNamedGives) {
    test::TempDir dir;
    const std::string named = dir.File("woorden.txt");
    const std::string fifo = dir.File("fifo.txt");
    test::WriteBytes(named, kUtf8Words);
    ASSERT_EQ(RunCommand("mkfifo " + ShellQuote(fifo)).status, 0);
    auto result = RunCommand("cat " + ShellQuote(named) + " > " + ShellQuote(fifo) + " & " + Exe() + " split -m 9 " +
                             ShellQuote(fifo));
    EXPECT_EQ(result.status, 0) << result.err;
    result = RunCommand(Exe() + " split -m 9 " + ShellQuote(named));
    EXPECT_EQ(result.status, 0) << result.err;
    for (int length = 0; length <= 9; ++length) {
        const std::string suffix = (length < 10 ? "0" : "") + std::to_string(length) + ".doc";
        const bool exists = test::Exists(dir.File("woorden" + suffix));
        EXPECT_EQ(test::Exists(dir.File("fifo" + suffix)), exists) << length;
        if (exists) {
            EXPECT_EQ(test::ReadBytes(dir.File("fifo" + suffix)), test::ReadBytes(dir.File("woorden" + suffix)))
                << length;
        }
    }
    EXPECT_TRUE(test::Exists(dir.File("woorden04.doc")));  // Aïda, in characters
}

}  // namespace
}  // namespace ft
