// The merge of the sort's runs: temporary files, each sorted in the sort's order, merged into
// one output in that order. Of records equal on the keys the one from the earlier run comes
// first, so the runs of consecutive parts of a file, each sorted stably, merge into a stable
// sort of the file. The runs are read ahead on one thread by the merge's own MergeReadAhead,
// a few blocks per run, whatever their sizes; while that thread waits for room it writes the
// output's full buffers, which the output hands over through the merge's queue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/stoptoken.h"
#include "sortmerge/keyset.h"
#include "sortmerge/mergereadahead.h"
#include "textio/safefile.h"
#include "textio/writequeue.h"

namespace ft {

// Which records the last merge leaves out: a record equal on the keys, or the same bytes, as the
// record before it in the output. `shown` gets each left-out record (null: they are only
// counted); `count` counts them. The first record written that is the bytes `markedRecord`
// (none when empty) is written after a UTF-8 byte-order mark: the input's first record, whose
// mark the runs leave out.
struct LeftOutRecords {
    bool equalKeys = false;
    bool equalRecords = false;
    std::function<void(std::string_view)> shown;
    std::int64_t count = 0;
    std::string_view markedRecord;
};

class RunMerge {
public:
    // A stop request is looked at every few thousand records; it throws CommandStopped.
    RunMerge(const KeySet& keys, const StopToken& stop);

    // The queue through which an output of this merge hands over its full buffers: given to the
    // output (SafeOutputFile::WriteThrough) before it is opened. It outlives every such output.
    WriteQueue& OutputQueue() { return m_queue; }

    // Merges the runs at `paths`, given in the order of the parts of the input, into `output`,
    // which is open, record by record (CR LF in its CR LF mode), leaving out records as
    // `leftOut` says (null: none). False when a run cannot be read (ReadError says why) or a
    // write fails (the output's Error). Memory that cannot be had throws std::bad_alloc.
    bool Merge(const std::vector<std::string>& paths, SafeOutputFile& output, LeftOutRecords* leftOut);

    // The system's error number of a run that could not be opened or read.
    int ReadError() const { return m_readError; }

private:
    const KeySet& m_keys;
    const StopToken& m_stop;
    int m_readError = 0;
    WriteQueue m_queue;
    MergeReadAhead m_readAhead;  // after the queue, which it writes for: stops before it goes
};

}  // namespace ft
