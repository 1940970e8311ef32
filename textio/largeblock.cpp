#include "textio/largeblock.h"

#include <sys/mman.h>
#include <unistd.h>

namespace ft {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block is taken as it comes: a few partly used huge pages would cost more than
// they save.
constexpr size_t kHugeBlockSize = size_t{8} << 20;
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
    const auto start = (reinterpret_cast<std::uintptr_t>(base) + kHugePage - 1) / kHugePage * kHugePage;
    void* block = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
    // Only advice: where the kernel has no huge pages, the block is made of small ones.
    ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void ReleasePages(void* from, size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(from) + bytes) / page * page;
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace ft
