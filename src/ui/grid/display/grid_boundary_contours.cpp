// Contours on the outer surface of the 3D grid: each front-facing face
// triangle of the shown material zones contoured directly (colour fills
// painted back to front), or the same triangles handed over as a TIN for
// linked, labelled contour strings.
#include <cstdlib>
#include <vector>

#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "render/render_hooks.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Contours the triangles of the 3D grid's visible material zones using the values at the grid
// nodes. forEachContourTriangle picks the triangles for both routes. The direct route draws lines
// as it walks, but gathers fills into an array, sorts them by depth in the current view and paints
// them afterwards, so that nearer faces cover farther ones. The TIN route builds shared vertices
// and triangles, has the TIN contoured, and hands its labels to gd3DGrid. The array of fill
// records grows in steps of this constant.
constexpr int kFillStep = 1024;

// Calls fn(list, triangle index) for every triangle that takes part: those
// of shown zones with a material whose facing flag is set.
template <typename Fn>
void forEachContourTriangle(Fn fn) {
    // When fn returns false the whole walk ends, not just the current zone. The callbacks use this
    // for interrupts and failed allocations.
    for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
        if (!z->material || !z->visible || !z->triangles) continue;
        TriList* list = z->triangles;
        if (!list->verts || !list->vertIds) continue;
        for (int t = 0; t < list->ntris; ++t) {
            // A nonzero backface admits the triangle; those with zero are skipped.
            if (!list->tris[t].backface) continue;
            if (!fn(list, t)) return;
        }
    }
}

// vertIds maps a list vertex to its 1-based grid node id. An id below 1 or a missing node gives
// 0.0, so the triangle is still contoured.
double nodeValue(const TriList* list, int vertex) {
    const int id = list->vertIds[vertex];
    const GridNode* node = (id >= 1 && gd3DGrid.nodes) ? gd3DGrid.nodes[id - 1] : nullptr;
    return node ? node->value : 0.0;
}

// The range contoured: the user's range, or that of the grid's node values.
void contourRange(double* maximum, double* minimum) {
    if (contourOptions.useSpecifiedRange) {
        *maximum = contourOptions.specifiedMax;
        *minimum = contourOptions.specifiedMin;
        return;
    }
    *maximum = -1e37;
    *minimum = 1e37;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int n = (ni + 1) * (nj + 1) * (nk + 1);
    // The limits start inverted, so the first node sets both: values 2, 5, 3 give 2..2, then 2..5.
    // Nodes of hidden zones count too, which keeps the levels steady when zones are shown or
    // hidden. With no nodes the limits stay inverted.
    for (int i = 0; gd3DGrid.nodes && i < n; ++i) {
        const GridNode* node = gd3DGrid.nodes[i];
        if (!node) continue;
        if (node->value > *maximum) *maximum = node->value;
        if (node->value < *minimum) *minimum = node->value;
    }
}

}  // namespace

// A qsort comparison on the centroids' z after the view transform, smaller z first. The view must
// not change during the sort, or the order would be inconsistent.
int gdiCompareFillTriangleDepth(const void* a, const void* b) {
    const auto* first = static_cast<const BoundaryFillTriangle*>(a);
    const auto* second = static_cast<const BoundaryFillTriangle*>(b);
    double ca[3], cb[3];
    for (int k = 0; k < 3; ++k) {
        // Each record holds x, y, z and value per vertex, so one coordinate recurs every four
        // entries: k = 0 averages v[0], v[4] and v[8].
        ca[k] = (first->v[k] + first->v[4 + k] + first->v[8 + k]) / 3.0;
        cb[k] = (second->v[k] + second->v[4 + k] + second->v[8 + k]) / 3.0;
    }
    vwTransformPoint(ca);
    vwTransformPoint(cb);
    if (ca[2] == cb[2]) return 0;
    return ca[2] < cb[2] ? -1 : 1;
}

