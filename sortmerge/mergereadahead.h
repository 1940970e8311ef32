// The thread that reads ahead for the inputs of one merge. It reads each input in blocks of
// lines and hands the blocks to the merge in file order, a few ahead of it; the merge's thread,
// rather than wait for a block, reads one itself (of any input this thread is not reading).
// Each line of a merge's input is compared with the one before it in its file, under the
// merge's key fields: by this thread when it has nothing to read, else by the merge's thread as
// it takes the block. Likewise the merge's output buffers are written by this thread when it
// has nothing to read, else by the merge's thread. Reading (the system's copy and the search for
// newlines) costs about as much as checking and merging, so the two threads share the work on
// two cores; a third thread would only make them take turns. A few blocks per input are in
// flight at a time, so the memory used does not depend on the size of the files.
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
// in the file, once the merge has taken it. Every line ends in a newline: a last line without
// one gets it here, as the sort gives it one.
struct MergeBatch {
    LineBlock lines;
    std::vector<signed char> outcomes;
    size_t inOrder = 0;                   // lines before the first one out of order: all of them when none is
    std::string_view before;              // the last line of the block before, which compares with the first
    std::optional<LineEnd> firstLineEnd;  // the file's first line end, once a line had one of its own
    bool first = false;                   // holds the file's first line
    bool bomLeftOut = false;              // the file's first line, in this block, begins after its byte-order mark
    bool compared = false;                // the outcomes and inOrder are set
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
    // the thread cannot be started.
    void Start(const KeySet& keys, std::span<MergeInput* const> inputs, WriteQueue* output = nullptr,
               ReadAheadInput kind = ReadAheadInput::kMergeFile);
    void Start(const KeySet& keys, std::initializer_list<MergeInput*> inputs, WriteQueue* output = nullptr) {
        Start(keys, std::span<MergeInput* const>(inputs.begin(), inputs.size()), output);
    }

    // About the memory that reading one input takes: its blocks in flight.
    static constexpr size_t kBytesPerInput = size_t{3} << 20;

    // Wakes the thread, if idle, to look for work; for the output queue, after a buffer was queued.
    void Wake();

    // Stops the thread wherever it is. Safe to call at any time.
    void Stop();

    // Stops the thread and frees the blocks, which Start would otherwise use again.
    void Release();

    // On the merge's thread: the next block of input `lane` in file order, once it is read, with
    // its lines compared; and a block handed back because the merge needs none of its lines any
    // more.
    MergeBatch* Take(size_t lane);
    void Give(size_t lane, MergeBatch* batch);

private:
    // What is kept of one input for reading it: only the thread that reads a block of it
    // (Lane::reading) uses it.
    struct Source {
        LineReader* reader = nullptr;
        std::vector<std::unique_ptr<MergeBatch>> batches;
        // The last line of the block read before. That block is still the merge's, or waits
        // for it, until the merge takes the block read now and has compared its first line, so
        // the view stays valid.
        std::string_view lastLine;
        bool first = true;
    };

    // What the thread and the merge share: only with `mutex` held.
    struct Shared {
        struct Lane {
            std::vector<MergeBatch*> free;   // to be read into
            std::vector<MergeBatch*> ready;  // read, in file order, for the merge
            bool reading = false;            // a thread reads a block of it
            bool done = false;               // the block that marks the end has been read
        };
        std::mutex mutex;
        std::condition_variable freed;   // blocks were handed back, output was queued, or stop
        std::condition_variable filled;  // blocks are ready for the merge
        std::vector<Lane> lanes;
        bool idle = false;                  // the thread waits for blocks to read into or compare, or output to write
        MergeBatch* comparing = nullptr;    // a ready block whose lines the thread compares
        bool mergeWaitsForCompare = false;  // the merge took that block and waits for its lines
        bool stop = false;
        // Each side is woken only when there is enough for it to do, not for every block: a
        // wake-up costs more than reading or merging a short block.
        size_t waitedLane = 0;  // the lane the merge waits for, or none
    };

    void Run();
    // With the lock held: whether a block of the lane can be read now, by either thread.
    static bool CanRead(const Shared::Lane& lane) { return !lane.done && !lane.reading && !lane.free.empty(); }
    size_t Choose() const;
    void ReadBlockOf(std::unique_lock<std::mutex>& lock, size_t lane);
    MergeBatch* NotCompared() const;
    void WakeWaitingMerge();
    void Fill(Source& source, MergeBatch& batch) const;
    void Read(Source& source, MergeBatch& batch) const;
    void CompareHere(std::unique_lock<std::mutex>& lock, MergeBatch& batch);
    void Compare(MergeBatch& batch) const;

    KeySet m_keys;
    ReadAheadInput m_kind = ReadAheadInput::kMergeFile;
    WriteQueue* m_output = nullptr;
    std::vector<Source> m_sources;  // one per lane
    Shared m_shared;
    std::thread m_thread;
};

}  // namespace ft
