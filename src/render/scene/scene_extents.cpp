#include "render/scene/scene_extents.h"

#include <cmath>

#include "work/display/iso/isosurface_data.h"
#include "work/display/vector/arrows.h"
#include "foundation/geom2d.h"
#include "ui/geology/boreholes/borehole_scene.h"
#include "data/geology/cross_section_options.h"
#include "work/geology/sections/xsection.h"
#include "work/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "data/grid/ortho/ortho.h"
#include "ui/interp/scatter/scatter_scene.h"
#include "data/interp/scatter_options.h"
#include "ui/map/coverage/map_menus.h"
#include "ui/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_render.h"
#include "data/datasets/material.h"
#include "ui/grid/display/grid_display.h"
#include "data/map/dxf/dxf.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "render/style/draw_calls.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"

BoundingBox worldExtents{};
BYTE worldExtentsFirst = 1;
BoundingBox viewExtents{};
BoundingBox gridFrameExtents{};
double sceneCentre[3] = {0.0, 0.0, 0.0};

namespace {

constexpr double kPi = 3.141592654;

void vwiExtend(BoundingBox& box, double x, double y, double z, BYTE* first) {
    vwExtendExtents(x, y, z, &box.xmin, &box.xmax, &box.ymin, &box.ymax, &box.zmin, &box.zmax, first);
}

void vwiCopyCorners(const BoundingBox& box, double* minimum, double* maximum) {
    minimum[0] = box.xmin;
    minimum[1] = box.ymin;
    minimum[2] = box.zmin;
    maximum[0] = box.xmax;
    maximum[1] = box.ymax;
    maximum[2] = box.zmax;
}

// A point already in grid-frame coordinates.
void vwiExtendFrame(double x, double y, double z) { vwiExtend(gridFrameExtents, x, y, z, &worldExtentsFirst); }

// Two corners taken as they are (boxes that a step computed itself).
void vwiWalkCorners(VwExtentsWalk* walk, const double* a, const double* b) {
    vwWalkPoint(walk, a[0], a[1], a[2]);
    vwWalkPoint(walk, b[0], b[1], b[2]);
}

// Step 1: TINs.
bool vwiWalkTins(VwExtentsWalk* walk) {
    const TinDisplayOptions& o = tinDisplay;
    if (!(o.displayVertices || o.triangles.display || o.displayContours || o.boundary.display ||
          o.elevations.display || o.vertexNumbers.display || o.thiessenPolygons.display || o.circumcircles.display ||
          o.displayVectors))
        return false;
    bool found = false;
    for (const Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible || !tin->vertices.first) continue;
        found = true;
        if (walk->worldOnly && !walk->gridFrame) {
            // Only the world box: the TIN's own box, kept in registers, then
            // its two corners into the walk.
            const TinVertex* v = tin->vertices.first;
            double lo[3] = {v->x, v->y, v->z}, hi[3] = {v->x, v->y, v->z};
            for (v = v->next; v; v = v->next) {
                lo[0] = v->x < lo[0] ? v->x : lo[0];
                hi[0] = v->x > hi[0] ? v->x : hi[0];
                lo[1] = v->y < lo[1] ? v->y : lo[1];
                hi[1] = v->y > hi[1] ? v->y : hi[1];
                lo[2] = v->z < lo[2] ? v->z : lo[2];
                hi[2] = v->z > hi[2] ? v->z : hi[2];
            }
            vwWalkPoint(walk, lo[0], lo[1], lo[2]);
            vwWalkPoint(walk, hi[0], hi[1], hi[2]);
            continue;
        }
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) vwWalkPoint(walk, v->x, v->y, v->z);
    }
    // Arrows widen the view even for a hidden TIN.
    if (o.displayVectors)
        for (const Tin* tin = tnFirstTin; tin; tin = tin->next)
            if (tin->displayList) vwWalkBox(walk, tin->displayList);
    return found;
}

// Step 2: solids, by the box of each visible solid's list.
bool vwiWalkSolids(VwExtentsWalk* walk) {
    bool found = false;
    for (const Solid* s = solidList; s; s = s->next) {
        if (!s->visible) continue;
        found = true;
        if (s->trilist) vwWalkBox(walk, s->trilist);
    }
    return found;
}

