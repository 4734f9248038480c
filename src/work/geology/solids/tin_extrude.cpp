// TINs turned into solids: one TIN extruded to a flat base (the TIN's
// triangles on one side, a wall of two triangles per boundary edge, a
// kernel-triangulated cap at the base), TINs with holes, and the fill
// between stacked TINs by successive differences.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/datasets/material.h"
#include "data/tin/tinlocate.h"
#include "data/geology/boreholes/boundary_loops.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/builders.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"

char solidNameBuffer[30] = "";

void spInitPrimitiveDefaults() { solidNameBuffer[0] = '\0'; }

int spiAppendCap(TriList* list, const std::vector<std::int32_t>& polygon) {
    const int n = static_cast<int>(polygon.size());
    std::vector<std::int32_t> triangles, freeEdges;
    const int count = teTriangulateCap(list->verts, n, polygon.data(), triangles, freeEdges);
    if (count != n - 2) return -1;
    for (int t = 0; t < count; ++t) {
        TriListTriangle& out = list->tris[list->ntris++];
        for (int k = 0; k < 3; ++k) out.vertex[k] = triangles[3 * t + k];
        out.kind = freeEdges[t];
    }
    return count;
}

namespace {

// Within this of a straight angle two wall quads are one plane, and the
// vertical edge between them is left free for the set operations.
constexpr double kStraightTolerance = 0.0087;

bool straightAt(const Mpoint3& before, const Mpoint3& at, const Mpoint3& after) {
    const double ax = before.x - at.x, ay = before.y - at.y, bx = after.x - at.x, by = after.y - at.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0.0 || lb == 0.0) return false;
    double c = (ax * bx + ay * by) / (la * lb);
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    return std::fabs(std::acos(c) - M_PI) < kStraightTolerance;
}

struct BoundaryEdge {
    TinVertex* g;  // start of the open edge
    TinVertex* j;  // its end
};

// The open edges of the loop through the first boundary triangle, walked
// backwards from it: each edge's end is the previous edge's start.
std::vector<BoundaryEdge> walkBoundary(const Tin* tin) {
    std::vector<BoundaryEdge> edges;
    int edge = 0;
    TinTriangle* start = gmFindBoundaryTriangle(&tin->triangles, &edge);
    if (!start) return edges;
    TinTriangle* t = start;
    int e = edge;
    const long limit = 3L * tin->triangles.count + 3;
    for (long step = 0; step < limit; ++step) {
        edges.push_back({t->corners[e], t->corners[trNextIndex(e)]});
        if (!gmGetPreviousBoundaryEdge(&t, &e)) break;
        if (t == start && e == edge) return edges;
    }
    // A walk that never came back is no closed rim to extrude.
    edges.clear();
    return edges;
}

// A temporary TIN of the points, triangulated; null when it could not be made.
Tin* temporaryTin(const std::vector<TinVertex*>& points) {
    Tin* tin = tnNewTin();
    if (!tin) return nullptr;
    for (TinVertex* p : points) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        if (!v) {
            tnDeleteTin(&tin);
            return nullptr;
        }
        v->x = p->x;
        v->y = p->y;
        v->z = p->z;
        v->value = static_cast<float>(p->z);
    }
    tnTriangulate(&tin->vertices, &tin->triangles);
    vrBuildVertexElevationFunction(&tin->vertices);
    return tin;
}

// The TIN's vertices, each once, in list order.
std::vector<TinVertex*> vertexArray(const Tin* tin) {
    std::vector<TinVertex*> all;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) all.push_back(v);
    return all;
}


}  // namespace

