#include "sortmerge/prefixsort.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "framework/parallel.h"
#include "framework/stoppingprogress.h"
#include "sortmerge/firstdifference.h"
#include "sortmerge/keysplit.h"
#include "sortmerge/sortprogress.h"
#include "textio/largeblock.h"

namespace ft {

namespace {
// Stretches larger than this part of the table per thread are split and shared; the smaller
// ones are sorted whole by one thread, so the threads end within a small part of the work of
// each other, and the progress moves between them.
constexpr std::int64_t kStretchesPerThread = 16;

// Asks the memory for a record's bytes from `at` on, ahead of a comparison that reads them. A
// line of text is some 80 bytes, and the comparison reads on into the next cache line about as
// often as not, so that one is asked for too.
void AskForBytes(const char* at) {
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
}

// How many bytes the records of entries[0..count) share from their start, knowing that they
// share the first `known`: the length of the first record when they are all the same bytes.
// A record that ends inside the shared bytes ends them for all, as its newline is its last byte.
std::uint64_t SharedLength(const SortKey& key, const SortEntry* entries, std::int64_t count, std::uint64_t known,
                           const StopToken& stop) {
    const std::string_view first = key.Record(entries[0]);
    const auto* a = reinterpret_cast<const unsigned char*>(first.data());
    size_t shared = first.size();
    constexpr std::int64_t kAhead = 8;
    for (std::int64_t k = 1; k < count && shared > known; ++k) {
        if (k % PrefixRadixSorter::kEntriesPerStopLook == 0) ThrowIfStopped(stop);
        if (k + kAhead < count) AskForBytes(key.RecordStart(entries[k + kAhead]) + known);
        const std::string_view other = key.Record(entries[k]);
        const auto* b = reinterpret_cast<const unsigned char*>(other.data());
        shared = FirstDifference(a, b, known, std::min(shared, other.size()));
    }
    return shared;
}
}  // namespace

PrefixSorter::PrefixSorter(const SortKey& key, SortEntry* entries, ProgressBar* progress)
    : m_key(key), m_entries(entries), m_progress(progress), m_radix(entries, key.IsDescending()) {}

void PrefixSorter::Sort(std::int64_t lo, std::int64_t hi, int threads) {
    if (lo >= hi) return;
    threads = std::max(threads, 1);
    m_total = hi - lo + 1;
    m_share = m_total / (kStretchesPerThread * threads) + 1;
    SharedWork<Stretch> shared;
    // Cut in two first, so that two threads distribute from the start; the parts share no key
    // byte that is known.
    const std::int64_t cut = threads > 1 ? SplitInTwoByKey(m_entries, lo, hi, m_key.IsDescending(), *m_stop) : lo;
    if (cut > lo) shared.Give(Stretch{lo, cut - 1, 0, 0});
    shared.Give(Stretch{cut, hi, 0, 0});
    // Each thread's room for distributing small buckets out of place, in one block that takes
    // huge pages: its first use then costs a page fault per 2 MB.
    const auto each = static_cast<size_t>(std::min(m_total, PrefixRadixSorter::kScratchEntries));
    LargeBlock<SortEntry> scratch = AllocateLargeBlock<SortEntry>(each * static_cast<size_t>(threads));
    if (!scratch) throw std::bad_alloc();
    RunParts(threads, [&](int t) {
        Work(shared, t == 0, std::span<SortEntry>(scratch.get() + each * static_cast<size_t>(t), each));
    });
}

void PrefixSorter::Work(SharedWork<Stretch>& shared, bool reportsProgress, std::span<SortEntry> scratch) {
    shared.Join();
    try {
        Stretch stretch{};
        while (shared.Take(stretch)) {
            if (stretch.hi - stretch.lo + 1 > m_share) {
                Split(stretch, shared, scratch);
            } else {
                Finish(stretch, reportsProgress, scratch);
            }
        }
    } catch (...) {
        shared.Stop();
        throw;
    }
}

// A large stretch is distributed on one byte and its parts given back, the smallest first so
// that the largest is taken next; a large run of equal prefixes is deepened and given back.
void PrefixSorter::Split(const Stretch& stretch, SharedWork<Stretch>& shared, std::span<SortEntry> scratch) {
    if (stretch.AllKeyBytesShared()) {
        Stretch run = stretch;
        if (DeepenOrSettle(run)) shared.Give(run);
        return;
    }
    std::vector<PrefixRadixSorter::Bucket> buckets;
    m_radix.Distribute(PrefixRadixSorter::Bucket{stretch.lo, stretch.hi, stretch.nextByte}, buckets, scratch);
    std::vector<Stretch> parts;
    parts.reserve(buckets.size());
    for (const auto& bucket : buckets) {
        parts.push_back(Stretch{bucket.lo, bucket.hi, bucket.byte, stretch.prefixOffset});
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Stretch& a, const Stretch& b) { return a.hi - a.lo < b.hi - b.lo; });
    shared.GiveAll(parts);
}

