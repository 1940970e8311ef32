/*
 * Runs a test body in a forked child and turns its wait status into a ChildEnd. The limit helpers
 * wrap the body in a further function, so limits and signal settings are made after the fork and
 * the test process keeps its own.
 */
#include "support/childprocess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace ft::test {

pid_t StartChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // _exit: the child must not run the test program's exit handlers or flush its streams.
        int status = 125;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    return child;
}

ChildEnd WaitForChild(pid_t child) {
    int raw = 0;
    // A signal handled in the parent can interrupt the wait; EINTR therefore waits again.
    while (::waitpid(child, &raw, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ChildEnd end;
    // Only the low eight bits of the body's result arrive: 256 reads as 0.
    if (WIFEXITED(raw)) end.exitStatus = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) end.signal = WTERMSIG(raw);
    return end;
}

ChildEnd RunInChild(const std::function<int()>& body) { return WaitForChild(StartChild(body)); }

ChildEnd RunWithLimit(int resource, rlim_t limit, const std::function<int()>& body) {
    return RunInChild([&] {
        const rlimit value{limit, limit};
        // 126 keeps a refused limit apart from a body that threw, 125.
        if (::setrlimit(resource, &value) != 0) return 126;
        return body();
    });
}

ChildEnd RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
    return RunWithLimit(RLIMIT_FSIZE, bytes, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        return body();
    });
}

}  // namespace ft::test