Solid* spiExtrudeTin(Tin* tin, double base, int below) {
    if (!tin || !tin->triangles.first) return nullptr;
    const std::vector<BoundaryEdge> rim = walkBoundary(tin);
    const int b = static_cast<int>(rim.size());
    if (b < 3) return nullptr;
    int v = 0;
    for (TinVertex* p = tin->vertices.first; p; p = p->next) ++v;
    int t = 0;
    for (TinTriangle* p = tin->triangles.first; p; p = p->next) ++t;

    TriList* list = soInitTriList();
    if (!list) return nullptr;
    list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * (v + b)));
    list->tris = static_cast<TriListTriangle*>(std::calloc(t + 3 * b - 2, sizeof(TriListTriangle)));
    if (!list->verts || !list->tris) {
        gnOutOfMemory("spiExtrudeTin");
        soFreeTriList(&list);
        return nullptr;
    }
    int k = 0;
    for (TinVertex* p = tin->vertices.first; p; p = p->next, ++k) {
        p->id = k;
        list->verts[k] = {p->x, p->y, p->z};
    }
    list->nverts = v;
    // The TIN's corners run clockwise from above: reversed they face up.
    for (TinTriangle* p = tin->triangles.first; p; p = p->next) {
        TriListTriangle& out = list->tris[list->ntris++];
        const int order[3] = {0, below ? 2 : 1, below ? 1 : 2};
        for (int c = 0; c < 3; ++c) out.vertex[c] = p->corners[order[c]]->id;
        out.kind = 0;
    }
    // Base points: the first edge's end, then every edge's start but the
    // last one's, which is that first end again.
    auto basePoint = [&](const TinVertex* p) {
        list->verts[list->nverts] = {p->x, p->y, base};
        return list->nverts++;
    };
    std::vector<int> baseOfStart(b), baseOfEnd(b);
    const int firstBase = basePoint(rim[0].j);
    for (int f = 0; f < b; ++f) {
        baseOfEnd[f] = f == 0 ? firstBase : baseOfStart[f - 1];
        baseOfStart[f] = f + 1 < b ? basePoint(rim[f].g) : firstBase;
    }
    const int firstWall = list->ntris;
    for (int f = 0; f < b; ++f) {
        const int g = rim[f].g->id, j = rim[f].j->id, bg = baseOfStart[f], bj = baseOfEnd[f];
        // The first of each pair holds the vertical edge at the end, the
        // second the one at the start.
        const int walls[2][3] = {{g, j, bj}, {bj, bg, g}};
        const int wallsAbove[2][3] = {{bg, bj, j}, {j, g, bg}};
        for (int w = 0; w < 2; ++w) {
            TriListTriangle& out = list->tris[list->ntris++];
            for (int c = 0; c < 3; ++c) out.vertex[c] = below ? walls[w][c] : wallsAbove[w][c];
            out.kind = 1;
        }
    }
    // A boundary vertex between two edges in line frees its vertical edge.
    for (int f = 0; f < b; ++f) {
        const int previous = (f + b - 1) % b;
        const Mpoint3& at = list->verts[baseOfEnd[f]];
        if (!straightAt(list->verts[baseOfEnd[previous]], at, list->verts[baseOfStart[f]])) continue;
        list->tris[firstWall + 2 * f].kind = 2;
        list->tris[firstWall + 2 * previous + 1].kind = 2;
    }
    // The cap: base points as appended face up; reversed they face down.
    std::vector<std::int32_t> polygon(b);
    for (int f = 0; f < b; ++f) polygon[f] = below ? v + b - 1 - f : v + f;
    if (spiAppendCap(list, polygon) < 0) {
        // Without its base the extrusion would be open: nothing is made.
        gnMessage(mkStop, gnFormatText("The rim of TIN \"%s\" crosses or touches itself, so the base of its solid "
                                       "cannot be made. No solid was made from it.",
                                       tin->name)
                              .c_str());
        soFreeTriList(&list);
        return nullptr;
    }
    tin->visible = 0;
    Solid* solid = soNewSolid();
    if (!solid) {
        soFreeTriList(&list);
        return nullptr;
    }
    soSetSolidName(solid, tin->name);
    soFinishSolid(solid, list);
    solid->material = tin->material;
    return solid;
}

