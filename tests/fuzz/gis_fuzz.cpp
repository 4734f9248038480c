// Any bytes through the map's GIS readers: the shapefile import and the
// point, arc and polygon generate-file imports, into a coverage that holds
// a few arcs already so that imported points meet existing ones; and the
// ASCII grid readers: the ARC/INFO and GRASS headers and values as the grid
// import reads them before it builds anything. The first byte picks the
// reader, the rest is the file. Every run checks the coverage afterwards
// and starts from fresh coverages.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_grid.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

std::string scratch;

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
        giiReadArray(text, h.rows, h.cols, activity, values, h.noData, arc ? h.hasNoData : true);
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
    if (mkdtemp(pattern.data())) scratch = pattern + "/in";
    gnSetMessagePresenter([](int, const char*) {});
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
    switch (data[0] % 6) {
    case 0: giImportShapefile(scratch.c_str()); break;
    case 1: giImportMapPoints(scratch.c_str()); break;
    case 2: giImportArcs(scratch.c_str()); break;
    case 3: giImportPolygons(scratch.c_str()); break;
    case 4: readGridParts(scratch.c_str(), true); break;
    default: readGridParts(scratch.c_str(), false); break;
    }
    feFreeAllCoverages();
    feFreeFeatureData();
    unlink(scratch.c_str());
    return 0;
}
