// Building, editing and display options of TINs.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

// Settings for building and editing TINs. The initializers are the values in force until something
// changes them; the BYTE members are flags, 0 for off and 1 for on.
struct TinEditOptions {
    BYTE displayTriangulationProgress = 0;
    std::int32_t triangulationMethod = 1;  // 0 convex hull, 1 enclosing triangle, 2 plus fill
    BYTE retriangulateWhenDeleting = 0;
    BYTE adjustBoundaryForNewVertices = 0;
    double defaultZ = 0.0;
    BYTE confirmZ = 1;
    BYTE interpolateZOnInterior = 1;
    BYTE extrapolateZOnExterior = 1;
    std::int32_t extrapolationPolygonMethod = 0;  // 0 from file, 1 interactive, 2 active TIN
    std::int32_t breaklineMethod = 0;
    double minLengthRatio = 0.97;
};

// The DisplayStyle members have no initializer here, so their starting state comes from
// DisplayStyle itself.
struct TinDisplayOptions {
    BYTE useMaterialOpacity = 1;
    double opacity = 1.0;
    BYTE displayVertices = 1;
    DisplayStyle lockedVertices;
    DisplayStyle unlockedVertices;
    DisplayStyle triangles;
    DisplayStyle boundary;
    DisplayStyle thiessenPolygons;
    DisplayStyle circumcircles;
    DisplayStyle elevations;
    DisplayStyle vertexNumbers;
    BYTE displayContours = 0;
    BYTE displayVectors = 0;
    std::int32_t vectorColor = 1;
};

// Shared by every file that includes this header, so a change made in one place is seen by all
// later reads.
extern TinEditOptions tinOptions;
extern TinDisplayOptions tinDisplay;