// Step 3: cross sections, by the boxes of their pieces' lists.
bool vwiWalkCrossSections(VwExtentsWalk* walk) {
    bool found = false;
    for (const XSection* x = xsectionList; x; x = x->next) {
        if (!x->visible) continue;
        found = true;
        for (const XSectionLayer* layer = x->layers; layer; layer = layer->next) {
            if (layer->trilist) vwWalkBox(walk, layer->trilist);
            if (crossSectionOptions.displayVectors && layer->arrowList) vwWalkBox(walk, layer->arrowList);
        }
    }
    return found;
}

bool vwiGridNodeTaken(const GridNode* node, bool inactiveShown) {
    return node && node->shown && (node->active || inactiveShown);
}

// Step 5: the 2D grid.
bool vwiWalk2DGrid(VwExtentsWalk* walk) {
    const Grid2DDisplayOptions& o = grid2DDisplay;
    const GridHeader& g = gd2DGrid;
    if (!g.nodes) return false;
    if (!(o.nodes.display || o.cells.display || o.displayCellMaterials || o.displayContours ||
          o.gridBoundary.display || o.ijOrientation.display || o.ijIndices.display || o.nodalElevations.display ||
          o.inactiveCells.display))
        return false;
    const bool inactive = o.inactiveCells.display;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (g.type == 1 && !walk->gridFrame) {
        if (!g.cells) return true;
        for (int id = 1; id <= cells; ++id) {
            const GridCell* cell = g.cells[id - 1];
            if (!cell || !cell->shown || !(gdCellShowsScalars(g, cell) || inactive)) continue;
            int ids[4];
            gdGet2DGridCellNodeIds(id, ids);
            for (int n : ids) {
                if (n < 1 || n > nodes) continue;
                const Mpoint3 p = gdGet2DGridNodeXYZ(n);
                vwWalkPoint(walk, p.x, p.y, p.z);
            }
        }
        return true;
    }
    bool entered = false;
    for (int id = 1; id <= nodes; ++id) {
        if (!vwiGridNodeTaken(g.nodes[id - 1], inactive)) continue;
        const Mpoint3 p = gdGet2DGridNodeXYZ(id);
        vwWalkPoint(walk, p.x, p.y, p.z);
        entered = true;
    }
    return g.type == 1 || entered;
}

bool vwiBoxOf(TriList* list, VwExtentsWalk* walk) {
    if (!list) return false;
    vwWalkBox(walk, list);
    return true;
}

TriList* vwiGridVectors(int is3D) {
    return gridVectorTriList(is3D);
}

TriList* vwiMeshVectors(int is3D) {
    return is3D ? me3DMesh.arrowList : me2DMesh.arrowList;
}

NodeList* vwiMeshNodes(int is3D) { return rdHooks.meshNodeList ? rdHooks.meshNodeList(is3D) : nullptr; }

// Step 7: the 2D mesh.
bool vwiWalk2DMesh(VwExtentsWalk* walk) {
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    if (!(o.nodes.display || o.nodeNumbers.display || o.elementNumbers.display || o.elements.display ||
          o.displayElementMaterials || o.displayContours || o.meshBoundary.display || o.thinElements.display ||
          o.nodalElevations.display))
        return false;
    NodeList* nodes = vwiMeshNodes(0);
    if (!nodes || !nodes->first) return false;
    for (const MeshNode* n = nodes->first; n; n = n->next) vwWalkPoint(walk, n->x, n->y, n->z);
    return true;
}

// The eight outer corners of the 3D grid.
void vwiWalk3DGridCorners(VwExtentsWalk* walk) {
    int n[3] = {0, 0, 0};
    gdGet3DGridDimensions(&n[0], &n[1], &n[2]);
    for (int corner = 0; corner < 8; ++corner) {
        double x = 0.0, y = 0.0, z = 0.0;
        gdGet3DGridNodeXYZFromIJK(&x, &y, &z, corner & 1 ? n[0] + 1 : 1, corner & 2 ? n[1] + 1 : 1,
                                  corner & 4 ? n[2] + 1 : 1);
        vwWalkPoint(walk, x, y, z);
    }
}

