// The command line as a whole: usage errors in Dutch with the hint to --help, the version text,
// the manual page and completion that an install puts in place, and a start without a display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "framework/version.h"
#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

struct UsageCase {
    std::string name;
    std::string arguments;
    std::string message;  // standard error, whole
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, SaysWhatIsWrongInDutchWithTheHintAndExitsTwo) {
    const UsageCase& c = GetParam();
    const auto result = RunCommand(Exe() + " " + c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.message);
}

const std::string kHint = "Zie 'filetools --help' voor meer informatie.\n";
const std::string kSortHint = "Zie 'filetools sort --help' voor meer informatie.\n";
const std::string kMergeHint = "Zie 'filetools merge --help' voor meer informatie.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    ::testing::Values(
        UsageCase{"UnknownCommand", "sorteer x", "filetools: onbekende opdracht: sorteer\n" + kHint},
        UsageCase{"UnknownTopOption", "--sort", "filetools: onbekende optie: --sort\n" + kHint},
        UsageCase{"MissingInput", "sort", "filetools: INPUT ontbreekt\n" + kSortHint},
        UsageCase{"ExtraArgument", "sort a b", "filetools: een argument te veel: b\n" + kSortHint},
        UsageCase{"UnknownOption", "sort --fast a", "filetools: onbekende optie: --fast\n" + kSortHint},
        UsageCase{"OptionWithoutValue", "sort a -k", "filetools: --keys verwacht een waarde\n" + kSortHint},
        UsageCase{
            "CodeOutOfRange", "merge -c 7 a b c",
            "filetools: --code: de waarde moet een geheel getal van 1 tot en met 5 zijn, niet '7'\n" + kMergeHint},
        UsageCase{"MissingC", "merge a b", "filetools: C ontbreekt\n" + kMergeHint}),
    [](const auto& row) { return row.param.name; });

// Every numeric option reads its value as the dialog does: decimal, so "010" is ten. What is no
// decimal whole number in the option's range is a usage error that names the range.
class NumericOptionTest : public ::testing::Test {
protected:
    NumericOptionTest() {
        std::string lengths;
        for (int length = 1; length <= 12; ++length) lengths += std::string(static_cast<size_t>(length), 'x') + "\n";
        test::WriteBytes(m_dir.File("w.txt"), lengths);
        test::WriteBytes(m_dir.File("a.txt"), "a\nb\n");
        test::WriteBytes(m_dir.File("b.txt"), "b\nc\n");
        // Five characters, each in two equal lines: 32 combinations.
        test::WriteBytes(m_dir.File("pairs.txt"), "a\na\nb\nb\nc\nc\nd\nd\ne\ne\n");
    }

    struct Option {
        const char* command;
        const char* name;   // as the usage error names it
        const char* range;  // as the usage error says it
        // Runs the command with the value; returns the number it used, as digits.
        std::function<std::string(const test::CommandResult& run)> used;
        std::string arguments;  // after the value
    };

    std::string SplitMaximum(const test::CommandResult&) {
        // The file of the maximum takes the longer lines, so it is the highest one written.
        for (int max = 99; max >= 0; --max) {
            const std::string name = m_dir.File((max < 10 ? "w0" : "w") + std::to_string(max) + ".doc");
            if (test::Exists(name)) {
                RunCommand("rm -f " + ShellQuote(m_dir.Path()) + "/w*.doc");
                return std::to_string(max);
            }
        }
        return "none";
    }

    std::string MergeCode(const test::CommandResult&) {
        const std::string c = test::ReadBytes(m_dir.File("c.txt"));
        const char* outputs[] = {"a\n", "a\nc\n", "b\n", "a\nb\nc\n", "a\nb\nb\nc\n"};
        for (int code = 1; code <= 5; ++code) {
            if (c == outputs[code - 1]) return std::to_string(code);
        }
        return "none";
    }

    std::string CombineMaximum(const test::CommandResult& run) {
        const size_t at = run.out.rfind("Klaar, ");
        if (at == std::string::npos) return "none";
        return run.out.substr(at + 7, run.out.find(' ', at + 7) - at - 7);
    }

    test::TempDir m_dir;
};

