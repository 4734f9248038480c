// Which columns of the 3D grid a feature arc passes through and a feature
// polygon covers, in the plan of the grid. Every result names the layer-1
// cell of its column; the callers fetch the other layers themselves. The
// grid's k axis must run along world z.
#pragma once

#include <vector>

struct FeatureArc;
struct FeaturePoly;
struct GridCell;

// The columns one straight segment crosses, in order: column (ix, iy) spans
// X[ix-1]..X[ix] by Y[iy-1]..Y[iy] of the grid frame. t[k] is the segment
// parameter (0 at its start, 1 at its end) where it enters column k;
// t[count] where it leaves the last one.
struct FeiSegmentWalk {
    std::vector<int> ix, iy;
    std::vector<double> t;
    int count = 0;
};

// A piece of an arc inside one column: its plan length and the relative
// position (0..1 along the arc) of its middle.
struct FeiArcPiece {
    GridCell* cell;
    double length;
    double position;
};

// The part of a polygon (less its holes) inside one column: its plan area
// and that area over the column's.
struct FeiPolyPiece {
    GridCell* cell;
    double area;
    double fraction;
};

// The grid's i and j of the frame column (ix, iy), from its axis codes.
void feiGridFrameIndexToCellIJ(int ix, int iy, int* i, int* j);
// Sizes the walk's arrays for the 3D grid; false when memory ran out (the
// caller reports it under its own name).
bool feiAllocSegmentWalk(FeiSegmentWalk* walk);
// Walks the segment between the world points through the grid's columns.
void feiTraceSegmentThroughGrid(double x0, double y0, double x1, double y1, FeiSegmentWalk* walk);
// Empty when the arc has fewer than two points, no length, or misses the
// grid (and after an out-of-memory report).
std::vector<FeiArcPiece> feiIntersectFarcWithGrid(const FeatureArc* arc);
// Empty when the polygon touches no column (and after an out-of-memory
// report). A column the boundary only grazes is listed with area 0.
std::vector<FeiPolyPiece> feiIntersectFpolyWithGrid(const FeaturePoly* polygon);
