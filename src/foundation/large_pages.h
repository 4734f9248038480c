// Advice for arrays of many megabytes that are written once, front to back,
// or looked up at random: large pages spare the first touch of every small
// page and most address translation misses.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

// Asks the kernel to back the block with large pages wherever a whole 2 MB
// page fits. Only advice: nothing changes when the kernel ignores it, and a
// block below two large pages is left alone. The advice may reach the rest
// of the block's first and last small page.
void utAdviseLargePages(void* block, std::size_t bytes);

// A block for std::free and std::realloc of at least `bytes`, null when
// memory ran out: from one large page up it starts on a 2 MB boundary,
// rounded up to whole large pages (two at least), all offered as large
// pages; a smaller one comes from the heap as std::malloc gives it.
void* utAllocateLarge(std::size_t bytes);

// An allocator for vectors of many megabytes: large buffers on 2 MB
// boundaries, offered to the kernel as large pages, so that filling them
// costs a few dozen page faults instead of tens of thousands; small ones
// come from the heap.
template <class T>
struct UtLargePageAllocator {
    using value_type = T;
    static constexpr std::size_t kLarge = std::size_t(2) << 20;

    UtLargePageAllocator() = default;
    template <class U>
    UtLargePageAllocator(const UtLargePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T) - kLarge) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < 2 * kLarge) return static_cast<T*>(::operator new(bytes));
        void* p = std::aligned_alloc(kLarge, (bytes + kLarge - 1) / kLarge * kLarge);
        if (!p) throw std::bad_alloc();
        utAdviseLargePages(p, (bytes + kLarge - 1) / kLarge * kLarge);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < 2 * kLarge)
            ::operator delete(p);
        else
            std::free(p);
    }
    template <class U>
    bool operator==(const UtLargePageAllocator<U>&) const {
        return true;
    }
};
template <class T>
using UtLargeVector = std::vector<T, UtLargePageAllocator<T>>;
