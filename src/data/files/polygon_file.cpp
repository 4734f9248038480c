#include "data/files/polygon_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "platform/system/atomic_file.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"

namespace {

// The filter code of polygon files in the open and save dialogs.
constexpr int kPolygonFilter = 13;

// Builds one polygon in the coverage: an arc whose both ends are the first
// point's node, the other points its vertices, and the polygon inside it.
void buildPolygon(Coverage* coverage, const std::vector<Mpoint3>& points) {
    FeatureArc* arc = nullptr;
    FeaturePoly* polygon = nullptr;
    feNewFeatureArc(coverage, &arc);
    feNewFeaturePoly(coverage, &polygon);
    FeaturePoint* node = nullptr;
    feNewFeaturePoint(coverage, &node, 'n');
    node->x = points[0].x, node->y = points[0].y, node->z = points[0].z;
    // Vertices in order from the node: each new cell goes after the last.
    ArcVertex* last = nullptr;
    for (std::size_t i = 1; i < points.size(); ++i) {
        FeaturePoint* vertex = nullptr;
        feNewFeaturePoint(coverage, &vertex, 'v');
        vertex->x = points[i].x, vertex->y = points[i].y, vertex->z = points[i].z;
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        if (!cell) {
            // The arc keeps the vertices it has; the lone vertex goes.
            feDeleteFeaturePoint(&coverage->nodes, &vertex);
            gnOutOfMemory("daReadPolygonFile");
            break;
        }
        cell->vertex = vertex;
        cell->prev = last;
        (last ? last->next : arc->vertices) = cell;
        last = cell;
    }
    arc->beginNode = arc->endNode = node;
    feLinkArcToNodes(arc);
    feBuildPolygonFromArcs(coverage, polygon, &arc, 1);
    feUpdatePolygonCentroid(polygon);
}

}  // namespace

void daReadPolygonFile(const char* path) {
    errno = 0;
    DaFile file(path ? std::fopen(path, "r") : nullptr);
    if (!file) {
        const std::string text = gnCannotOpenText(path ? path : "");
        gnMessage(mkStop, text.c_str());
        return;
    }
    std::vector<std::vector<Mpoint3>> polygons;
    DaLine line("daReadPolygonFile");
    std::string word;
    int lineNo = 0;
    const auto next = [&] {
        if (!daReadLine(line, file.get())) return false;
        ++lineNo;
        return true;
    };
    // A number that is there but cannot be used (beyond its type, cut short,
    // not finite) refuses the file; a missing one reads as 0.
    DaNumberFault fault;
    const auto refused = [&](const std::string& field) {
        if (fault.status == daNumberMissing || fault.status == daNumberNotNumber) return false;
        const std::string text = gnFormatText("%s, line %d: %s  Nothing was read.", path, lineNo,
                                              daNumberFaultText(fault, field).c_str());
        gnMessage(mkStop, text.c_str());
        return true;
    };
    while (next()) {
        if (!daGetToken(line, word) || word != "POLY") continue;
        int count = 0;
        if (!daTakeCheckedInt(line, &count, &fault) && refused("the point count of POLY")) return;
        if (count < 1) continue;  // a polygon without points has nothing to build
        std::vector<Mpoint3> points;
        for (int i = 0; i < count; ++i) {
            if (!next()) {
                if (line.outOfMemory) return;  // already reported
                const std::string text =
                    gnFormatText("The polygon file %s ends inside a polygon; nothing was read.", path);
                gnMessage(mkStop, text.c_str());
                return;
            }
            double xyz[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 3; ++k)
                if (!daTakeCheckedDouble(line, &xyz[k], &fault) &&
                    refused(gnFormatText("%c of point %d", "xyz"[k], i + 1)))
                    return;
            points.push_back(Mpoint3{xyz[0], xyz[1], xyz[2]});
        }
        polygons.push_back(std::move(points));
    }
    if (line.outOfMemory) return;
    file.reset();
    if (polygons.empty()) return;
    Coverage* coverage = currentCoverage;
    if (!coverage) return;
    for (const std::vector<Mpoint3>& points : polygons) buildPolygon(coverage, points);
}

bool daWritePolygonFile(const Mpoint3* points, int count) {
    if (count <= 0 || !points) {
        gnMessage(mkWarning, "no polygon to save.");
        return true;
    }
    std::string directory;
    std::string name = "points.ply";
    if (!ouGetSaveFileName("Enter the file name", directory, name, kPolygonFilter)) return true;
    const std::string path = directory + name;
    PlatformAtomicFile out(path);
    if (!out.isOpen()) {
        gnMessage(mkStop, out.failureText().c_str());
        return false;
    }
    std::FILE* raw = out.file();
    std::fprintf(raw, "POLY %1d\n", count);
    for (int i = 0; i < count; ++i) std::fprintf(raw, "%1.15e %1.15e %1.15e\n", points[i].x, points[i].y, points[i].z);
    gnCommitSave(out);
    return false;
}
