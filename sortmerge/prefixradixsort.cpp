#include "sortmerge/prefixradixsort.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "framework/parallel.h"
#include "sortmerge/sortprogress.h"

namespace ft {

namespace {
constexpr std::int64_t kInsertionSize = 48;
}  // namespace

PrefixRadixSorter::PrefixRadixSorter(SortEntry* entries, bool descending, ProgressBar* progress)
    : m_entries(entries), m_descending(descending), m_progress(progress) {}

int PrefixRadixSorter::Digit(const SortEntry& entry, int byte) const {
    const int digit = entry.KeyByte(byte);
    return m_descending ? 255 - digit : digit;
}

bool PrefixRadixSorter::Less(const SortEntry& a, const SortEntry& b) const {
    const bool less = a.high != b.high ? a.high < b.high : a.low < b.low;
    const bool same = a.high == b.high && a.low == b.low;
    return m_descending ? !less && !same : less;
}

template <typename Add>
void PrefixRadixSorter::Distribute(const Bucket& bucket, Add&& add) {
    std::array<std::int64_t, 257> start{};
    for (std::int64_t k = bucket.lo; k <= bucket.hi; ++k) ++start[Digit(m_entries[k], bucket.byte) + 1];
    start[0] = bucket.lo;
    for (int d = 1; d <= 256; ++d) start[d] += start[d - 1];
    std::array<std::int64_t, 256> next;
    std::copy(start.begin(), start.end() - 1, next.begin());
    // Each entry is swapped straight into the bucket of its digit until the entry in hand
    // belongs where it stands.
    for (int d = 0; d < 256; ++d) {
        while (next[d] < start[d + 1]) {
            SortEntry entry = m_entries[next[d]];
            int digit = Digit(entry, bucket.byte);
            while (digit != d) {
                std::swap(entry, m_entries[next[digit]++]);
                digit = Digit(entry, bucket.byte);
            }
            m_entries[next[d]++] = entry;
        }
    }
    const int byte = bucket.byte + 1;
    for (int d = 0; d < 256; ++d) {
        if (start[d + 1] - start[d] > 1 && byte < SortEntry::kKeyBytes) add(Bucket{start[d], start[d + 1] - 1, byte});
    }
}

void PrefixRadixSorter::SortBucket(const Bucket& first) {
    std::vector<Bucket> stack{first};
    while (!stack.empty()) {
        const Bucket bucket = stack.back();
        stack.pop_back();
        if (bucket.hi - bucket.lo < kInsertionSize) {
            InsertionSort(bucket.lo, bucket.hi);
            continue;
        }
        // Later buckets go on the stack first, so the earliest is sorted first.
        std::vector<Bucket> parts;
        Distribute(bucket, [&](const Bucket& part) { parts.push_back(part); });
        stack.insert(stack.end(), parts.rbegin(), parts.rend());
    }
}

void PrefixRadixSorter::InsertionSort(std::int64_t lo, std::int64_t hi) {
    for (std::int64_t k = lo + 1; k <= hi; ++k) {
        const SortEntry entry = m_entries[k];
        std::int64_t at = k;
        while (at > lo && Less(entry, m_entries[at - 1])) {
            m_entries[at] = m_entries[at - 1];
            --at;
        }
        m_entries[at] = entry;
    }
}

// The table is split into buckets until none holds more than a share of it, the buckets are
// dealt to the threads largest first, and each thread sorts its own.
void PrefixRadixSorter::Sort(std::int64_t lo, std::int64_t hi, int threads) {
    if (lo >= hi) return;
    std::vector<Bucket> buckets{Bucket{lo, hi, 0}};
    const std::int64_t share = (hi - lo + 1) / (4 * std::max(threads, 1)) + 1;
    // A bucket whose entries share every prefix byte is sorted once it is distributed on the
    // last one and leaves the list; when every bucket has done so, the list is empty.
    while (!buckets.empty()) {
        const auto largest = std::max_element(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
            return a.hi - a.lo < b.hi - b.lo;
        });
        if (largest->hi - largest->lo + 1 <= std::max<std::int64_t>(share, kInsertionSize)) break;
        const Bucket split = *largest;
        buckets.erase(largest);
        Distribute(split, [&](const Bucket& part) { buckets.push_back(part); });
    }
    std::sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) { return a.hi - a.lo > b.hi - b.lo; });
    std::vector<std::vector<Bucket>> dealt(static_cast<size_t>(std::max(threads, 1)));
    std::vector<std::int64_t> load(dealt.size(), 0);
    for (const Bucket& bucket : buckets) {
        const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        dealt[least].push_back(bucket);
        load[least] += bucket.hi - bucket.lo + 1;
    }
    // The calling thread shows how much of its own share is done.
    RunParts(static_cast<int>(dealt.size()), [&](int t) {
        std::int64_t done = 0;
        for (const Bucket& bucket : dealt[t]) {
            if (t == 0 && m_progress != nullptr && done > 0 && MovesProgress(bucket.lo, bucket.hi)) {
                m_progress->SetPos(static_cast<int>(done * 100 / load[0]));
            }
            SortBucket(bucket);
            done += bucket.hi - bucket.lo + 1;
        }
    });
}

}  // namespace ft
