#include "sortmerge/presorted.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "framework/parallel.h"
#include "framework/stoppingprogress.h"

namespace ft {

namespace {

constexpr unsigned kForward = 1;   // no entry comes before the one before it
constexpr unsigned kBackward = 2;  // no entry comes after the one before it
constexpr std::int64_t kEntriesPerLook = std::int64_t{1} << 12;

// The entries whose predecessors one thread compares them with: from..to (inclusive).
struct Slice {
    std::int64_t from;
    std::int64_t to;
};

// Entries lo+1..hi cut into `parts` slices of about the same size.
std::vector<Slice> Slices(std::int64_t lo, std::int64_t hi, int parts) {
    std::vector<Slice> slices;
    const std::int64_t count = hi - lo;
    for (int p = 0; p < parts; ++p) {
        const std::int64_t from = lo + 1 + count * p / parts;
        const std::int64_t to = lo + count * (p + 1) / parts;
        if (from <= to) slices.push_back(Slice{from, to});
    }
    return slices;
}

// Which of the two directions the entries of `slice` keep with their predecessors. Gives up
// (0) as soon as another slice has found both broken (`neither`).
unsigned DirectionsKept(const SortKey& key, const SortEntry* entries, const Slice& slice, std::atomic<bool>& neither,
                        const StopToken& stop) {
    unsigned kept = kForward | kBackward;
    for (std::int64_t k = slice.from; k <= slice.to && kept != 0; ++k) {
        if ((k - slice.from) % kEntriesPerLook == 0) {
            ThrowIfStopped(stop);
            if (neither.load(std::memory_order_relaxed)) return 0;
        }
        const int order = key.Compare(entries[k - 1], entries[k]);
        if (order > 0) kept &= ~kForward;
        if (order < 0) kept &= ~kBackward;
    }
    if (kept == 0) neither.store(true, std::memory_order_relaxed);
    return kept;
}

// Marks each entry of `slice` that is equal to its predecessor, but for the slice's last one,
// which the next slice still reads: whether it is, is returned.
bool MarkSameAsBefore(const SortKey& key, SortEntry* entries, const Slice& slice, const StopToken& stop) {
    for (std::int64_t k = slice.from; k < slice.to; ++k) {
        if ((k - slice.from) % kEntriesPerLook == 0) ThrowIfStopped(stop);
        if (key.Compare(entries[k - 1], entries[k]) == 0) entries[k].MarkSameAsBefore();
    }
    return key.Compare(entries[slice.to - 1], entries[slice.to]) == 0;
}

}  // namespace

bool TakeOrderAsItStands(const SortKey& key, SortEntry* entries, std::int64_t lo, std::int64_t hi, int threads,
                         const StopToken& stop) {
    if (!key.IsWholeRecordKey() || lo >= hi) return false;
    const std::vector<Slice> slices = Slices(lo, hi, std::max(threads, 1));
    const int parts = static_cast<int>(slices.size());
    std::vector<unsigned> kept(slices.size());
    std::atomic<bool> neither{false};
    RunParts(parts, [&](int p) { kept[p] = DirectionsKept(key, entries, slices[p], neither, stop); });
    unsigned all = kForward | kBackward;
    for (const unsigned k : kept) all &= k;
    if (all == 0) return false;
    if ((all & kForward) == 0) std::reverse(entries + lo, entries + hi + 1);
    std::vector<char> lastIsSame(slices.size());
    RunParts(parts, [&](int p) { lastIsSame[p] = MarkSameAsBefore(key, entries, slices[p], stop) ? 1 : 0; });
    for (size_t p = 0; p < slices.size(); ++p) {
        if (lastIsSame[p] != 0) entries[slices[p].to].MarkSameAsBefore();
    }
    return true;
}

}  // namespace ft
