// Shared by the map sources that keep the coverage lists themselves.
#pragma once

#include <cstddef>
#include <vector>

#include "data/map/coverage/coverage.h"

// The Warning a feature constructor shows before the program ends.
[[noreturn]] void feiOutOfMemoryEnd(const char* constructor);
// The feature constructors without their end: null when no memory could be
// had, with nothing made or changed, for a builder that undoes its work and
// reports the failure itself.
FeaturePoint* feiTryNewFeaturePoint(Coverage* coverage, char kind);
FeatureArc* feiTryNewFeatureArc(Coverage* coverage);
FeaturePoly* feiTryNewFeaturePoly(Coverage* coverage);
// feSetNodeOrVertex with kind 'n' or 'p'; false, the point as it was, when
// its NodeData could not be had.
bool feiTrySetNode(FeaturePointList* list, FeaturePoint* point, char kind);
// Unlinks the point, frees it with its NodeData; the list's count drops.
// A vertex's arc cell is the caller's.
void feiFreeFeaturePoint(FeaturePointList* list, FeaturePoint* point);
// FeaturePoint, NodeData and FeatureArc records: value-initialised, or null
// when no memory could be had; each goes back through feiDeleteRecord only.
template <class T>
T* feiNewRecord();
template <class T>
void feiDeleteRecord(T* record);
// The arc records handed out by the blocks, live and freed, in the order of
// memory, for a pass that reads them all faster than a list walk can: a
// freed one has a null coverage. Empty under AddressSanitizer, and when
// fewer than half the records handed out are live.
struct FeiRecordRun {
    char* begin;
    char* end;
};
std::vector<FeiRecordRun> feiArcRecordRuns(std::size_t* stride, std::size_t* live);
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
        // The records up to gaplessTo run without a gap: the walk from the
        // head would pass them all.
        after = list->gaplessTo ? list->gaplessTo : list->head;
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
    if (list->idGaps) list->gaplessTo = record;
    return after;
}
// Before a record leaves the list: a record at or before gaplessTo opens a
// gap there, so the gapless run now ends before it.
template <class T, class List>
void feiForgetGapless(List* list, const T* record) {
    if (list->gaplessTo && record->id <= list->gaplessTo->id) list->gaplessTo = record->prev;
}
// True when two neighbours of the list differ by more than 1.
template <class T>
bool feiHasIdGap(const T* head) {
    for (const T* r = head; r && r->next; r = r->next)
        if (r->next->id > r->id + 1) return true;
    return false;
}
