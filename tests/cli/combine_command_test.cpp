// End-to-end runs of `filetools combine`.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/childprocess.h"
#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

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

// é and è share their first byte: two columns as UTF-8, three (one shared) as bytes.
TEST(CombineCommandTest, EncodingDecidesWhatACharacterIs) {
    test::TempDir dir;
    const std::string utf8 = dir.File("utf8.txt");
    const std::string latin1 = dir.File("latin1.txt");
    test::WriteBytes(utf8, "\xC3\xA9\n\xC3\xA8\n");
    test::WriteBytes(latin1, "\xE9\n\xE8\n");
    const struct {
        std::string arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {ShellQuote(utf8), 0, "Start combineren tekens\n\xC3\xA9 \xC3\xA8\nKlaar, 1 regels\n", ""},
        {"--encoding utf-8 " + ShellQuote(utf8), 0, "Start combineren tekens\n\xC3\xA9 \xC3\xA8\nKlaar, 1 regels\n",
         ""},
        {"--encoding bytes " + ShellQuote(utf8), 0, "Start combineren tekens\nGeen resultaat gevonden\n", ""},
        {ShellQuote(latin1), 0, "Start combineren tekens\n\xE9 \xE8\nKlaar, 1 regels\n", ""},
        {"--encoding utf-8 " + ShellQuote(latin1), 1, "Start combineren tekens\n",
         "Oei: Bestand " + latin1 + " is geen geldige UTF-8\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = RunCommand(Exe() + " combine " + c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(RunCommand(Exe() + " combine --encoding latin1 " + ShellQuote(utf8)).status, 2);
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

// `filetools combine INPUT` in a child process of its own, standard input from a pipe that the
// test holds open and writes nothing to, standard output into a file: a SIGINT reaches it
// alone, as Ctrl-C reaches the program in the terminal's foreground.
class CombineProcess {
public:
    CombineProcess(const std::string& input, const std::string& out) {
        test::WriteBytes(out, "");
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
        m_stdinWriter = pipeEnds[1];
        m_pid = test::StartChild([&] {
            const int outFd = ::open(out.c_str(), O_WRONLY);
            if (outFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 || ::dup2(pipeEnds[0], STDIN_FILENO) < 0) return 126;
            ::close(pipeEnds[1]);
            ::execl(FILETOOLS_EXE, "filetools", "combine", input.c_str(), static_cast<char*>(nullptr));
            return 127;
        });
        ::close(pipeEnds[0]);
    }
    ~CombineProcess() {
        ::close(m_stdinWriter);
        if (m_reaped) return;
        ::kill(m_pid, SIGKILL);
        test::WaitForChild(m_pid);
    }
    CombineProcess(const CombineProcess&) = delete;
    CombineProcess& operator=(const CombineProcess&) = delete;

    // True once the program catches SIGINT (a signal sent before would end it by default).
    bool CatchesInterrupt() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
        }
        return false;
    }

    // Sends SIGINT and waits until the program ends (killed after a minute).
    test::ChildEnd Interrupt() {
        ::kill(m_pid, SIGINT);
        for (int waited = 0; waited < 600 && !HasEnded(); ++waited) Pause();
        if (!HasEnded()) ::kill(m_pid, SIGKILL);
        m_reaped = true;
        return test::WaitForChild(m_pid);
    }

    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

private:
    bool HasEnded() const {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == m_pid;
    }

    pid_t m_pid = -1;
    int m_stdinWriter = -1;
    bool m_reaped = false;
};

// A real SIGINT, as the terminal sends it on Ctrl-C: during the search (2^28 combinations, a
// minute's work for an optimised build, far more than are found before it comes) and while
// standard input is still waited for.
TEST(CombineCommandTest, InterruptListsWhatWasFoundAndExitsAsInterrupted) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, PairedLines(28));
    const std::string out = dir.File("out.txt");
    {
        CombineProcess search(path, out);
        // Found combinations reach the file within a quarter of a second.
        for (int waited = 0; waited < 600 && std::filesystem::file_size(out) < 100; ++waited) CombineProcess::Pause();
        ASSERT_TRUE(search.CatchesInterrupt());
        const test::ChildEnd end = search.Interrupt();
        EXPECT_EQ(end.exitStatus, 130);
        const size_t found = StoppedListing(test::ReadBytes(out));
        EXPECT_GT(found, 0u);
        EXPECT_LT(found, size_t{1} << 28);
    }
    {
        CombineProcess reading("-", out);
        for (int waited = 0; waited < 600 && !reading.CatchesInterrupt(); ++waited) CombineProcess::Pause();
        CombineProcess::Pause();  // into the read that waits for the pipe
        const test::ChildEnd end = reading.Interrupt();
        EXPECT_EQ(end.exitStatus, 130);
        EXPECT_EQ(test::ReadBytes(out), "Start combineren tekens\nKlaar, 0 regels\n");
    }
}

}  // namespace
}  // namespace ft
