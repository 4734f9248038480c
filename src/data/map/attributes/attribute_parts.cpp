// Creating, freeing and copying the attribute parts of arcs, points and
// polygons by part mask; the observation settings and the series lists.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "foundation/messages.h"

// Gives arcs, points and polygons their optional attribute parts and takes them away again, driven
// by a mask of part bits. The create functions allocate through makePart, which notes each new
// part in a second mask, so that a failure can be undone without touching parts the record already
// had. The free functions clear the pointers, and a null pointer is what marks a part as absent.
// The copy functions fill parts that already exist and never add one; only a point's measurement
// array is replaced.
AttributeSeriesLists feAttSeriesLists;

// Numbers start at 1 and the array at 0, so 1 gives lists[0] and 18 gives lists[17], while 0 and
// 19 give null. A number in range also gives null as long as its list has not been created.
TimeSeriesList* feGetAttSeriesList(int number) {
    if (number < 1 || number > kAttSeriesListCount) return nullptr;
    return feAttSeriesLists.lists[number - 1];
}

// Frees the four arrays before the struct that points at them. The data set is not freed, because
// it is a member of the object's scalar list and only referred to here.
void feFreeObservationSettings(ObservationSettings*& settings) {
    if (!settings) return;
    std::free(settings->typeFlags);
    std::free(settings->typeNames);
    std::free(settings->dataSetShown);
    std::free(settings->dataSetTimeStep);
    utDelete(settings);
    settings = nullptr;
}

const ObservationSettings* feCurrentObservationSettings() {
    return currentCoverage ? currentCoverage->observationSettings : nullptr;
}

