#include "ui/grid/display/grid_shade.h"

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "ui/grid/display/grid_display.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"

namespace {

int gdiDataColours(const Material* m, const void* image) {
    return fringeOptions.displayFringes && m && !m->overrideFringe && !image ? 1 : 0;
}

bool gdiCellsShown(bool is3D) { return is3D ? grid3DDisplay.displayCells != 0 : grid2DDisplay.cells.display != 0; }

const DisplayStyle& gdiInactive(bool is3D) { return is3D ? grid3DDisplay.inactiveCells : grid2DDisplay.inactiveCells; }

void gdiPrepare2D() {
    if (!gd2DGridZoneListsValid && gd2DGrid.cells) bdBuild2DGridMaterialTrilists();
}

void gdiPrepare3D() {
    if (!gd3DGrid.cells) return;
    if (grid3DDisplay.displayCells) gdRefreshGridBoundaryTrilists();
    if (grid3DDisplay.gridShell.display) gdCurrent3DGridShell();
}

template <bool Is3D>
void gdiCountCells(long long* count, bool* plain) {
    if (!gdiCellsShown(Is3D)) return;
    long long n = 0;
    for (const MaterialZone* z = (Is3D ? gd3DGrid : gd2DGrid).materialZones; z; z = z->next)
        if (z->visible && z->triangles) n += z->triangles->ntris;
    *count += n;
    if (n > 0) *plain = false;
}

template <bool Is3D>
bool gdiShadeCells(SdShadePass* pass) {
    if (!gdiCellsShown(Is3D)) return true;
    const GridHeader& g = Is3D ? gd3DGrid : gd2DGrid;
    const bool data = g.scalarDataSets.active != nullptr;
    const void* image = !Is3D && sdHooks.drapedImage ? sdHooks.drapedImage(1, nullptr) : nullptr;
    const DisplayStyle& inactive = gdiInactive(Is3D);
    for (MaterialZone* z = g.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles) continue;
        bool ok;
        if (z->material) {
            ok = sdiShadeTriList(*pass, z->triangles, z->material->color, false, gdiDataColours(z->material, image),
                                 image, 0.0, data);
        } else {
            if (!inactive.display) continue;
            ok = sdiShadeTriList(*pass, z->triangles, inactive.color, false, 0, nullptr, 0.0, false);
        }
        if (!ok) return false;
    }
    return true;
}

TriList* gdiShell() { return grid3DDisplay.gridShell.display && gd3DGrid.cells ? gdGridShellTriList() : nullptr; }

void gdiCountShell(long long* count, bool*) {
    if (const TriList* shell = gdiShell()) *count += shell->ntris;
}

bool gdiShadeShell(SdShadePass* pass) {
    TriList* shell = gdiShell();
    if (!shell) return true;
    // Shell lines keep their colour: they are drawn unlit.
    const bool lit = sdSmoothLighting;
    sdSmoothLighting = false;
    const bool ok = sdiShadeTriListSegments(*pass, shell, grid3DDisplay.gridShell.color, nullptr);
    sdSmoothLighting = lit;
    return ok;
}

template <bool Is3D>
TriList* gdiVectors() {
    if (!(Is3D ? grid3DDisplay.displayVectors : grid2DDisplay.displayVectors)) return nullptr;
    if (!hasActiveVectorDataSet(Is3D ? 10 : 7)) return nullptr;
    return gridVectorTriList(Is3D ? 1 : 0);
}

template <bool Is3D>
void gdiCountVectors(long long* count, bool* plain) {
    if (const TriList* list = gdiVectors<Is3D>()) {
        *count += list->ntris;
        if (list->ntris > 0) *plain = false;
    }
}

template <bool Is3D>
bool gdiShadeVectors(SdShadePass* pass) {
    TriList* list = gdiVectors<Is3D>();
    if (!list) return true;
    const int color = Is3D ? grid3DDisplay.vectorColor : grid2DDisplay.vectorColor;
    return sdiShadeTriList(*pass, list, color, true, vectorOptions.varyColorWithMagnitude ? 1 : 0, nullptr, 0.0, true);
}

