// Any bytes through the map's GIS readers: the shapefile import and the
// point, arc and polygon generate-file imports, into a coverage that holds
// a few arcs already so that imported points meet existing ones; the
// ASCII grid readers: the ARC/INFO and GRASS headers and values as the grid
// import reads them before it builds anything, then the whole build of a
// new 2D grid of either layout and of one more data set on a grid there
// is; and the point generate file and the "id x y name..." table that make
// a new 2D scatter set (named "fuzz" where the program asks). The first
// byte picks the reader, the rest is the file:
//   0 shapefile, 1 points, 2 arcs, 3 polygons, 4 and 5 ARC/INFO and GRASS
//   header and values, 6 and 7 a new grid of either, 8 a data set added to
//   a 3 x 2 ARC/INFO grid, 9 point generate file, 10 attribute table with
//   points.
// Every run starts from fresh coverages; a run that made a grid or a set
// empties the project after it.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_grid.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "render/view/view.h"
#include "toolkit/toolkit.h"
#include "ui/files/new_project.h"

namespace {

std::string scratch;
std::string baseGrid;  // the grid a data set is added to

// The GRASS inactive value offered is taken.
bool keepOffered(double*) { return true; }

// A 3 x 2 grid, then the input as one more data set on it.
void addDataSet(const char* path) {
    if (!giBuildGIS2DGrid(1, baseGrid.c_str(), keepOffered)) std::abort();
    giBuildGIS2DGrid(2, path, keepOffered);
}

// The header and values of an ARC/INFO or GRASS grid, as the import reads
// them before it builds anything.
void readGridParts(const char* path, bool arc) {
    GisGridText text;
    text.name = "fuzz.asc";
    FILE* f = fopen(path, "rb");
    if (!f) return;
    char block[4096];
    std::size_t n = 0;
    while ((n = fread(block, 1, sizeof block, f)) > 0) text.text.append(block, n);
    fclose(f);
    GisGridHeader h;
    std::vector<std::uint8_t> activity;
    std::vector<float> values;
    // Small grids only: the values of a large one are not the point here.
    const bool read = arc ? giiReadARCHeader(text, &h) : giiReadGRASSHeader(text, &h);
    if (read && static_cast<long long>(h.rows) * h.cols <= 1000000)
        giiReadArray(text, h.rows, h.cols, activity, values, h.noData, arc ? h.hasNoData : true, !arc);
}

FeaturePoint* node(double x, double y, char kind) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(currentCoverage, &p, kind);
    p->x = x, p->y = y;
    return p;
}

void seedCoverage() {
    FeatureArc* a = nullptr;
    feNewFeatureArc(currentCoverage, &a);
    a->beginNode = node(0, 0, 'n');
    a->endNode = node(10, 0, 'n');
    auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
    cell->vertex = node(5, 0, 'v');
    a->vertices = cell;
    feLinkArcToNodes(a);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
    const char* base = getenv("TEMP") ? getenv("TEMP") : "/tmp";
    std::string pattern = std::string(base) + "/zuv-fuzz-gis-XXXXXX";
    if (mkdtemp(pattern.data())) {
        scratch = pattern + "/in";
        baseGrid = pattern + "/base.asc";
        FILE* f = fopen(baseGrid.c_str(), "wb");
        if (!f) std::abort();
        fputs("ncols 2\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n1 2\n3 4\n5 -9999\n", f);
        fclose(f);
    }
    gnSetMessagePresenter([](int, const char*) {});
    // The grid build frames nothing here, but the project's emptying
    // rebuilds the view and the grid takes the current material.
    if (!vwAllocViewMatrices()) std::abort();
    mlMaterialList = mlInitializeMaterialList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || scratch.empty()) return 0;
    FILE* f = fopen(scratch.c_str(), "wb");
    if (!f) return 0;
    fwrite(data + 1, 1, size - 1, f);
    fclose(f);
    feInitCoverages();
    feInitFeatureData();
    seedCoverage();
    const int reader = data[0] % 11;
    switch (reader) {
    case 0: giImportShapefile(scratch.c_str()); break;
    case 1: giImportMapPoints(scratch.c_str()); break;
    case 2: giImportArcs(scratch.c_str()); break;
    case 3: giImportPolygons(scratch.c_str()); break;
    case 4: readGridParts(scratch.c_str(), true); break;
    case 5: readGridParts(scratch.c_str(), false); break;
    case 6: giBuildGIS2DGrid(1, scratch.c_str(), keepOffered); break;
    case 7: giBuildGIS2DGrid(0, scratch.c_str(), keepOffered); break;
    case 8: addDataSet(scratch.c_str()); break;
    case 9: giImportPointsAs(scratch.c_str(), "fuzz"); break;
    default: giImportAttributesAndPointsAs(scratch.c_str(), "fuzz"); break;
    }
    if (reader >= 6) {
        daNewProject();
        mlMaterialList = mlInitializeMaterialList();
    }
    feFreeAllCoverages();
    feFreeFeatureData();
    unlink(scratch.c_str());
    return 0;
}
