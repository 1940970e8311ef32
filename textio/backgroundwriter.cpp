/*
 * Passes one buffer at a time from the caller to a worker thread, with m_busy, guarded by m_mutex,
 * telling whose turn it is. Start fills the slot, and Run writes it with the lock released. A
 * failed write makes Run drop later buffers until Finish clears the failure.
 */
#include "textio/backgroundwriter.h"

#include "textio/writefully.h"

namespace ft {

void BackgroundWriter::Start(int fd, const char* data, size_t size) {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        m_fd = fd;
        m_data = data;
        m_size = size;
        m_busy = true;
    }
    // Created at the first Start, and again after a Finish, whose join leaves m_thread not
    // joinable.
    if (!m_thread.joinable()) m_thread = std::thread(&BackgroundWriter::Run, this);
    m_changed.notify_all();
}

bool BackgroundWriter::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    return !m_failed;
}

bool BackgroundWriter::Finish() {
    const bool ok = Wait();
    if (m_thread.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // Left set, m_stop would end the next thread after one buffer, and a Wait after the second
    // Start would hang.
    m_stop = false;
    m_failed = false;
    return ok;
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_busy; });
        if (!m_busy) return;  // asked to stop, with nothing left to write
        const int fd = m_fd;
        const char* data = m_data;
        const size_t size = m_size;
        const bool skip = m_failed;  // after a failure nothing more is written
        lock.unlock();
        const bool ok = skip || WriteFully(fd, data, size);
        lock.lock();
        if (!ok) m_failed = true;
        m_busy = false;
        m_changed.notify_all();
    }
}

}  // namespace ft
