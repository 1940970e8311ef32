// `filetools sort --show-equal` prints the left-out records while the output is being written,
// in memory and beyond the memory budget alike. The output is a FIFO that the test does not read
// until report lines have come: the sort then blocks on the output long before its end, so a
// sort that kept the left-out records until the output was written would print none by then.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::ShellQuote;

// Many copies of one line, which sort first and are left out, then unique lines enough to fill
// the output's buffer and the FIFO many times over.
constexpr int kCopies = 100000;
constexpr int kUnique = 400000;

std::string Input() {
    std::string text;
    for (int i = 0; i < kUnique; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "b%07d\n", kUnique - i);
        text += line;
        if (i < kCopies) text += "aaa\n";
    }
    return text;
}

// A command running under the shell with its standard output in a pipe.
struct Running {
    pid_t pid = -1;
    int out = -1;
};

Running Start(const std::string& command) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads what `fd` has now into `into`; false once it has ended.
bool ReadSome(int fd, std::string& into) {
    char buffer[1 << 16];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) into.append(buffer, static_cast<size_t>(got));
    return got != 0;
}

class ShowEqualStreamTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShowEqualStreamTest, LeftOutRecordsArePrintedWhileTheOutputIsWritten) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string fifo = dir.File("uit.fifo");
    test::WriteBytes(in, Input());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened before the sort, so that the sort's open does not wait; read only later.
    const int output = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(output, 0);
    const Running sort = Start(Exe() + " sort --show-equal " + GetParam() + " -T " + ShellQuote(dir.Path()) + " -o " +
                               ShellQuote(fifo) + " " + ShellQuote(in) + " 2>/dev/null");
    ASSERT_GT(sort.pid, 0);

    // Report lines come while nothing of the output has been read. The wait is only a bound
    // for a sort that never prints them: it is the failure.
    std::string report;
    pollfd watch{sort.out, POLLIN, 0};
    while (report.size() < size_t{4} * 1000 && ::poll(&watch, 1, 60000) == 1) {
        if (!ReadSome(sort.out, report)) break;
    }
    EXPECT_GE(report.size(), 4u * 1000) << "no report lines while the output waits";

    // Then both are read to their end.
    std::string sorted;
    bool outputOpen = true;
    bool reportOpen = true;
    while (outputOpen || reportOpen) {
        pollfd both[2] = {{output, POLLIN, 0}, {sort.out, POLLIN, 0}};
        if (::poll(both, 2, 60000) <= 0) break;
        if (outputOpen && (both[0].revents & (POLLIN | POLLHUP)) != 0) outputOpen = ReadSome(output, sorted);
        if (reportOpen && (both[1].revents & (POLLIN | POLLHUP)) != 0) reportOpen = ReadSome(sort.out, report);
    }
    ::close(output);
    ::close(sort.out);
    int status = 0;
    ::waitpid(sort.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string left;
    for (int i = 1; i < kCopies; ++i) left += "aaa\n";
    EXPECT_EQ(report, left);
    EXPECT_EQ(sorted.size(), 4 + kUnique * 9u);
    EXPECT_EQ(sorted.substr(0, 13), "aaa\nb0000001\n");
    // Nothing but the input and the FIFO: no temporary file, no run.
    const auto entries = std::filesystem::directory_iterator(dir.Path());
    EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 2);
}

// In memory, and in runs merged at the end (a budget far below the input's 4.8 MB).
INSTANTIATE_TEST_SUITE_P(Budgets, ShowEqualStreamTest, ::testing::Values("", "-S 2M"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             return std::string(row.param).empty() ? std::string("InMemory") : std::string("Spilled");
                         });

}  // namespace
}  // namespace ft
