// Pieces of one sort waiting for a thread, and the count of threads waiting for a piece. The
// last piece given is the first taken. A thread joins before it takes its first piece, so a
// thread that could not be started is never waited for; a thread that fails stops them all.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace ft {

template <typename Piece>
class SharedWork {
public:
    void Join() {
        std::lock_guard lock(m_mutex);
        ++m_threads;
    }

    // Takes a waiting piece; false when every thread is idle and none is left, or work stopped.
    bool Take(Piece& piece) {
        std::unique_lock lock(m_mutex);
        ++m_idle;
        m_idleHint.store(m_idle, std::memory_order_relaxed);
        m_changed.wait(lock, [&] { return m_stopped || !m_pieces.empty() || m_idle == m_threads; });
        if (m_stopped || m_pieces.empty()) {
            m_changed.notify_all();
            return false;
        }
        piece = m_pieces.back();
        m_pieces.pop_back();
        --m_idle;
        m_idleHint.store(m_idle, std::memory_order_relaxed);
        return true;
    }

    void Give(const Piece& piece) {
        {
            std::lock_guard lock(m_mutex);
            m_pieces.push_back(piece);
        }
        m_changed.notify_one();
    }

    // Gives several pieces at once; the last of them is taken first.
    void GiveAll(const std::vector<Piece>& pieces) {
        {
            std::lock_guard lock(m_mutex);
            m_pieces.insert(m_pieces.end(), pieces.begin(), pieces.end());
        }
        m_changed.notify_all();
    }

    // Ends the work of every thread: one of them could not go on (memory ran out).
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
    }

    bool SomeoneIdle() const { return m_idleHint.load(std::memory_order_relaxed) > 0; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Piece> m_pieces;
    int m_threads = 0;
    int m_idle = 0;
    bool m_stopped = false;
    std::atomic<int> m_idleHint{0};
};

}  // namespace ft
