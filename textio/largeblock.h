// Memory for a block of a whole file or a table over it: never filled with zeros by us, and,
// from a few megabytes on, aligned to 2 MB and offered to the kernel for huge pages, so that
// filling it takes one page fault per 2 MB instead of one per 4 KB, and reading it scattered
// (the sort's records, its entry table) misses the address cache far less often.
// The memory comes from the nothrow operator new, as every other allocation does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace ft {

// Frees a block by the address that operator new returned, which may lie before the block.
struct FreeLargeBlock {
    void* base = nullptr;
    void operator()(void*) const { ::operator delete(base); }
};

template <typename T>
using LargeBlock = std::unique_ptr<T[], FreeLargeBlock>;

// `bytes` bytes of uninitialised memory, and in `base` what to free; null when they cannot be
// had.
void* AllocateLargeBytes(size_t bytes, void*& base);

// Gives the memory of the whole pages among the `bytes` bytes from `from` back to the system,
// for a block that will not read them again (they then read as zeros). Only advice.
void ReleasePages(void* from, size_t bytes);

// `count` elements of a trivial type T, uninitialised; null when they cannot be had.
template <typename T>
LargeBlock<T> AllocateLargeBlock(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    void* base = nullptr;
    T* block = static_cast<T*>(AllocateLargeBytes(count * sizeof(T), base));
    return LargeBlock<T>(block, FreeLargeBlock{base});
}

}  // namespace ft