namespace {

// The number of measurement types the settings give a point (0 without
// settings).
int typeCountOf(const ObservationSettings* settings) {
    return settings && settings->typeCount > 0 ? settings->typeCount : 0;
}

// Clearing the pointer matters as much as the freeing: makePart keeps any part whose pointer is
// not null, so a stale one would be taken for a live part.
template <class T>
void freePart(T*& part) {
    utDelete(part);
    part = nullptr;
}

// The measurement array is a separate block owned by the part, so it has to go first; freePart
// alone would leak it.
void freeObservation(ObservationAtts*& part) {
    if (!part) return;
    std::free(part->measurements);
    freePart(part);
}

// count measurements at their defaults (utCalloc); null for none, and
// *failed when the block could not be had.
ObservationMeasurement* newMeasurements(int count, bool* failed) {
    *failed = false;
    if (count < 1) return nullptr;
    auto* m = static_cast<ObservationMeasurement*>(utCalloc(static_cast<std::size_t>(count), sizeof(ObservationMeasurement)));
    if (!m) {
        *failed = true;
        return nullptr;
    }
    // The block arrives as raw zeroed memory; constructing each record in place gives it the
    // defaults of its type, which need not be zero.
    for (int i = 0; i < count; ++i) ::new (&m[i]) ObservationMeasurement();
    return m;
}

// Makes a part with its creation values; a part already there is kept.
// False when no block could be had.
template <class T>
bool makePart(T*& part, AttPartMask bit, AttPartMask* made) {
    // A kept part is left out of made, so undoing a failed call can't free it.
    if (part) return true;
    part = utNew<T>();
    if (!part) return false;
    *made |= bit;
    return true;
}

// The four parts every record has in front: specified head, specified
// concentration, general head and drain.
template <class R>
bool makeLeading(R* r, AttPartMask mask, AttPartMask* made) {
    // After the first failure ok stays false and the remaining parts are skipped, so made lists
    // exactly what has to be undone. With mask 5, a specified head already there and a new general
    // head, made gains only 4.
    bool ok = true;
    if (ok && (mask & apSpecHead)) ok = makePart(r->specHead, apSpecHead, made);
    if (ok && (mask & apSpecConc)) ok = makePart(r->specConc, apSpecConc, made);
    if (ok && (mask & apGenHead)) ok = makePart(r->genHead, apGenHead, made);
    if (ok && (mask & apDrain)) ok = makePart(r->drain, apDrain, made);
    return ok;
}

template <class R>
void freeLeading(R* r, AttPartMask mask) {
    if (mask & apSpecHead) freePart(r->specHead);
    if (mask & apSpecConc) freePart(r->specConc);
    if (mask & apGenHead) freePart(r->genHead);
    if (mask & apDrain) freePart(r->drain);
}

// Leaves the kind alone, which lets feCreateArcAtts use it to undo a failed call; feFreeArcAtts
// adds the reset of the kind.
void freeArcParts(ArcAtts* a, AttPartMask mask) {
    freeLeading(a, mask);
    if (mask & apRiver) freePart(a->river);
    if (mask & apStream) freePart(a->stream);
    if (mask & apBarrier) freePart(a->barrier);
    if (mask & apObservation) freePart(a->observation);
}

// Copies a whole part, or resets it when the source lacks it; false unless
// both sides have it (a destination without it is left alone).
template <class T>
bool copyPart(T* to, const T* from) {
    if (!to) return false;
    // The assignment copies series pointers as they are, so both records then refer to the same
    // series and neither owns it.
    if (from) {
        *to = *from;
        return true;
    }
    *to = T{};
    return false;
}

template <class R>
bool copyLeading(R* to, const R* from, AttPartMask mask) {
    // Each call stands to the right of &=, so it runs even when all is already false; with && the
    // first missing part would keep the later ones from being copied.
    bool all = true;
    if (mask & apSpecHead) all &= copyPart(to->specHead, from->specHead);
    if (mask & apSpecConc) all &= copyPart(to->specConc, from->specConc);
    if (mask & apGenHead) all &= copyPart(to->genHead, from->genHead);
    if (mask & apDrain) all &= copyPart(to->drain, from->drain);
    return all;
}

// A point's stream part carries only the values at the node.
bool copyPointStream(StreamAtts* to, const StreamAtts* from) {
    if (!to) return false;
    // The destination's flow, width, roughness, sinuosity, slope, conductance, segment and
    // diversion keep their values, with or without a source part.
    const StreamAtts reset;
    const StreamAtts& s = from ? *from : reset;
    to->stageConstant = s.stageConstant;
    to->stage = s.stage;
    to->stageSeries = s.stageSeries;
    to->concConstant = s.concConstant;
    to->conc = s.conc;
    to->concSeries = s.concSeries;
    to->top = s.top;
    to->bottom = s.bottom;
    return from != nullptr;
}

// The destination's measurements sized by the coverage's types: those the
// source has are copied, the rest start at their defaults (a reset gives
// every one a deviation of 1.0).
bool copyObservation(ObservationAtts* to, const ObservationAtts* from, const Coverage* coverage) {
    if (!to) return false;
    // Without a coverage or its settings the count is 0, and the destination ends with no
    // measurements whatever the source held.
    const int count = typeCountOf(coverage ? coverage->observationSettings : nullptr);
    if (from) {
        std::snprintf(to->name, sizeof to->name, "%s", from->name);
        to->colorIndex = from->colorIndex;
        to->useLayer = from->useLayer;
        to->layer = from->layer;
    } else {
        const ObservationAtts reset;
        std::snprintf(to->name, sizeof to->name, "%s", reset.name);
        to->colorIndex = reset.colorIndex;
        to->useLayer = reset.useLayer;
        to->layer = reset.layer;
    }
    // The old array is dropped and the count zeroed before the new block is requested, so a failed
    // allocation leaves an empty but consistent part.
    std::free(to->measurements);
    to->measurements = nullptr;
    to->measurementCount = 0;
    bool failed = false;
    ObservationMeasurement* m = newMeasurements(count, &failed);
    if (failed) {
        gnOutOfMemory("feCopyFpointAtts");
        return false;
    }
    // With 3 types and 2 source measurements, entries 0 and 1 are copied and entry 2 keeps its
    // defaults. A source without an array counts as having none.
    const int have = from && from->measurements ? std::max(0, from->measurementCount) : 0;
    for (int i = 0; i < count; ++i) {
        if (from && i < have)
            m[i] = from->measurements[i];
        else if (!from)
            m[i].standardDeviation = 1.0;
    }
    to->measurements = m;
    to->measurementCount = count;
    return from != nullptr;
}

}  // namespace

