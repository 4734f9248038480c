// Editing the topology of a coverage: vertices into arcs, the node/vertex
// switch that splits and joins arcs, merging nodes, cleaning a digitised
// coverage (coincident nodes, crossing arcs, dangling arcs) and deleting
// the selected points and arcs.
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
// Arcs joining the same two nodes through the same vertices, all but the
// first deleted.
void feRemoveDuplicateArcs(Coverage* coverage);

// ---- Cleaning ---------------------------------------------------------------------------------

struct CleanOptions {
    std::int8_t snapNodes = 1;
    std::int8_t intersectArcs = 1;
    std::int8_t removeDangles = 1;
    double tolerance = 0.0001;
    double minimumLength = 0.1;
};
extern CleanOptions feCleanOptions;  // for the run, not saved

void feCleanCoincidentNodeAndVertices(double tolerance);
int feIntersectAllArcs();
int feIntersectSelectedArcs();
bool feSplitArcAtSelfIntersection(FeatureArc* arc);
bool feSplitArcsAtIntersection(FeatureArc* a, FeatureArc* b);
int feRemoveDanglingArcs(double minimumLength);
// Snaps the selected points to the point nearest a press in the graphics
// window; false when nothing was picked or Escape ended the run.
bool feSnapSelectedPoints();
// The same with the target already picked.
bool feiSnapSelectedPointsTo(FeaturePoint* target);
// The Clean command: dialog 253, then the chosen operations.
void feDialogClean();

// ---- Deleting the selection -------------------------------------------------------------------

// With nodes set, selected nodes go with their arcs kept connected where
// they can, and selected plain points go; selected vertices always go.
// Counts up to count points.
void feiDeleteSelectedFeaturePoints(int count, bool nodes);
void feDeleteSelectedFeatureArcs(int count);
// The Delete command on arcs: the selected ones, or every arc and polygon
// when all are selected.
void feDeleteAllSelectedArcs();

// ---- Cross sections along arcs ----------------------------------------------------------------

// The Arcs -> Cross Sections command (dialog 225): the selected arcs, or
// every arc, cut through the chosen solids, 3D mesh or 3D grid along their
// traces in the current view. True after OK.
bool feArcsToCrossSections();

// The Delete command on polygons: the selected ones of the current
// coverage, or all but the universal polygon when every other one is
// selected. The arcs stay.
void feDeleteSelectedPolys();

// Fills the Delete command's rows of feature points, arcs and polygons.
void feConnectFeatureEdit();
