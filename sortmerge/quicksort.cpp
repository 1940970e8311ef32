#include "sortmerge/quicksort.h"

#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/parallel.h"
#include "sortmerge/prefixradixsort.h"
#include "sortmerge/sortprogress.h"

namespace ft {

namespace {
// Ranges at least this large are worth handing to an idle thread.
constexpr std::int64_t kShareSize = 1 << 14;
// A table of fewer entries than this is sorted on one thread: a second one would get only a
// few ranges worth handing over, and starting it would cost more than it saves.
constexpr std::int64_t kThreadedSortSize = kShareSize * 4;
}  // namespace

// The ranges waiting for a thread, and the count of threads waiting for a range. A thread
// joins before it takes its first range, so a thread that could not be started is never waited
// for; a thread that fails stops them all.
class QuickSorter::Shared {
public:
    void Join() {
        std::lock_guard lock(m_mutex);
        ++m_threads;
    }

    // Takes a waiting range; false when every thread is idle and none is left, or work stopped.
    bool Take(Range& range) {
        std::unique_lock lock(m_mutex);
        ++m_idle;
        m_idleHint.store(m_idle, std::memory_order_relaxed);
        m_changed.wait(lock, [&] { return m_stopped || !m_ranges.empty() || m_idle == m_threads; });
        if (m_stopped || m_ranges.empty()) {
            m_changed.notify_all();
            return false;
        }
        range = m_ranges.back();
        m_ranges.pop_back();
        --m_idle;
        m_idleHint.store(m_idle, std::memory_order_relaxed);
        return true;
    }

    void Give(const Range& range) {
        {
            std::lock_guard lock(m_mutex);
            m_ranges.push_back(range);
        }
        m_changed.notify_one();
    }

    // Ends the work of every thread: one of them could not go on (memory ran out).
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
    }

    bool SomeoneIdle() const { return m_idleHint.load(std::memory_order_relaxed) > 0; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Range> m_ranges;
    int m_threads = 0;
    int m_idle = 0;
    bool m_stopped = false;
    std::atomic<int> m_idleHint{0};
};

QuickSorter::QuickSorter(const SortKey& key, SortEntry* entries, std::int64_t count, ProgressBar* progress,
                         int maxLevel)
    : m_key(key),
      m_entries(entries),
      m_count(count),
      m_progress(progress),
      m_maxLevel(maxLevel),
      m_prefixesOnly(key.IsWholeRecordKey()) {
    if (m_maxLevel < 0) m_maxLevel = 64 + 4 * static_cast<int>(std::bit_width(static_cast<std::uint64_t>(count)));
}

void QuickSorter::QuickSort(std::int64_t lo, std::int64_t hi, int threads) {
    if (lo >= hi) return;
    if (hi - lo < kThreadedSortSize) threads = 1;
    if (!m_prefixesOnly) {
        SortRanges(lo, hi, threads);
        return;
    }
    PrefixRadixSorter(m_entries, m_key.IsDescending(), m_progress).Sort(lo, hi, threads);
    // Refine the runs in parts cut between runs, one part per thread.
    std::vector<std::int64_t> cuts(static_cast<size_t>(threads) + 1, hi + 1);
    cuts[0] = lo;
    for (int t = 1; t < threads; ++t) {
        std::int64_t cut = std::max(cuts[t - 1], lo + (hi - lo + 1) * t / threads);
        while (cut <= hi && cut > lo && SortKey::SamePrefix(m_entries[cut], m_entries[cut - 1])) ++cut;
        cuts[t] = cut;
    }
    RunParts(threads, [&](int t) {
        if (cuts[t] < cuts[t + 1]) RefineRuns(cuts[t], cuts[t + 1] - 1);
    });
}

void QuickSorter::SortRanges(std::int64_t lo, std::int64_t hi, int threads) {
    Shared shared;
    shared.Give(Range{lo, hi, 0});
    RunParts(threads, [&](int t) { Work(shared, t == 0); });
}

void QuickSorter::Work(Shared& shared, bool reportsProgress) {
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

// Sorts one range on this thread.
void QuickSorter::SortRange(Range range, bool reportsProgress) {
    std::vector<Range> stack{range};
    while (!stack.empty()) {
        const Range r = stack.back();
        stack.pop_back();
        Step(r, stack, reportsProgress);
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
    const SortEntry pivot = m_entries[range.lo + (range.hi - range.lo) / 2];
    i = range.lo;
    j = range.hi;
    do {
        while (Order(m_entries[i], pivot) < 0) ++i;
        while (Order(m_entries[j], pivot) > 0) --j;
        if (i <= j) {
            std::swap(m_entries[i], m_entries[j]);
            ++i;
            --j;
        }
    } while (i <= j);
}

// After a sort on the prefixes, entries with the same prefix stand together. A run of them
// whose records go on past the prefix is given the next bytes and sorted again; runs inside it
// are refined the same way, from a stack of (run, depth).
void QuickSorter::RefineRuns(std::int64_t lo, std::int64_t hi) {
    struct Run {
        std::int64_t lo;
        std::int64_t hi;
        std::uint64_t depth;  // where the prefixes of the run's entries start in their records
    };
    std::vector<Run> runs{{lo, hi, 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (std::int64_t first = run.lo; first <= run.hi;) {
            std::int64_t last = first;
            while (last < run.hi && SortKey::SamePrefix(m_entries[last + 1], m_entries[first])) ++last;
            if (last > first && m_key.CanDeepen(m_entries[first])) {
                const std::uint64_t depth = run.depth + SortKey::kPrefixBytes;
                for (std::int64_t k = first; k <= last; ++k) m_key.Deepen(m_entries[k], depth);
                SortRange(Range{first, last, 0}, false);
                runs.push_back(Run{first, last, depth});
            }
            first = last + 1;
        }
    }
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
