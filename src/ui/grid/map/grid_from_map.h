// Grids and maps: a grid built over the active coverage with its cells
// refined around the refine points of the coverages, and the cells of a
// grid that lie inside a map polygon activated.
#pragma once

#include "foundation/types.h"

struct AdaptiveGridDef;

// Which coverages' refine points a grid from the map uses.
enum class RefinePointUsage {
    None,        // an ordinary grid
    ActiveOnly,  // the active coverage's
    All,         // every coverage's of the grid's attribute type
};

// Map -> 2D Grid (is2D) and Map -> 3D Grid: true when a grid was built.
// The old grid stays until every question and the dialog are answered:
// then dropOld (when given) runs and the old grid goes, so Cancel anywhere
// keeps it. A build that fails after that leaves no half-made grid.
bool fdGridFromMap(bool is2D, void (*dropOld)() = nullptr);
// The map form of the "Create Finite Difference Grid" dialog: fills the
// definition's box, angle and cell counts and the header's type and codes;
// true for OK. Refine points of the usage that fall outside the grid keep
// the dialog open.
bool fdiMapGridDialog(AdaptiveGridDef* def, bool is2D, bool refineX, bool refineY, RefinePointUsage usage);