// Cells with a material in its colour (data coloured while fringes are
// on); cells without one only when the grid's own inactive-cell option
// shows them, in that option's colour.
template <bool Is3D>
void gdiCellLines(SdHiddenLinePass* pass) {
    if (!gdiCellsShown(Is3D)) return;
    const GridHeader& g = Is3D ? gd3DGrid : gd2DGrid;
    const DisplayStyle& inactive = gdiInactive(Is3D);
    const bool fringes = fringeOptions.displayFringes != 0;
    for (MaterialZone* z = g.materialZones; z && !pass->failed; z = z->next) {
        if (!z->visible || !z->triangles) continue;
        if (z->material)
            sdiStoreHiddenLinePolygons(*pass, z->triangles, sdiHiddenLineColour(*pass, z->material->color, fringes), 0.0);
        else if (inactive.display)
            sdiStoreHiddenLinePolygons(*pass, z->triangles, sdiHiddenLineColour(*pass, inactive.color, false), 0.0);
    }
}

void gdiShellLines(SdHiddenLinePass* pass) {
    if (TriList* shell = gdiShell()) sdiStoreHiddenLineSegments(*pass, shell, grid3DDisplay.gridShell.color);
}

template <bool Is3D>
void gdiVectorLines(SdHiddenLinePass* pass) {
    TriList* list = gdiVectors<Is3D>();
    if (!list) return;
    const int color = Is3D ? grid3DDisplay.vectorColor : grid2DDisplay.vectorColor;
    sdiStoreHiddenLinePolygons(*pass, list,
                               sdiHiddenLineVectorColour(*pass, color, vectorOptions.varyColorWithMagnitude != 0), 0.0);
}

// ---- The grids in the tracer's scene ----

// One node of the tracer's scene with the list's triangles (none for a
// zone without a list). 0, or 1 when the voxel space failed.
// Every material zone of the 2D grid, shown or not; n counts the zones
// converted (a zone without a material only with the inactive cells shown).
int gdiConvert2DCells() {
    if (!gdiCellsShown(false)) return 0;
    const Grid2DDisplayOptions& o = grid2DDisplay;
    const void* image = sdHooks.drapedImage ? sdHooks.drapedImage(1, nullptr) : nullptr;
    int n = 0;
    for (const MaterialZone* z = gd2DGrid.materialZones; z; z = z->next) {
        int color;
        double opacity = o.defaultOpacity;
        std::string material;
        if (z->material) {
            material = "2DGrid_material_" + std::to_string(n + 1);
            if (o.gridDisplayMethod == 0) {
                color = o.cells.color;
            } else {
                color = z->material->color;
                if (o.useMaterialOpacity) opacity = z->material->opacity;
            }
        } else {
            if (!o.inactiveCells.display) continue;
            material = "2DGrid_inactive";
            color = o.inactiveCells.color;
        }
        ++n;
        if (rtStoreTriListNode("2DGrid_" + std::to_string(n), material, color, opacity, z->triangles, image) != 0)
            return 1;
    }
    return 0;
}

// The 2D grid's boundary as the tracer sees it: a line has no surface to
// hit, so each side of a cell that shows data and has no such neighbour
// becomes a square tube of the boundary line's width, lengthened by half
// that width at both ends so that the tubes meet at the corners. The
// width is taken in pixels of the current view; the cross section is
// square after the z magnification. *out null when there is no such side;
// false when memory ran out (after its report).
bool gdiBuildTubes(TriList** out);

bool gdiBuild2DGridBoundaryTubes(TriList** out) {
    *out = nullptr;
    try {
        return gdiBuildTubes(out);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gdiBuild2DGridBoundaryTubes");
        return false;
    }
}

