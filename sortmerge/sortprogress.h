// When the sort moves the progress bar: at the start of each range (or bucket) of more than 101
// entries, so that a file of at most 101 records shows only 0 and 100, and small ranges, by far
// the most, cost no call.
#pragma once

#include <cstdint>

namespace ft {

inline bool MovesProgress(std::int64_t lo, std::int64_t hi) { return hi - lo > 100; }

}  // namespace ft
