// Iso-surface options and the iso-surface and iso-cap records.
//
// Cap i lies between iso-surface i - 1 and iso-surface i: cap 0 below
// surface 0, cap 12 above surface 11.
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

struct IsoSurface {
    BYTE defined = 0;
    double value = 1e37;
    TriList* list = nullptr;
};

struct IsoCap {
    BYTE defined = 0;
    BYTE exists = 0;
    double lower = 0.0;
    double upper = 0.0;
    TriList* list = nullptr;
};

constexpr int kIsoSurfaceCount = 12;
constexpr int kIsoCapCount = 13;

struct IsoSurfaceData {
    BYTE exist = 0;  // set while iso-surfaces exist
    IsoSurface surfaces[kIsoSurfaceCount];
    IsoCap caps[kIsoCapCount];
    BYTE volumesValid = 0;
    BYTE owner = 0;  // the object they were built on: 0 the 3D mesh, 1 the 3D grid
};

extern IsoSurfaceOptions isoSurfaceOptions;
extern IsoSurfaceData isoSurfaceData;
// Set by the module that builds the iso-surface lists, to free one.
extern void (*isReleaseTriList)(TriList* list);

// Resets every iso-surface and iso-cap record (their lists freed) and marks
// the volumes out of date.
void isClearIsoSurfaces();
