// The threads that read ahead for the inputs of one merge. They read each input in blocks of
// lines, compare each line with the one before it in its file under the merge's key fields,
// and hand the blocks to the merge in file order, a few ahead of it. Two threads share the
// inputs (each reads every other one): reading and checking costs more than merging, so the
// merge's thread mostly waits, and one reader alone would leave a core idle. A thread with
// nothing to read writes the merge's output buffers queued for it, which takes write() calls
// off the merge's thread. A few blocks per input are in flight at a time, so the memory used
// does not depend on the size of the files.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "sortmerge/keyset.h"
#include "textio/lineend.h"
#include "textio/linereader.h"
#include "textio/writequeue.h"

namespace ft {

class MergeInput;

// Why an input ended before the end of its file.
enum class InputFailure {
    kNone,
    kRead,         // a read failed
    kOutOfMemory,  // a line did not fit in memory
};

// A block of one input's lines, each with the sign of its comparison with the line before it
// in the file. Every line ends in a newline: a last line without one gets it here, as the
// sort gives it one.
struct MergeBatch {
    LineBlock lines;
    std::vector<signed char> outcomes;
    size_t inOrder = 0;                   // lines before the first one out of order: all of them when none is
    std::optional<LineEnd> firstLineEnd;  // the file's first line end, once a line had one of its own
    bool bomLeftOut = false;              // the file's first line, in this block, begins after its byte-order mark
    bool last = false;                    // holds no lines: the input ends here
    InputFailure failure = InputFailure::kNone;  // ... before the end of the file
    int error = 0;                               // the system's error number of a failed read
};

// What the read-ahead reads. A file given to the merge: each line is compared with the one
// before it, and a byte-order mark at its start is no character (in UTF-8). A run of the sort:
// written in order (each line comes with a positive outcome, nothing is compared), its lines
// as they are, a byte-order mark included, as the run was ordered with it.
enum class ReadAheadInput {
    kMergeFile,
    kSortRun,
};

class MergeReadAhead {
public:
    MergeReadAhead() = default;
    MergeReadAhead(const MergeReadAhead&) = delete;
    MergeReadAhead& operator=(const MergeReadAhead&) = delete;
    ~MergeReadAhead() { Stop(); }

    // Starts reading the opened inputs, of the kind `kind`, comparing lines under a copy of
    // `keys`, and writing for `output` if there is one; from now on each input takes its lines
    // from here. Throws std::bad_alloc when the blocks cannot be had and std::system_error when
    // a thread cannot be started (none is left running then).
    void Start(const KeySet& keys, std::span<MergeInput* const> inputs, WriteQueue* output = nullptr,
               ReadAheadInput kind = ReadAheadInput::kMergeFile);
    void Start(const KeySet& keys, std::initializer_list<MergeInput*> inputs, WriteQueue* output = nullptr) {
        Start(keys, std::span<MergeInput* const>(inputs.begin(), inputs.size()), output);
    }

    // About the memory that reading one input takes: its blocks in flight.
    static constexpr size_t kBytesPerInput = size_t{3} << 20;

    // Wakes an idle thread to look for work; for the output queue, after a buffer was queued.
    void Wake();

    // Stops the threads wherever they are. Safe to call at any time.
    void Stop();

    // Stops the threads and frees the blocks, which Start would otherwise use again.
    void Release();

    // On the merge's thread: the next block of input `lane` in file order, once it is read; and
    // a block handed back because the merge needs none of its lines any more.
    MergeBatch* Take(size_t lane);
    void Give(size_t lane, MergeBatch* batch);

private:
    // What a thread keeps of one of its inputs; only that thread uses it while it runs.
    struct Source {
        LineReader* reader = nullptr;
        std::vector<std::unique_ptr<MergeBatch>> batches;
        // The last line of the block read before. That block is still the merge's, or waits
        // for it, until the merge takes the block read now, so the view stays valid.
        std::string_view lastLine;
        bool first = true;
    };

    // What the threads and the merge share: only with `mutex` held.
    static constexpr size_t kMaxThreads = 2;
    struct Shared {
        struct Lane {
            std::vector<MergeBatch*> free;   // to be read into
            std::vector<MergeBatch*> ready;  // read and checked, in file order, for the merge
            bool done = false;               // the block that marks the end has been read
        };
        struct Reader {
            std::condition_variable freed;  // blocks of its lanes were handed back, output was queued, or stop
            bool idle = false;              // waits for blocks to read into or output to write
        };
        std::mutex mutex;
        std::condition_variable filled;  // blocks are ready for the merge
        std::vector<Lane> lanes;
        Reader readers[kMaxThreads];
        bool stop = false;
        // Each side is woken only when there is enough for it to do, not for every block: a
        // wake-up costs more than reading or merging a short block.
        size_t waitedLane = 0;  // the lane the merge waits for, or none
    };

    void StartThreads(size_t count);
    void Run(size_t reader);
    size_t ReaderOf(size_t lane) const { return lane % m_threads.size(); }
    size_t Choose(size_t reader) const;
    void WakeWaitingMerge();
    void Fill(Source& source, MergeBatch& batch) const;
    void Read(Source& source, MergeBatch& batch) const;

    KeySet m_keys;
    ReadAheadInput m_kind = ReadAheadInput::kMergeFile;
    WriteQueue* m_output = nullptr;
    std::vector<Source> m_sources;  // one per lane
    Shared m_shared;
    std::vector<std::thread> m_threads;  // thread i reads the lanes i, i + n, i + 2n, ...; empty while stopped
};

}  // namespace ft
