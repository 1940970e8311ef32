// The quicksort of the sort's entry table. Every range is partitioned around the entry in its
// middle with two scans that stop at entries equal to the pivot, so the order of records that
// are equal on the keys follows from these steps alone (in a wide range the scans' exchanges
// are found a block at a time, to the same effect: sortmerge/blockexchange.h). Ranges live on
// explicit stacks, never in recursion; a range nested deeper than 64 + 4·log2(n) is finished
// with a heapsort, which no ordinary file reaches. Independent ranges are shared between
// threads: each range is sorted by the same steps whichever thread takes it, so the result
// does not depend on the threads.
//
// Under the whole-record key, records equal on the keys are the same bytes, and their order
// among themselves cannot be seen; there a table that is in order already (or in reverse) is
// taken as it stands, and any other is handed to the PrefixSorter.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/progressbar.h"
#include "framework/stoptoken.h"
#include "sortmerge/sharedwork.h"
#include "sortmerge/sortkey.h"

namespace ft {

class QuickSorter {
public:
    // `maxLevel` is how deeply ranges may nest before the heapsort takes over; by default
    // 64 + 4·log2(count).
    QuickSorter(const SortKey& key, SortEntry* entries, std::int64_t count, ProgressBar* progress, int maxLevel = -1);

    // The scans of a partition look at `stop` every so many entries and throw CommandStopped
    // when it is set, as does the prefix sort of the whole-record key: the first partitions of
    // a large table take longer than a stop may wait.
    void StopWhen(const StopToken& stop) { m_stop = &stop; }

    // Sorts positions lo..hi (inclusive). Uses up to `threads` threads; progress is set only
    // from the calling thread.
    void QuickSort(std::int64_t lo, std::int64_t hi, int threads);

private:
    struct Range {
        std::int64_t lo;
        std::int64_t hi;
        int level;  // how deeply the range is nested
    };

    void SortRanges(std::int64_t lo, std::int64_t hi, int threads);
    void Work(SharedWork<Range>& shared, bool reportsProgress);
    void Step(const Range& range, std::vector<Range>& stack, bool reportsProgress);
    int Order(const SortEntry& a, const SortEntry& b) const { return m_key.Order(a, b); }
    void Partition(const Range& range, std::int64_t& i, std::int64_t& j);
    template <bool kDescending, bool kDecided>
    void PartitionInOrder(const Range& range, SortEntry pivot, std::int64_t& iOut, std::int64_t& jOut);
    void HeapSort(const Range& range);
    void SiftDown(SortEntry* base, std::int64_t root, std::int64_t size);

    const SortKey& m_key;
    SortEntry* m_entries;
    std::int64_t m_count;
    ProgressBar* m_progress;
    int m_maxLevel;
    const StopToken* m_stop = &NeverStopped();
};

}  // namespace ft
