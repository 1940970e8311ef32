// Standard output and standard error are checked to the end: a report that cannot be written
// (a full disk, a closed stream) makes the command fail with the reason, and an output file is
// still committed only when it was written completely. On a terminal the progress bar makes way
// for the report.
#include "cli/consoleoperations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

TEST(ConsoleOutputTest, FailingStandardOutputFailsTheCommand) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("uit.txt");
    test::WriteBytes(in, "b\na\nb\na\n");
    const struct {
        std::string command;
        std::string err;
    } cases[] = {
        {" sort --show-equal -o " + ShellQuote(out) + " " + ShellQuote(in) + " >/dev/full",
         "Sorteren klaar, aantal records: 4 -> 2\nfiletools: schrijffout: No space left on device\n"},
        {" preview " + ShellQuote(in) + " >/dev/full", "filetools: schrijffout: No space left on device\n"},
        {" preview " + ShellQuote(in) + " >&-", "filetools: schrijffout: Bad file descriptor\n"},
        {" --help >/dev/full", "filetools: schrijffout: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunCommand(Exe() + c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
    EXPECT_EQ(test::ReadBytes(out), "a\nb\n") << "the sorted file was written completely";
}

// Where standard error fails too, nothing can be said, but the status still tells.
TEST(ConsoleOutputTest, FailingStandardErrorFailsTheCommand) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "a\n");
    const auto result = RunCommand(Exe() + " preview " + ShellQuote(in) + " >/dev/full 2>/dev/full");
    EXPECT_EQ(result.status, 1);
    const auto sort = RunCommand(Exe() + " sort " + ShellQuote(in) + " 2>/dev/full");
    EXPECT_EQ(sort.status, 1);
    EXPECT_EQ(test::ReadBytes(in), "a\n");
}

// A standard output that was closed and is never written is no failure.
TEST(ConsoleOutputTest, ClosedStandardOutputThatIsNotWrittenIsFine) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "b\na\n");
    const auto result = RunCommand(Exe() + " sort -o " + ShellQuote(in) + " " + ShellQuote(in) + " >&-");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Sorteren klaar, aantal records: 2 -> 2\n");
    EXPECT_EQ(test::ReadBytes(in), "a\nb\n");
}

// A pseudo-terminal whose far end the test reads: what a user would see on the screen.
class PseudoTerminal {
public:
    PseudoTerminal() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
        const int slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        if (slave < 0) return;
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);  // bytes as written, no "\r" added before a newline
        ::tcsetattr(slave, TCSANOW, &raw);
        m_stream = ::fdopen(slave, "w");
    }
    ~PseudoTerminal() {
        if (m_stream != nullptr) std::fclose(m_stream);
        if (m_master >= 0) ::close(m_master);
    }
    std::FILE* Stream() const { return m_stream; }

    // Everything written so far.
    std::string Screen() {
        std::fflush(m_stream);
        std::string bytes;
        char buffer[4096];
        pollfd ready{m_master, POLLIN, 0};
        while (::poll(&ready, 1, 100) > 0) {
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

private:
    int m_master = -1;
    std::FILE* m_stream = nullptr;
};

// A report line never stands glued to the progress bar: the bar is taken off the line first and
// drawn again at the next move.
TEST(ConsoleProgressBarTest, ReportLineOnTheTerminalClearsTheBarFirst) {
    PseudoTerminal terminal;
    ASSERT_NE(terminal.Stream(), nullptr);
    const std::string bar99 = "\r[" + std::string(39, '#') + " ]  99%";
    const std::string clear = "\r\033[K";
    ConsoleProgressBar progress(terminal.Stream());
    ConsoleReportBox report(terminal.Stream(), &progress);

    progress.SetPos(99);
    report.AddString("Aantal records lengte  1: 1498");
    EXPECT_EQ(terminal.Screen(), bar99 + clear + "Aantal records lengte  1: 1498\n");

    progress.SetPos(99);
    const std::string_view lines[] = {"a", "b"};
    report.AddStrings(lines);
    EXPECT_EQ(terminal.Screen(), bar99 + clear + "a\nb\n");

    report.AddString("c");
    EXPECT_EQ(terminal.Screen(), "c\n") << "no bar on the screen, nothing to clear";
    progress.Clear();
    EXPECT_EQ(terminal.Screen(), "");
}

}  // namespace
}  // namespace ft