bool gdiBuildTubes(TriList** out) {
    const GridHeader& g = gd2DGrid;
    int ni = 0, nj = 0;
    if (!g.cells || gdGet2DGridDimensions(&ni, &nj) == 0) return true;
    const double zMag = vwView.zMagnification != 0.0 ? vwView.zMagnification : 1.0;
    double pixel = std::fabs(vwScreenToWorldX(1.0) - vwScreenToWorldX(0.0));
    std::vector<Mpoint3> verts;
    std::vector<TriListTriangle> tris;
    constexpr int kSides[4][2] = {{1, 2}, {3, 0}, {2, 3}, {0, 1}};  // by direction +i, -i, +j, -j
    const long long cells = static_cast<long long>(ni) * nj;
    std::vector<std::array<Mpoint3, 2>> edges;
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (long long c = 0; c < cells; ++c) {
        const GridCell* cell = g.cells[c];
        if (!cell || !gdCellShowsScalars(g, cell)) continue;
        int ids[4];
        gdGet2DGridCellNodeIds(cell->id, ids);
        Mpoint3 corner[4];
        for (int q = 0; q < 4; ++q) {
            corner[q] = gdGet2DGridNodeXYZ(ids[q]);
            const double p[3] = {corner[q].x, corner[q].y, corner[q].z * zMag};
            for (int a = 0; a < 3; ++a) low[a] = std::fmin(low[a], p[a]), high[a] = std::fmax(high[a], p[a]);
        }
        for (int d = 0; d < 4; ++d) {
            const GridCell* w = gdGet2DGridNeighborCell(cell, d);
            if (w == cell) w = nullptr;
            if (gdCellShowsScalars(g, w)) continue;
            edges.push_back({corner[kSides[d][0]], corner[kSides[d][1]]});
        }
    }
    if (edges.empty()) return true;
    // A view without a scale yet: a two-hundredth of the grid's size.
    if (!(pixel > 0.0) || !std::isfinite(pixel))
        pixel = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]) / 200.0;
    const double half = std::max(1, grid2DDisplay.gridBoundary.u.line.width) * pixel / 2.0;
    for (const auto& e : edges) {
        // In magnified space, where the tube is square.
        const double a[3] = {e[0].x, e[0].y, e[0].z * zMag}, b[3] = {e[1].x, e[1].y, e[1].z * zMag};
        Mpoint3 along;
        if (gmNormalizeVector(b[0] - a[0], b[1] - a[1], b[2] - a[2], &along) != 0) continue;
        Mpoint3 cross, side, up;
        gmComputeCrossProduct(along.x, along.y, along.z, 0, 0, 1, &cross);
        if (gmNormalizeVector(cross.x, cross.y, cross.z, &side) != 0) {
            gmComputeCrossProduct(along.x, along.y, along.z, 1, 0, 0, &cross);
            gmNormalizeVector(cross.x, cross.y, cross.z, &side);
        }
        gmComputeCrossProduct(side.x, side.y, side.z, along.x, along.y, along.z, &up);
        const int first = static_cast<int>(verts.size());
        const double ends[2][3] = {{a[0] - half * along.x, a[1] - half * along.y, a[2] - half * along.z},
                                   {b[0] + half * along.x, b[1] + half * along.y, b[2] + half * along.z}};
        constexpr double kRing[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (const auto& end : ends)
            for (const auto& r : kRing) {
                const double x = end[0] + half * (r[0] * side.x + r[1] * up.x);
                const double y = end[1] + half * (r[0] * side.y + r[1] * up.y);
                const double z = end[2] + half * (r[0] * side.z + r[1] * up.z);
                verts.push_back(Mpoint3{x, y, z / zMag});
            }
        auto quad = [&](int p, int q, int r, int t) {
            for (const auto& corners : {std::array<int, 3>{p, q, r}, std::array<int, 3>{p, r, t}}) {
                TriListTriangle tri = {};
                for (int k = 0; k < 3; ++k) tri.vertex[k] = first + corners[static_cast<std::size_t>(k)];
                tri.kind = -1;
                tris.push_back(tri);
            }
        };
        for (int k = 0; k < 4; ++k) quad(k, (k + 1) % 4, 4 + (k + 1) % 4, 4 + k);
        quad(3, 2, 1, 0);
        quad(4, 5, 6, 7);
    }
    TriList* list = soInitTriList();
    if (!list) return false;
    list->verts = static_cast<Mpoint3*>(std::malloc(verts.size() * sizeof(Mpoint3)));
    list->tris = static_cast<TriListTriangle*>(std::malloc(tris.size() * sizeof(TriListTriangle)));
    if (!list->verts || !list->tris) {
        soFreeTriList(&list);
        gnOutOfMemory("gdiBuild2DGridBoundaryTubes");
        return false;
    }
    std::memcpy(list->verts, verts.data(), verts.size() * sizeof(Mpoint3));
    std::memcpy(list->tris, tris.data(), tris.size() * sizeof(TriListTriangle));
    list->nverts = static_cast<int>(verts.size());
    list->ntris = static_cast<int>(tris.size());
    list->normals = soAveragePartNormals(list->tris, list->verts, list->ntris, list->nverts, &list->nnormals);
    if (!list->normals) {
        soFreeTriList(&list);
        gnOutOfMemory("gdiBuild2DGridBoundaryTubes");
        return false;
    }
    soComputeTriListBounds(list);
    *out = list;
    return true;
}

