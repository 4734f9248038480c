// Display options of the 2D and 3D grids and the ortho mode of the 3D grid.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct Grid2DDisplayOptions {
    DisplayStyle nodes;
    DisplayStyle cells;
    std::int32_t gridDisplayMethod = 0;  // 0 grid colour, 1 material colour
    BYTE displayCellMaterials = 0;
    DisplayStyle ijOrientation;
    DisplayStyle ijIndices;
    std::int32_t ijAxisLength = 50;  // pixels
    DisplayStyle inactiveCells;
    DisplayStyle nodalElevations;
    DisplayStyle gridBoundary;
    BYTE displayContours = 0;
    BYTE displayVectors = 0;
    std::int32_t vectorColor = 1;
    BYTE useMaterialOpacity = 1;
    double defaultOpacity = 1.0;
    std::int32_t contourOptimizeOption = 0;  // 0 speed, 1 quality; -1 taken as 0
};

struct Grid3DDisplayOptions {
    BYTE useMaterialOpacity = 1;
    double defaultOpacity = 1.0;
    DisplayStyle nodes;
    BYTE displayCells = 1;
    DisplayStyle cellNumbers;
    DisplayStyle gridShell;
    DisplayStyle inactiveCells;
    DisplayStyle ijkOrientation;
    DisplayStyle ijkIndices;
    std::int32_t ijkAxisLength = 50;
    BYTE displayGridContours = 0;
    BYTE displayVectors = 0;
    std::int32_t vectorColor = 1;
    BYTE displayIsosurfaces = 0;
    BYTE displayLayerContours = 0;
    std::int32_t layerDisplayOption = 2;
    std::int32_t layerContouringOption = 0;
    std::int32_t layerOptimizeOption = 0;
    DisplayStyle layerBoundary;
};

extern Grid2DDisplayOptions grid2DDisplay;
extern Grid3DDisplayOptions grid3DDisplay;
// 0 marks the layer contours of the 3D grid for rebuilding.
extern BYTE layerContoursValid;
// 1 while the 3D grid is shown one slice at a time; the slice plane
// (1, 2 or 3) and the current slice.
extern std::int32_t orthoMode;
extern std::int32_t orthoDirection;
extern std::int32_t orthoSlice;

// The grids' display data are up to date: the 2D grid's material-zone
// lists, the 3D grid's boundary and shell lists and its contour lists. Every
// edit of a grid clears its flags; the display rebuilds what is clear.
extern BYTE gd2DGridZoneListsValid;
extern BYTE gd3DGridDisplayValid;
// The shell list of the 3D grid matches the grid; cleared by any change of
// its extents (the drawing also rebuilds when the frame it was made from moved).
extern std::uint8_t gdShellCurrent;
extern BYTE gd3DGridContourListsValid;
