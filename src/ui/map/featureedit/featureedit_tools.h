// The map module's point, vertex and arc tools. The tool dispatcher calls
// the screen-point forms with the press; the world-point forms do the work
// and are what a caller with a world position (or a test) calls.
#pragma once

#include <vector>

#include "foundation/types.h"
#include "data/map/coverage/coverage.h"

// Deletes the selected feature points: under the point creation and node
// selection tools (currentTool 63, 64) selected nodes go with their arcs
// kept connected where they can, and selected plain points go; under
// every tool selected vertices go (feiDeleteSelectedFeaturePoints).
void feDeleteSelectedFeaturePoints(int count);

// A free-standing point at the world position of the current coverage;
// refused (Information message, false) where a point of the coverage is
// within 0.001 while the coverage has free-standing points.
bool feCreatePointAtPoint(double x, double y);
void feCreatePointTool(int sx, int sy);
// A vertex on the arc within 10 pixels of the position, projected onto
// its segment; null when refused or no arc is there.
FeaturePoint* feCreateVertexAtPoint(double x, double y);
void feCreateVertexTool(int sx, int sy);
// The first shown arc of the current coverage with a segment within the
// pixels of the screen point, and that segment's index.
FeatureArc* feiPickFeatureArc(double sx, double sy, int pixels, int* segment);
// The arc tool's last step: the arc from start through the world points to
// end after the refusals (Stop messages, null). A start the tool made
// (startMade) goes again after the refusals that say so.
FeatureArc* feiCreateArcThrough(FeaturePoint* start, FeaturePoint* end, const std::vector<Mpoint3>& between,
                                bool startMade);

// The nearest shown point, node or vertex of the current coverage within
// the pixels of the screen point.
FeaturePoint* feiPickFeaturePoint(int x, int y, int pixels);
// The arc tool from the press. 1 when the arc ended with a single press on
// a point or arc: the press is then the next arc's start, given back in
// (sx, sy), and the dispatcher calls the tool again with it.
int feCreateArcsTool(int* sx, int* sy);