Solid* spiExtrudeTinWithHoles(Tin* tin, double base, int below) {
    if (!tin || !tin->triangles.first) return nullptr;
    int lastLoop = -1;
    std::vector<int> sizes;
    std::vector<std::vector<TinVertex*>> loops;
    if (!gmBuildTinBoundaryLoops(tin->triangles.count, tin->triangles.first, &lastLoop, &sizes, &loops))
        return spiExtrudeTin(tin, base, below);

    std::vector<Tin*> temporary;
    std::vector<Solid*> loopSolids;
    auto cleanUp = [&] {
        for (Solid*& s : loopSolids) soDeleteSolid(&s);
        for (Tin*& t : temporary) tnDeleteTin(&t);
    };
    int largest = -1;
    for (int i = 0; i <= lastLoop; ++i) {
        std::vector<TinVertex*> points(loops[i].begin(), loops[i].begin() + sizes[i]);
        Tin* t = temporaryTin(points);
        if (!t) {
            cleanUp();
            return nullptr;
        }
        temporary.push_back(t);
        Solid* s = spiExtrudeTin(t, base, below);
        if (!s) {
            cleanUp();
            return nullptr;
        }
        loopSolids.push_back(s);
        if (largest < 0 || std::fabs(s->volume) > std::fabs(loopSolids[largest]->volume)) largest = i;
    }
    Tin* whole = temporaryTin(vertexArray(tin));
    if (!whole) {
        cleanUp();
        return nullptr;
    }
    temporary.push_back(whole);
    Solid* main = spiExtrudeTin(whole, base, below);
    if (!main) {
        cleanUp();
        return nullptr;
    }
    for (int i = 0; i <= lastLoop; ++i) {
        if (i == largest) continue;
        // Each inner rim cuts its region out of the whole.
        TriList* result = soInitTriList();
        if (!result) continue;
        if (sgPerformOperation(main->trilist, loopSolids[i]->trilist, sgDifference, result) == 0 &&
            result->nverts > 0) {
            soFreeTriList(&main->trilist);
            const Material* material = main->material;
            soFinishSolid(main, result);
            main->material = const_cast<Material*>(material);
        } else {
            soFreeTriList(&result);
        }
    }
    cleanUp();
    soSetSolidName(main, tin->name);
    main->material = tin->material;
    return main;
}

void spiSortDoubles(int count, double* values) {
    for (int i = 1; i < count; ++i) {
        const double v = values[i];
        int j = i - 1;
        while (j >= 0 && values[j] > v) {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}

Solid* spiFillBetween(Tin* const* tins, int count, double base, bool* failed) {
    *failed = false;
    if (!tins || count < 1) return nullptr;
    Solid* first = spiExtrudeTin(tins[0], base, 1);
    if (!first) {
        *failed = true;
        return nullptr;
    }
    TriList* running = first->trilist;
    first->trilist = nullptr;
    soDeleteSolid(&first);
    for (int i = 1; i < count && running; ++i) {
        Solid* next = spiExtrudeTin(tins[i], base, 1);
        if (!next) {
            soFreeTriList(&running);
            *failed = true;
            return nullptr;
        }
        soComputeTriListBounds(next->trilist);
        TriList* result = soInitTriList();
        const int status = result ? sgPerformOperationStatus(running, next->trilist, sgDifference, result) : 1;
        soDeleteSolid(&next);
        soFreeTriList(&running);
        if (status != 0) {
            soFreeTriList(&result);
            if (status == 1) *failed = true;
            return nullptr;
        }
        soComputeTriListBounds(result);
        running = result;
    }
    if (!running || running->ntris == 0) {
        soFreeTriList(&running);
        return nullptr;
    }
    Solid* solid = soNewSolid();
    if (!solid) {
        soFreeTriList(&running);
        *failed = true;
        return nullptr;
    }
    soSetSolidName(solid, solidNameBuffer);
    soFinishSolid(solid, running);
    return solid;
}
