// Contouring of TINs, grids, meshes and cross sections: the working values
// of a contouring pass and the points of a contour string.
#pragma once

#include <cstdint>

#include "data/display/contour_labels.h"
#include "platform/types.h"

// The working values of one contouring pass. There are two: cnLevels for
// TINs and grids, mcLevels for meshes and cross sections. The intervals and
// the current-bold flag live in contourOptions and the ramp's range in
// cnColorMin/cnColorMax, so both passes share them.
struct ContourLevelState {
    double dataMax = 0.0, dataMin = 0.0;
    double tolerance = 1e-8;   // every test of a contour value against a data value uses it
    double levelBase = 0.0;    // contour values are counted from here
    double splineStep = 0.0;   // curved spans shorter than this in x and y are drawn straight
    BYTE suppressLabels = 0;   // strings redrawn that already have their labels
    BYTE currentLabelled = 0;  // the value just found gets labels
    std::int32_t specifiedIndex = 0;
    BYTE rangeSet = 0;         // a pass has set dataMax and dataMin
};

struct ContourPoint {
    double x, y, z;
    double tx, ty, tz;  // tangent used by curved spans
    ContourPoint* next;
};

struct ContourString {
    ContourPoint* first;
};
