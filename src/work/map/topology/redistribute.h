// Redistributing the vertices of arcs: evenly spaced new ones in place of
// the old, along the old polyline (linear) or along a curve through the old
// points (spline). The command is Feature Objects > Redistribute Vertices...
// (ui/map/topology/redistribute_command.h).
#pragma once

#include "data/map/coverage/coverage.h"

// Settings of the run (not saved).
struct RedistributeSettings {
    int interpolation = 0;  // 0 linear, 1 spline
    int method = 1;         // 0 number of subdivisions, 1 target spacing (linear only)
    std::int32_t subdivisions = 4;
    double splineSpacing = 100.0;
    double linearSpacing = 0.0;  // set each time the dialog opens
};
extern RedistributeSettings feRedistributeSettings;

// An arc's points as a chain: begin node, vertices, end node.
struct ArcString {
    FeaturePoint* point;
    ArcString* next;
};

// Linear redistribution of one arc with either a number of subdivisions
// (above 0) or a spacing (subdivisions 0 or less). The new vertices are made
// before the old ones go: without memory the arc stays as it was (reported).
// False when it could not be done.
bool feRedistributeArcVertices(FeatureArc* arc, std::int32_t subdivisions, double spacing);
// Spline redistribution of one string with the settings' spline spacing.
bool feiRedistributeSpline(ArcString* string);
// The first arc at a whose other end is b and whose first vertex is the
// given one (with none, or a vertex equal to b: which has no vertices);
// when none matches, the last arc examined.
FeatureArc* feiFindArcByNodesAndVertex(const FeaturePoint* a, const FeaturePoint* b, const FeaturePoint* vertex);
