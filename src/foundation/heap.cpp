/*
 * Heap calls and outside allocators share one countdown, so their requests are counted together in
 * the order made. Zero-byte requests ask for one byte, which leaves null to mean failure alone.
 */
#include "foundation/heap.h"
#include "foundation/heap_trial.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

long trialCountdown = -1;

// True when the armed trial has reached the allocation that must fail.
bool refuse() {
    if (trialCountdown < 0) return false;
    // Armed with 2, calls pass at 2 and 1, the third is refused at 0, and the count rests at -1,
    // disarmed.
    if (trialCountdown-- == 0) return true;
    return false;
}

}  // namespace

void* utMalloc(std::size_t bytes) { return refuse() ? nullptr : std::malloc(bytes ? bytes : 1); }

void* utCalloc(std::size_t count, std::size_t bytes) {
    if (refuse()) return nullptr;
    if (count == 0 || bytes == 0) return std::calloc(1, 1);
    return std::calloc(count, bytes);
}

void* utRealloc(void* block, std::size_t bytes) { return refuse() ? nullptr : std::realloc(block, bytes ? bytes : 1); }

void utReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void utFailAllocationAfter(long succeed) { trialCountdown = succeed < 0 ? -1 : succeed; }

bool utiAllocationRefused() { return refuse(); }