// The caller must initialise *interrupt: it is read before the first triangle, and a nonzero value
// on entry means nothing is drawn.
void gdDisp3DgridBoundaryContours(BYTE* interrupt) {
    double maximum, minimum;
    contourRange(&maximum, &minimum);
    const bool fill = contourOptions.contouringMethod == 1;
    const int color = contourDrawColor;
    BoundaryFillTriangle* records = nullptr;
    int count = 0, capacity = 0;
    if (fill) {
        records = static_cast<BoundaryFillTriangle*>(std::malloc(kFillStep * sizeof(BoundaryFillTriangle)));
        if (!records) {
            gnOutOfMemory("gdDisp3DgridBoundaryContours");
            return;
        }
        capacity = kFillStep;
    }
    bool stopped = false;
    forEachContourTriangle([&](TriList* list, int t) {
        if (*interrupt) return false;
        const TriListTriangle& tri = list->tris[t];
        double p[3][3], v[3];
        for (int k = 0; k < 3; ++k) {
            const Mpoint3& q = list->verts[tri.vertex[k]];
            p[k][0] = q.x, p[k][1] = q.y, p[k][2] = q.z;
            v[k] = nodeValue(list, tri.vertex[k]);
        }
        if (fill) {
            BoundaryFillTriangle& r = records[count++];
            for (int k = 0; k < 3; ++k) {
                r.v[4 * k] = p[k][0], r.v[4 * k + 1] = p[k][1], r.v[4 * k + 2] = p[k][2], r.v[4 * k + 3] = v[k];
            }
            // Growing as soon as the array is full keeps a free slot for the next triangle: the
            // 1024th record extends it to 2048. r may dangle after the realloc and must not be
            // used past this point.
            if (count == capacity) {
                void* grown = std::realloc(records,
                                           static_cast<std::size_t>(capacity + kFillStep) * sizeof(BoundaryFillTriangle));
                if (!grown) {
                    gnMessage(mkStop, "Error: Not enought memory in gdDisp3DgridBoundaryContours;");
                    // A failed realloc leaves the old block valid, so records still points to it
                    // and the free at the end releases it. stopped then prevents a partial
                    // painting.
                    stopped = true;
                    return false;
                }
                records = static_cast<BoundaryFillTriangle*>(grown);
                capacity += kFillStep;
            }
        } else {
            // Lines need no depth order and are drawn at once.
            cnContourTriangleLines(p[0], p[1], p[2], v[0], v[1], v[2], color, maximum, minimum);
        }
        *interrupt = static_cast<BYTE>(rdCheckAbort() != 0);
        return true;
    });
    if (fill && !stopped) {
        std::qsort(records, static_cast<std::size_t>(count), sizeof(BoundaryFillTriangle), gdiCompareFillTriangleDepth);
        // An interrupt while gathering leaves *interrupt set, so this loop paints nothing.
        for (int r = 0; r < count && !*interrupt; ++r) {
            const double* q = records[r].v;
            cnFillTriangleBands(q, q + 4, q + 8, q[3], q[7], q[11], color, maximum, minimum);
            *interrupt = static_cast<BYTE>(rdCheckAbort() != 0);
        }
    }
    std::free(records);
}

void gdBuild3DGridContourLists(TriangleList* triangles, VertexList* vertices) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The first factor is widened before multiplying, so the whole product is formed in
    // std::size_t.
    const std::size_t nodes = static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1);
    std::vector<TinVertex*> table;
    try {
        table.assign(nodes, nullptr);
    } catch (...) {
        gnOutOfMemory("gdBuild3DGridContourLists");
        return;
    }
    forEachContourTriangle([&](TriList* list, int t) {
        const TriListTriangle& tri = list->tris[t];
        TinVertex* corners[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < 3; ++k) {
            const int vertex = tri.vertex[k];
            const int id = list->vertIds[vertex];
            // The id is used as a table index here, so a bad one ends the build instead of
            // counting as 0.0. Triangles already made stay in the caller's lists.
            if (id < 1 || static_cast<std::size_t>(id) > nodes) return false;
            // One table serves all zones, so triangles that meet at a grid node share a vertex
            // even across a zone boundary.
            TinVertex*& entry = table[id - 1];
            if (!entry) {
                vrNewVertex(vertices, &entry);
                if (!entry) return false;
                const Mpoint3& q = list->verts[vertex];
                entry->x = q.x, entry->y = q.y, entry->z = q.z;
                entry->value = static_cast<float>(nodeValue(list, vertex));
            }
            corners[k] = entry;
        }
        // The triangle is created only once all three corners exist, so a failed vertex leaves no
        // half-filled triangle in the list.
        TinTriangle* triangle = nullptr;
        trNewTriangle(triangles, &triangle);
        if (!triangle) return false;
        for (int k = 0; k < 3; ++k) triangle->corners[k] = corners[k];
        trAttachToVertices(triangle);
        return true;
    });
}

void gdContour3DGridThroughTin(BYTE* interrupt) {
    Tin* tin = tnNewGenericTin();
    if (!tin) return;
    gdBuild3DGridContourLists(&tin->triangles, &tin->vertices);
    cnDisplayAllContours(tin, interrupt);
    // The labels stay with the grid for the scene's label layer.
    if (tin->contourLabels) {
        if (gd3DGrid.contourLabels) {
            ContourLabel* old = static_cast<ContourLabel*>(gd3DGrid.contourLabels);
            cnFreeContourLabelList(&old);
            // The pointer is stored back as the free call left it, and the new labels move over
            // only if it is null. Otherwise they stay with the TIN.
            gd3DGrid.contourLabels = old;
        }
        if (!gd3DGrid.contourLabels) {
            gd3DGrid.contourLabels = tin->contourLabels;
            // Ownership has passed to the grid, so the TIN must not still point to the labels when
            // it is deleted.
            tin->contourLabels = nullptr;
        }
    }
    tnDeleteTin(&tin);
}
