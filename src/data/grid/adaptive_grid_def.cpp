// Setting up and releasing an adaptive grid definition. The refine point
// arrays are malloc'd blocks (grown with realloc by whoever appends), so
// that every filler and the builders can release them the same way.
#include <cstdlib>
#include <initializer_list>

#include "data/grid/adaptive_grid.h"

void fdiInitAdaptiveGridDef(AdaptiveGridDef* def) {
    if (!def) return;
    *def = AdaptiveGridDef{};
}

void fdiFreeAdaptiveGridDef(AdaptiveGridDef* def) {
    if (!def) return;
    for (RefinePoint** list : {&def->centerX, &def->centerY, &def->centerZ, &def->boundaryX, &def->boundaryY,
                               &def->boundaryZ}) {
        std::free(*list);
        *list = nullptr;
    }
    def->numCenterX = def->numCenterY = def->numCenterZ = 0;
    def->numBoundaryX = def->numBoundaryY = def->numBoundaryZ = 0;
}
