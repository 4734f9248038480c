// Shared by the map sources that keep the coverage lists themselves.
#pragma once

#include "map/coverage/coverage.h"

// The Warning a feature constructor shows before the program ends.
[[noreturn]] void feiOutOfMemoryEnd(const char* constructor);
// Unlinks the point, frees it with its NodeData; the list's count drops.
// A vertex's arc cell is the caller's.
void feiFreeFeaturePoint(FeaturePointList* list, FeaturePoint* point);
// FeaturePoint, NodeData and FeatureArc records: value-initialised, or null
// when no memory could be had; each goes back through feiDeleteRecord only.
template <class T>
T* feiNewRecord();
template <class T>
void feiDeleteRecord(T* record);
// The id rules of the sorted lists: where a new record goes and its id.
// Returns the record after which it is put (null: at the head).
template <class T, class List>
T* feiPlaceById(List* list, T* record, int base) {
    T* after = nullptr;
    if (!list->idGaps) {
        after = list->tail;
        record->id = after ? after->id + 1 : base;
    } else if (!list->head || list->head->id != base) {
        record->id = base;
    } else {
        after = list->head;
        while (after->next && after->next->id <= after->id + 1) after = after->next;
        record->id = after->id + 1;
    }
    record->prev = after;
    record->next = after ? after->next : list->head;
    if (record->next) record->next->prev = record;
    else list->tail = record;
    if (after) after->next = record;
    else list->head = record;
    ++list->count;
    return after;
}
// True when two neighbours of the list differ by more than 1.
template <class T>
bool feiHasIdGap(const T* head) {
    for (const T* r = head; r && r->next; r = r->next)
        if (r->next->id > r->id + 1) return true;
    return false;
}
