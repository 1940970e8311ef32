// A file opened for reading, read in large blocks. Shared by the line reader and the loaders
// that take a whole file at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/stoptoken.h"
#include "textio/largeblock.h"
#include "textio/specialfiles.h"

namespace ft {

// The bytes of a whole file in one block. `size` bytes of content, followed by at least the
// requested number of spare bytes, which the caller may use (the sort appends a newline there).
struct FileBytes {
    LargeBlock<char> data;
    size_t size = 0;
    size_t capacity = 0;
};

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens an existing file that is not a directory. False when it cannot be read, with
    // Error() telling why (EISDIR for a directory). With kNeverWait only a regular file can be
    // read, and a pipe or device is refused without waiting for a writer (textio/specialfiles.h).
    bool Open(const std::string& path, SpecialFileUse use = SpecialFileUse::kWait);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The system's error number (errno) of the last open or read that failed: EISDIR for a
    // folder, EIO for a disk that fails part-way, ... 0 while everything succeeded, so after a
    // failed ReadAll it tells a read error from memory that could not be had.
    int Error() const { return m_error; }

    // The file's length in bytes when it was opened (0 for pipes and the like).
    std::uint64_t Length() const { return m_length; }

    // Goes back to where the file stood when it was opened, to read it again; only for a
    // regular file. False when that cannot be done (Error() says why).
    bool Rewind();

    // From now on a read ends as failed with EINTR once a stop is requested, also a read that
    // waits for a pipe when a signal that requests it comes in (its handler installed without
    // SA_RESTART). A whole file is read in pieces, with a look at `stop` before each.
    void StopWhen(const StopToken& stop) { m_stop = &stop; }

    // Reads up to `size` bytes; returns the number read, 0 at the end, -1 on a read error
    // (see Error).
    std::int64_t Read(char* buffer, size_t size);

    // Reads everything from the current position into `bytes`, leaving `spare` bytes free
    // after the content, with up to `threads` threads for a large file. False on a read error
    // (Error() says which) or when memory cannot be had (Error() stays 0).
    bool ReadAll(FileBytes& bytes, size_t spare, int threads = 1);

private:
    bool ReadInParts(char* buffer, size_t size, int threads);
    bool Stopped();

    int m_fd = -1;
    int m_error = 0;
    std::uint64_t m_length = 0;
    std::int64_t m_start = -1;  // where a regular file stood when it was opened
    const StopToken* m_stop = nullptr;
};

}  // namespace ft
