// The selected feature objects of the current coverage: each record carries
// its own selected flag.
#pragma once

struct FeatureArc;
struct FeaturePoint;
struct FeaturePoly;

// Point kinds of the feature point queries.
enum SeFeaturePointKind : int {
    seFpPointsAndNodes = 0,
    seFpVertices = 1,
    seFpAll = 2,
};

// The number of selected records in *count and the last of them in list
// order; null (and 0) when none or there is no current coverage.
FeaturePoint* seGetSelectedFeaturePoint(int* count, int kind);
FeatureArc* seGetSelectedFeatureArc(int* count);
// Polygons with an id above 0 only: the universal polygon is never selected.
FeaturePoly* seGetSelectedFeaturePoly(int* count);
// Deselects every arc of the current coverage, flipping the markers of
// the arcs that were selected off unless a redraw is to follow anyway.
void seClearSelectedFeatureArcs(int keepMarkers);
