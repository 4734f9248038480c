#include "foundation/large_pages.h"

#include <cstdint>

#include <sys/mman.h>

void utAdviseLargePages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t kLargePage = 2u << 20;
    if (!block || bytes < 2 * kLargePage) return;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
