/*
 * Empties the program's data, one kind of object at a time or all of it for a new project. Much of
 * the freeing is done by other modules through the daDeleteHooks table, and a step whose hook is
 * empty is skipped. The mesh and grid routines drop links and selections before the object's
 * memory goes; the grid routines end by putting the header back into an empty state. daNewProject
 * resets the view, runs these routines in turn and releases shared lists and pools towards the
 * end.
 */
#include "files/new_project.h"

#include <cstdlib>

#include "datasets/dataset.h"
#include "datasets/inactive_values.h"
#include "datasets/material.h"
#include "foundation/pool.h"
#include "foundation/tinlocate.h"
#include "grid/display/grid_display.h"
#include "grid/grid.h"
#include "grid/grid_display_options.h"
#include "mesh/mesh.h"
#include "render/plot_axes.h"
#include "render/scene_extents.h"
#include "render/stroke_font.h"
#include "render/trilist.h"
#include "render/view.h"
#include "select/selection_lists.h"
#include "toolkit/toolkit.h"

DaDeleteHooks daDeleteHooks;

namespace {

template <class F, class... A>
void daiCall(F f, A... args) {
    if (f) f(args...);
}

// Works on the parts the meshParts hook hands over for the module; without that hook, or when it
// returns false, parts is left unread and just meClearMesh is called.
void daiDeleteMesh(int module) {
    DaMeshParts parts;
    const bool known = daDeleteHooks.meshParts && daDeleteHooks.meshParts(module, &parts);
    if (known && parts.zones && parts.zoneCount) mlFreeMaterialzoneList(parts.zones, parts.zoneCount);
    if (known && parts.elements) daiCall(daDeleteHooks.elFreeElementList, parts.elements);
    // The data set lists are members of the node list record, so they are emptied before the
    // record goes to the freeing hook.
    if (known && parts.nodes) {
        // The scratch files go with the data sets, whoever frees the nodes.
        fnDeleteAllFunctions(&parts.nodes->scalarDataSets);
        fnDeleteAllFunctions(&parts.nodes->vectorDataSets);
        daiCall(daDeleteHooks.noFreeNodeList, parts.nodes);
    }
    if (known)
        for (TriList** list : parts.displayLists)
            if (list) soFreeTriList(list);
    daiCall(daDeleteHooks.meClearMesh, module);
}

// The grid header's empty state, keeping the grid's type and axis codes.
void daiResetGridHeader(GridHeader* grid, void (*readDefaults)()) {
    // Read before either branch runs, since both may overwrite these fields.
    const std::int32_t type = grid->type, codeI = grid->codeI, codeJ = grid->codeJ, codeK = grid->codeK;
    if (readDefaults) {
        readDefaults();
    } else {
        // Nothing of the grid is left to free here: its cells, nodes and
        // lists were released above.
        *grid = GridHeader{};
        fnInitFunctionList(&grid->scalarDataSets);
        fnInitFunctionList(&grid->vectorDataSets);
    }
    grid->type = type;
    grid->codeI = codeI;
    grid->codeJ = codeJ;
    grid->codeK = codeK;
}

void daiDeleteGridDataSets(GridHeader* grid) {
    fnDeleteAllFunctions(&grid->scalarDataSets);
    fnDeleteAllFunctions(&grid->vectorDataSets);
}

}  // namespace

void daClearTins() {
    gmLastTriangle = nullptr;
    daiCall(daDeleteHooks.seClearTinSelections);
    daiCall(daDeleteHooks.tnDeleteAllTins);
    // Cleared again so that nothing the hooks above left here points into a deleted TIN.
    gmLastTriangle = nullptr;
    daiCall(daDeleteHooks.egClearEdgeHash);
    daiCall(daDeleteHooks.egFreeEdgePool);
    daiCall(daDeleteHooks.bhFreeExtrapolationPolygon);
}

void daClearSolids() {
    daiCall(daDeleteHooks.soDeleteAllSolids);
    // The kind tells whose cross-sections go: 0 with the solids, 1 with the 3D mesh, 2 with the 3D
    // grid.
    daiCall(daDeleteHooks.xsDeleteXSectionsOfKind, 0);
}

void daDelete2DMesh() {
    daiCall(daDeleteHooks.obClearObjectLinks, 0);
    daiCall(daDeleteHooks.meClearLastHitElement);
    daiCall(daDeleteHooks.seClearMeshSelections, 6);
    daiDeleteMesh(6);
}

void daDelete3DMesh() {
    daiCall(daDeleteHooks.obClearObjectLinks, 2);
    daiCall(daDeleteHooks.fwDeleteModel);
    daiCall(daDeleteHooks.seClearMeshSelections, 9);
    daiCall(daDeleteHooks.fwDeleteAllReaches);
    daiCall(daDeleteHooks.mdFreeMeshDisplayArrays);
    daiCall(daDeleteHooks.meFreeBoundaryLists);
    daiDeleteMesh(9);
    daiCall(daDeleteHooks.xsDeleteXSectionsOfKind, 1);
    // Owner 0 means the iso-surfaces were built on this mesh; those of the 3D grid stay. Without
    // the owner hook they are left alone.
    if (daDeleteHooks.isIsoSurfaceOwner && daDeleteHooks.isIsoSurfaceOwner() == 0)
        daiCall(daDeleteHooks.isClearIsoSurfaces);
}

