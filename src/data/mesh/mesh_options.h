// Editing and display options of the 2D and 3D meshes.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct Mesh2DEditOptions {
    BYTE interpolateZOnInterior = 1;
    double defaultZ = 0.0;
    std::int32_t promptForZ = 1;
    BYTE retriangulateWhenDeleting = 0;
    BYTE insertNodesIntoTriangulation = 0;
    BYTE checkForCoincidentNodes = 1;
    std::int32_t nodeStringOption = 1;
    std::int32_t numberOfStringIntervals = 9;
    std::int32_t numberOfInterpolatedNodes = 8;
    std::int32_t totalNumberOfStringNodes = 10;
    BYTE lockNodes = 0;
    double minimumElementAspectRatio = 0.04;
    double minimumInteriorQuadAngle = 65.0;
    double duplicateTolerance = 0.001;
    std::int32_t removeDuplicateOption = 0;  // 0 select, 1 remove duplicate nodes
};

struct Mesh2DDisplayOptions {
    BYTE useMaterialOpacity = 1;
    double defaultOpacity = 1.0;
    DisplayStyle nodes;
    DisplayStyle elements;
    DisplayStyle nodeNumbers;
    std::int32_t elementDisplayMethod = 0;  // 0 element colour, 1 material colour
    DisplayStyle meshBoundary;
    BYTE displayElementMaterials = 0;
    DisplayStyle elementNumbers;
    DisplayStyle nodalElevations;
    DisplayStyle thinElements;
    BYTE displayContours = 0;
    BYTE displayVectors = 0;
    std::int32_t vectorColor = 1;
};

struct Mesh3DOptions {
    BYTE lockNodes = 0;
    std::int32_t numberOf3DMeshLayers = 2;
    double defaultOpacity = 1.0;
};

struct Mesh3DDisplayOptions {
    BYTE useMaterialOpacity = 1;
    DisplayStyle nodes;
    BYTE displayElements = 1;
    DisplayStyle meshShell;
    double meshShellFeatureAngle = 20.0;  // degrees
    DisplayStyle nodeNumbers;
    DisplayStyle elementNumbers;
    BYTE displayContours = 0;
    BYTE displayVectors = 0;
    std::int32_t vectorColor = 1;
    BYTE displayIsosurfaces = 0;
};

extern Mesh2DEditOptions mesh2DOptions;
extern Mesh2DDisplayOptions mesh2DDisplay;
extern Mesh3DOptions mesh3DOptions;
extern Mesh3DDisplayOptions mesh3DDisplay;
// Which 3D mesh elements are drawn: 0 all elements (wireframe), 1 boundary
// faces, 2 none (no elements, nodes or numbers of the 3D mesh).
extern std::int32_t elementDisplayMethod;
