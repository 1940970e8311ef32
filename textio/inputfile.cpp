#include "textio/inputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "framework/parallel.h"
#include "textio/standardstream.h"

namespace ft {

namespace {
// The most one read takes in, so that a stop is seen soon also while a large file is read.
constexpr size_t kReadPiece = 4 << 20;
}  // namespace

InputFile::~InputFile() { Close(); }

bool InputFile::Stopped() {
    if (m_stop == nullptr || !m_stop->StopRequested()) return false;
    m_error = EINTR;
    return true;
}

bool InputFile::Open(const std::string& path, SpecialFileUse use) {
    Close();
    m_error = 0;
    if (path.empty()) {
        m_error = ENOENT;
        return false;
    }
    // O_NONBLOCK: opening a pipe for reading does not wait for a writer.
    const bool regularOnly = use == SpecialFileUse::kNeverWait;
    const int fd = IsStandardStream(path) ? DuplicateStandardInput()
                                          : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        m_error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        m_error = EISDIR;
    } else if (regularOnly && !S_ISREG(info.st_mode)) {
        m_error = EINVAL;  // no error number says "not a regular file"
    }
    if (m_error != 0) {
        ::close(fd);
        return false;
    }
    if (regularOnly) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_length = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    m_start = S_ISREG(info.st_mode) ? static_cast<std::int64_t>(::lseek(fd, 0, SEEK_CUR)) : -1;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return true;
}

void InputFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool InputFile::Rewind() {
    if (m_fd < 0 || m_start < 0) {
        m_error = ESPIPE;
        return false;
    }
    if (::lseek(m_fd, static_cast<off_t>(m_start), SEEK_SET) < 0) {
        m_error = errno;
        return false;
    }
    return true;
}

std::int64_t InputFile::Read(char* buffer, size_t size) {
    for (;;) {
        if (Stopped()) return -1;
        const ssize_t got = ::read(m_fd, buffer, size);
        if (got >= 0) return got;
        if (errno != EINTR) {
            m_error = errno;
            return -1;
        }
    }
}

// Reads the first `size` bytes of the file with positioned reads on `threads` threads, each
// taking the next piece of kReadPiece bytes in turn into its place in the buffer (a thread whose
// pieces come slower, from a colder part of the cache, then reads fewer), and leaves the file
// position behind them. False on a read error. A file that has become shorter leaves the
// position at the start, to be read in sequence.
bool InputFile::ReadInParts(char* buffer, size_t size, int threads) {
    if (::lseek(m_fd, 0, SEEK_CUR) != 0) return true;  // not at the start: read in sequence
    std::atomic<int> error{0};
    std::atomic<bool> whole{true};
    std::atomic<size_t> nextPiece{0};
    RunParts(threads, [&](int) {
        for (size_t piece = nextPiece++; piece * kReadPiece < size && whole; piece = nextPiece++) {
            size_t at = piece * kReadPiece;
            const size_t end = std::min(size, at + kReadPiece);
            while (at < end) {
                if (Stopped()) {
                    error = EINTR;
                    whole = false;
                    return;
                }
                const ssize_t got = ::pread(m_fd, buffer + at, end - at, static_cast<off_t>(at));
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) error = errno;
                if (got <= 0) {
                    whole = false;
                    return;
                }
                at += static_cast<size_t>(got);
            }
        }
    });
    if (error != 0) {
        m_error = error;
        return false;
    }
    if (whole) ::lseek(m_fd, static_cast<off_t>(size), SEEK_SET);
    return true;
}

bool InputFile::ReadAll(FileBytes& bytes, size_t spare, int threads) {
    size_t capacity = static_cast<size_t>(m_length) + spare + 1;
    size_t size = 0;
    LargeBlock<char> data = AllocateLargeBlock<char>(capacity);
    if (!data) return false;
    constexpr std::uint64_t kPartedRead = 16 << 20;
    if (threads > 1 && m_length >= kPartedRead) {
        if (!ReadInParts(data.get(), static_cast<size_t>(m_length), threads)) return false;
        if (::lseek(m_fd, 0, SEEK_CUR) == static_cast<off_t>(m_length)) size = static_cast<size_t>(m_length);
    }
    for (;;) {
        if (capacity - size <= spare) {
            // The file grew, or it is a pipe: double the block.
            const size_t larger = capacity * 2 + (1 << 20);
            LargeBlock<char> grown = AllocateLargeBlock<char>(larger);
            if (!grown) return false;
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = larger;
        }
        const std::int64_t got = Read(data.get() + size, std::min(capacity - size - spare, kReadPiece));
        if (got < 0) return false;
        if (got == 0) break;
        size += static_cast<size_t>(got);
    }
    bytes.data = std::move(data);
    bytes.size = size;
    bytes.capacity = capacity;
    return true;
}

}  // namespace ft