void daDelete2DGrid() {
    daiCall(daDeleteHooks.obClearObjectLinks, 1);
    daiCall(daDeleteHooks.seClearGridSelections, 7);
    // Counted while the grid still stands: the hooks that free cells and nodes need the numbers,
    // and the header is reset at the end.
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    daiCall(daDeleteHooks.elFreeGridCells, 7, cells);
    daiDeleteGridDataSets(&gd2DGrid);
    daiCall(daDeleteHooks.noFreeGridNodes, 7, nodes);
    std::free(gd2DGrid.nodeElevations);
    gd2DGrid.nodeElevations = nullptr;
    mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
    daiCall(daDeleteHooks.gdFreeGridDisplayLists, 7);
    daiResetGridHeader(&gd2DGrid, daDeleteHooks.fdRead2DGridDefaults);
}

void daDelete3DGrid() {
    daiCall(daDeleteHooks.obClearObjectLinks, 3);
    daiCall(daDeleteHooks.mfDeleteModel);
    daiCall(daDeleteHooks.mpDeleteModel);
    daiCall(daDeleteHooks.mtDeleteModel);
    fnClearInactiveValues();
    daiCall(daDeleteHooks.seClearGridSelections, 10);
    daiCall(daDeleteHooks.ewResetEditWindow);
    int ni = 0, nj = 0, nk = 0;
    // A grid of 10 by 10 by 5 cells has 11 by 11 by 6 nodes, so the hooks below get 500 cells and
    // 726 nodes.
    gdGet3DGridDimensions(&ni, &nj, &nk);
    daiCall(daDeleteHooks.elFreeGridCells, 10, ni * nj * nk);
    daiDeleteGridDataSets(&gd3DGrid);
    daiCall(daDeleteHooks.noFreeGridNodes, 10, (ni + 1) * (nj + 1) * (nk + 1));
    gdFreeGridBoundaryTrilists(&gd3DGrid);
    gdFree3DGridShell();
    gdInvalidate3DGridLayerBoundaryList();
    daiCall(daDeleteHooks.gdFreeGridDisplayArrays, 3);
    daiCall(daDeleteHooks.gdFreeGridDisplayLists, 10);
    mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
    daiCall(daDeleteHooks.xsDeleteXSectionsOfKind, 2);
    daiResetGridHeader(&gd3DGrid, daDeleteHooks.fdRead3DGridDefaults);
    // The mode is switched off between the two calls, so the controls are updated when orthoMode
    // already reads 0.
    if (orthoMode) {
        daiCall(daDeleteHooks.orFreeOrthoSliceBuffer);
        orthoMode = 0;
        daiCall(daDeleteHooks.orUpdateOrthoControls, 0);
    }
    // Owner 1 is the 3D grid; iso-surfaces built on the 3D mesh stay.
    if (daDeleteHooks.isIsoSurfaceOwner && daDeleteHooks.isIsoSurfaceOwner() == 1)
        daiCall(daDeleteHooks.isClearIsoSurfaces);
    daiCall(daDeleteHooks.ptDeleteGridParticleSets);
}

void daDeleteAllCoverages() {
    // With no hook to ask, the coverages count as absent and nothing is deleted.
    if (!daDeleteHooks.feHasFeatureObjects || !daDeleteHooks.feHasFeatureObjects()) return;
    daiCall(daDeleteHooks.feDeleteAllCoverages);
    daiCall(daDeleteHooks.feInitCoverages);
}

void daNewProject() {
    gmLastTriangle = nullptr;
    daiCall(daDeleteHooks.meClearLastHitElement);

    // Back to the plan view: the angles and the three view flags must agree before the matrix is
    // rebuilt.
    vwView.theta = 0.0;
    vwView.alpha = 90.0;
    vwView.planView = 1;
    vwView.frontView = 0;
    vwView.sideView = 0;
    vwBuildViewMatrix();
    // Framing measures the graphics window; without one (a batch run)
    // there is nothing to frame.
    if (tkGetWindowHandle(0)) vwFrameImage();

    // Selections go first, while the objects they refer to still exist.
    seClearAllSelections(0);
    daClearTins();
    daiCall(daDeleteHooks.bhDeleteAllBoreholes);
    daClearSolids();
    daDelete2DMesh();
    daDelete3DMesh();
    daDelete2DGrid();
    daDelete3DGrid();
    daiCall(daDeleteHooks.scDeleteAllScatteredDataSets, 8);
    daiCall(daDeleteHooks.scDeleteAllScatteredDataSets, 11);
    daiCall(daDeleteHooks.spDeleteSeep2DData);
    daDeleteAllCoverages();
    if (daDeleteHooks.mwHasMapObjects && daDeleteHooks.mwHasMapObjects()) daiCall(daDeleteHooks.mwDeleteAllMapObjects);
    daiCall(daDeleteHooks.freeGridFrame);
    if (daDeleteHooks.tmImageRegistered && daDeleteHooks.tmImageRegistered()) daiCall(daDeleteHooks.tmDeleteImage);
    daiCall(daDeleteHooks.obFreePlotData);
    daiCall(daDeleteHooks.mtFreeSpeciesList);
    daiCall(daDeleteHooks.mtFreeParameterList);

    axFreePlotAxes();
    daiCall(daDeleteHooks.xsDeleteAllXSections);
    // Takes the iso-surfaces whatever they were built on; the mesh and grid deletions above clear
    // just their own.
    daiCall(daDeleteHooks.isFreeIsoSurfaces);
    mlDeleteMaterialList();
    daiCall(daDeleteHooks.dxFreeDXFData);
    ftFreeFont();
    daiCall(daDeleteHooks.ptDeleteAllParticleSets);
    // Last, so that no deletion above finds its pool already gone.
    gmFreeAllPools();
}