int gdiConvert2DBoundary() {
    if (!grid2DDisplay.gridBoundary.display || !gd2DGrid.cells) return 0;
    TriList* tubes = nullptr;
    if (!gdiBuild2DGridBoundaryTubes(&tubes)) return 1;
    const int result =
        rtStoreTriListNode("2DGridBoundary", "2DGridBoundary", grid2DDisplay.gridBoundary.color, 1.0, tubes);
    soFreeTriList(&tubes);
    return result;
}

// The grid's turn about its origin in the plane, as the volume node's
// transform: the volume's points stay in the grid's own frame.
void gdiGridTurn(GridHeader& g, Mtx4x4 m) {
    fdComputeGridToWorldMatrix(&g);
    utMtxSetIdentity(m);
    const double c = g.gridToWorld[0][0], s = g.gridToWorld[1][0];
    m[0][0] = c, m[0][1] = -s;
    m[1][0] = s, m[1][1] = c;
    m[0][3] = g.originX - (c * g.originX - s * g.originY);
    m[1][3] = g.originY - (s * g.originX + c * g.originY);
}

// A description with a lattice of mx x my x mz points, its arrays
// allocated and every state 2: null after the out-of-memory report.
RtVolumeDescription* gdiNewVolumeDescription(int mx, int my, int mz) {
    static const char* const kName = "rtConvertSceneForRayTracer";
    auto* d = static_cast<RtVolumeDescription*>(utCalloc(1, sizeof(RtVolumeDescription)));
    if (!d) {
        gnOutOfMemory(kName);
        return nullptr;
    }
    d->nodeCountX = mx, d->nodeCountY = my, d->nodeCountZ = mz;
    d->highI = mx - 1, d->highJ = my - 1, d->highK = mz - 1;
    const std::size_t n = static_cast<std::size_t>(mx) * static_cast<std::size_t>(my) * static_cast<std::size_t>(mz);
    d->points = static_cast<Mpoint3*>(utMalloc(n * sizeof(Mpoint3)));
    d->values = static_cast<double*>(utCalloc(n, sizeof(double)));
    d->states = static_cast<std::int16_t*>(utMalloc(n * sizeof(std::int16_t)));
    if (!d->points || !d->values || !d->states) {
        std::free(d->points);
        std::free(d->values);
        std::free(d->states);
        std::free(d);
        gnOutOfMemory(kName);
        return nullptr;
    }
    for (std::size_t p = 0; p < n; ++p) d->states[p] = 2;
    return d;
}

