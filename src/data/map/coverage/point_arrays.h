// Arcs and polygons as plain point arrays, and what is derived from them:
// label points, lengths, areas, the polygon around a point.
//
// Rings are open (the first point is not repeated). Arrays handed out here
// belong to the caller; every getter may give null after an out-of-memory
// report, and callers go on without the result.
#pragma once

#include "foundation/types.h"
#include "data/map/coverage/coverage.h"

// One ring: its points and their number.
struct MpointArray {
    int count;
    Mpoint3* points;
};

struct FpointArray {
    int count;
    FeaturePoint** points;
};

// A polygon's outer ring and its holes in the order of its hole list.
struct PolygonPointArrays {
    int outerCount;
    Mpoint3* outer;
    int holeCount;
    MpointArray* holes;
};

struct PolygonFpointArrays {
    int outerCount;
    FeaturePoint** outer;
    int holeCount;
    FpointArray* holes;
};

// Begin node, vertices, end node (std::free the array).
void feGetArcMpoints(const FeatureArc* arc, Mpoint3** points, int* count);
void feGetArcFpoints(const FeatureArc* arc, FeaturePoint*** points, int* count);
void feGetPolygonMpointArrays(const FeaturePoly* polygon, PolygonPointArrays** arrays);
void feGetPolygonFpointArrays(const FeaturePoly* polygon, PolygonFpointArrays** arrays);
void feFreePolygonPointArrays(PolygonPointArrays** arrays);
void feFreePolygonFpointArrays(PolygonFpointArrays** arrays);
void feGetInsidePolygonMpoints(const PolygonHole* hole, MpointArray** ring);
void feFreeMpointArray(MpointArray** ring);
// The current coverage's universal polygon; true when it has a hole.
bool feGetUniversalPolygonMpointArrays(PolygonPointArrays** arrays);
// One ring with the holes joined in by bridges, for filling.
void feGetPolygonMpoints(const FeaturePoly* polygon, Mpoint3** points, int* count);
// Plan length through the vertices.
double feComputeArcLength(const FeatureArc* arc);
void feUpdateArcMidpoint(const Coverage* coverage, FeatureArc* arc);
void feUpdatePolygonCentroid(FeaturePoly* polygon);
// The outer ring's area less the holes'.
double feComputePolygonArea(const FeaturePoly* polygon);
void feGetPolygonExtents(const FeaturePoly* polygon, Mpoint3* min, Mpoint3* max);
// The smallest polygon of the current coverage whose outer ring holds the
// point (boundary included); the universal polygon when none does.
FeaturePoly* feFindPolygonContainingPoint(double x, double y);
FeatureArc* feFindArcWithVertex(const FeatureArcList* arcs, const FeaturePoint* vertex);