// Step 9: the 3D grid.
bool vwiWalk3DGrid(VwExtentsWalk* walk) {
    const Grid3DDisplayOptions& o = grid3DDisplay;
    const GridHeader& g = gd3DGrid;
    if (!g.nodes) return false;
    TriList* shell = gdGridShellTriList();
    const bool options = o.nodes.display || o.cellNumbers.display || o.displayCells || o.displayGridContours ||
                         o.displayIsosurfaces || o.ijkOrientation.display || o.ijkIndices.display ||
                         o.inactiveCells.display || o.displayLayerContours || o.layerBoundary.display;
    if (walk->gridFrame) {
        // Nodes by id, the vectors, then the shell; no rebuild, no slice.
        bool entered = false;
        if (options) {
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            const int nodes = (ni + 1) * (nj + 1) * (nk + 1);
            for (int id = 1; id <= nodes; ++id) {
                if (!vwiGridNodeTaken(g.nodes[id - 1], o.inactiveCells.display)) continue;
                double p[3];
                gdGet3DGridNodeXYZ(p, id);
                vwWalkPoint(walk, p[0], p[1], p[2]);
                entered = true;
            }
        }
        if (o.displayVectors && vwiBoxOf(vwiGridVectors(1), walk)) entered = true;
        if (o.gridShell.display && vwiBoxOf(shell, walk)) entered = true;
        return entered;
    }
    if (!options && !(o.gridShell.display && shell)) return false;
    if (!gd3DGridDisplayValid) {
        if (orthoMode) {
            orBuildOrthoSlice();
        } else {
            gdBuildAllGridBoundaryTrilists();
        }
        shell = gdGridShellTriList();
    }
    if (o.gridShell.display && shell) {
        vwWalkBox(walk, shell);
        return true;
    }
    if (orthoMode) {
        double lo[3], hi[3];
        if (!orGetOrthoSliceExtents(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2])) return false;
        // A slice with nothing to draw (every cell of the layer inactive)
        // has no extents: the grid's own box is framed instead.
        if (!(lo[0] <= hi[0] && lo[1] <= hi[1] && lo[2] <= hi[2])) {
            vwiWalk3DGridCorners(walk);
            return true;
        }
        vwiWalkCorners(walk, lo, hi);
        return true;
    }
    bool entered = false;
    for (const MaterialZone* z = g.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles || !(z->material || o.inactiveCells.display)) continue;
        vwWalkBox(walk, z->triangles);
        entered = true;
    }
    return entered;
}

// Step 12: the 3D mesh.
bool vwiWalk3DMesh(VwExtentsWalk* walk) {
    const Mesh3DDisplayOptions& o = mesh3DDisplay;
    TriList* shell = me3DMesh.shellList;
    const bool options = o.nodes.display || o.nodeNumbers.display || o.elementNumbers.display || o.displayElements ||
                         o.displayContours || o.displayIsosurfaces;
    NodeList* nodes = vwiMeshNodes(1);
    if (walk->gridFrame) {
        bool entered = false;
        if (options && nodes && nodes->first) {
            for (const MeshNode* n = nodes->first; n; n = n->next) {
                if (!n->visible) continue;
                vwWalkPoint(walk, n->x, n->y, n->z);
                entered = true;
            }
        }
        if (o.displayVectors && vwiBoxOf(vwiMeshVectors(1), walk)) entered = true;
        if (o.meshShell.display && vwiBoxOf(shell, walk)) entered = true;
        return entered;
    }
    if (!options && !(o.meshShell.display && shell)) return false;
    if (!bd3DMeshBoundaryValid) {
        bdBuildAllMeshboundaryTrilists();
        shell = me3DMesh.shellList;
    }
    bool entered = false;
    if (o.meshShell.display && vwiBoxOf(shell, walk)) entered = true;
    if (elementDisplayMethod == 0) {
        if (nodes)
            for (const MeshNode* n = nodes->first; n; n = n->next) {
                if (!n->visible) continue;
                vwWalkPoint(walk, n->x, n->y, n->z);
                entered = true;
            }
        return entered;
    }
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles || z->triangles->nverts <= 0) continue;
        vwWalkBox(walk, z->triangles);
        entered = true;
    }
    return entered;
}

