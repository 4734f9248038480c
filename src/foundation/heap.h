// Heap blocks of the records whose allocation failures are reported and
// survived (series, attribute parts, feature records' work arrays). They go
// through these calls so that a test can make one chosen allocation fail and
// walk the path a full memory takes.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

void* utMalloc(std::size_t bytes);
void* utCalloc(std::size_t count, std::size_t bytes);
// On failure the block stays as it was, as with std::realloc.
void* utRealloc(void* block, std::size_t bytes);
// Blocks of the calls above are freed with std::free.

// Gives the pages of freed heap blocks back to the system. The heap keeps
// what a large build freed for itself, where the records made after it
// may not fit: the process would hold it on top of them.
void utReturnFreedMemory();

// Tests: the next `succeed` allocations of the calls above succeed and the
// one after them fails, once; a negative count disarms the trial.
void utFailAllocationAfter(long succeed);

// A record value-initialised in a block of utMalloc; null when none could
// be had. utDelete runs its destructor and frees the block.
template <class T>
T* utNew() {
    void* block = utMalloc(sizeof(T));
    return block ? ::new (block) T() : nullptr;
}
template <class T>
void utDelete(T* record) {
    if (!record) return;
    record->~T();
    std::free(record);
}
