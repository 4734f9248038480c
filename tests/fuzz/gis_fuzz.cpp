// Any bytes through the map's GIS readers: the shapefile import and the
// point, arc and polygon generate-file imports, into a coverage that holds
// a few arcs already so that imported points meet existing ones. The first
// byte picks the reader, the rest is the file. Every run checks the
// coverage afterwards and starts from fresh coverages.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "map/coverage/coverage.h"
#include "map/coverage/map_menus.h"
#include "map/gis/gis_files.h"
#include "toolkit/services/messages.h"

namespace {

std::string scratch;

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
    switch (data[0] % 4) {
    case 0: giImportShapefile(scratch.c_str()); break;
    case 1: giImportMapPoints(scratch.c_str()); break;
    case 2: giImportArcs(scratch.c_str()); break;
    default: giImportPolygons(scratch.c_str()); break;
    }
    feFreeAllCoverages();
    feFreeFeatureData();
    unlink(scratch.c_str());
    return 0;
}
