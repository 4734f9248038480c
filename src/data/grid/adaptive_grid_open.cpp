// Opening an adaptive grid file: read, check the refine points, build.
#include "data/grid/adaptive_grid_build.h"
#include "data/grid/grid.h"
#include "data/grid/grid_file.h"
#include "data/grid/grid_internal.h"
#include <cstdint>
#include "data/files/object_deleters.h"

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

// The type, axis codes and (2D) plane a file's reading sets in the header:
// kept for a file that is refused, so that the grid in memory stays as it
// was, and put back after the old grid's deletion, which would reset them.
struct HeaderSettings {
    std::int32_t type, codeI, codeJ, codeK;
    double plane;
};

HeaderSettings settingsOf(const GridHeader& g) { return {g.type, g.codeI, g.codeJ, g.codeK, g.defaultThirdCoordinate}; }

void putSettings(GridHeader& g, const HeaderSettings& s) {
    g.type = s.type, g.codeI = s.codeI, g.codeJ = s.codeJ, g.codeK = s.codeK;
    g.defaultThirdCoordinate = s.plane;
}

void deleteReplacedGrid(bool is3D) {
    if (is3D)
        daDelete3DGrid();
    else
        daDelete2DGrid();
}

// The file was read whole and found sound: only now does the old grid go;
// a build that fails leaves no half grid.
template <typename Build>
bool replaceWithBuild(bool is3D, Build build) {
    GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    const HeaderSettings read = settingsOf(g);
    deleteReplacedGrid(is3D);
    putSettings(g, read);
    const bool built = build();
    if (!built) deleteReplacedGrid(is3D);
    return built;
}

}  // namespace

bool fdOpen2DAdaptiveGridFile(const char* path) {
    GridHeader& g = gd2DGrid;
    const HeaderSettings before = settingsOf(g);
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    bool ok = daRead2DAdaptiveGridFile(&def, path) == 0;
    if (ok) {
        // The lists of the two axes of the grid's plane, whichever plane it is.
        const int out = outOfPlaneAxis(g);
        ok = out != 0;
        for (int a = 1; a <= 3 && ok; ++a)
            if (a != out) ok = checkAxis(def, a);
        ok = ok && fdiCheck2DRefineInfo(&def);
    }
    const bool built = ok && replaceWithBuild(false, [&] { return fdiBuild2DAdaptiveGrid(&def); });
    if (!ok) putSettings(g, before);
    fdiFreeAdaptiveGridDef(&def);
    return built;
}

bool fdOpen3DAdaptiveGridFile(const char* path) {
    GridHeader& g = gd3DGrid;
    const HeaderSettings before = settingsOf(g);
    AdaptiveGridDef def;
    fdiInitAdaptiveGridDef(&def);
    const bool ok = daRead3DAdaptiveGridFile(&def, path) == 0 && checkAxis(def, 1) && checkAxis(def, 2) &&
                    checkAxis(def, 3) && fdiCheck3DRefineInfo(&def);
    const bool built = ok && replaceWithBuild(true, [&] { return fdiBuild3DAdaptiveGrid(&def); });
    if (!ok) putSettings(g, before);
    fdiFreeAdaptiveGridDef(&def);
    return built;
}
