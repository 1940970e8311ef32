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
// disorders, and where those are (each the entry that breaks the order with its predecessor,
// in order); and how far it looked.
struct Kept {
    unsigned directions = 0;
    std::vector<std::int64_t> forwardDisorders;
    std::vector<std::int64_t> backwardDisorders;
    std::int64_t lookedTo = 0;
    bool lastIsSame = false;
};

void SetMark(SortEntry& entry, bool same) { entry.sameAsBefore = same ? 1 : 0; }

// Which of the two directions the entries of `slice` keep with their predecessors, up to a few
// disorders. Gives up (none) as soon as another slice has found both broken (`neither`). On the
// way it marks each entry equal to its predecessor, as the order forward needs them, but for
// the slice's last one, which the next slice reads: whether that one is, is kept.
Kept DirectionsKept(const SortKey& key, SortEntry* entries, const Slice& slice, std::atomic<bool>& neither,
                    const StopToken& stop) {
    const auto allowed = static_cast<size_t>((slice.to - slice.from + 1) / kNeighboursPerDisorder);
    Kept kept;
    kept.directions = kForward | kBackward;
    // Room for all the disorders that may be kept, taken whatever the table holds: how far a
    // slice looks depends on the other threads, what it allocates does not.
    kept.forwardDisorders.reserve(allowed + 1);
    kept.backwardDisorders.reserve(allowed + 1);
    for (std::int64_t k = slice.from; k <= slice.to && kept.directions != 0; ++k) {
        if ((k - slice.from) % kEntriesPerLook == 0) {
            ThrowIfStopped(stop);
            if (neither.load(std::memory_order_relaxed)) {
                kept.directions = 0;
                break;
            }
        }
        kept.lookedTo = k;
        const int order = key.Compare(entries[k - 1], entries[k]);
        if (order == 0) {
            if (k == slice.to) {
                kept.lastIsSame = true;
            } else {
                entries[k].MarkSameAsBefore();
            }
        } else if (order > 0 && (kept.directions & kForward) != 0) {
            kept.forwardDisorders.push_back(k);
            if (kept.forwardDisorders.size() > allowed) kept.directions &= ~kForward;
        } else if (order < 0 && (kept.directions & kBackward) != 0) {
            kept.backwardDisorders.push_back(k);
            if (kept.backwardDisorders.size() > allowed) kept.directions &= ~kBackward;
        }
    }
    if (kept.directions == 0) neither.store(true, std::memory_order_relaxed);
    return kept;
}

// Sets the marks of entries from..to (inclusive, past lo) to whether each is equal to its
// predecessor.
void Remark(const SortKey& key, SortEntry* entries, std::int64_t from, std::int64_t to) {
    for (std::int64_t k = from; k <= to; ++k) SetMark(entries[k], key.Compare(entries[k - 1], entries[k]) == 0);
}

// Reverses entries lo..hi, a part on each slice's thread, and moves each mark to the entry
// after the one that carried it: an entry was equal to its predecessor, which is now its
// successor.
void ReverseWithMarks(SortEntry* entries, std::int64_t lo, std::int64_t hi, const std::vector<Slice>& slices,
                      const StopToken& stop) {
    const int parts = static_cast<int>(slices.size());
    const std::int64_t pairs = (hi - lo + 1) / 2;
    RunParts(parts, [&](int p) {
        const std::int64_t until = lo + pairs * (p + 1) / parts;
        for (std::int64_t k = lo + pairs * p / parts; k < until; ++k) {
            if ((k - lo) % kEntriesPerLook == 0) ThrowIfStopped(stop);
            std::swap(entries[k], entries[lo + hi - k]);
        }
    });
    // Each slice takes the mark before it from the one before, read before any moves.
    std::vector<char> markBefore(slices.size());
    for (size_t p = 0; p < slices.size(); ++p) markBefore[p] = entries[slices[p].from - 1].IsSameAsBefore() ? 1 : 0;
    RunParts(parts, [&](int p) {
        const Slice& slice = slices[static_cast<size_t>(p)];
        for (std::int64_t k = slice.to; k > slice.from; --k) {
            if ((slice.to - k) % kEntriesPerLook == 0) ThrowIfStopped(stop);
            SetMark(entries[k], entries[k - 1].IsSameAsBefore());
        }
        SetMark(entries[slice.from], markBefore[static_cast<size_t>(p)] != 0);
    });
    SetMark(entries[lo], false);
}

