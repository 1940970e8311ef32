// Sorts sort entries on their cached prefixes alone, with a radix sort that moves entries in
// place, byte by byte of the prefix from the first on. Used where the order of entries with the
// same prefix does not matter (the whole-record key, whose runs of equal prefixes are refined
// afterwards). Buckets are shared out between threads; small buckets finish with an insertion
// sort.
#pragma once

#include <cstdint>

#include "framework/progressbar.h"
#include "sortmerge/sortkey.h"

namespace ft {

class PrefixRadixSorter {
public:
    // `descending` reverses the order of the prefixes.
    PrefixRadixSorter(SortEntry* entries, bool descending, ProgressBar* progress);

    // Sorts positions lo..hi (inclusive) with up to `threads` threads; progress is set only from
    // the calling thread.
    void Sort(std::int64_t lo, std::int64_t hi, int threads);

    // Sorts positions lo..hi (inclusive) on the calling thread, without progress: a run of the
    // refinement, most often a handful of entries.
    void SortOnThisThread(std::int64_t lo, std::int64_t hi);

private:
    struct Bucket {
        std::int64_t lo;
        std::int64_t hi;
        int byte;  // the prefix byte that orders the bucket's entries
    };

    int Digit(const SortEntry& entry, int byte) const;
    bool Less(const SortEntry& a, const SortEntry& b) const;
    // Distributes one bucket on its byte and hands each part of more than one entry to `add`.
    template <typename Add>
    void Distribute(const Bucket& bucket, Add&& add);
    void SortBucket(const Bucket& bucket);
    void InsertionSort(std::int64_t lo, std::int64_t hi);

    SortEntry* m_entries;
    bool m_descending;
    ProgressBar* m_progress;
};

}  // namespace ft
