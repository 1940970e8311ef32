// One input of the merge, read ahead on a thread of its own. The thread reads the file in
// blocks, splits them into lines and compares each line with the one before it under the
// merge's key fields; the merge then only takes the next line with that outcome. A few blocks
// are in flight at a time, so the memory used does not depend on the size of the file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sortmerge/keyset.h"
#include "textio/linereader.h"

namespace ft {

class MergeInput {
public:
    MergeInput();
    MergeInput(const MergeInput&) = delete;
    MergeInput& operator=(const MergeInput&) = delete;
    ~MergeInput();  // stops the thread

    // False when the file cannot be opened for reading. Nothing is read before Start.
    bool Open(const std::string& path);

    // Starts reading ahead, comparing lines under a copy of `keys`.
    void Start(const KeySet& keys);

    // Stops the thread wherever it is and closes the file. Safe to call at any time.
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
    // A block of lines with the outcome of each.
    struct Batch {
        LineBlock lines;
        std::vector<signed char> outcomes;
        bool last = false;    // no lines: the file ended here
        bool failed = false;  // ... because it could not be read
    };

    bool NextBlock(std::string_view& line, int& outcome);
    void ReadAhead();
    Batch* TakeFree();
    void Release(Batch* batch);
    void Hand(Batch* batch);

    LineReader m_reader;
    KeySet m_keys;
    std::uint64_t m_length = 0;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_freed;   // a block was handed back, or Close asks the thread to stop
    std::condition_variable m_filled;  // a block is ready for the merge
    std::vector<std::unique_ptr<Batch>> m_batches;
    std::vector<Batch*> m_free;   // to be read into by the thread
    std::deque<Batch*> m_ready;   // read and checked, in file order, for the merge
    bool m_stop = false;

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

}  // namespace ft