// Step 14: iso-surfaces (slots 1 to 12) and iso-caps (0 to 12).
void vwiWalkIsoSurfaces(VwExtentsWalk* walk) {
    if (!(mesh3DDisplay.displayIsosurfaces || grid3DDisplay.displayIsosurfaces) || !isoSurfaceData.initialised) return;
    for (const IsoSurfaceValue* s : isoSurfaceData.surfaces)
        if (s && s->list) vwWalkBox(walk, s->list);
    for (const IsoCapRange* c : isoSurfaceData.caps)
        if (c && c->list) vwWalkBox(walk, c->list);
}

// Step 25: the grid frame, its base rectangle at its base and top, and
// its handle while it is edited.
bool vwiWalkGridFrame(VwExtentsWalk* walk) {
    const GridFrame* f = gridFrame;
    if (!f || !f->shown) return false;
    if (walk->gridFrame) {
        vwiExtendFrame(0.0, 0.0, 0.0);
        vwiExtendFrame(f->lengthX, f->lengthY, f->height);
        return false;
    }
    const double t = f->angle * kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    auto place = [&](double lx, double ly, double* x, double* y) {
        *x = lx * c - ly * s + f->originX;
        *y = lx * s + ly * c + f->originY;
    };
    const double local[4][2] = {{0.0, 0.0}, {f->lengthX, 0.0}, {f->lengthX, f->lengthY}, {0.0, f->lengthY}};
    for (const auto& corner : local) {
        double x, y;
        place(corner[0], corner[1], &x, &y);
        vwWalkPoint(walk, x, y, f->originZ);
        vwWalkPoint(walk, x, y, f->originZ + f->height);
    }
    if (f->handles) {
        double x, y;
        place(1.2 * f->lengthX, 0.0, &x, &y);
        vwWalkPoint(walk, x, y, f->originZ);
    }
    return true;
}

// Both walks: the steps in their order. Returns whether anything counts
// as found.
bool vwiWalkScene(VwExtentsWalk* walk, BYTE skipDrawing) {
    const RenderHooks& h = rdHooks;
    bool found = false;
    found |= vwiWalkTins(walk);
    found |= vwiWalkSolids(walk);
    found |= vwiWalkCrossSections(walk);
    found |= bhWalkBoreholeExtents(walk);
    found |= vwiWalk2DGrid(walk);
    if (gd2DGrid.nodes && grid2DDisplay.displayVectors) found |= vwiBoxOf(vwiGridVectors(0), walk);
    found |= vwiWalk2DMesh(walk);
    if (mesh2DDisplay.displayVectors) found |= vwiBoxOf(vwiMeshVectors(0), walk);
    found |= vwiWalk3DGrid(walk);
    if (!walk->gridFrame) {
        if (gd3DGrid.nodes && grid3DDisplay.displayVectors) found |= vwiBoxOf(vwiGridVectors(1), walk);
        double lo[3], hi[3];
        if (gd3DGrid.nodes && grid3DDisplay.layerBoundary.display && gdGet3DGridLayerBoundaryExtents(lo, hi)) {
            vwiWalkCorners(walk, lo, hi);
            found = true;
        }
    }
    found |= vwiWalk3DMesh(walk);
    if (!walk->gridFrame && mesh3DDisplay.displayVectors) found |= vwiBoxOf(vwiMeshVectors(1), walk);
    vwiWalkIsoSurfaces(walk);
    if (scatter2DDisplay.displayPointSymbols || scatter2DDisplay.pointNumbers.display)
        found |= scWalkScatterExtents(walk, 0);
    if (scatter3DDisplay.displayPointSymbols || scatter3DDisplay.pointNumbers.display)
        found |= scWalkScatterExtents(walk, 1);
    found |= ptWalkParticleExtents(walk);
    if (dxfDrawing) found |= dxExtendSceneExtents(walk);
    if (vwView.planView && h.tmExtendSceneExtentsByImage) found |= h.tmExtendSceneExtentsByImage(&walk->viewFirst);
    found |= feWalkCoverageExtents(walk);
    if (!walk->gridFrame) {
        const bool enter = !skipDrawing;
        found |= mwWalkMapLineExtents(walk, enter && mwShowLines);
        found |= mwWalkMapShapeExtents(walk, enter);
        found |= mwWalkMapTextExtents(walk, enter && mwShowTexts);
    }
    if (axPlotAxes.displayAxes) {
        if (walk->gridFrame) {
            double lo[3], hi[3];
            if (axGetPlotAxesGridFrameExtents(lo, hi, walk->gridFlag)) {
                vwiExtendFrame(lo[0], lo[1], lo[2]);
                vwiExtendFrame(hi[0], hi[1], hi[2]);
            }
        } else {
            double wLo[3], wHi[3], vLo[3], vHi[3];
            if (axGetPlotAxesExtents(wLo, wHi, vLo, vHi)) {
                vwiExtend(worldExtents, wLo[0], wLo[1], wLo[2], &worldExtentsFirst);
                vwiExtend(worldExtents, wHi[0], wHi[1], wHi[2], &worldExtentsFirst);
                vwiExtend(viewExtents, vLo[0], vLo[1], vLo[2], &walk->viewFirst);
                vwiExtend(viewExtents, vHi[0], vHi[1], vHi[2], &walk->viewFirst);
            }
        }
    }
    const bool frame = vwiWalkGridFrame(walk);
    if (!walk->gridFrame) found |= frame;
    return found;
}

}  // namespace

