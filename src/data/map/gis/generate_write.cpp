// ARC/INFO generate files written from the current coverage: points, arcs,
// and polygons whose rings carry each inner node twice so that a reader
// cuts the rings into the same arcs again.
#include <cstdio>
#include <string>

#include "data/files/card_file.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/gis/gis_export.h"
#include "data/map/gis/gis_files.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"

namespace {

const char* coordinateFormat(int delimiter) {
    return delimiter == 0 ? "%1.15e, %1.15e\n" : delimiter == 2 ? "%1.15e\t%1.15e\n" : "%1.15e %1.15e\n";
}

// A ring's points, each node after the first twice, then the first again.
void writeRing(std::FILE* f, const char* format, FeaturePoint* const* ring, int count) {
    for (int k = 0; k < count; ++k) {
        std::fprintf(f, format, ring[k]->x, ring[k]->y);
        if (k > 0 && ring[k]->nodeData) std::fprintf(f, format, ring[k]->x, ring[k]->y);
    }
    if (count > 0) std::fprintf(f, format, ring[0]->x, ring[0]->y);
}

}  // namespace

bool giExportMapPoints(const char* path, int delimiter) {
    const Coverage* c = currentCoverage;
    if (!c || !c->points.head) {
        gnMessage(mkWarning, "No fpoints exist in the active coverage!");
        return false;
    }
    PlatformAtomicFile out;
    if (!giiCreateFile(out, path)) return false;
    const char* format = delimiter == 0 ? "%d, %1.15e, %1.15e\n" : delimiter == 2 ? "%d\t%1.15e\t%1.15e\n"
                                                                                   : "%d %1.15e %1.15e\n";
    for (const FeaturePoint* p = c->points.head; p; p = p->next)
        std::fprintf(out.file(), format, p->nodeData ? static_cast<int>(p->nodeData->id) : 0, p->x, p->y);
    std::fputs("END\n", out.file());
    return gnCommitSave(out);
}

bool giExportArcs(const char* path, int delimiter) {
    const Coverage* c = currentCoverage;
    if (!c || !c->arcs.head) {
        gnMessage(mkWarning, "No arcs exist in the active coverage!");
        return false;
    }
    PlatformAtomicFile out;
    if (!giiCreateFile(out, path)) return false;
    const char* format = coordinateFormat(delimiter);
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        Mpoint3* points = nullptr;
        int count = 0;
        feGetArcMpoints(a, &points, &count);
        if (!points) {
            out.discard();
            return false;
        }
        std::fprintf(out.file(), "%d\n", static_cast<int>(a->id));
        for (int k = 0; k < count; ++k) std::fprintf(out.file(), format, points[k].x, points[k].y);
        std::fputs("END\n", out.file());
        std::free(points);
    }
    std::fputs("END\n", out.file());
    return gnCommitSave(out);
}

bool giiCoverageHasPolygons(const Coverage* c) {
    if (!c) return false;
    // The universal polygon (id 0) is always there and is no polygon to write.
    for (const FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->id != 0 && p->outer) return true;
    return false;
}

bool giExportPolygons(const char* path, int delimiter) {
    const Coverage* c = currentCoverage;
    if (!giiCoverageHasPolygons(c)) {
        gnMessage(mkWarning, "No polygons exist in the active coverage!");
        return false;
    }
    PlatformAtomicFile out;
    if (!giiCreateFile(out, path)) return false;
    const char* format = coordinateFormat(delimiter);
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
        if (p->id == 0) continue;
        PolygonFpointArrays* rings = nullptr;
        feGetPolygonFpointArrays(p, &rings);
        // Without an outer ring there is no record: a bare "END" would end
        // the file for every reader.
        if (!rings || rings->outerCount <= 0) {
            feFreePolygonFpointArrays(&rings);
            continue;
        }
        std::fprintf(out.file(), "%d\n", static_cast<int>(p->id));
        writeRing(out.file(), format, rings->outer, rings->outerCount);
        std::fputs("END\n", out.file());
        for (int h = 0; h < rings->holeCount; ++h) {
            std::fputs("-9999\n", out.file());
            writeRing(out.file(), format, rings->holes[h].points, rings->holes[h].count);
            std::fputs("END\n", out.file());
        }
        feFreePolygonFpointArrays(&rings);
    }
    std::fputs("END\n", out.file());
    return gnCommitSave(out);
}

bool giiReplaceDExponents(char* line) {
    bool found = false;
    for (char* s = line; s && *s; ++s)
        if (*s == 'D') *s = 'E', found = true;
    return found;
}
