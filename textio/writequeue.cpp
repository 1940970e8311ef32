#include "textio/writequeue.h"

#include <cerrno>

#include "textio/writefully.h"

namespace ft {

WriteQueue::WriteQueue(size_t buffers, size_t size, size_t maxQueued) : m_size(size), m_maxQueued(maxQueued) {
    // The buffers are not filled with zeros: their pages are had when first written.
    m_free.resize(buffers - 1);
    for (ByteBuffer& buffer : m_free) buffer.resize(size);
}

void WriteQueue::Start(int fd) {
    std::unique_lock<std::mutex> lock(m_mutex);
    WaitWhileWriting(lock);
    while (!m_queued.empty()) {
        m_free.push_back(std::move(m_queued.front().bytes));
        m_queued.pop_front();
    }
    UpdateWritable();
    m_fd = fd;
    m_failed = false;
    m_error = 0;
}

bool WriteQueue::Hand(ByteBuffer& full, size_t used) {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_failed) return false;
        m_queued.push_back({std::move(full), used});
        UpdateWritable();
        // When the writer falls behind, this thread writes the oldest buffer itself, rather
        // than wait for one to come free.
        while (m_free.empty() || (m_queued.size() > m_maxQueued && !m_writing)) {
            if (m_writing) {
                m_written.wait(lock);
            } else {
                WriteFront(lock);
            }
        }
        full = std::move(m_free.back());
        m_free.pop_back();
        if (full.size() != m_size) full.resize(m_size);
        if (m_failed) return false;
    }
    if (m_wake) m_wake();
    return true;
}

bool WriteQueue::WriteOne() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_writing || m_queued.empty()) return false;
    WriteFront(lock);
    return true;
}

bool WriteQueue::Drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        WaitWhileWriting(lock);
        if (m_queued.empty()) return !m_failed;
        WriteFront(lock);
    }
}

bool WriteQueue::Failed() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

int WriteQueue::Error() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

// With the lock held, no write going on and a buffer queued: writes that buffer without the
// lock and puts it back among the free ones. After a failure the buffer is only put back.
void WriteQueue::WriteFront(std::unique_lock<std::mutex>& lock) {
    Chunk chunk = std::move(m_queued.front());
    m_queued.pop_front();
    m_writing = true;
    UpdateWritable();
    const bool write = !m_failed;
    lock.unlock();
    const bool ok = !write || WriteFully(m_fd, chunk.bytes.data(), chunk.used);
    const int error = errno;
    lock.lock();
    m_writing = false;
    if (!ok) {
        m_failed = true;
        m_error = error;
    }
    m_free.push_back(std::move(chunk.bytes));
    UpdateWritable();
    m_written.notify_all();
}

void WriteQueue::WaitWhileWriting(std::unique_lock<std::mutex>& lock) {
    m_written.wait(lock, [this] { return !m_writing; });
}

}  // namespace ft
