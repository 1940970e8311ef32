#include "sortmerge/keysplit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/parallel.h"
#include "framework/stoppingprogress.h"
#include "sortmerge/prefixradixsort.h"

namespace ft {

namespace {
constexpr int kSampleSize = 255;

using Key = unsigned __int128;

// The middle key of a sample taken evenly over the table.
Key MiddleKey(const SortEntry* entries, std::int64_t lo, std::int64_t hi) {
    std::array<Key, kSampleSize> sample;
    const std::int64_t count = hi - lo + 1;
    for (int i = 0; i < kSampleSize; ++i) sample[i] = entries[lo + count * i / kSampleSize].Key();
    std::nth_element(sample.begin(), sample.begin() + kSampleSize / 2, sample.end());
    return sample[kSampleSize / 2];
}

// Moves the entries of lo..hi for which `before` holds to the front, with Hoare's two scans;
// returns where the others begin.
template <typename Before>
std::int64_t Partition(SortEntry* entries, std::int64_t lo, std::int64_t hi, Before before, const StopToken& stop) {
    std::int64_t i = lo;
    std::int64_t j = hi;
    std::int64_t steps = 0;
    const auto step = [&] {
        if (++steps % PrefixRadixSorter::kEntriesPerStopLook == 0) ThrowIfStopped(stop);
    };
    for (;;) {
        for (; i <= j && before(entries[i]); ++i) step();
        for (; i <= j && !before(entries[j]); --j) step();
        if (i >= j) return i;
        std::swap(entries[i++], entries[j--]);
    }
}

// Swaps entries[a .. a + count) with entries[b .. b + count), ranges apart, in two halves at once.
void SwapRanges(SortEntry* entries, std::int64_t a, std::int64_t b, std::int64_t count) {
    const std::int64_t half = count / 2;
    RunParts(2, [&](int part) {
        const std::int64_t from = part == 0 ? 0 : half;
        const std::int64_t to = part == 0 ? half : count;
        std::swap_ranges(entries + a + from, entries + a + to, entries + b + from);
    });
}

template <typename Before>
std::int64_t SplitBy(SortEntry* entries, std::int64_t lo, std::int64_t hi, Before before, const StopToken& stop) {
    // Each half is partitioned by a thread of its own: [lo, firstAfter[0]) and
    // [mid + 1, firstAfter[1]) come before the cutting key, the rest of each half does not.
    const std::int64_t mid = lo + (hi - lo) / 2;
    std::array<std::int64_t, 2> firstAfter{};
    RunParts(2, [&](int part) {
        firstAfter[part] =
            part == 0 ? Partition(entries, lo, mid, before, stop) : Partition(entries, mid + 1, hi, before, stop);
    });
    // Between the first half's front and the second half's back lie the first half's back
    // (afterFirst entries) and the second half's front (beforeSecond entries). Swapping as many
    // as the smaller of the two holds from the start of the one with the end of the other puts
    // every entry that comes before the key in front, whatever the order among them.
    const std::int64_t afterFirst = mid + 1 - firstAfter[0];
    const std::int64_t beforeSecond = firstAfter[1] - (mid + 1);
    const std::int64_t exchanged = std::min(afterFirst, beforeSecond);
    SwapRanges(entries, firstAfter[0], firstAfter[1] - exchanged, exchanged);
    return firstAfter[0] + beforeSecond;
}
}  // namespace

std::int64_t SplitInTwoByKey(SortEntry* entries, std::int64_t lo, std::int64_t hi, bool descending,
                             const StopToken& stop) {
    if (hi <= lo) return lo;
    const Key cut = MiddleKey(entries, lo, hi);
    // The keys that come first: those above the cutting key in a descending sort, below it in
    // an ascending one.
    const auto above = [cut](const SortEntry& e) { return cut < e.Key(); };
    const auto below = [cut](const SortEntry& e) { return e.Key() < cut; };
    return descending ? SplitBy(entries, lo, hi, above, stop) : SplitBy(entries, lo, hi, below, stop);
}

}  // namespace ft