// ---- Create ---------------------------------------------------------------------------------

bool feCreateArcAtts(ArcAtts* a, AttPartMask mask) {
    if (!a) return false;
    AttPartMask made = 0;
    // Recorded before anything is made, because afterwards a new part can't be told from a kept
    // one, and a kept part must not lose its own sinuosity or colour index.
    const bool newStream = !a->stream, newObservation = !a->observation;
    bool ok = makeLeading(a, mask, &made);
    if (ok && (mask & apRiver)) ok = makePart(a->river, apRiver, &made);
    if (ok && (mask & apStream)) ok = makePart(a->stream, apStream, &made);
    if (ok && (mask & apBarrier)) ok = makePart(a->barrier, apBarrier, &made);
    if (ok && (mask & apObservation)) ok = makePart(a->observation, apObservation, &made);
    if (!ok) {
        // Only what this call made goes again; the parts the record had,
        // and its kind, stay.
        gnOutOfMemory("feCreateArcAtts");
        freeArcParts(a, made);
        return false;
    }
    if ((mask & apStream) && newStream) a->stream->sinuosity = 1.0;
    if ((mask & apObservation) && newObservation) *a->observation = 1;
    // The kind is that of the highest part named.
    static const BYTE kinds[] = {akSpecHead, akSpecConc, akGenHead, akDrain, akRiver, akStream, akBarrier};
    // Later bits overwrite earlier ones: mask 17 sets specified head at bit 0 and then river at
    // bit 4, so river remains. Observation is bit 9, outside the table, and is applied last. The
    // mask alone decides, even for parts the arc already had.
    for (int bit = 0; bit < 7; ++bit)
        if (mask & (1 << bit)) a->kind = kinds[bit];
    if (mask & apObservation) a->kind = akObservation;
    return true;
}

// Unlike the arc version, this leaves the kind as it is. An observation part that is already there
// also keeps its measurements.
bool feCreateFpointAtts(FpointAtts* p, AttPartMask mask) {
    if (!p) return false;
    AttPartMask made = 0;
    const char* name = "feCreateFpointAtts";
    bool ok = makeLeading(p, mask, &made);
    if (ok && (mask & apRiver) && !(ok = makePart(p->river, apRiver, &made))) name = "feiCreateFpointAtts";
    if (ok && (mask & apStream) && !(ok = makePart(p->stream, apStream, &made))) name = "feiCreateFpointAtts";
    if (ok && (mask & apBarrier) && !(ok = makePart(p->barrier, apBarrier, &made))) name = "feiCreateFpointAtts";
    if (ok && (mask & apWell)) ok = makePart(p->well, apWell, &made);
    if (ok && (mask & apRefine)) ok = makePart(p->refine, apRefine, &made);
    if (ok && (mask & apObservation) && !p->observation) {
        ok = makePart(p->observation, apObservation, &made);
        if (ok) {
            const int count = typeCountOf(feCurrentObservationSettings());
            bool failed = false;
            p->observation->measurements = newMeasurements(count, &failed);
            // On failure the count is 0 beside the null array; the part itself is already in made,
            // so the undo below frees it.
            p->observation->measurementCount = failed ? 0 : count;
            ok = !failed;
        }
    }
    if (ok) return true;
    gnOutOfMemory(name);
    feFreeFpointAtts(p, made);
    return false;
}

