#include "textio/largeblock.h"

#include <sys/mman.h>
#include <unistd.h>

namespace ft {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block is taken as it comes: a huge page mostly unused would cost more memory
// than its fewer page faults save time.
constexpr size_t kHugeBlockSize = size_t{2} << 20;
}  // namespace

void* AllocateLargeBytes(size_t bytes, void*& base) {
    if (bytes < kHugeBlockSize) {
        base = ::operator new(bytes == 0 ? 1 : bytes, std::nothrow);
        return base;
    }
    // Whole huge pages from the first 2 MB boundary on; the bytes before it are never touched.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (rounded < bytes || rounded + kHugePage < rounded) return nullptr;
    base = ::operator new(rounded + kHugePage, std::nothrow);
    if (base == nullptr) return nullptr;
    // The boundary is found on the address, and reached from `base` by pointer arithmetic.
    const auto address = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t start = (address + kHugePage - 1) / kHugePage * kHugePage;
    void* block = static_cast<char*>(base) + (start - address);
#ifdef MADV_HUGEPAGE
    // Only advice: where the kernel has no huge pages, the block is made of small ones.
    ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void ReleasePages(void* from, size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The whole pages inside, found on the addresses and reached from `from` by pointer arithmetic.
    const auto address = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t start = (address + page - 1) / page * page;
    const std::uintptr_t end = (address + bytes) / page * page;
    if (end > start) ::madvise(static_cast<char*>(from) + (start - address), end - start, MADV_DONTNEED);
}

}  // namespace ft