void vwExtendExtents(double x, double y, double z, double* xMin, double* xMax, double* yMin, double* yMax,
                     double* zMin, double* zMax, BYTE* first) {
    if (*first) {
        *xMin = *xMax = x;
        *yMin = *yMax = y;
        *zMin = *zMax = z;
        *first = 0;
        return;
    }
    if (x > *xMax)
        *xMax = x;
    else if (x < *xMin)
        *xMin = x;
    if (y > *yMax)
        *yMax = y;
    else if (y < *yMin)
        *yMin = y;
    if (z > *zMax)
        *zMax = z;
    else if (z < *zMin)
        *zMin = z;
}

void vwWalkPoint(VwExtentsWalk* walk, double x, double y, double z) {
    if (walk->gridFrame) {
        double gx, gy, gz;
        vwWorldToGridFrame(x, y, z, &gx, &gy, &gz, walk->gridFlag);
        vwiExtendFrame(gx, gy, gz);
        return;
    }
    vwiExtend(worldExtents, x, y, z, &worldExtentsFirst);
    if (walk->worldOnly) return;
    vwTransformXYZ(&x, &y, &z);
    vwiExtend(viewExtents, x, y, z, &walk->viewFirst);
}

void vwExtendExtentsByBox(const TriList* list, BYTE* viewFirst) {
    VwExtentsWalk walk;
    walk.viewFirst = *viewFirst;
    for (int corner = 0; corner < 8; ++corner) {
        const double x = corner & 1 ? list->bmax[0] : list->bmin[0];
        const double y = corner & 2 ? list->bmax[1] : list->bmin[1];
        const double z = corner & 4 ? list->bmax[2] : list->bmin[2];
        vwWalkPoint(&walk, x, y, z);
    }
    *viewFirst = walk.viewFirst;
}

void vwExtendGridFrameExtentsByBox(const TriList* list, int gridFlag) {
    VwExtentsWalk walk;
    walk.gridFrame = true;
    walk.gridFlag = gridFlag;
    vwWalkPoint(&walk, list->bmax[0], list->bmax[1], list->bmax[2]);
    vwWalkPoint(&walk, list->bmin[0], list->bmin[1], list->bmin[2]);
}

void vwWalkBox(VwExtentsWalk* walk, const TriList* list) {
    if (walk->gridFrame)
        vwExtendGridFrameExtentsByBox(list, walk->gridFlag);
    else
        vwExtendExtentsByBox(list, &walk->viewFirst);
}

void vwWalkTextCorners(VwExtentsWalk* walk, double x, double y, double z, int width, int ascent, int descent) {
    const double w = vwScreenToWorldX(width) - vwScreenToWorldX(0);
    const double a = vwScreenToWorldY(ascent) - vwScreenToWorldY(0);
    const double d = vwScreenToWorldY(descent) - vwScreenToWorldY(0);
    if (vwView.sideView) {
        vwWalkPoint(walk, x, y + w, z - d);
        vwWalkPoint(walk, x, y, z - d);
        vwWalkPoint(walk, x, y, z + a);
        vwWalkPoint(walk, x, y + w, z + a);
    } else if (vwView.frontView) {
        vwWalkPoint(walk, x + w, y, z - d);
        vwWalkPoint(walk, x, y, z - d);
        vwWalkPoint(walk, x, y, z + a);
        vwWalkPoint(walk, x + w, y, z + a);
    } else {
        vwWalkPoint(walk, x + w, y - d, z);
        vwWalkPoint(walk, x, y - d, z);
        vwWalkPoint(walk, x, y + a, z);
        vwWalkPoint(walk, x + w, y + a, z);
    }
}