TEST_F(NumericOptionTest, ValuesAreDecimalWholeNumbersInTheOptionsRange) {
    const std::string a = ShellQuote(m_dir.File("a.txt"));
    const std::string b = ShellQuote(m_dir.File("b.txt"));
    const Option options[] = {
        {"split", "--max", "2 tot en met 99", [this](const auto& run) { return SplitMaximum(run); },
         ShellQuote(m_dir.File("w.txt"))},
        {"merge", "--code", "1 tot en met 5", [this](const auto& run) { return MergeCode(run); },
         a + " " + b + " " + ShellQuote(m_dir.File("c.txt"))},
        {"combine", "--max", "0 of meer", [this](const auto& run) { return CombineMaximum(run); },
         ShellQuote(m_dir.File("pairs.txt"))},
    };
    const char* const kUsage = "usage";
    const struct {
        std::string value;
        const char* split;  // the number used, or kUsage
        const char* merge;
        const char* combine;
    } cases[] = {
        {"010", "10", kUsage, "10"},
        {"08", "8", kUsage, "8"},
        {"05", "5", "5", "5"},
        {"0x10", kUsage, kUsage, kUsage},
        {"-1", kUsage, kUsage, kUsage},
        {"+5", "5", "5", "5"},
        {" 5", "5", "5", "5"},
        {"5 ", kUsage, kUsage, kUsage},
        {"1e1", kUsage, kUsage, kUsage},
        {"", kUsage, kUsage, kUsage},
        // Beyond 64 bits: out of range, and for a maximum of combinations no limit at all.
        {"99999999999999999999", kUsage, kUsage, "32"},
    };
    for (const auto& c : cases) {
        const char* expected[] = {c.split, c.merge, c.combine};
        for (size_t i = 0; i < std::size(options); ++i) {
            const Option& option = options[i];
            SCOPED_TRACE(std::string(option.command) + " " + option.name + " '" + c.value + "'");
            const auto run = RunCommand(Exe() + " " + option.command + " " + option.name + " " + ShellQuote(c.value) +
                                        " " + option.arguments);
            if (std::string(expected[i]) == kUsage) {
                EXPECT_EQ(run.status, 2);
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(run.err, "filetools: " + std::string(option.name) + ": de waarde moet een geheel getal van " +
                                       option.range + " zijn, niet '" + c.value + "'\nZie 'filetools " +
                                       option.command + " --help' voor meer informatie.\n");
            } else {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(option.used(run), expected[i]);
            }
        }
    }
}

TEST(CommandLineTest, VersionNamesTheProgramAndItsTerms) {
    const auto result = RunCommand(Exe() + " --version");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "filetools " + std::string(kVersion) +
                              "\nCopyright (C) 2026 het team van filetools. Er is GEEN GARANTIE, voor zover de wet dat "
                              "toestaat.\n");
}

TEST(CommandLineTest, WithoutCommandOrDisplayItSaysSoInsteadOfAborting) {
    const std::string expected =
        "filetools: het dialoogvenster heeft een grafische omgeving nodig, en die is er hier niet.\n"
        "De opdrachten werken ook zonder: zie 'filetools --help'.\n";
    auto result = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Exe());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, expected);

    // A display that is named but cannot be reached.
    test::TempDir runtime;
    result = RunCommand("env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 XDG_RUNTIME_DIR=" +
                        ShellQuote(runtime.Path()) + " " + Exe());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
}

TEST(CommandLineTest, InstallPutsTheManualPageAndTheCompletionInPlace) {
    test::TempDir prefix;
    const auto install =
        RunCommand("cmake --install " + ShellQuote(FILETOOLS_BUILD_DIR) + " --prefix " + ShellQuote(prefix.Path()));
    ASSERT_EQ(install.status, 0) << install.err;

    // The installed program, and the manual page headed with the same version.
    const auto version = RunCommand(ShellQuote(prefix.File("bin/filetools")) + " --version");
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "filetools " + std::string(kVersion));
    const std::string page = prefix.File("share/man/man1/filetools.1");
    EXPECT_NE(test::ReadBytes(page).find("\"filetools " + std::string(kVersion) + "\""), std::string::npos);
    const auto man = RunCommand("MANWIDTH=100 man -l " + ShellQuote(page));
    ASSERT_EQ(man.status, 0) << man.err;
    for (const char* command : {"sort", "merge", "split", "freq", "fold", "firstword", "lettersort", "anagram",
                                "combine", "preview", "AFSLUITSTATUS", "VOORBEELDEN"}) {
        EXPECT_NE(man.out.find(command), std::string::npos) << command;
    }

    const std::string completion = prefix.File("share/bash-completion/completions/filetools");
    const auto words = RunCommand("bash -c " + ShellQuote(". " + ShellQuote(completion) +
                                                          "; COMP_WORDS=(filetools sort --sh); COMP_CWORD=2; "
                                                          "_filetools; echo \"${COMPREPLY[*]}\""));
    EXPECT_EQ(words.out, "--show-equal\n");
}

