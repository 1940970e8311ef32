// The sort under the whole-record key, where records equal on the keys are the same bytes and
// their order among themselves cannot be seen. The entries are sorted on their cached prefixes
// with the radix sort, which never reads a record. A run of entries whose prefixes are the same
// and whose records go on past them is settled at once when its records are all the same bytes
// (duplicates), each of its entries but the first marked as the same as the one before it;
// otherwise it is given the bytes from where its records first differ as prefixes
// and sorted again, so a long shared beginning is passed over in one step.
//
// The state of the work is a set of stretches. A stretch is a range of entries whose prefixes
// were all taken from the same byte of their records (its prefix offset) and which agree on
// the key bytes before its next key byte. While the next key byte is below 16 the stretch is
// still to be ordered on its prefixes: a large one is distributed on that byte and its parts
// become stretches of their own, a small one is radix-sorted whole. A stretch whose next key
// byte is 16 (AllKeyBytesShared) holds entries with the same prefix: it is settled when its
// records end inside the prefix or are all the same bytes (marked SameAsBefore), or deepened:
// its entries get the prefixes taken from the first byte where their records differ, which
// makes it a stretch with a new prefix offset and next key byte 0 again. Every stretch ends
// either sorted on its prefixes with its runs of equal prefixes refined the same way, or
// settled, so the table ends in the order of the records.
//
// The table is shared between threads as stretches: a thread that takes a large one distributes
// it on one byte and gives the parts back; a small one it sorts and refines itself. Each stretch
// ends in the same order whichever thread takes it. On several threads the table is first cut
// in two by a key (SplitInTwoByKey), so that the first two stretches are distributed at once.
// Each thread distributes small buckets through scratch room of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "framework/progressbar.h"
#include "sortmerge/prefixradixsort.h"
#include "sortmerge/sharedwork.h"
#include "sortmerge/sortkey.h"

namespace ft {

class PrefixSorter {
public:
    PrefixSorter(const SortKey& key, SortEntry* entries, ProgressBar* progress);

    // Every pass over many entries looks at `stop` now and then and throws CommandStopped when
    // it is set; the progress bar's steps alone lie too far apart at the start of a large sort.
    void StopWhen(const StopToken& stop) {
        m_stop = &stop;
        m_radix.StopWhen(stop);
    }

    // Sorts positions lo..hi (inclusive) with up to `threads` threads; progress is set only from
    // the calling thread.
    void Sort(std::int64_t lo, std::int64_t hi, int threads);

private:
    // Entries lo..hi that share their key bytes before `nextByte`, their prefixes taken from
    // byte `prefixOffset` on in their records.
    struct Stretch {
        std::int64_t lo;
        std::int64_t hi;
        int nextByte;
        std::uint64_t prefixOffset;

        // A run of entries with the same prefix, to be deepened or settled.
        static Stretch SamePrefixes(std::int64_t lo, std::int64_t hi, std::uint64_t prefixOffset) {
            return Stretch{lo, hi, SortEntry::kKeyBytes, prefixOffset};
        }
        bool AllKeyBytesShared() const { return nextByte >= SortEntry::kKeyBytes; }
        // The record bytes that entries with the same full prefix share: all before this.
        std::uint64_t SharedBytes() const { return SortKey::SharedBytes(prefixOffset); }
    };
    class RecordsAhead;

    void Work(SharedWork<Stretch>& shared, bool reportsProgress, std::span<SortEntry> scratch);
    void Split(const Stretch& stretch, SharedWork<Stretch>& shared, std::span<SortEntry> scratch);
    bool DeepenOrSettle(Stretch& run);
    void MarkSameRecords(const Stretch& run);
    void Finish(const Stretch& stretch, bool reportsProgress, std::span<SortEntry> scratch);
    void RefineRuns(const Stretch& stretch, std::span<SortEntry> scratch);

    const SortKey& m_key;
    SortEntry* m_entries;
    ProgressBar* m_progress;
    PrefixRadixSorter m_radix;
    const StopToken* m_stop = &NeverStopped();
    std::int64_t m_total = 0;
    std::int64_t m_share = 0;  // stretches larger than this are split and shared
    std::atomic<std::int64_t> m_done{0};
};

}  // namespace ft
