// A table that is in order already needs no sort: a file sorted before, or sorted the other
// way, is common, and one pass that compares neighbours tells. Only under the whole-record key,
// where records equal on the keys are the same bytes, so that any order of them is the sort's.
#pragma once

#include <cstdint>

#include "framework/stoptoken.h"
#include "sortmerge/sortkey.h"

namespace ft {

// When entries lo..hi (inclusive) stand in the sort's order, or in its reverse, puts them in
// order (reversing them) and marks each entry whose record is the same bytes as that of the
// entry before it, as the prefix sort does, and returns true. Otherwise leaves them as they
// are and returns false; an unordered table is found out within its first few disorders, on
// each of up to `threads` threads. Looks at `stop` every few thousand entries.
bool TakeOrderAsItStands(const SortKey& key, SortEntry* entries, std::int64_t lo, std::int64_t hi, int threads,
                         const StopToken& stop);

}  // namespace ft
