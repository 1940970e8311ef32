#include "sortmerge/quicksort.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "framework/parallel.h"
#include "framework/stoppingprogress.h"
#include "sortmerge/blockexchange.h"
#include "sortmerge/prefixsort.h"
#include "sortmerge/presorted.h"
#include "sortmerge/sortprogress.h"

namespace ft {

namespace {
// Ranges at least this large are worth handing to an idle thread.
constexpr std::int64_t kShareSize = 1 << 14;
// A table of fewer entries than this is sorted on one thread: a second one would get only a
// few ranges worth handing over, and starting it would cost more than it saves.
constexpr std::int64_t kThreadedSortSize = kShareSize * 4;
// A partition looks at the stop request whenever one of its scans reaches a multiple of this.
constexpr std::int64_t kStopLookMask = (std::int64_t{1} << 16) - 1;
// ... and whenever its exchanges in blocks have looked at a multiple of this many blocks (of
// 128 entries).
constexpr std::uint32_t kStopLookBlocks = (1U << 9) - 1;
}  // namespace

QuickSorter::QuickSorter(const SortKey& key, SortEntry* entries, std::int64_t count, ProgressBar* progress,
                         int maxLevel)
    : m_key(key), m_entries(entries), m_count(count), m_progress(progress), m_maxLevel(maxLevel) {
    if (m_maxLevel < 0) m_maxLevel = 64 + 4 * static_cast<int>(std::bit_width(static_cast<std::uint64_t>(count)));
}

void QuickSorter::QuickSort(std::int64_t lo, std::int64_t hi, int threads) {
    if (lo >= hi) return;
    if (hi - lo < kThreadedSortSize) threads = 1;
    if (m_key.IsWholeRecordKey()) {
        if (TakeOrderAsItStands(m_key, m_entries, lo, hi, threads, *m_stop)) return;
        PrefixSorter sorter(m_key, m_entries, m_progress);
        sorter.StopWhen(*m_stop);
        sorter.Sort(lo, hi, threads);
    } else {
        SortRanges(lo, hi, threads);
    }
}

void QuickSorter::SortRanges(std::int64_t lo, std::int64_t hi, int threads) {
    SharedWork<Range> shared;
    shared.Give(Range{lo, hi, 0});
    RunParts(threads, [&](int t) { Work(shared, t == 0); });
}

void QuickSorter::Work(SharedWork<Range>& shared, bool reportsProgress) {
    shared.Join();
    try {
        std::vector<Range> stack;
        Range range{};
        while (shared.Take(range)) {
            stack.push_back(range);
            while (!stack.empty()) {
                // Hand the oldest, largest waiting range to a thread that has nothing to do.
                if (stack.size() > 1 && stack.front().hi - stack.front().lo >= kShareSize && shared.SomeoneIdle()) {
                    shared.Give(stack.front());
                    stack.erase(stack.begin());
                }
                const Range r = stack.back();
                stack.pop_back();
                Step(r, stack, reportsProgress);
            }
        }
    } catch (...) {
        shared.Stop();
        throw;
    }
}

// Partitions one range and puts its two parts on the stack, the left one on top.
void QuickSorter::Step(const Range& r, std::vector<Range>& stack, bool reportsProgress) {
    if (reportsProgress && m_progress != nullptr && MovesProgress(r.lo, r.hi)) {
        m_progress->SetPos(static_cast<int>(r.lo * 100 / m_count));
    }
    if (r.level > m_maxLevel) {
        HeapSort(r);
        return;
    }
    std::int64_t i = 0;
    std::int64_t j = 0;
    Partition(r, i, j);
    if (i < r.hi) stack.push_back(Range{i, r.hi, r.level + 1});
    if (r.lo < j) stack.push_back(Range{r.lo, j, r.level + 1});
}

void QuickSorter::Partition(const Range& range, std::int64_t& i, std::int64_t& j) {
    // A copy: the entry in the middle moves as the scans exchange entries.
    const SortEntry pivot = m_entries[range.lo + (range.hi - range.lo) / 2];
    const bool decided = m_key.OrderDecidedByPrefix(pivot);
    if (m_key.IsDescending()) {
        decided ? PartitionInOrder<true, true>(range, pivot, i, j) : PartitionInOrder<true, false>(range, pivot, i, j);
    } else {
        decided ? PartitionInOrder<false, true>(range, pivot, i, j)
                : PartitionInOrder<false, false>(range, pivot, i, j);
    }
}

// The scans test the prefixes as words, in the order's direction. An entry whose prefix is the
// pivot's shares the pivot's count byte; where that decides the order (kDecided), such an entry
// is equal to the pivot, and no test branches on the comparison; elsewhere the entries' full
// Order decides. The pivot and the positions are kept in locals: stores into the table could
// otherwise alias them and reload them at every step.
template <bool kDescending, bool kDecided>
void QuickSorter::PartitionInOrder(const Range& range, SortEntry pivot, std::int64_t& iOut, std::int64_t& jOut) {
    SortEntry* const entries = m_entries;
    // Whether a comes before b by their prefixes: false for the same prefix.
    const auto precedes = [](const SortEntry& a, const SortEntry& b) {
        return kDescending ? a.Key() > b.Key() : a.Key() < b.Key();
    };
    const auto beforePivot = [&](const SortEntry& e) {
        if (!kDecided && SortKey::SamePrefix(e, pivot)) return m_key.OrderSamePrefix(e, pivot) < 0;
        return precedes(e, pivot);
    };
    const auto afterPivot = [&](const SortEntry& e) {
        if (!kDecided && SortKey::SamePrefix(e, pivot)) return m_key.OrderSamePrefix(e, pivot) > 0;
        return precedes(pivot, e);
    };
    std::int64_t i = range.lo;
    std::int64_t j = range.hi;
    std::uint32_t blocks = 0;
    ExchangeInBlocks(entries, i, j, beforePivot, afterPivot, [&] {
        if ((++blocks & kStopLookBlocks) == 0) ThrowIfStopped(*m_stop);
    });
    // Between them the two scans pass every position of the rest once, one step at a time.
    const auto passed = [this](std::int64_t at) {
        if ((at & kStopLookMask) == 0) ThrowIfStopped(*m_stop);
    };
    do {
        while (beforePivot(entries[i])) passed(++i);
        while (afterPivot(entries[j])) passed(--j);
        if (i <= j) {
            std::swap(entries[i], entries[j]);
            passed(++i);
            passed(--j);
        }
    } while (i <= j);
    iOut = i;
    jOut = j;
}

void QuickSorter::SiftDown(SortEntry* base, std::int64_t root, std::int64_t size) {
    for (;;) {
        std::int64_t child = 2 * root + 1;
        if (child >= size) return;
        if (child + 1 < size && Order(base[child], base[child + 1]) < 0) ++child;
        if (Order(base[root], base[child]) >= 0) return;
        std::swap(base[root], base[child]);
        root = child;
    }
}

void QuickSorter::HeapSort(const Range& range) {
    SortEntry* base = m_entries + range.lo;
    const std::int64_t size = range.hi - range.lo + 1;
    for (std::int64_t root = size / 2 - 1; root >= 0; --root) SiftDown(base, root, size);
    for (std::int64_t end = size - 1; end > 0; --end) {
        std::swap(base[0], base[end]);
        SiftDown(base, 0, end);
    }
}

}  // namespace ft
