// Polygons derived from arcs: the Build Polygons command over the selected
// arcs of the current coverage, and the two builders that recreate one
// boundary from a stored list of arcs (files, copies, imports).
#pragma once

#include "data/map/coverage/coverage.h"

// The marks of an arc's buildFlags while polygons are built.
enum FeBuildMark : std::int32_t {
    bmNotWalked = 1,
    bmExcluded = 2,
    bmFirst = 4,
    bmFromEnd = 8,
    bmClosedRetried = 16,
    bmClosedReversed = 32,
    bmNotFirst = 64,
    bmCollected = 128,
    bmAdded = 256,
};

// Feature Objects > Build Polygons. With no arc selected it asks whether to
// use all of them. False when the user declined or cancelled the progress
// bar (the polygons built so far are kept); every arc ends deselected.
bool feBuildPolygons();

// The n arcs, one closed chain in the given order, become the polygon's
// outer boundary, or a new hole of it. Each arc's buildFlags is left at its
// walk direction: 0 from begin to end, 1 from end to begin. Callers then
// update the polygon's label point.
void feBuildPolygonFromArcs(Coverage* coverage, FeaturePoly* polygon, FeatureArc** arcs, int count);
void feBuildInsidePolygonFromArcs(Coverage* coverage, FeaturePoly* polygon, FeatureArc** arcs, int count);
