// The exchanges of a Hoare partition found a block at a time. The scans of the partition (one
// from the left that stops at an entry not before the pivot, one from the right that stops at
// an entry not after it) exchange the k-th entry where the left scan stops with the k-th where
// the right one stops. While the part of the range still to be scanned is wider than two
// blocks, those stops can be found for a whole block of the left end and one of the right end
// without a branch on any comparison: each entry's test only adds to a count of offsets. The
// entries are then exchanged pairwise in the order the scans would have met them, so the table
// ends exactly as the scans would leave it; the scans finish the narrower middle themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "sortmerge/sortkey.h"

namespace ft {

// Makes the exchanges of the partition's scans over entries[i..j] while more than two blocks
// lie between the ends, and leaves i and j where the scans stand after the last of them (both
// unchanged when there was none): the scans go on from there. `before(e)` and `after(e)` tell
// whether the scans pass e; `blockDone()` is called after each block that is looked at.
template <typename Before, typename After, typename BlockDone>
void ExchangeInBlocks(SortEntry* entries, std::int64_t& i, std::int64_t& j, const Before& before, const After& after,
                      const BlockDone& blockDone) {
    constexpr int kBlock = 128;
    std::uint8_t leftStops[kBlock];
    std::uint8_t rightStops[kBlock];
    int leftCount = 0;  // stops found in the left block and not yet exchanged, from leftFirst
    int leftFirst = 0;
    int rightCount = 0;
    int rightFirst = 0;
    std::int64_t left = i;   // the first entry of the left block
    std::int64_t right = j;  // the last entry of the right block
    while (right - left + 1 > std::int64_t{2} * kBlock) {
        if (leftCount == 0) {
            leftFirst = 0;
            for (int k = 0; k < kBlock; ++k) {
                leftStops[leftCount] = static_cast<std::uint8_t>(k);
                leftCount += before(entries[left + k]) ? 0 : 1;
            }
            blockDone();
        }
        if (rightCount == 0) {
            rightFirst = 0;
            for (int k = 0; k < kBlock; ++k) {
                rightStops[rightCount] = static_cast<std::uint8_t>(k);
                rightCount += after(entries[right - k]) ? 0 : 1;
            }
            blockDone();
        }
        const int pairs = std::min(leftCount, rightCount);
        for (int k = 0; k < pairs; ++k) {
            std::swap(entries[left + leftStops[leftFirst + k]], entries[right - rightStops[rightFirst + k]]);
        }
        if (pairs > 0) {
            i = left + leftStops[leftFirst + pairs - 1] + 1;
            j = right - rightStops[rightFirst + pairs - 1] - 1;
        }
        leftCount -= pairs;
        leftFirst += pairs;
        rightCount -= pairs;
        rightFirst += pairs;
        if (leftCount == 0) left += kBlock;
        if (rightCount == 0) right -= kBlock;
    }
}

}  // namespace ft
