#include "sortmerge/presorted.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "framework/parallel.h"
#include "framework/stoppingprogress.h"

namespace ft {

namespace {

constexpr unsigned kForward = 1;   // no entry comes before the one before it, but a few
constexpr unsigned kBackward = 2;  // no entry comes after the one before it, but a few
constexpr std::int64_t kEntriesPerLook = std::int64_t{1} << 12;

// A table is taken as in order with up to one disorder (an entry that comes before the one
// before it) in this many neighbours, which an insertion sort then mends: a file sorted by
// another tool, whose order differs from this one's only where a line is the beginning of
// another (the newline that ends the one orders above a tab in the other).
constexpr std::int64_t kNeighboursPerDisorder = 1024;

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

// What one slice found: the directions its entries keep with their predecessors, but for a few
// disorders, and how many disorders each has.
struct Kept {
    unsigned directions = 0;
    std::int64_t forwardDisorders = 0;
    std::int64_t backwardDisorders = 0;
};

// Which of the two directions the entries of `slice` keep with their predecessors, up to a few
// disorders. Gives up (none) as soon as another slice has found both broken (`neither`).
Kept DirectionsKept(const SortKey& key, const SortEntry* entries, const Slice& slice, std::atomic<bool>& neither,
                    const StopToken& stop) {
    const std::int64_t allowed = (slice.to - slice.from + 1) / kNeighboursPerDisorder;
    Kept kept{kForward | kBackward};
    for (std::int64_t k = slice.from; k <= slice.to && kept.directions != 0; ++k) {
        if ((k - slice.from) % kEntriesPerLook == 0) {
            ThrowIfStopped(stop);
            if (neither.load(std::memory_order_relaxed)) return {};
        }
        const int order = key.Compare(entries[k - 1], entries[k]);
        if (order > 0 && ++kept.forwardDisorders > allowed) kept.directions &= ~kForward;
        if (order < 0 && ++kept.backwardDisorders > allowed) kept.directions &= ~kBackward;
    }
    if (kept.directions == 0) neither.store(true, std::memory_order_relaxed);
    return kept;
}

// Puts entries lo..hi, in order but for a few entries, in order by moving each entry that
// comes before its predecessor back to its place. Gives up (false, the entries in an order of
// theirs) when that would move more entries than there are: a few entries far from their place.
bool MendFewDisorders(const SortKey& key, SortEntry* entries, std::int64_t lo, std::int64_t hi, const StopToken& stop) {
    std::int64_t movesLeft = hi - lo + 1;
    for (std::int64_t k = lo + 1; k <= hi; ++k) {
        if ((k - lo) % kEntriesPerLook == 0) ThrowIfStopped(stop);
        if (key.Compare(entries[k - 1], entries[k]) <= 0) continue;
        const SortEntry moved = entries[k];
        std::int64_t at = k;
        for (; at > lo && key.Compare(entries[at - 1], moved) > 0; --at) {
            if (--movesLeft < 0) {
                entries[at] = moved;
                return false;
            }
            entries[at] = entries[at - 1];
        }
        entries[at] = moved;
    }
    return true;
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
    std::vector<Kept> kept(slices.size());
    std::atomic<bool> neither{false};
    RunParts(parts, [&](int p) { kept[p] = DirectionsKept(key, entries, slices[p], neither, stop); });
    unsigned all = kForward | kBackward;
    std::int64_t forwardDisorders = 0;
    std::int64_t backwardDisorders = 0;
    for (const Kept& k : kept) {
        all &= k.directions;
        forwardDisorders += k.forwardDisorders;
        backwardDisorders += k.backwardDisorders;
    }
    if (all == 0) return false;
    const bool backward = (all & kForward) == 0 || ((all & kBackward) != 0 && backwardDisorders < forwardDisorders);
    if (backward) std::reverse(entries + lo, entries + hi + 1);
    // The few disorders of the direction taken; reversed, those of the backward one are entries
    // that come before their predecessors as well.
    if ((backward ? backwardDisorders : forwardDisorders) > 0 && !MendFewDisorders(key, entries, lo, hi, stop)) {
        return false;
    }
    std::vector<char> lastIsSame(slices.size());
    RunParts(parts, [&](int p) { lastIsSame[p] = MarkSameAsBefore(key, entries, slices[p], stop) ? 1 : 0; });
    for (size_t p = 0; p < slices.size(); ++p) {
        if (lastIsSame[p] != 0) entries[slices[p].to].MarkSameAsBefore();
    }
    return true;
}

}  // namespace ft