// A cell-centred grid's data set gives the cells their values: the volume's
// lattice runs through the cell centres, with one more plane on each outer
// face of the grid holding the values of the cells beside it, so that the
// volume fills the grid and a cell's own value is met at its centre. A
// lattice cell is active when every grid cell it takes values from shows
// data. Null when the data set gives no cell values (the nodes' values are
// traced then), or after the out-of-memory report (*failed set).
RtVolumeDescription* gdiCellVolumeDescription(bool* failed) {
    *failed = false;
    GridHeader& g = gd3DGrid;
    const int ni = g.countX, nj = g.countY, nk = g.countZ;
    const int cells = ni * nj * nk;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (g.type != 1 || !g.cells || !gdiReadActiveGridValues(g, cells, values, flags)) return nullptr;
    const int mx = ni + 2, my = nj + 2, mz = nk + 2;
    RtVolumeDescription* d = gdiNewVolumeDescription(mx, my, mz);
    if (!d) {
        *failed = true;
        return nullptr;
    }
    // Each cell's value and whether it shows data, by its place along the
    // world axes.
    std::vector<double> value(static_cast<std::size_t>(cells), 0.0);
    std::vector<std::uint8_t> shows(static_cast<std::size_t>(cells), 0);
    for (int q = 0; q < cells; ++q) {
        const GridCell* cell = g.cells[q];
        if (!cell) continue;
        const int at = gdGet3DGridWorldOrderIndex(cell->i, cell->j, cell->k, 0);
        const int px = at % (ni + 1), py = at / (ni + 1) % (nj + 1), pz = at / ((ni + 1) * (nj + 1));
        if (at < 0 || px >= ni || py >= nj || pz >= nk) continue;
        const std::size_t c = static_cast<std::size_t>(px) + static_cast<std::size_t>(ni) * (py + static_cast<std::size_t>(nj) * pz);
        value[c] = values[static_cast<std::size_t>(cell->id) - 1];
        shows[c] = gdCellShowsScalars(g, cell) ? 1 : 0;
    }
    // Lattice plane a of an axis with n cells: the grid's low face, the
    // centre of cell a - 1, or the high face; it takes cell clamp(a - 1).
    auto plane = [](const double* lines, int n, int a) {
        if (!lines) return 0.0;
        if (a == 0) return lines[0];
        if (a == n + 1) return lines[n];
        return (lines[a - 1] + lines[a]) / 2.0;
    };
    auto cellOf = [](int n, int a) { return std::clamp(a - 1, 0, n - 1); };
    auto cellAt = [&](int x, int y, int z) {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(ni) * (y + static_cast<std::size_t>(nj) * z);
    };
    const double zm = vwView.zMagnification;
    std::size_t p = 0;
    for (int c = 0; c < mz; ++c)
        for (int b = 0; b < my; ++b)
            for (int a = 0; a < mx; ++a, ++p) {
                d->points[p].x = plane(g.coordX, ni, a) + g.originX;
                d->points[p].y = plane(g.coordY, nj, b) + g.originY;
                d->points[p].z = (plane(g.coordZ, nk, c) + g.originZ) * zm;
                d->values[p] = value[cellAt(cellOf(ni, a), cellOf(nj, b), cellOf(nk, c))];
                if (a == mx - 1 || b == my - 1 || c == mz - 1) continue;
                bool active = true;
                for (int x : {cellOf(ni, a), cellOf(ni, a + 1)})
                    for (int y : {cellOf(nj, b), cellOf(nj, b + 1)})
                        for (int z : {cellOf(nk, c), cellOf(nk, c + 1)}) active = active && shows[cellAt(x, y, z)];
                d->states[p] = active ? 2 : 0;
            }
    return d;
}

