#include "ui/grid/display/grid_shade.h"

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include <string>

#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "ui/grid/display/grid_display.h"
#include "work/display/vector/arrows.h"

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
        if (rtStoreTriListNode("2DGrid_" + std::to_string(n), material, color, opacity, z->triangles) != 0) return 1;
    }
    return 0;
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
