// Runs a piece of a test in a forked child process, for what a test must not do to itself: a
// limit on file size or memory, a signal, another user id. The child ends with the piece's result.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>

namespace ft::test {

// How a child process ended: with an exit status, or killed by a signal.
struct ChildEnd {
    int exitStatus = -1;  // -1 when a signal ended it
    int signal = 0;       // 0 when it exited
};

// Forks and runs `body` in the child, which exits with its result (125 if it throws).
pid_t StartChild(const std::function<int()>& body);

// Waits until the child ends.
ChildEnd WaitForChild(pid_t child);

// StartChild, then WaitForChild.
ChildEnd RunInChild(const std::function<int()>& body);

// The same with the child's limit on `resource` (RLIMIT_AS, RLIMIT_FSIZE, ...) set to `limit`.
ChildEnd RunWithLimit(int resource, rlim_t limit, const std::function<int()>& body);

// The same with every file the child writes limited to `bytes`, and SIGXFSZ ignored, so that a
// write beyond the limit fails (EFBIG) as a write to a full disk does.
ChildEnd RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body);

}  // namespace ft::test
