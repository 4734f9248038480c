// Work vectors whose growth takes part in the heap's allocation trials
// (utFailAllocationAfter): a refused allocation throws std::bad_alloc as a
// full heap would, so that a test can walk the path a full memory takes
// through code that keeps its working lists in vectors.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "foundation/heap_trial.h"
#include "foundation/large_pages.h"

template <class T>
struct UtTrialAllocator {
    using value_type = T;

    UtTrialAllocator() = default;
    template <class U>
    UtTrialAllocator(const UtTrialAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (utiAllocationRefused()) throw std::bad_alloc();
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    template <class U>
    bool operator==(const UtTrialAllocator<U>&) const {
        return true;
    }
};
template <class T>
using UtVector = std::vector<T, UtTrialAllocator<T>>;

// The same for work arrays of many megabytes, on large pages.
template <class T>
struct UtLargeTrialAllocator : UtLargePageAllocator<T> {
    using value_type = T;
    UtLargeTrialAllocator() = default;
    template <class U>
    UtLargeTrialAllocator(const UtLargeTrialAllocator<U>&) {}
    template <class U>
    struct rebind {
        using other = UtLargeTrialAllocator<U>;
    };
    T* allocate(std::size_t n) {
        if (utiAllocationRefused()) throw std::bad_alloc();
        return UtLargePageAllocator<T>::allocate(n);
    }
    template <class U>
    bool operator==(const UtLargeTrialAllocator<U>&) const {
        return true;
    }
};
template <class T>
using UtLargeTrialVector = std::vector<T, UtLargeTrialAllocator<T>>;
