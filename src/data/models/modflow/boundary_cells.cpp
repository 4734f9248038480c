/*
 * Duplicates and releases the singly linked cell lists that hang off a stress period. One pair of
 * templates does the work for each record type, and the exported functions only choose the list
 * and the name for the out-of-memory report. Copying asks for the period and the matching package
 * pointer, while freeing asks for the period alone, so a list can still be released once its
 * package pointer is null. The caller owns the copied records.
 */
#include "data/models/modflow/boundary_cells.h"

#include <new>

#include "data/models/modflow/modflow_packages.h"
#include "foundation/messages.h"

namespace {

template <typename T>
void freeList(T*& head) {
    // The head moves on before its record is deleted, so it ends null and a second call does
    // nothing.
    while (T* e = head) {
        head = e->next;
        delete e;
    }
}

// Copies a list record by record; on a failed allocation the copies made
// so far are released and the list comes back empty.
template <typename T>
T* copyList(const T* head, const char* owner) {
    T* copy = nullptr;
    // Points at the link that takes the next record, first the head and then the last record's
    // next, which keeps the source order.
    T** tail = &copy;
    try {
        // A copied record starts with the source's next; nulling it at once keeps a release after
        // a failure within the copies.
        for (const T* e = head; e; e = e->next) {
            *tail = new T(*e);
            (*tail)->next = nullptr;
            tail = &(*tail)->next;
        }
    } catch (const std::bad_alloc&) {
        freeList(copy);
        gnOutOfMemory(owner);
    }
    return copy;
}

}  // namespace

RiverCell* mfiCopyRiverCells(const StressPeriod* period) {
    return period && mfRiver ? copyList(period->rivers, "mfiCopyRiverCells") : nullptr;
}
WellCell* mfiCopyWellCells(const StressPeriod* period) {
    return period && mfWell ? copyList(period->wells, "mfiCopyWellCells") : nullptr;
}
DrainCell* mfiCopyDrainCells(const StressPeriod* period) {
    return period && mfDrain ? copyList(period->drains, "mfiCopyDrainCells") : nullptr;
}
GeneralHeadCell* mfiCopyGeneralHeadCells(const StressPeriod* period) {
    return period && mfGeneralHead ? copyList(period->generalHeads, "mfiCopyGeneralHeadCells") : nullptr;
}
SpecHeadCell* mfiCopySpecHeadCells(const StressPeriod* period) {
    return period && mfSpecHead ? copyList(period->specHeads, "mfiCopySpecHeadCells") : nullptr;
}
StreamSegment* mfiCopyStreamCells(const StressPeriod* period) {
    return period && mfStream ? copyList(period->streamSegments, "mfiCopyStreamCells") : nullptr;
}

void mfiFreeRiverCells(StressPeriod* period) {
    if (period) freeList(period->rivers);
}
void mfiFreeWellCells(StressPeriod* period) {
    if (period) freeList(period->wells);
}
void mfiFreeDrainCells(StressPeriod* period) {
    if (period) freeList(period->drains);
}
void mfiFreeGeneralHeadCells(StressPeriod* period) {
    if (period) freeList(period->generalHeads);
}
void mfiFreeSpecHeadCells(StressPeriod* period) {
    if (period) freeList(period->specHeads);
}
void mfiFreeStreamSegments(StressPeriod* period) {
    if (period) freeList(period->streamSegments);
}
