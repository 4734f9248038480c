// What the grids read of the map: the extents of the active coverage's
// feature points and the grid refine points of the coverages. The map
// module fills the source when it is connected; while it is empty there is
// no map to build a grid from.
#pragma once

#include <functional>
#include <vector>

// Coverage attribute types whose feature points carry grid refine points.
constexpr int kCoverage2DGridRefine = 1;  // "COVATTS 2DGRID"
constexpr int kCoverage3DGridRefine = 3;  // "COVATTS MFLOCAL"

// Where the grid lines go at a refine point along one axis.
constexpr int kPlaceCellBoundary = 0;
constexpr int kPlaceCellCenter = 1;

// The refine attributes of one feature point along one axis.
struct GridMapRefineAxis {
    bool refine = false;
    double baseSize = 0.0;
    double bias = 1.0;
    double maxSize = 1e37;
    int placement = kPlaceCellBoundary;
};

// A feature point with refine attributes, at world x, y.
struct GridMapRefinePoint {
    double x = 0.0, y = 0.0;
    GridMapRefineAxis alongX, alongY;
};

struct GridMapCoverage {
    bool active = false;
    std::vector<GridMapRefinePoint> points;
};

struct GridMapSource {
    // Minimum and maximum x, y, z of the active coverage's feature points;
    // false when it has none.
    std::function<bool(double minimum[3], double maximum[3])> activeCoverageExtents;
    // The coverages of the attribute type, the active one flagged.
    std::function<std::vector<GridMapCoverage>(int type)> coveragesOfType;
};

extern GridMapSource fdGridMapSource;

// The extents of the active coverage's feature points; false without a map
// or without points.
bool fdiActiveCoverageExtents(double minimum[3], double maximum[3]);
