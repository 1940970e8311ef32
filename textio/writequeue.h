// Full output buffers on their way to a file, so that a thread other than the one that fills
// them can make the write() calls. The filling thread hands over each full buffer and gets an
// empty one back; any thread may write the oldest queued buffer with WriteOne. One buffer is
// written at a time, oldest first, so the bytes reach the file in the order they were handed
// over. When more than a given number of buffers wait, the writing thread has fallen behind
// and the filling thread writes the oldest one itself, so the two share the writing.
// After a write fails nothing more is written and the failure shows in Failed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "textio/bytebuffer.h"

namespace ft {

class WriteQueue {
public:
    // `buffers` buffers of `size` bytes in all, counting the one the filling thread holds; the
    // filling thread writes itself while more than `maxQueued` wait.
    WriteQueue(size_t buffers, size_t size, size_t maxQueued);
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Starts over on `fd`, after a write on another thread has ended: nothing queued, no
    // failure. `fd` stays the caller's.
    void Start(int fd);

    // Called outside the queue's lock after a buffer was queued, to wake a thread that writes
    // for the queue.
    void OnQueued(std::function<void()> wake) { m_wake = std::move(wake); }

    // Queues the first `used` bytes of `full` and puts an empty buffer of the queue's size in
    // its place. False when a write has failed; nothing is written after that.
    bool Hand(ByteBuffer& full, size_t used);

    // Writes the oldest queued buffer, unless another thread is writing one. False when there
    // was nothing this thread could write.
    bool WriteOne();

    // Whether a buffer waits to be written and no thread is writing one, so that WriteOne
    // would write. Any thread, without the lock.
    bool Writable() const { return m_writable.load(std::memory_order_relaxed); }

    // Writes everything still queued and waits for a write on another thread to end. False
    // when a write has failed.
    bool Drain();

    // Drops what is queued, after a write on another thread has ended.
    void Discard() { Start(-1); }

    bool Failed() const;
    // The system's error number of the write that failed; 0 while none has.
    int Error() const;

private:
    struct Chunk {
        ByteBuffer bytes;
        size_t used = 0;
    };

    void WriteFront(std::unique_lock<std::mutex>& lock);
    void WaitWhileWriting(std::unique_lock<std::mutex>& lock);
    void UpdateWritable() { m_writable = !m_writing && !m_queued.empty(); }

    size_t m_size;
    size_t m_maxQueued;
    int m_fd = -1;
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_written;  // a write ended
    std::deque<Chunk> m_queued;         // in file order
    std::vector<ByteBuffer> m_free;
    std::atomic<bool> m_writable{false};  // for Writable
    bool m_writing = false;               // a thread is writing a buffer taken from the queue
    bool m_failed = false;
    int m_error = 0;  // errno of the failed write, taken on the thread that made it
};

}  // namespace ft
