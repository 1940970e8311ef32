// Sorts sort entries on their cached key bytes alone, with a radix sort, byte by byte of the key
// from the first on. Used where the order of entries with the same key bytes does not matter
// (the whole-record key, whose runs of equal prefixes are refined afterwards). Small buckets
// finish with an insertion sort. A bucket of up to kScratchEntries is distributed through
// scratch room that the sorting thread lends, larger ones in place.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/stoptoken.h"
#include "sortmerge/sortkey.h"

namespace ft {

class PrefixRadixSorter {
public:
    // Entries lo..hi (inclusive) that share their key bytes before `byte`. A bucket whose byte is
    // SortEntry::kKeyBytes holds entries whose key bytes are all the same: it is sorted.
    struct Bucket {
        std::int64_t lo;
        std::int64_t hi;
        int byte;
    };

    // `descending` reverses the order of the key bytes.
    PrefixRadixSorter(SortEntry* entries, bool descending);

    // The passes over a bucket look at `stop` every kEntriesPerStopLook entries and throw
    // CommandStopped when it is set, so that a stop need not wait for a pass over the whole
    // table to end. The entries are then in no particular order.
    void StopWhen(const StopToken& stop) { m_stop = &stop; }
    static constexpr std::int64_t kEntriesPerStopLook = std::int64_t{1} << 16;

    // The scratch room a thread lends needs no more entries than this; 1.5 MB stays in the
    // cache of one core.
    static constexpr std::int64_t kScratchEntries = std::int64_t{1} << 16;

    // Sorts the bucket on this thread, with the thread's own scratch room.
    void SortBucket(const Bucket& bucket, std::span<SortEntry> scratch);

    // Distributes the bucket on its byte, or on the first byte from it on where its entries
    // differ, and appends each part of more than one entry to `parts`, in order. A bucket whose
    // entries all have the same key bytes is appended whole, as sorted. A bucket that fits the
    // scratch is distributed through it.
    void Distribute(const Bucket& bucket, std::vector<Bucket>& parts, std::span<SortEntry> scratch);

private:
    bool Count(std::int64_t lo, std::int64_t hi, int& byte, std::array<std::int64_t, 257>& start) const;
    void InsertionSort(std::int64_t lo, std::int64_t hi);
    template <typename Less>
    void InsertionSortBy(std::int64_t lo, std::int64_t hi, Less less);

    template <typename Each>
    void ForEachEntry(std::int64_t lo, std::int64_t hi, Each each) const;

    SortEntry* m_entries;
    bool m_descending;
    const StopToken* m_stop = &NeverStopped();
};

}  // namespace ft
