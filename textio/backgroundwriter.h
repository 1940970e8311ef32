// Writes one buffer at a time to a file descriptor on a thread of its own, so that the caller
// can fill the next buffer while the kernel copies the last one into the file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace ft {

class BackgroundWriter {
public:
    BackgroundWriter() = default;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    ~BackgroundWriter() { Finish(); }

    // Starts writing `size` bytes from `data` to `fd`, after the write started before has
    // ended. The bytes must stay as they are until Wait or Finish returns.
    void Start(int fd, const char* data, size_t size);

    // Waits until the last write started has ended. False if any write since the last Finish
    // failed.
    bool Wait();

    // Waits, ends the thread and forgets failures. False if any write failed.
    bool Finish();

private:
    void Run();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_fd = -1;
    const char* m_data = nullptr;
    size_t m_size = 0;
    bool m_busy = false;  // a write has been started and has not ended
    bool m_failed = false;
    bool m_stop = false;
};

}  // namespace ft