// Entries of a run have the same prefix. Their records are all the same bytes, or end inside the
// prefix, and the run is settled: each entry but the first is marked as the same as the one
// before it (false). Or they share the bytes before `differsAt` and differ there, and the run
// gets its prefixes from there, to be sorted from its first key byte again (true).
bool PrefixSorter::DeepenOrSettle(Stretch& run) {
    const bool goesOn = m_key.CanDeepen(m_entries[run.lo]);
    const std::uint64_t differsAt =
        goesOn ? SharedLength(m_key, m_entries + run.lo, run.hi - run.lo + 1, run.SharedBytes(), *m_stop) : 0;
    if (!goesOn || differsAt >= m_key.Record(m_entries[run.lo]).size()) {
        MarkSameRecords(run);
        return false;
    }
    // The comparison above read each record up to where the run's records differ; the new
    // prefix reads on to 15 bytes past it, which may lie in the next cache line.
    constexpr std::int64_t kAhead = 8;
    for (std::int64_t k = run.lo; k <= run.hi; ++k) {
        if ((k - run.lo) % PrefixRadixSorter::kEntriesPerStopLook == 0) ThrowIfStopped(*m_stop);
        if (k + kAhead <= run.hi) __builtin_prefetch(m_key.RecordStart(m_entries[k + kAhead]) + differsAt + 15);
        m_key.Deepen(m_entries[k], differsAt);
    }
    run = Stretch{run.lo, run.hi, 0, differsAt};
    return true;
}

// A settled run's records are all the same bytes: each but the first is marked as the same as
// the one before it, which spares the write comparing them again.
void PrefixSorter::MarkSameRecords(const Stretch& run) {
    for (std::int64_t k = run.lo + 1; k <= run.hi; ++k) m_entries[k].MarkSameAsBefore();
}

// The calling thread shows how much of the table is done.
void PrefixSorter::Finish(const Stretch& stretch, bool reportsProgress, std::span<SortEntry> scratch) {
    const std::int64_t done = m_done.load(std::memory_order_relaxed);
    if (reportsProgress && m_progress != nullptr && done > 0 && MovesProgress(stretch.lo, stretch.hi)) {
        m_progress->SetPos(static_cast<int>(done * 100 / m_total));
    }
    m_radix.SortBucket(PrefixRadixSorter::Bucket{stretch.lo, stretch.hi, stretch.nextByte}, scratch);
    RefineRuns(stretch, scratch);
    m_done.fetch_add(stretch.hi - stretch.lo + 1, std::memory_order_relaxed);
}

// The records of a stretch's entries lie scattered over the block, and the refinement reads
// those of entries that share their prefix with a neighbour. Asking for them some entries ahead
// lets the memory fetch many at once instead of one after the other.
class PrefixSorter::RecordsAhead {
public:
    RecordsAhead(const PrefixSorter& sorter, const Stretch& stretch)
        : m_sorter(sorter), m_stretch(stretch), m_next(stretch.lo), m_from(stretch.SharedBytes()) {}

    // Asks for the records of the entries up to kDistance past `at`.
    void AskUpTo(std::int64_t at) {
        const SortEntry* entries = m_sorter.m_entries;
        const std::int64_t until = std::min(m_stretch.hi, at + kDistance);
        for (; m_next <= until; ++m_next) {
            const SortEntry& entry = entries[m_next];
            const bool sameAsBefore = m_next > m_stretch.lo && SortKey::SamePrefix(entry, entries[m_next - 1]);
            const bool sameAsAfter = m_next < m_stretch.hi && SortKey::SamePrefix(entry, entries[m_next + 1]);
            if (sameAsBefore || sameAsAfter) AskForBytes(m_sorter.m_key.RecordStart(entry) + m_from);
        }
    }

private:
    static constexpr std::int64_t kDistance = 24;
    const PrefixSorter& m_sorter;
    const Stretch& m_stretch;
    std::int64_t m_next;
    std::uint64_t m_from;  // where the bytes read start in each record
};

// After a stretch is sorted on its prefixes, entries with the same prefix stand together; each
// run of them is deepened and sorted again, and the runs inside it refined the same way, from a
// stack of stretches.
void PrefixSorter::RefineRuns(const Stretch& sorted, std::span<SortEntry> scratch) {
    std::vector<Stretch> stretches{sorted};
    while (!stretches.empty()) {
        const Stretch stretch = stretches.back();
        stretches.pop_back();
        RecordsAhead ahead(*this, stretch);
        for (std::int64_t first = stretch.lo; first <= stretch.hi;) {
            ahead.AskUpTo(first);
            std::int64_t last = first;
            while (last < stretch.hi && SortKey::SamePrefix(m_entries[last + 1], m_entries[first])) ++last;
            Stretch run = Stretch::SamePrefixes(first, last, stretch.prefixOffset);
            if (last > first && DeepenOrSettle(run)) {
                m_radix.SortBucket(PrefixRadixSorter::Bucket{run.lo, run.hi, 0}, scratch);
                stretches.push_back(run);
            }
            first = last + 1;
        }
    }
}

}  // namespace ft
