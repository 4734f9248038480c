// Adaptive grid definitions: a box, cell counts for the axes that have no
// refine points, and per-axis lists of refine points around which cells are
// fine and grow away. Filled by the adaptive grid file readers and by map
// coverages; turned into the 2D or 3D grid by the grid builders.
#pragma once

struct RefinePoint {
    double position = 0.0;     // along the axis, from the grid origin
    double baseSize = 0.0;     // size of the cell at the point
    double bias = 0.0;         // growth ratio of the cells away from the point
    double maxSize = 1e37;     // largest cell; 1e37 when the source gives none
    int kind = 0;              // 1 a cell centre lies at the point, 0 a cell boundary
};

struct AdaptiveGridDef {
    double maxX = 0.0, maxY = 0.0, maxZ = 0.0;        // box maximum, as read
    double originX = 0.0, originY = 0.0, originZ = 0.0;  // box minimum
    double lengthX = 0.0, lengthY = 0.0, lengthZ = 0.0;  // maximum - minimum
    double rotation = 0.0;                               // degrees; 3D builder only
    int numCellsI = 0, numCellsJ = 0, numCellsK = 0;     // for axes without refine points
    int numCenterX = 0, numCenterY = 0, numCenterZ = 0;
    RefinePoint* centerX = nullptr;
    RefinePoint* centerY = nullptr;
    RefinePoint* centerZ = nullptr;
    int numBoundaryX = 0, numBoundaryY = 0, numBoundaryZ = 0;
    RefinePoint* boundaryX = nullptr;
    RefinePoint* boundaryY = nullptr;
    RefinePoint* boundaryZ = nullptr;
};
// The file readers' name for the same record.
using AdaptiveGridDefinition = AdaptiveGridDef;

// Clears every field and pointer.
void fdiInitAdaptiveGridDef(AdaptiveGridDef* def);
// Frees the six refine point arrays and clears their pointers and counts;
// the definition itself belongs to its caller.
void fdiFreeAdaptiveGridDef(AdaptiveGridDef* def);
