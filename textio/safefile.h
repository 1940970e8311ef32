// An output file that replaces its target only when it has been written completely.
// Everything goes to a temporary file in the target's folder; Commit() checks the last
// flush and close and then renames it over the target, keeping the target's permission bits and,
// where the system allows, its owner and group (else it drops the set-user-ID and set-group-ID
// bits). A link as target is followed, also when what it names does not exist yet.
// A file that is not committed is removed, so a failed write leaves the old target untouched; a
// signal that ends the program removes it too (textio/temporaryfiles.h).
// A target that is a device, a pipe or a terminal (/dev/null, a FIFO, /dev/stdout while that is
// a pipe or a terminal), or standard output named "-" on the command line
// (textio/standardstream.h), is written directly: no temporary file, no rename.
// The full buffers can go through a WriteQueue, so that another thread makes the write() calls.
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/bytebuffer.h"
#include "textio/lineend.h"
#include "textio/specialfiles.h"

namespace ft {

class WriteQueue;

class SafeOutputFile {
public:
    // `bufferSize`: bytes gathered before each write; a command that keeps many files open at
    // once (the split) takes less.
    static constexpr size_t kDefaultBufferSize = 1 << 20;
    explicit SafeOutputFile(LineEnd lineEnd = LineEnd::LF, size_t bufferSize = kDefaultBufferSize);
    SafeOutputFile(const SafeOutputFile&) = delete;
    SafeOutputFile& operator=(const SafeOutputFile&) = delete;
    ~SafeOutputFile();  // abandons an uncommitted file; never commits

    // Writes to `fd`, a file of the caller's own (a temporary file it made), as it is: no
    // temporary file beside it, no rename. The descriptor is closed by FinishWriting or Commit.
    bool OpenStream(int fd);

    // Creates the temporary file beside `target`. False when it cannot be made (a folder that
    // does not exist or cannot be written, a target that is a folder, a loop of links, an
    // empty name). With kNeverWait a pipe without a reader is refused instead of waited for.
    bool Open(const std::string& target, SpecialFileUse use = SpecialFileUse::kWait);

    // Buffered writes. After the first failure every call returns false and nothing more is
    // written; the failure shows again at Commit. Inline: the merge writes every record here.
    bool Write(std::string_view bytes) {
        if (m_fd >= 0 && !m_failed && bytes.size() <= m_buffer.size() - m_used) {
            std::memcpy(m_buffer.data() + m_used, bytes.data(), bytes.size());
            m_used += bytes.size();
            return true;
        }
        return WriteThroughFlush(bytes);
    }

    // For a writer of many short records that fills the buffer itself: the part of the buffer
    // not yet filled, empty once a write failed or the file is not open. Filled(n) then counts
    // the first n bytes of it as written, before any other call.
    std::span<char> Room() {
        if (m_fd < 0 || m_failed) return {};
        return {m_buffer.data() + m_used, m_buffer.size() - m_used};
    }
    void Filled(size_t bytes) { m_used += bytes; }
    LineEnd GetLineEnd() const { return m_lineEnd; }

    // Writes one record; in CR LF mode its final newline is written as CR LF.
    bool WriteRecord(std::string_view record) {
        const WrittenRecord written = AsWritten(record, m_lineEnd);
        return Write(written.body) && (written.lineEnd.empty() || Write(written.lineEnd));
    }

    // Flushes and closes the file without replacing the target yet, so that every failure of
    // the writing shows here and Commit only renames. A command that reports its outputs puts
    // its report in between: nothing it allocates for the report comes after a replaced target.
    // False if anything failed (Commit then fails too, and leaves the target as it was).
    bool FinishWriting();

    // Flushes, closes (unless FinishWriting did) and renames over the target. False if anything
    // failed on the way, in which case the target is as it was.
    bool Commit();

    // Removes the temporary file; the target is left as it was.
    void Abandon();

    // Hands full buffers to `queue` (null: writes them here). Set while no file is open; the
    // queue must outlive the file's use of it.
    void WriteThrough(WriteQueue* queue) { m_queue = queue; }

    bool IsOpen() const { return m_fd >= 0; }
    // True when what is written reaches the target only at Commit (a temporary file beside it);
    // false for a special file written directly (standard output, a FIFO, a device).
    bool HoldsBack() const { return !m_tempPath.empty(); }
    // Whether Open would write `target` directly, before it is opened: standard output, or a
    // name that stands for a device, a pipe or a socket.
    static bool WritesDirectly(const std::string& target);

    // The system's error number of the first failure: why Open, a write, the close or the
    // rename failed (EISDIR for a folder, ELOOP for a loop of links); 0 while nothing failed.
    int Error() const { return m_error; }
    void SetLineEnd(LineEnd lineEnd) { m_lineEnd = lineEnd; }

private:
    bool OpenSpecial(const std::string& path, SpecialFileUse use);
    bool OpenDirect(int fd);
    bool StartWriting(int fd);
    bool Fail(int error);
    bool WriteThroughFlush(std::string_view bytes);
    bool Flush();
    bool FlushAll();

    LineEnd m_lineEnd;
    size_t m_bufferSize;
    int m_fd = -1;
    bool m_failed = false;
    bool m_finished = false;  // closed by FinishWriting, waiting for Commit
    int m_error = 0;
    std::string m_target;
    std::string m_tempPath;
    ByteBuffer m_buffer;  // not filled with zeros: its pages are had when first written
    size_t m_used = 0;
    WriteQueue* m_queue = nullptr;
};

}  // namespace ft