// The 3D grid's nodes, values and cell states as the tracer's volume (a
// cell-centred grid's cell values when its data set gives them): a null
// description after the out-of-memory report.
RtVolumeDescription* gdiVolumeDescription() {
    bool failed = false;
    if (RtVolumeDescription* cellVolume = gdiCellVolumeDescription(&failed)) return cellVolume;
    if (failed) return nullptr;
    const GridHeader& g = gd3DGrid;
    const int ni = g.countX, nj = g.countY, nk = g.countZ;
    RtVolumeDescription* d = gdiNewVolumeDescription(ni + 1, nj + 1, nk + 1);
    if (!d) return nullptr;
    const std::size_t n = static_cast<std::size_t>(ni + 1) * static_cast<std::size_t>(nj + 1) *
                          static_cast<std::size_t>(nk + 1);
    const double z = vwView.zMagnification;
    std::size_t p = 0;
    for (int k = 0; k <= nk; ++k)
        for (int j = 0; j <= nj; ++j)
            for (int i = 0; i <= ni; ++i, ++p) {
                d->points[p].x = (g.coordX ? g.coordX[i] : 0.0) + g.originX;
                d->points[p].y = (g.coordY ? g.coordY[j] : 0.0) + g.originY;
                d->points[p].z = ((g.coordZ ? g.coordZ[k] : 0.0) + g.originZ) * z;
            }
    for (std::size_t q = 0; q < n; ++q) {
        const GridNode* node = g.nodes ? g.nodes[q] : nullptr;
        if (!node) continue;
        const int at = gdGet3DGridWorldOrderIndex(node->i, node->j, node->k, 1);
        if (at >= 0 && static_cast<std::size_t>(at) < n) d->values[at] = node->value;
    }
    const std::size_t cells = static_cast<std::size_t>(ni) * nj * nk;
    for (std::size_t q = 0; q < cells; ++q) {
        const GridCell* cell = g.cells ? g.cells[q] : nullptr;
        if (!cell) continue;
        const int at = gdGet3DGridWorldOrderIndex(cell->i, cell->j, cell->k, 0);
        if (at >= 0 && static_cast<std::size_t>(at) < n)
            d->states[at] = static_cast<std::int16_t>(gdCellShowsScalars(g, cell) ? 2 : 0);
    }
    return d;
}

// The 3D grid as one volume, when volumes are traced and its cells shown.
int gdiConvert3DVolume() {
    if (!gdiCellsShown(true) || !rtSettings.doVolumeRayTrace || !gd3DGrid.cells) return 0;
    GridHeader& g = gd3DGrid;
    if (g.countX < 1 || g.countY < 1 || g.countZ < 1) return 0;
    Mtx4x4 turn;
    gdiGridTurn(g, turn);
    RtNodeAttributes attributes;
    attributes.name = "Volume_material";
    attributes.colorIndex = backgroundColor == 0 ? 9 : 0;
    attributes.opacity = 1.0;
    const int node = vxStoreNode("Volume_grid", rtVolumeGridType, &attributes, nullptr, turn, 0);
    if (node < 0) return 1;
    RtVolumeDescription* d = gdiVolumeDescription();
    if (!d) return 1;
    return vxStoreVolumeGrid(d, node, turn) != 0 ? 1 : 0;
}

// The 3D grid's zones as surfaces, when its volume is not traced instead.
int gdiConvert3DCells() {
    if (!gdiCellsShown(true) || rtSettings.doVolumeRayTrace) return 0;
    const Grid3DDisplayOptions& o = grid3DDisplay;
    int n = 0;
    for (const MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
        std::string material;
        int color;
        double opacity = o.defaultOpacity;
        if (z->material) {
            if (o.useMaterialOpacity) {
                material = z->material->name;
                opacity = z->material->opacity;
            } else {
                material = "3DGrid_material_" + std::to_string(n + 1);
            }
            color = z->material->color;
        } else {
            if (!o.inactiveCells.display) continue;
            material = "3DGrid_inactive";
            color = o.inactiveCells.color;
        }
        ++n;
        if (rtStoreTriListNode("3DGrid_" + std::to_string(n), material, color, opacity, z->triangles) != 0) return 1;
    }
    return 0;
}

