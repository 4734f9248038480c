/*
 * Keeps the shared iso-value and cap records and the triangle lists that hang from them. The first
 * clear makes the records, later clears reset them in place, and the final free deletes them.
 * Copying completes a new set before it takes over the source's lists, so each moved list keeps
 * one owner. Cap limits are derived from the iso values and have to be set again when those
 * change.
 */
#include "data/display/isosurface_data.h"

#include <cmath>
#include <new>

#include "foundation/trilist.h"
#include "foundation/messages.h"

IsoSurfaceOptions isoSurfaceOptions;
IsoSurfaceData isoSurfaceData;

// Doubles near 1e37 lie much further apart than 1e-20, so only the exact unset value fails the
// test. A NaN fails it too and reads as unset.
bool isIsoValueSet(double value) { return std::fabs(kIsoUnset - value) >= 1e-20; }

void isFreeIsoSurfaceRecords(IsoSurfaceValue** values, IsoCapRange** caps) {
    for (int i = 0; i < kIsoSurfaceCount; ++i) {
        // Tables left half filled by a failed allocation hold nulls, which are passed over here.
        if (!values[i]) continue;
        soFreeTriList(&values[i]->list);
        delete values[i];
        values[i] = nullptr;
    }
    for (int i = 0; i < kIsoCapCount; ++i) {
        if (!caps[i]) continue;
        soFreeTriList(&caps[i]->list);
        delete caps[i];
        caps[i] = nullptr;
    }
}

bool isInitIsoSurface() {
    IsoSurfaceData& d = isoSurfaceData;
    // The pointers are overwritten without a free, so the tables must own no records on entry.
    // Every slot is assigned before the check, so the cleanup meets only nulls and new records.
    for (IsoSurfaceValue*& s : d.surfaces) s = new (std::nothrow) IsoSurfaceValue{};
    for (IsoCapRange*& c : d.caps) c = new (std::nothrow) IsoCapRange{};
    bool complete = true;
    for (const IsoSurfaceValue* s : d.surfaces) complete = complete && s;
    for (const IsoCapRange* c : d.caps) complete = complete && c;
    if (!complete) {
        gnOutOfMemory("isInitIsoSurface");
        isFreeIsoSurfaceRecords(d.surfaces, d.caps);
        return false;
    }
    d.initialised = 1;
    return true;
}

void isClearIsoSurfaces() {
    IsoSurfaceData& d = isoSurfaceData;
    // Cleared surfaces were built on nothing: an owner kept from them made a
    // New project, or the deletion of the object that built them, leave the
    // next dialog and legend looking at a mesh or grid that no longer has any.
    d.owner = ioNone;
    if (!d.initialised) {
        if (!isInitIsoSurface()) return;
    } else {
        for (IsoSurfaceValue*& s : d.surfaces) {
            // A slot can be empty although the records are initialised. If its new record cannot
            // be made, it stays null and the others are still reset.
            if (!s) s = new (std::nothrow) IsoSurfaceValue{};
            if (!s) continue;
            soFreeTriList(&s->list);
            *s = IsoSurfaceValue{};
        }
        for (IsoCapRange*& c : d.caps) {
            if (!c) c = new (std::nothrow) IsoCapRange{};
            if (!c) continue;
            soFreeTriList(&c->list);
            *c = IsoCapRange{};
        }
    }
    d.volumesCurrent = 0;
    d.initialised = 1;
}

void isFreeIsoSurfaces() {
    IsoSurfaceData& d = isoSurfaceData;
    if (!d.initialised) return;
    isClearIsoSurfaces();
    isFreeIsoSurfaceRecords(d.surfaces, d.caps);
    d.initialised = 0;
}

bool isCopyIsoSurfaces(IsoSurfaceValue* const* fromValues, IsoCapRange* const* fromCaps, IsoSurfaceValue** toValues,
                       IsoCapRange** toCaps) {
    IsoSurfaceValue* values[kIsoSurfaceCount] = {};
    IsoCapRange* caps[kIsoCapCount] = {};
    bool ok = true;
    // The loop stops at the first failure; the slots after it are still null from the
    // initialisation, so the cleanup can run over both full tables.
    for (int i = 0; i < kIsoSurfaceCount && ok; ++i) ok = (values[i] = new (std::nothrow) IsoSurfaceValue{}) != nullptr;
    for (int i = 0; i < kIsoCapCount && ok; ++i) ok = (caps[i] = new (std::nothrow) IsoCapRange{}) != nullptr;
    if (!ok) {
        gnOutOfMemory("isCopyIsoSurfaces");
        isFreeIsoSurfaceRecords(values, caps);
        return false;
    }
    // Only now that every record exists do the lists move: a failure above
    // leaves the source as it was.
    for (int i = 0; i < kIsoSurfaceCount; ++i) {
        if (fromValues[i]) {
            *values[i] = *fromValues[i];
            // The record copy duplicated the list pointer. Without this line both records would
            // free the same list.
            fromValues[i]->list = nullptr;
        }
        // The old target pointer is not freed, so the target tables must own nothing. An empty
        // source slot yields a record with default values.
        toValues[i] = values[i];
    }
    for (int i = 0; i < kIsoCapCount; ++i) {
        if (fromCaps[i]) {
            *caps[i] = *fromCaps[i];
            fromCaps[i]->list = nullptr;
        }
        toCaps[i] = caps[i];
    }
    return true;
}

void isInvalidateIsoSurfaceVolumes() { isoSurfaceData.volumesCurrent = 0; }

int isIsoSurfaceOwner() { return isoSurfaceData.owner; }

void isSetIsoCapRangesFromValues() {
    IsoSurfaceData& d = isoSurfaceData;
    for (int n = 0; n < kIsoCapCount; ++n) {
        IsoCapRange* c = d.caps[n];
        if (!c) continue;
        c->rebuild = 1;
        // With values 10 and 20 at index 0 and 1, cap 1 runs from 10 to 20. Cap 0 keeps its lower
        // limit and the last cap its upper one, as neither has a value on that side.
        if (n > 0 && d.surfaces[n - 1]) c->lower = d.surfaces[n - 1]->value;
        if (n < kIsoSurfaceCount && d.surfaces[n]) c->upper = d.surfaces[n]->value;
    }
}
