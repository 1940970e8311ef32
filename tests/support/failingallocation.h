// Allocations that can be made to fail, for tests of what a command does when memory runs
// out. A test program that links failingallocation.cpp replaces the global operator new and
// delete (all threads); while armed, the chosen allocation and every one after it fail:
// operator new throws std::bad_alloc, the nothrow forms return null. Under the sanitizers a
// real lack of memory ends the process instead of throwing, so this is how such paths are tested.
#pragma once

#include <cstdint>

namespace ft::test {

// From now on, allocation number `first` (1 = the next one) and the `count` after it fail
// (every later one, by default), on every thread, until Disarm. One failed allocation with
// memory to be had again afterwards is how a command meets a large block it cannot get: it
// must end as out of memory, and may still need a little memory to say so.
void FailAllocationsFrom(std::int64_t first, std::int64_t count = INT64_MAX);
void DisarmAllocationFailure();

// Allocations made since the last FailAllocationsFrom (failed ones included).
std::int64_t AllocationsSinceArmed();

// Arms the failure for its lifetime.
class FailingAllocations {
public:
    explicit FailingAllocations(std::int64_t first, std::int64_t count = INT64_MAX) {
        FailAllocationsFrom(first, count);
    }
    ~FailingAllocations() { DisarmAllocationFailure(); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace ft::test
