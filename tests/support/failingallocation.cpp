/*
 * Replaces the program's global new and delete with malloc and free, and lets a chosen run of
 * allocations fail. While armed, Allocate numbers the requests of all threads with one shared
 * counter and returns null inside the bounds; the throwing forms turn that into bad_alloc, the
 * nothrow forms pass it on.
 */
#include "support/failingallocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ft::test {

namespace {
std::atomic<bool> g_armed{false};
std::atomic<std::int64_t> g_count{0};
std::atomic<std::int64_t> g_first{0};
std::atomic<std::int64_t> g_last{0};

// Null when the allocation is to fail.
void* Allocate(std::size_t size) {
    if (g_armed.load(std::memory_order_relaxed)) {
        // Numbers start at 1 and failed requests count too: after FailAllocationsFrom(3, 2),
        // requests 3 and 4 fail and 5 succeeds.
        const std::int64_t number = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
        if (number >= g_first.load(std::memory_order_relaxed) && number <= g_last.load(std::memory_order_relaxed)) {
            return nullptr;
        }
    }
    // malloc(0) may return null, which the callers would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void FailAllocationsFrom(std::int64_t first, std::int64_t count) {
    g_count = 0;
    g_first = first;
    // The bound is inclusive. With first 2 and count INT64_MAX the sum would overflow, so it is
    // capped.
    g_last = count > INT64_MAX - first ? INT64_MAX : first + count - 1;
    g_armed = true;
}

void DisarmAllocationFailure() { g_armed = false; }

// Disarming keeps the count; the next arming resets it.
std::int64_t AllocationsSinceArmed() { return g_count.load(); }

}  // namespace ft::test

// The replaced global allocation functions (the aligned forms are left to the library).
void* operator new(std::size_t size) {
    void* memory = ft::test::Allocate(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ft::test::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ft::test::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
