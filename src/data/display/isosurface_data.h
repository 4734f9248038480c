// Iso-surface options and the iso-surface and iso-cap records.
//
// Twelve iso values and thirteen value bands ("caps") between them, shared
// by the 3D mesh and the 3D grid: at any time they belong to the object
// that built them last. Cap k lies between iso value k - 1 and iso value
// k: cap 0 below value 0, cap 12 above value 11. The records are reached
// through tables of pointers, so that sorting exchanges pointers and film
// loops can take the records out and put them back.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct TriList;

struct IsoSurfaceOptions {
    BYTE defineAsCrossSection = 0;
    BYTE interiorEdgeRemoval = 0;
    double featureAngle = 0.01;
    double opacity = 1.0;
    BYTE visibleRegionOnly = 1;
    std::int32_t numberDefaults = 2;
};

// An unset iso value or band limit.
constexpr double kIsoUnset = 1e37;

struct IsoSurfaceValue {
    BYTE rebuild = 0;  // build the list again at the next build
    double value = kIsoUnset;
    TriList* list = nullptr;
};

struct IsoCapRange {
    BYTE rebuild = 0;
    BYTE shown = 0;  // the user wants this band's cap
    double lower = 0.0;
    double upper = 0.0;  // unset: the band is open upwards
    TriList* list = nullptr;
};

constexpr int kIsoSurfaceCount = 12;
constexpr int kIsoCapCount = 13;

enum IsoOwner : std::int32_t { ioNone = -1, ioMesh = 0, ioGrid = 1 };

struct IsoSurfaceData {
    BYTE initialised = 0;  // the 25 records exist
    IsoSurfaceValue* surfaces[kIsoSurfaceCount] = {};
    IsoCapRange* caps[kIsoCapCount] = {};
    BYTE volumesCurrent = 0;
    std::int32_t owner = ioNone;  // the object that built the surfaces last
};

extern IsoSurfaceOptions isoSurfaceOptions;
extern IsoSurfaceData isoSurfaceData;

// A value counts as set when it lies at least 1e-20 from the unset value.
bool isIsoValueSet(double value);

// Allocates the 25 records (values and limits as a fresh start has them);
// false after the out-of-memory report, with nothing allocated.
bool isInitIsoSurface();
// Initialises the records when they do not exist yet; otherwise frees every
// list and resets every record. The volumes are out of date afterwards.
void isClearIsoSurfaces();
// Clears and frees all records; they are no longer initialised.
void isFreeIsoSurfaces();
// New records in the target tables with the flags and values of the source
// records; each list moves (the source keeps none). False after the
// out-of-memory report, with the target records made so far freed.
bool isCopyIsoSurfaces(IsoSurfaceValue* const* fromValues, IsoCapRange* const* fromCaps, IsoSurfaceValue** toValues,
                       IsoCapRange** toCaps);
// Frees the records of two tables with their lists and empties the tables.
void isFreeIsoSurfaceRecords(IsoSurfaceValue** values, IsoCapRange** caps);
void isInvalidateIsoSurfaceVolumes();
// 0 the 3D mesh, 1 the 3D grid, -1 neither built yet.
int isIsoSurfaceOwner();
// Every cap's limits from the iso values (cap 0 up to value 0, cap k from
// value k - 1 to value k, cap 12 from value 11), every cap to be rebuilt.
void isSetIsoCapRangesFromValues();