int gdiConvert3DShell() {
    if (!grid3DDisplay.gridShell.display || !gd3DGrid.cells) return 0;
    TriList* shell = soInitTriList();
    if (!shell) return 1;
    gdBuildShellTrilistForRaytracer(shell);
    const int result = rtStoreTriListNode("3DGridShell", "3DGridShell", grid3DDisplay.gridShell.color, 1.0, shell);
    soFreeTriList(&shell);
    return result;
}

template <bool Is3D>
int gdiConvertVectors() {
    const TriList* list = gdiVectors<Is3D>();
    if (!list) return 0;
    const char* name = Is3D ? "3DGrid_Vectors" : "2DGrid_Vectors";
    return rtStoreTriListNode(name, std::string(name) + "_material", Is3D ? grid3DDisplay.vectorColor : grid2DDisplay.vectorColor,
                        1.0, list);
}

void gdiOrientationSymbols() {
    if (gd2DGrid.cells && grid2DDisplay.ijOrientation.display)
        gdDisplay2DGridOrientation();
    else if (gd3DGrid.cells && grid3DDisplay.ijkOrientation.display)
        gdDisplay3DGridOrientation();
}

}  // namespace

void gdConnectShading() {
    SdSceneGroupEntry* g = sdSceneGroups;
    rtConvertGroups[RT_GROUP_GRID_2D_CELLS] = gdiConvert2DCells;
    rtConvertGroups[RT_GROUP_GRID_2D_BOUNDARY] = gdiConvert2DBoundary;
    rtConvertGroups[RT_GROUP_GRID_3D_VOLUME] = gdiConvert3DVolume;
    rtConvertGroups[RT_GROUP_GRID_3D_CELLS] = gdiConvert3DCells;
    rtConvertGroups[RT_GROUP_GRID_3D_SHELL] = gdiConvert3DShell;
    rtConvertGroups[RT_GROUP_GRID_2D_VECTORS] = gdiConvertVectors<false>;
    rtConvertGroups[RT_GROUP_GRID_3D_VECTORS] = gdiConvertVectors<true>;
    g[SD_GROUP_GRID_2D].prepare = gdiPrepare2D;
    g[SD_GROUP_GRID_2D].count = gdiCountCells<false>;
    g[SD_GROUP_GRID_2D].shade = gdiShadeCells<false>;
    g[SD_GROUP_GRID_3D].prepare = gdiPrepare3D;
    g[SD_GROUP_GRID_3D].count = gdiCountCells<true>;
    g[SD_GROUP_GRID_3D].shade = gdiShadeCells<true>;
    g[SD_GROUP_GRID_SHELL].count = gdiCountShell;
    g[SD_GROUP_GRID_SHELL].shade = gdiShadeShell;
    g[SD_GROUP_GRID_2D_VECTORS].count = gdiCountVectors<false>;
    g[SD_GROUP_GRID_2D_VECTORS].shade = gdiShadeVectors<false>;
    g[SD_GROUP_GRID_3D_VECTORS].count = gdiCountVectors<true>;
    g[SD_GROUP_GRID_3D_VECTORS].shade = gdiShadeVectors<true>;
    g[SD_GROUP_GRID_2D].hiddenLines = gdiCellLines<false>;
    g[SD_GROUP_GRID_3D].hiddenLines = gdiCellLines<true>;
    g[SD_GROUP_GRID_SHELL].hiddenLines = gdiShellLines;
    g[SD_GROUP_GRID_2D_VECTORS].hiddenLines = gdiVectorLines<false>;
    g[SD_GROUP_GRID_3D_VECTORS].hiddenLines = gdiVectorLines<true>;
    sdHooks.gridOrientationSymbols = gdiOrientationSymbols;
}
