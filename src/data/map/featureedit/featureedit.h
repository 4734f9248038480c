// Editing the topology of a coverage: vertices into arcs, the node/vertex
// switch that splits and joins arcs, merging nodes, the options of a
// clean and deleting the selected points and arcs.
//
// Every operation leaves the coverage's links consistent: arc ends in their
// nodes' chains, vertices in exactly one arc, polygon sides in their
// boundary lists.
#pragma once

#include <cstdint>

#include "data/map/coverage/coverage.h"
#include "platform/types.h"

// ---- Node and vertex edits --------------------------------------------------------------------

// Two points coincide when x, y and z each differ by no more than 0.001.
constexpr double kFeatureCoincidence = 0.001;
bool feFeaturePointsCoincide(double x1, double y1, double z1, double x2, double y2, double z2);
// The current coverage's point nearest (x, y, z) in 3D, plain points
// searched first; a point within 1e-8 on every axis wins at distance 0.
// With no points the out point is null and the result sqrt(1e37).
double feFindClosestFeaturePoint(double x, double y, double z, FeaturePoint** point);
// A new vertex in segment `segment` of the arc (0 starts at the begin node,
// k at the k-th vertex), at (x, y) or, with project set, at the nearest
// point of that segment; z is the coverage elevation. Null when out of
// memory (the arc is unchanged).
FeaturePoint* feInsertVertex(Coverage* coverage, FeatureArc* arc, int segment, double x, double y, double z,
                             BYTE project);
// A node between exactly two distinct arcs joins them into the first one
// and becomes its vertex; a vertex splits its arc into two and becomes the
// node between them. Anything else is left alone.
void feMergeArcsAtNode(FeaturePoint* point);
// A straight arc of the default kind between two distinct nodes not joined
// yet; null otherwise, and for a stream arc that would close a loop.
FeatureArc* feCreateArcBetweenNodes(Coverage* coverage, FeaturePoint* first, FeaturePoint* second);
// Every selected node or vertex of the current coverage switched.
void feToggleSelectedNodesVertices();
// Moves every arc end of `from` to `into`, folds its attributes in and
// deletes it. Both must be nodes or plain points.
void feMergeNodes(FeaturePoint* from, FeaturePoint* into);

// ---- Cleaning ---------------------------------------------------------------------------------

struct CleanOptions {
    std::int8_t snapNodes = 1;
    std::int8_t intersectArcs = 1;
    std::int8_t removeDangles = 1;
    double tolerance = 0.0001;
    double minimumLength = 0.1;
};

// Nodes and vertices of the current coverage within the tolerance of one
// another merged.
void feCleanCoincidentNodeAndVertices(double tolerance);
// Crossing arcs of the current coverage (all, or the selected ones) split
// at new shared nodes; the count of crossings.
int feIntersectAllArcs();
int feIntersectSelectedArcs();
bool feSplitArcAtSelfIntersection(FeatureArc* arc);
bool feSplitArcsAtIntersection(FeatureArc* a, FeatureArc* b);
// Dangling arcs shorter than the length deleted; how many.
int feRemoveDanglingArcs(double minimumLength);
// Snaps the selected points of the current coverage to the target; false
// when there is none or Escape ended the run.
bool feiSnapSelectedPointsTo(FeaturePoint* target);
// Arcs joining the same two nodes through the same vertices, all but the
// first deleted.
void feRemoveDuplicateArcs(Coverage* coverage);

// ---- Deleting the selection -------------------------------------------------------------------

// With nodes set, selected nodes go with their arcs kept connected where
// they can, and selected plain points go; selected vertices always go.
// Counts up to count points.
void feiDeleteSelectedFeaturePoints(int count, bool nodes);
void feDeleteSelectedFeatureArcs(int count);