void vwComputeSceneExtents(BYTE* empty, BYTE skipDrawing) {
    worldExtentsFirst = 1;
    VwExtentsWalk walk;
    *empty = vwiWalkScene(&walk, skipDrawing) ? 0 : 1;

    vwView.zMin = viewExtents.zmin;
    vwView.zMax = viewExtents.zmax;
    const double dx = viewExtents.xmax - viewExtents.xmin, dy = viewExtents.ymax - viewExtents.ymin;
    const double tolerance = std::sqrt(dx * dx + dy * dy) / 1e9;
    gmTolerance = tolerance < 1e-9 ? 1e-9 : tolerance;
    const double zTolerance = (viewExtents.zmax - viewExtents.zmin) / 1e9;
    gmZTolerance = zTolerance < 1e-6 ? 1e-6 : zTolerance;
    sceneCentre[0] = (worldExtents.xmin + worldExtents.xmax) / 2.0;
    sceneCentre[1] = (worldExtents.ymin + worldExtents.ymax) / 2.0;
    sceneCentre[2] = (worldExtents.zmin + worldExtents.zmax) / 2.0;
}

void vwGetSceneExtents(double* minimum, double* maximum) { vwiCopyCorners(worldExtents, minimum, maximum); }

bool vwComputeWorldSceneExtents(double* minimum, double* maximum, BYTE skipDrawing) {
    const BoundingBox savedWorld = worldExtents, savedView = viewExtents;
    const BYTE savedFirst = worldExtentsFirst;
    worldExtentsFirst = 1;
    VwExtentsWalk walk;
    walk.worldOnly = true;
    const bool found = vwiWalkScene(&walk, skipDrawing);
    vwiCopyCorners(worldExtents, minimum, maximum);
    worldExtents = savedWorld;
    viewExtents = savedView;
    worldExtentsFirst = savedFirst;
    return found;
}

void vwComputeGridFrameExtents(BYTE* empty, int gridFlag) {
    worldExtentsFirst = 1;
    VwExtentsWalk walk;
    walk.gridFrame = true;
    walk.gridFlag = gridFlag;
    *empty = vwiWalkScene(&walk, 1) ? 0 : 1;
}

void vwGetGridFrameExtents(double* minimum, double* maximum) { vwiCopyCorners(gridFrameExtents, minimum, maximum); }

int vwFrameImage() {
    double margin = 0.05;
    if (axPlotAxes.displayAxes) axBuildPlotAxes();
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 0, -1);
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    if (empty) return 1;
    ViewWindow& vw = vwView.viewWindow;
    const BoundingBox& e = viewExtents;
    if (e.xmin == e.xmax && e.ymin == e.ymax) {
        // One point: keep the size of the view and centre it on the point.
        const double width = vwPixelToWorldX(w) - vwPixelToWorldX(0);
        const double height = vwPixelToWorldY(0) - vwPixelToWorldY(h);
        vw.xMin = e.xmin - width / 2.0;
        vw.xMax = vw.xMin + width;
        vw.yMin = e.ymin - height / 2.0;
        vw.yMax = vw.yMin + height;
    } else {
        if (rdHooks.tmSceneExtentsMatchImage && rdHooks.tmSceneExtentsMatchImage()) margin = 0.0;
        const double dx = e.xmax - e.xmin, dy = e.ymax - e.ymin;
        vw.xMin = e.xmin - margin * dx;
        vw.xMax = e.xmax + margin * dx;
        vw.yMin = e.ymin - margin * dy;
        vw.yMax = e.ymax + margin * dy;
    }
    vwSetUpViewMapping();
    vwProjectAllMeshNodes();
    return 0;
}
