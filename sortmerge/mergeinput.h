// The inputs of the merge, read ahead on one thread beside the merge. That thread reads each
// file in blocks, splits them into lines and compares each line with the one before it under
// the merge's key fields; the merge then only takes the next line with that outcome. A few
// blocks per input are in flight at a time, so the memory used does not depend on the size of
// the files.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sortmerge/keyset.h"
#include "textio/linereader.h"
#include "textio/writequeue.h"

namespace ft {

class MergeReadAhead;

// One input: the merge's side of it, and the state the read-ahead thread keeps for it.
class MergeInput {
public:
    MergeInput();
    MergeInput(const MergeInput&) = delete;
    MergeInput& operator=(const MergeInput&) = delete;
    ~MergeInput();

    // False when the file cannot be opened for reading. Nothing is read before a
    // MergeReadAhead starts on it.
    bool Open(const std::string& path);

    // Closes the file. Only when no read-ahead runs on this input any more.
    void Close();

    // The next line, and its outcome: CompareRecords of the line with the line before it in
    // this file (negative: out of order, 0: equal on the keys). The first line of the file has
    // no predecessor and comes with a positive outcome. A line stays valid until the second
    // call after the one that returned it, so the current and the previous line can be held
    // as views. False at the end of the file or on a read error (see Failed).
    bool Next(std::string_view& line, int& outcome) {
        if (m_index < m_count) {
            line = m_lines[m_index];
            outcome = m_outcomes[m_index];
            ++m_index;
            return true;
        }
        return NextBlock(line, outcome);
    }

    bool Failed() const { return m_failed; }

    // The line end of the first line handed out that had one (LF when none had, so far).
    LineEnd FirstLineEnd() const { return m_current != nullptr ? m_current->lines.firstLineEnd : LineEnd::LF; }

    // Bytes of the file up to the end of the last line handed out, and the file's length.
    std::uint64_t Tell() const;
    std::uint64_t Length() const { return m_length; }

private:
    friend class MergeReadAhead;

    // A block of lines with the outcome of each.
    struct Batch {
        LineBlock lines;
        std::vector<signed char> outcomes;
        bool last = false;    // no lines: the file ended here
        bool failed = false;  // ... because it could not be read
    };

    bool NextBlock(std::string_view& line, int& outcome);
    void Release(Batch* batch);
    void Fill(Batch& batch, const KeySet& keys);

    LineReader m_reader;
    std::uint64_t m_length = 0;
    std::vector<std::unique_ptr<Batch>> m_batches;

    // Guarded by the read-ahead's mutex.
    MergeReadAhead* m_ahead = nullptr;
    std::vector<Batch*> m_free;  // to be read into
    std::deque<Batch*> m_ready;  // read and checked, in file order, for the merge
    bool m_done = false;         // the block that marks the end has been read

    // Only for the read-ahead thread: the last line of the block read before, copied, since
    // that block may be read into again before the next block's first line is compared.
    std::string m_lastLine;
    bool m_first = true;

    // Only for the merge's thread: the block it takes lines from, and the one before, which
    // still holds the previous line.
    Batch* m_current = nullptr;
    Batch* m_previous = nullptr;
    const std::string_view* m_lines = nullptr;
    const signed char* m_outcomes = nullptr;
    size_t m_index = 0;
    size_t m_count = 0;
    bool m_ended = false;
    bool m_failed = false;
};

// The thread that reads ahead for the inputs of one merge: it reads the next block of the
// input that has the fewest blocks waiting, as long as that input has room. When it has
// nothing to read, it writes the merge's output buffers queued for it, which takes write()
// calls off the merge's thread.
class MergeReadAhead {
public:
    MergeReadAhead() = default;
    MergeReadAhead(const MergeReadAhead&) = delete;
    MergeReadAhead& operator=(const MergeReadAhead&) = delete;
    ~MergeReadAhead() { Stop(); }

    // Starts reading the opened inputs, comparing lines under a copy of `keys`, and writing
    // for `output` if there is one.
    void Start(const KeySet& keys, std::initializer_list<MergeInput*> inputs, WriteQueue* output = nullptr);

    // Wakes the thread to look for work; for the output queue, after a buffer was queued.
    void Wake();

    // Stops the thread wherever it is. Safe to call at any time.
    void Stop();

private:
    friend class MergeInput;

    void Run();
    MergeInput* Choose() const;

    KeySet m_keys;
    std::vector<MergeInput*> m_inputs;
    std::thread m_thread;
    std::mutex m_mutex;
    WriteQueue* m_output = nullptr;
    std::condition_variable m_freed;   // a block was handed back, output was queued, or stop
    std::condition_variable m_filled;  // a block is ready for the merge
    bool m_stop = false;
};

}  // namespace ft
