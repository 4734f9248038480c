// Opening an adaptive grid file: read, check the refine points, build.
#include "data/grid/adaptive_grid_build.h"
#include "data/grid/grid.h"
#include "data/grid/grid_file.h"
#include "data/grid/grid_internal.h"

using namespace gdi;

namespace {

// Range-checks the lists of the world axis.
bool checkAxis(AdaptiveGridDef& def, int axis) {
    switch (axis) {
    case 1:
        return fdiCheckRefinePointsRange(def.lengthX, &def.numCenterX, &def.centerX, &def.numBoundaryX, &def.boundaryX,
                                         1);
    case 2:
        return fdiCheckRefinePointsRange(def.lengthY, &def.numCenterY, &def.centerY, &def.numBoundaryY, &def.boundaryY,
                                         2);
    default:
        return fdiCheckRefinePointsRange(def.lengthZ, &def.numCenterZ, &def.centerZ, &def.numBoundaryZ, &def.boundaryZ,
                                         3);
    }
}

}  // namespace

bool fdOpen2DAdaptiveGridFile(const char* path) {
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    bool built = false;
    if (daRead2DAdaptiveGridFile(&def, path) == 0) {
        // The lists of the two axes of the grid's plane, whichever plane it is.
        const int out = outOfPlaneAxis(gd2DGrid);
        bool ok = out != 0;
        for (int a = 1; a <= 3 && ok; ++a)
            if (a != out) ok = checkAxis(def, a);
        built = ok && fdiCheck2DRefineInfo(&def) && fdiBuild2DAdaptiveGrid(&def);
    }
    fdiFreeAdaptiveGridDef(&def);
    return built;
}

bool fdOpen3DAdaptiveGridFile(const char* path) {
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    bool built = false;
    if (daRead3DAdaptiveGridFile(&def, path) == 0)
        built = checkAxis(def, 1) && checkAxis(def, 2) && checkAxis(def, 3) && fdiCheck3DRefineInfo(&def) &&
                fdiBuild3DAdaptiveGrid(&def);
    fdiFreeAdaptiveGridDef(&def);
    return built;
}
