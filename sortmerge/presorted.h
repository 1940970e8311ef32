// A table that is in order already needs no sort: a file sorted before, or sorted the other
// way, is common, and one pass that compares neighbours tells; one sorted by another tool, in
// an order that differs from this one's in a few places, needs a few entries moved. Only under
// the whole-record key, where records equal on the keys are the same bytes, so that any order
// of them is the sort's. The one pass also marks the equal neighbours and notes where the few
// disorders are, so that a table taken is passed over once more at most (to reverse it), on
// all threads.
#pragma once

#include <cstdint>

#include "framework/stoptoken.h"
#include "sortmerge/sortkey.h"

namespace ft {

// When entries lo..hi (inclusive) stand in the sort's order, or in its reverse, but for a few
// entries (one in a thousand) near their places, puts them in order (reversing them, moving
// those few) and marks each entry whose record is the same bytes as that of the entry before
// it, as the prefix sort does, and returns true. Otherwise returns false, with the entries
// in an order of theirs and none marked; an unordered table is found out after about one in
// five hundred of its entries, on each of up to `threads` threads. Looks at `stop` every few
// thousand entries.
bool TakeOrderAsItStands(const SortKey& key, SortEntry* entries, std::int64_t lo, std::int64_t hi, int threads,
                         const StopToken& stop);

}  // namespace ft
