// The stop request of a running command. The front end sets it (Escape or closing the window in
// the dialog, Ctrl-C on the command line); the command looks at it at each progress step and then
// ends as stopped, leaving no output replaced and no temporary file behind. An atomic flag, so that
// another thread or a signal handler may set it.
#pragma once

#include <atomic>

namespace ft {

class StopToken {
public:
    void RequestStop() noexcept { m_stop.store(true, std::memory_order_relaxed); }
    void Reset() noexcept { m_stop.store(false, std::memory_order_relaxed); }
    [[nodiscard]] bool StopRequested() const noexcept { return m_stop.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_stop{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
};

// The stop request of a front end that never asks for one.
inline const StopToken& NeverStopped() {
    static const StopToken kNever;
    return kNever;
}

}  // namespace ft