// Puts entries lo..hi, in order but for a few entries, in order by moving each entry that
// comes before its predecessor back to its place. `disorders` (in order) are the entries that
// do so as the table stands. A move changes the neighbours of only the entries it passes and of
// the one after them: their marks are set again, and that one is looked at next. Gives up
// (false, the entries in an order of theirs) when that would move more entries than there are:
// a few entries far from their place.
bool MendFewDisorders(const SortKey& key, SortEntry* entries, std::int64_t lo, std::int64_t hi,
                      const std::vector<std::int64_t>& disorders, const StopToken& stop) {
    std::int64_t movesLeft = hi - lo + 1;
    std::int64_t lookedTo = lo;
    for (const std::int64_t disorder : disorders) {
        for (std::int64_t k = std::max(disorder, lookedTo + 1); k <= hi; ++k) {
            lookedTo = k;
            if (key.Compare(entries[k - 1], entries[k]) <= 0) break;
            const SortEntry moved = entries[k];
            std::int64_t at = k;
            for (; at > lo && key.Compare(entries[at - 1], moved) > 0; --at) {
                if (movesLeft % kEntriesPerLook == 0) ThrowIfStopped(stop);
                if (--movesLeft < 0) {
                    entries[at] = moved;
                    return false;
                }
                entries[at] = entries[at - 1];
            }
            entries[at] = moved;
            if (at == lo) SetMark(entries[lo], false);
            Remark(key, entries, std::max(at, lo + 1), std::min(k + 1, hi));
        }
    }
    return true;
}

// The disorders of a table, once it is reversed: the entry k that came after its predecessor
// is now the predecessor of that one.
std::vector<std::int64_t> Reversed(const std::vector<std::int64_t>& disorders, std::int64_t lo, std::int64_t hi) {
    std::vector<std::int64_t> reversed;
    reversed.reserve(disorders.size());
    for (auto k = disorders.rbegin(); k != disorders.rend(); ++k) reversed.push_back(lo + hi - *k + 1);
    return reversed;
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
    // The marks made on the way are wiped where the table is not taken as it stands: as far as
    // each slice looked, which is the whole slice once the table has been reversed or mended.
    const auto wipeMarks = [&] {
        RunParts(parts, [&](int p) {
            for (std::int64_t k = slices[p].from; k <= kept[p].lookedTo; ++k) SetMark(entries[k], false);
        });
    };
    unsigned all = kForward | kBackward;
    for (const Kept& k : kept) all &= k.directions;
    if (all == 0) {
        wipeMarks();
        return false;
    }
    std::vector<std::int64_t> forwardDisorders;
    std::vector<std::int64_t> backwardDisorders;
    for (const Kept& k : kept) {
        forwardDisorders.insert(forwardDisorders.end(), k.forwardDisorders.begin(), k.forwardDisorders.end());
        backwardDisorders.insert(backwardDisorders.end(), k.backwardDisorders.begin(), k.backwardDisorders.end());
    }
    const bool backward =
        (all & kForward) == 0 || ((all & kBackward) != 0 && backwardDisorders.size() < forwardDisorders.size());
    for (size_t p = 0; p < slices.size(); ++p) {
        if (kept[p].lastIsSame) entries[slices[p].to].MarkSameAsBefore();
    }
    if (backward) {
        ReverseWithMarks(entries, lo, hi, slices, stop);
        backwardDisorders = Reversed(backwardDisorders, lo, hi);
    }
    if (!MendFewDisorders(key, entries, lo, hi, backward ? backwardDisorders : forwardDisorders, stop)) {
        wipeMarks();
        return false;
    }
    return true;
}

}  // namespace ft
