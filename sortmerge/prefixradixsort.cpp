#include "sortmerge/prefixradixsort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <utility>
#include <vector>

#include "framework/stoppingprogress.h"

namespace ft {

namespace {
// Below this many entries a bucket is sorted by insertion: a pass of the radix sort costs its
// 256 digit counts whatever the bucket's size. Above it, distributing through the scratch room
// beats a comparison sort of the keys at every size.
constexpr std::int64_t kInsertionSize = 48;

// Where each part of a bucket begins, by digit, and where the last one ends.
using PartStarts = std::array<std::int64_t, 257>;

// Key byte `byte` of entries, as the digit that orders them: the byte itself, or its complement
// when the order is descending. Made once per bucket, so the loops over entries do no more than
// a shift and a mask.
class DigitOf {
public:
    DigitOf(int byte, bool descending) : m_high(byte < 8), m_shift(8 * (7 - byte % 8)), m_flip(descending ? 0xFF : 0) {}
    unsigned operator()(const SortEntry& entry) const {
        const std::uint64_t word = m_high ? entry.high : entry.low;
        return (static_cast<unsigned>(word >> m_shift) & 0xFF) ^ m_flip;
    }

private:
    bool m_high;
    int m_shift;
    unsigned m_flip;
};

// Calls `sort` with the order of entries' key bytes as a less-than: ascending, or descending.
template <typename Sort>
void InKeyOrder(bool descending, Sort sort) {
    if (descending) {
        sort([](const SortEntry& a, const SortEntry& b) { return b.Key() < a.Key(); });
    } else {
        sort([](const SortEntry& a, const SortEntry& b) { return a.Key() < b.Key(); });
    }
}

// The first key byte (0..15) at which entries' keys differ from `first`'s, given the bits in
// which some entry's words differ from it; kKeyBytes when they are all the same.
int FirstDifferentByte(std::uint64_t highDiffers, std::uint64_t lowDiffers) {
    if (highDiffers != 0) return std::countl_zero(highDiffers) / 8;
    if (lowDiffers != 0) return 8 + std::countl_zero(lowDiffers) / 8;
    return SortEntry::kKeyBytes;
}

// Each entry is swapped straight into the part of its digit until the entry in hand belongs
// where it stands. Every entry is placed once; the stop request is looked at every
// PrefixRadixSorter::kEntriesPerStopLook placements.
void PlaceInPlace(SortEntry* entries, const DigitOf& digitOf, const PartStarts& start, const StopToken& stop) {
    std::array<std::int64_t, 256> next;
    std::copy(start.begin(), start.end() - 1, next.begin());
    std::int64_t untilLook = PrefixRadixSorter::kEntriesPerStopLook;
    const auto placed = [&] {
        if (--untilLook == 0) {
            ThrowIfStopped(stop);
            untilLook = PrefixRadixSorter::kEntriesPerStopLook;
        }
    };
    for (unsigned d = 0; d < 256; ++d) {
        while (next[d] < start[d + 1]) {
            SortEntry entry = entries[next[d]];
            unsigned digit = digitOf(entry);
            while (digit != d) {
                std::swap(entry, entries[next[digit]++]);
                digit = digitOf(entry);
                placed();
            }
            entries[next[d]++] = entry;
            placed();
        }
    }
}

// A bucket that fits the scratch is copied into it part by part, in one pass in order, and
// copied back: the swaps in place wait on each other, the copies do not. It holds at most
// kScratchEntries entries, so few that a stop request need not be looked at.
void PlaceThroughScratch(SortEntry* entries, const PrefixRadixSorter::Bucket& bucket, const DigitOf& digitOf,
                         const PartStarts& start, std::span<SortEntry> scratch) {
    std::array<std::int64_t, 256> next;
    for (int d = 0; d < 256; ++d) next[d] = start[d] - bucket.lo;
    for (std::int64_t k = bucket.lo; k <= bucket.hi; ++k) {
        const SortEntry entry = entries[k];
        scratch[static_cast<size_t>(next[digitOf(entry)]++)] = entry;
    }
    std::copy(scratch.begin(), scratch.begin() + (bucket.hi - bucket.lo + 1), entries + bucket.lo);
}
}  // namespace

PrefixRadixSorter::PrefixRadixSorter(SortEntry* entries, bool descending)
    : m_entries(entries), m_descending(descending) {}

// Calls `each` on entries lo..hi in order, looking at the stop request between steps.
template <typename Each>
void PrefixRadixSorter::ForEachEntry(std::int64_t lo, std::int64_t hi, Each each) const {
    for (std::int64_t from = lo; from <= hi; from += kEntriesPerStopLook) {
        ThrowIfStopped(*m_stop);
        const std::int64_t to = std::min(hi, from + kEntriesPerStopLook - 1);
        for (std::int64_t k = from; k <= to; ++k) each(m_entries[k]);
    }
}

// Counts the entries of the bucket per digit of its byte. When they all have the same digit
// there, the bytes from it on that they all share are passed over at once (long shared
// beginnings would otherwise cost two passes a byte), and they are counted again at the first
// byte where they differ; `byte` is set to the byte counted. Returns false when the keys of all
// entries are the same: nothing is left to order.
bool PrefixRadixSorter::Count(std::int64_t lo, std::int64_t hi, int& byte, std::array<std::int64_t, 257>& start) const {
    const SortEntry first = m_entries[lo];
    std::uint64_t highDiffers = 0;
    std::uint64_t lowDiffers = 0;
    start.fill(0);
    const DigitOf digit(byte, m_descending);
    ForEachEntry(lo, hi, [&](const SortEntry& entry) {
        ++start[digit(entry) + 1];
        highDiffers |= entry.high ^ first.high;
        lowDiffers |= entry.low ^ first.low;
    });
    if (start[digit(first) + 1] != hi - lo + 1) return true;
    byte = FirstDifferentByte(highDiffers, lowDiffers);
    if (byte == SortEntry::kKeyBytes) return false;
    start.fill(0);
    const DigitOf differing(byte, m_descending);
    ForEachEntry(lo, hi, [&](const SortEntry& entry) { ++start[differing(entry) + 1]; });
    return true;
}

void PrefixRadixSorter::Distribute(const Bucket& bucket, std::vector<Bucket>& parts, std::span<SortEntry> scratch) {
    PartStarts start;
    int byte = bucket.byte;
    if (!Count(bucket.lo, bucket.hi, byte, start)) {
        parts.push_back(Bucket{bucket.lo, bucket.hi, SortEntry::kKeyBytes});
        return;
    }
    start[0] = bucket.lo;
    for (int d = 1; d <= 256; ++d) start[d] += start[d - 1];
    if (bucket.hi - bucket.lo + 1 <= static_cast<std::int64_t>(scratch.size())) {
        PlaceThroughScratch(m_entries, bucket, DigitOf(byte, m_descending), start, scratch);
    } else {
        PlaceInPlace(m_entries, DigitOf(byte, m_descending), start, *m_stop);
    }
    for (int d = 0; d < 256; ++d) {
        if (start[d + 1] - start[d] > 1) parts.push_back(Bucket{start[d], start[d + 1] - 1, byte + 1});
    }
}

void PrefixRadixSorter::SortBucket(const Bucket& first, std::span<SortEntry> scratch) {
    std::vector<Bucket> stack{first};
    std::vector<Bucket> parts;
    while (!stack.empty()) {
        const Bucket bucket = stack.back();
        stack.pop_back();
        if (bucket.byte >= SortEntry::kKeyBytes) continue;
        if (bucket.hi - bucket.lo < kInsertionSize) {
            InsertionSort(bucket.lo, bucket.hi);
            continue;
        }
        // Later buckets go on the stack first, so the earliest is sorted first.
        parts.clear();
        Distribute(bucket, parts, scratch);
        stack.insert(stack.end(), parts.rbegin(), parts.rend());
    }
}

void PrefixRadixSorter::InsertionSort(std::int64_t lo, std::int64_t hi) {
    InKeyOrder(m_descending, [&](auto less) { InsertionSortBy(lo, hi, less); });
}

template <typename Less>
void PrefixRadixSorter::InsertionSortBy(std::int64_t lo, std::int64_t hi, Less less) {
    for (std::int64_t k = lo + 1; k <= hi; ++k) {
        const SortEntry entry = m_entries[k];
        std::int64_t at = k;
        while (at > lo && less(entry, m_entries[at - 1])) {
            m_entries[at] = m_entries[at - 1];
            --at;
        }
        m_entries[at] = entry;
    }
}

}  // namespace ft
