// The report box a command sees while it runs on its own thread: it only gathers the lines, under
// a lock, and the window's thread moves them into the real report box now and then (DrainInto),
// so no widget is touched from the command's thread. The lines lie back to back in batches, a
// few bytes of bookkeeping per line, and a drain takes a bounded number of them at a time, so
// that the window keeps answering while a report of millions of lines comes in. The lock is
// held for one batch at a time, never for a whole report, and a command that adds lines faster
// than the window takes them waits while kMaxWaitingBytes are waiting: the lines then live once,
// in the window's report box, rather than twice.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/reportbox.h"

namespace ft {

class ReportRelay : public ReportBox {
public:
    // On the command's thread.
    void ResetContent() override;
    void AddString(std::string_view text) override;
    void AddStrings(std::span<const std::string_view> texts) override;

    // On the window's thread: a reset asked for since the last drain, then at most `maxLines`
    // lines in the order they were added. True when lines are still waiting.
    bool DrainInto(ReportBox& box, size_t maxLines);
    // Forgets everything waiting (before a command starts).
    void Clear();
    // From now until the next Clear, lines are dropped rather than waited with: the window no
    // longer takes them (it is waiting for the command's thread to end).
    void Abandon();

    static constexpr size_t kMaxWaitingBytes = size_t{32} << 20;
    // What the lines that wait for the window take now.
    size_t WaitingBytes() const {
        std::lock_guard lock(m_mutex);
        return m_waitingBytes;
    }

private:
    struct Batch {
        std::string bytes;
        std::vector<size_t> ends;  // where each line ends in `bytes`
    };
    static constexpr size_t kBatchLines = 1 << 14;

    void AddLocked(std::string_view text);
    // Adds `texts`, all of one batch's worth at most, once the window has taken enough.
    void AddWhenRoom(std::span<const std::string_view> texts);

    mutable std::mutex m_mutex;
    std::condition_variable m_taken;  // the window took lines, or no longer takes them
    bool m_reset = false;
    bool m_abandoned = false;
    size_t m_waitingBytes = 0;
    std::deque<Batch> m_batches;
};

}  // namespace ft
