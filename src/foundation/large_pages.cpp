#include "foundation/large_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

void utAdviseLargePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t kLargePage = 2u << 20;
    if (!block || bytes < 2 * kLargePage) return;
    // The advice covers every small page the block touches, not only its
    // whole large pages: advice on part of a mapping splits it, and a split
    // mapping can no longer be moved by realloc, which then copies it.
    const long queried = ::sysconf(_SC_PAGESIZE);
    const std::uintptr_t page = queried > 0 ? static_cast<std::uintptr_t>(queried) : 4096u;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void* utAllocateLarge(std::size_t bytes) {
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    if (bytes < kLargePage) return std::malloc(bytes);
    if (bytes > std::size_t(-1) - kLargePage) return nullptr;
    // The advice takes blocks of two large pages and more.
    const std::size_t rounded = std::max((bytes + kLargePage - 1) / kLargePage, std::size_t(2)) * kLargePage;
    void* block = std::aligned_alloc(kLargePage, rounded);
    utAdviseLargePages(block, rounded);
    return block;
}