bool feCreateFpolyAtts(FpolyAtts* p, AttPartMask mask) {
    if (!p) return false;
    AttPartMask made = 0;
    bool ok = makeLeading(p, mask, &made);
    if (ok && (mask & ppMatProps)) ok = makePart(p->matProps, ppMatProps, &made);
    if (ok && (mask & ppRecharge)) ok = makePart(p->recharge, ppRecharge, &made);
    if (ok && (mask & ppEt)) ok = makePart(p->et, ppEt, &made);
    if (ok) return true;
    gnOutOfMemory("feCreateFpolyAtts");
    feFreeFpolyAtts(p, made);
    return false;
}

// ---- Free -----------------------------------------------------------------------------------

bool feFreeArcAtts(ArcAtts* a, AttPartMask mask) {
    if (!a) return true;
    freeArcParts(a, mask);
    a->kind = akNone;
    return true;
}

bool feFreeFpointAtts(FpointAtts* p, AttPartMask mask) {
    if (!p) return true;
    freeLeading(p, mask);
    if (mask & apRiver) freePart(p->river);
    if (mask & apStream) freePart(p->stream);
    if (mask & apBarrier) freePart(p->barrier);
    if (mask & apWell) freePart(p->well);
    if (mask & apRefine) freePart(p->refine);
    if (mask & apObservation) freeObservation(p->observation);
    return true;
}

// Bits 16, 32 and 64 mean other parts here than in points, so a mask built for a point must not be
// passed: apRiver would free the material properties.
bool feFreeFpolyAtts(FpolyAtts* p, AttPartMask mask) {
    if (!p) return true;
    freeLeading(p, mask);
    if (mask & ppMatProps) freePart(p->matProps);
    if (mask & ppRecharge) freePart(p->recharge);
    if (mask & ppEt) freePart(p->et);
    return true;
}

// ---- Copy -----------------------------------------------------------------------------------

bool feCopyArcAtts(ArcAtts* to, const ArcAtts* from, AttPartMask mask) {
    if (!to || !from) return false;
    bool all = copyLeading(to, from, mask);
    if (mask & apRiver) all &= copyPart(to->river, from->river);
    // A reset arc stream part has a sinuosity of 0.0, unlike a new one.
    if (mask & apStream) all &= copyPart(to->stream, from->stream);
    if (mask & apBarrier) all &= copyPart(to->barrier, from->barrier);
    // The colour index does not go through copyPart, whose reset would give 0 where a new profile
    // has 1.
    if (mask & apObservation) {
        if (!to->observation) {
            all = false;
        } else if (from->observation) {
            *to->observation = *from->observation;
        } else {
            *to->observation = 1;
            all = false;
        }
    }
    return all;
}

bool feCopyFpointAtts(FpointAtts* to, const FpointAtts* from, const Coverage* coverage, AttPartMask mask) {
    if (!to || !from) return false;
    bool all = copyLeading(to, from, mask);
    if (mask & apRiver) all &= copyPart(to->river, from->river);
    if (mask & apStream) all &= copyPointStream(to->stream, from->stream);
    if (mask & apBarrier) all &= copyPart(to->barrier, from->barrier);
    if (mask & apWell) all &= copyPart(to->well, from->well);
    if (mask & apRefine) all &= copyPart(to->refine, from->refine);
    if (mask & apObservation) all &= copyObservation(to->observation, from->observation, coverage);
    return all;
}

bool feCopyFpolyAtts(FpolyAtts* to, const FpolyAtts* from, AttPartMask mask) {
    if (!to || !from) return false;
    bool all = copyLeading(to, from, mask);
    if (mask & ppMatProps) all &= copyPart(to->matProps, from->matProps);
    if (mask & ppRecharge) all &= copyPart(to->recharge, from->recharge);
    if (mask & ppEt) all &= copyPart(to->et, from->et);
    return all;
}
