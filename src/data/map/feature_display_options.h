// Display options of the map's feature objects.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

// The attribute kinds that arcs and points are drawn by.
enum FeatureStyleKind {
    fsPlain,
    fsSpecHead,
    fsSpecConc,
    fsGenHead,
    fsDrain,
    fsRiver,
    fsStream,
    fsBarrier,
    fsObservation,  // arcs: last; points: after the refinement point
    fsWell,
    fsRefine,
    fsKindCount,
};

struct FeatureDisplayOptions {
    DisplayStyle polygonIds;
    DisplayStyle arcIds;
    DisplayStyle streamIds;
    DisplayStyle pointIds;
    DisplayStyle inactiveCoverage;  // colour of coverages other than the active one
    DisplayStyle polygon;           // fill style of plain polygons
    DisplayStyle polygonSpecHead;
    DisplayStyle polygonSpecConc;
    DisplayStyle polygonGenHead;
    DisplayStyle polygonDrain;
    DisplayStyle polygonBoundary;
    DisplayStyle arcs[fsKindCount];    // plain .. barrier, observation
    DisplayStyle points[fsKindCount];  // plain .. barrier, well, refine, observation
    BYTE streamDisplayArrows = 0;
    std::int32_t streamArrowSize = 15;
    BYTE displayLegend = 0;
    BYTE displayId = 0;
    BYTE displayPoint = 1;
    BYTE displayNode = 1;
    BYTE displayVertex = 1;
    BYTE displayArc = 1;
    BYTE displayPoly = 0;
};

extern FeatureDisplayOptions featureDisplayOptions;
