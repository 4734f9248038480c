// The on-screen flags of the TIN, grid and mesh records, kept so that the
// item drawers can skip what lies outside the graphics window.
#include <cmath>

#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "render/style/draw_calls.h"
#include "render/render_hooks.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "data/tin/tin.h"

namespace {

// The view window and z range of the last refresh; the start values make
// the first call recompute.
double cachedWindow[6] = {1e37, -1e37, 1e37, -1e37, 1e37, -1e37};

struct ScreenBounds {
    double width, height;
};

// The projected point, truncated to whole pixels, inside the canvas
// (edges included).
std::uint8_t onScreen(const ScreenBounds& s, double x, double y, double z) {
    double sx, sy;
    vwWorldToScreen(x, y, z, &sx, &sy);
    sx = std::trunc(sx);
    sy = std::trunc(sy);
    return sx >= 0.0 && sx <= s.width && sy >= 0.0 && sy <= s.height;
}

void cullTins(const ScreenBounds& s) {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible) continue;
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->visible = onScreen(s, v->x, v->y, v->z);
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) {
            std::uint8_t any = 0;
            for (TinVertex* corner : t->corners)
                if (corner && corner->visible) any = 1;
            t->visible = any;
        }
    }
}

// Each node by its projected position, then each cell by its corners.
void cullGrid(GridHeader& g, int nodes, int cells, const ScreenBounds& s, Mpoint3 (*position)(int id),
              int (*cornerIds)(int id, int* ids)) {
    if (!g.nodes) return;
    for (int id = 1; id <= nodes; ++id) {
        if (!g.nodes[id - 1]) continue;
        const Mpoint3 p = position(id);
        g.nodes[id - 1]->onScreen = onScreen(s, p.x, p.y, p.z);
    }
    if (!g.cells) return;
    for (int id = 1; id <= cells; ++id) {
        if (!g.cells[id - 1]) continue;
        int ids[8];
        const int corners = cornerIds(id, ids);
        std::uint8_t any = 0;
        for (int c = 0; c < corners; ++c) {
            const int n = ids[c];
            if (n >= 1 && n <= nodes && g.nodes[n - 1] && g.nodes[n - 1]->onScreen) any = 1;
        }
        g.cells[id - 1]->onScreen = any;
    }
}

void cull2DGrid(const ScreenBounds& s) {
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    cullGrid(gd2DGrid, nodes, cells, s, gdGet2DGridNodeXYZ, [](int id, int* ids) {
        gdGet2DGridCellNodeIds(id, ids);
        return 4;
    });
}

void cull3DGrid(const ScreenBounds& s) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    cullGrid(
        gd3DGrid, (ni + 1) * (nj + 1) * (nk + 1), ni * nj * nk, s,
        [](int id) {
            double p[3];
            gdGet3DGridNodeXYZ(p, id);
            return Mpoint3{p[0], p[1], p[2]};
        },
        [](int id, int* ids) {
            gdGet3DGridCellNodeIds(id, ids);
            return 8;
        });
}

void cullMesh(const ScreenBounds& s, int is3D) {
    if (NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(is3D) : nullptr)
        for (MeshNode* n = nodes->first; n; n = n->next) n->onScreen = onScreen(s, n->x, n->y, n->z);
    if (ElementList* elements = rdHooks.meshElementList ? rdHooks.meshElementList(is3D) : nullptr) {
        for (Element* e = elements->first; e; e = e->next) {
            std::uint8_t any = 0;
            for (int i = 0; i < e->nodeCount; ++i)
                if (e->nodes[i] && e->nodes[i]->onScreen) any = 1;
            e->onScreen = any;
        }
    }
}

void markGrid(GridHeader& g, int nodes, int cells) {
    if (g.nodes)
        for (int i = 0; i < nodes; ++i)
            if (g.nodes[i] && g.nodes[i]->shown) g.nodes[i]->onScreen = 1;
    if (g.cells)
        for (int i = 0; i < cells; ++i)
            if (g.cells[i] && g.cells[i]->shown) g.cells[i]->onScreen = 1;
}

}  // namespace

void vwRefreshProjectionCache() {
    const ViewWindow& w = vwView.viewWindow;
    const double now[6] = {w.xMin, w.xMax, w.yMin, w.yMax, vwView.zMin, vwView.zMax};
    bool same = true;
    for (int i = 0; i < 6; ++i)
        if (now[i] != cachedWindow[i]) same = false;
    if (same) return;
    for (int i = 0; i < 6; ++i) cachedWindow[i] = now[i];
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    const ScreenBounds s{static_cast<double>(width), static_cast<double>(height)};
    cullTins(s);
    cull2DGrid(s);
    cull3DGrid(s);
    cullMesh(s, 0);
    cullMesh(s, 1);
}

void vwMarkAllOnScreen() {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible) continue;
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->visible = 1;
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->visible = 1;
    }
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    markGrid(gd2DGrid, nodes, cells);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    markGrid(gd3DGrid, (ni + 1) * (nj + 1) * (nk + 1), ni * nj * nk);
    for (int is3D = 0; is3D <= 1; ++is3D) {
        if (NodeList* list = rdHooks.meshNodeList ? rdHooks.meshNodeList(is3D) : nullptr)
            for (MeshNode* n = list->first; n; n = n->next)
                if (n->visible) n->onScreen = 1;
        if (ElementList* list = rdHooks.meshElementList ? rdHooks.meshElementList(is3D) : nullptr)
            for (Element* e = list->first; e; e = e->next)
                if (e->visible) e->onScreen = 1;
    }
}
