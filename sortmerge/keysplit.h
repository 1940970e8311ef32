// The first step of sorting a large table on several threads: the table is cut in two at a key
// that a sample puts near the middle, both halves at once. Without it one thread distributes the
// whole table on its first byte while the others wait for the parts.
//
// Entries whose key bytes come before the cutting key (in the sort's direction) end in the first
// part, all others, those with the cutting key too, in the second; entries with the same key
// bytes therefore end in the same part, and the order of the parts is that of the sorted table.
#pragma once

#include <cstdint>

#include "framework/stoptoken.h"
#include "sortmerge/sortkey.h"

namespace ft {

// Reorders entries lo..hi (inclusive) into the two parts on two threads and returns where the
// second begins: lo when no entry comes before the cutting key. `descending` reverses the order
// of the key bytes. Looks at `stop` as often as the radix sort does and throws CommandStopped
// when it is set; the entries are then in no particular order.
std::int64_t SplitInTwoByKey(SortEntry* entries, std::int64_t lo, std::int64_t hi, bool descending,
                             const StopToken& stop);

}  // namespace ft
