#include "sortmerge/quicksort.h"

#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ft {

namespace {
// Ranges at least this large are worth handing to an idle thread.
constexpr std::int64_t kShareSize = 1 << 14;
}  // namespace

// The ranges waiting for a thread, and the count of threads waiting for a range.
class QuickSorter::Shared {
public:
    explicit Shared(int threads) : m_threads(threads) {}

    // Takes a waiting range; false when every thread is idle and none is left.
    bool Take(Range& range) {
        std::unique_lock lock(m_mutex);
        ++m_idle;
        m_idleHint.store(m_idle, std::memory_order_relaxed);
        m_changed.wait(lock, [&] { return !m_ranges.empty() || m_idle == m_threads; });
        if (m_ranges.empty()) {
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

    bool SomeoneIdle() const { return m_idleHint.load(std::memory_order_relaxed) > 0; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Range> m_ranges;
    int m_threads;
    int m_idle = 0;
    std::atomic<int> m_idleHint{0};
};

QuickSorter::QuickSorter(const SortKey& key, SortEntry* entries, std::int64_t count, ProgressBar* progress,
                         int maxLevel)
    : m_key(key), m_entries(entries), m_count(count), m_progress(progress), m_maxDepth(maxLevel) {
    if (m_maxDepth < 0) m_maxDepth = 64 + 4 * static_cast<int>(std::bit_width(static_cast<std::uint64_t>(count)));
}

void QuickSorter::QuickSort(std::int64_t lo, std::int64_t hi, int threads) {
    if (lo >= hi) return;
    if (hi - lo < kShareSize * 4) threads = 1;
    Shared shared(threads);
    shared.Give(Range{lo, hi, 0});
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back([&] { Work(shared, false); });
    Work(shared, true);
    for (auto& helper : helpers) helper.join();
}

void QuickSorter::Work(Shared& shared, bool reportsProgress) {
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
            if (reportsProgress && m_progress != nullptr && r.hi - r.lo > 100) {
                m_progress->SetPos(static_cast<int>(r.lo * 100 / m_count));
            }
            if (r.depth > m_maxDepth) {
                HeapSort(r.lo, r.hi);
                continue;
            }
            std::int64_t i = 0;
            std::int64_t j = 0;
            Partition(r.lo, r.hi, i, j);
            // The left range is sorted first, so it goes on the stack last.
            if (i < r.hi) stack.push_back(Range{i, r.hi, r.depth + 1});
            if (r.lo < j) stack.push_back(Range{r.lo, j, r.depth + 1});
        }
    }
}

void QuickSorter::Partition(std::int64_t lo, std::int64_t hi, std::int64_t& i, std::int64_t& j) {
    const SortEntry pivot = m_entries[lo + (hi - lo) / 2];
    i = lo;
    j = hi;
    do {
        while (m_key.Compare(m_entries[i], pivot) < 0) ++i;
        while (m_key.Compare(m_entries[j], pivot) > 0) --j;
        if (i <= j) {
            std::swap(m_entries[i], m_entries[j]);
            ++i;
            --j;
        }
    } while (i <= j);
}

void QuickSorter::SiftDown(SortEntry* base, std::int64_t root, std::int64_t size) {
    for (;;) {
        std::int64_t child = 2 * root + 1;
        if (child >= size) return;
        if (child + 1 < size && m_key.Compare(base[child], base[child + 1]) < 0) ++child;
        if (m_key.Compare(base[root], base[child]) >= 0) return;
        std::swap(base[root], base[child]);
        root = child;
    }
}

void QuickSorter::HeapSort(std::int64_t lo, std::int64_t hi) {
    SortEntry* base = m_entries + lo;
    const std::int64_t size = hi - lo + 1;
    for (std::int64_t root = size / 2 - 1; root >= 0; --root) SiftDown(base, root, size);
    for (std::int64_t end = size - 1; end > 0; --end) {
        std::swap(base[0], base[end]);
        SiftDown(base, 0, end);
    }
}

}  // namespace ft