// "-" is standard input for an input and standard output for an output; every byte comes through.
TEST(StandardStreamTest, DashReadsStandardInputAndWritesStandardOutput) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, std::string("b\0x\r\na\r\nb\0x\r\nc", 14));
    // Sorted to standard output without -o, since standard input cannot be written back to.
    auto result = RunCommand(Exe() + " sort - < " + ShellQuote(in));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string("a\r\nb\0x\r\nc\r\n", 11));
    result = RunCommand("cat " + ShellQuote(in) + " | " + Exe() + " sort --keep-equal -o - -");
    EXPECT_EQ(result.out, std::string("a\r\nb\0x\r\nb\0x\r\nc\r\n", 16));

    // Standard output that is a file opened for appending keeps what it had.
    const std::string out = dir.File("out.txt");
    test::WriteBytes(out, "earlier\n");
    result = RunCommand("printf 'q\\np\\n' | " + Exe() + " sort -o - - >> " + ShellQuote(out));
    EXPECT_EQ(test::ReadBytes(out), "earlier\np\nq\n");

    // The merge: one input from a pipe, C alone on standard output, the counts on standard error.
    const std::string b = dir.File("b.txt");
    test::WriteBytes(b, "b\nz\n");
    result = RunCommand("printf 'a\\nb\\n' | " + Exe() + " merge -c 3 - " + ShellQuote(b) + " -");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "b\n");
    EXPECT_NE(result.err.find("Aantal records C: 1\n"), std::string::npos);
}

TEST(StandardStreamTest, MergeCannotReadBothInputsFromStandardInput) {
    const auto result = RunCommand(Exe() + " merge - - c.txt < /dev/null");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "filetools: A en B kunnen niet allebei de standaardinvoer (-) zijn\n"
              "Zie 'filetools merge --help' voor meer informatie.\n");
}

// The status stays as the dialog shows it; the command line adds the system's reason. The test
// runs as root, so the file is read as another user.
TEST(FileProblemTest, AnUnreadableInputIsToldApartFromAMissingOne) {
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string secret = dir.File("geheim.txt");
    test::WriteBytes(secret, "x\n");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const std::string asNobody = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    auto result = RunCommand("LC_ALL=C " + asNobody + Exe() + " sort -o " + ShellQuote(dir.File("uit.txt")) + " " +
                             ShellQuote(secret));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Invoerbestand is er niet\nfiletools: " + secret + ": Permission denied\n");

    result = RunCommand("LC_ALL=C " + Exe() + " sort " + ShellQuote(dir.File("lijst.txt")));
    EXPECT_EQ(result.err,
              "Invoerbestand is er niet\nfiletools: " + dir.File("lijst.txt") + ": No such file or directory\n");
}

// An output that cannot be created or written: the command's own texts as before, then the
// system's reason for it, whether the open, a write or the rename failed.
TEST(FileProblemTest, AnOutputThatCannotBeWrittenGetsTheReason) {
    test::TempDir dir;
    const std::string in = ShellQuote(dir.File("in.txt"));
    test::WriteBytes(dir.File("in.txt"), "b\na\n");
    test::WriteBytes(dir.File("in2.txt"), "b\nc\n");
    const std::string folder = dir.File("map");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    struct Case {
        std::string arguments;
        std::string err;
    } cases[] = {
        {"sort -o /dev/full " + in,
         "Uitvoerbestand kan niet geschreven worden\nfiletools: /dev/full: No space left on device\n"},
        {"merge -c 5 " + ShellQuote(dir.File("in2.txt")) + " " + ShellQuote(dir.File("in2.txt")) + " /dev/full",
         "Oei: Bestand /dev/full niet te schrijven\nSamenvoegen afgebroken\n"
         "filetools: /dev/full: No space left on device\n"},
        {"merge -c 5 " + in + " " + ShellQuote(dir.File("in2.txt")) + " " + ShellQuote(folder),
         "Oei: Bestand " + folder + " niet te schrijven\nSamenvoegen afgebroken\nfiletools: " + folder +
             ": Is a directory\n"},
        {"fold -o " + ShellQuote(folder) + " " + in,
         "Fout bij openen uitvoerbestand: " + folder + "\nfiletools: " + folder + ": Is a directory\n"},
        {"fold -o /dev/full " + in,
         "Fout bij schrijven uitvoerbestand: /dev/full\nfiletools: /dev/full: No space left on device\n"},
    };
    for (const Case& c : cases) {
        const auto result = RunCommand("LC_ALL=C " + Exe() + " " + c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
    }

    // The split writes beside its input; a folder the user may not write to refuses each file
    // (the test runs as root, so the split runs as another user).
    test::WriteBytes(dir.File("w.txt"), "ab\nc\n");
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const std::string asNobody = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    const auto result = RunCommand("LC_ALL=C " + asNobody + Exe() + " split " + ShellQuote(dir.File("w.txt")));
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "filetools: " + dir.File("w02.doc") + ": Permission denied\n");
}

}  // namespace
}  // namespace ft
