/*
 * Empties the project in memory, either one kind of object at a time or all of it through
 * daNewProject. The deleters work on global objects: they cut links and selections first, free the
 * contents while the header still holds the pointers and counts, and leave a header that can be
 * filled again. Steps of other subsystems go through daDeleteHooks, and daConnectObjectDeleters
 * publishes the four mesh and grid deleters in a table. daNewProject resets the view, clears the
 * selections, runs the deleters and then frees what is shared, the pools last.
 */
#include "ui/files/new_project.h"

#include <cstdlib>

#include "data/datasets/dataset.h"
#include "data/datasets/inactive_values.h"
#include "data/datasets/material.h"
#include "work/display/iso/iso.h"
#include "data/display/isosurface_data.h"
#include "work/display/vector/arrows.h"
#include "data/common/pool.h"
#include "data/tin/tinlocate.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "data/interp/scatter/scatter.h"
#include "data/map/coverage/coverage.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/dxf/dxf.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/select/selection/grid_selection.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/mt3d/species.h"
#include "ui/models/seep2d/seep2d.h"
#include "render/axes/plot_axes.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/stroke_font.h"
#include "foundation/trilist.h"
#include "ui/common/module_state.h"
#include "platform/types.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"
#include "toolkit/toolkit.h"
#include "data/models/modpath/modpath_data.h"
#include "ui/select/editwin/edit_window.h"
#include "data/common/module_codes.h"

// Starts with null entries, so the deleters can run before any subsystem has put its functions in.
DaDeleteHooks daDeleteHooks;

namespace {

// Drops whatever the hook returns, so a hook whose answer matters, such as tmImageRegistered, is
// tested and called directly.
template <class F, class... A>
void daiCall(F f, A... args) {
    if (f) f(args...);
}

// Frees a mesh with its data sets, zones and display lists and leaves its
// header empty, as the readers and builders of a mesh expect it.
void daiDeleteMesh(Mesh* mesh) {
    mlFreeMaterialzoneList(&mesh->materialZones, &mesh->zoneCount);
    elFreeElementList(&mesh->elements);
    noFreeNodeList(&mesh->nodes);
    for (TriList** list : {&mesh->shellList, &mesh->arrowList})
        if (*list) soFreeTriList(list);
    // Comes last, because the calls above need the pointers and counts in the header.
    meClearMesh(mesh);
}

// The grid header's empty state, keeping the grid's type and axis codes.
void daiResetGridHeader(GridHeader* grid, void (*readDefaults)(const char*)) {
    const std::int32_t type = grid->type, codeI = grid->codeI, codeJ = grid->codeJ, codeK = grid->codeK;
    // Its cells, nodes and lists were released above; what the header still
    // owns (the grid-line arrays, the slice buffer) goes before it is wiped.
    fdiResetGrid(grid, grid == &gd3DGrid);
    *grid = GridHeader{};
    fnInitFunctionList(&grid->scalarDataSets);
    fnInitFunctionList(&grid->vectorDataSets);
    // Runs before the type and axis codes are put back, so the saved values win over anything the
    // defaults set there.
    readDefaults(nullptr);
    grid->type = type;
    grid->codeI = codeI;
    grid->codeJ = codeJ;
    grid->codeK = codeK;
}

// Must run before daiResetGridHeader, whose wipe would lose the lists and with them the data sets.
void daiDeleteGridDataSets(GridHeader* grid) {
    fnDeleteAllFunctions(&grid->scalarDataSets);
    fnDeleteAllFunctions(&grid->vectorDataSets);
}

}  // namespace

void daClearTins() {
    gmLastTriangle = nullptr;
    seClearTinSelections();
    tnDeleteAllTins();
    // Cleared a second time, so that a triangle remembered during the calls above cannot outlive
    // its TIN.
    gmLastTriangle = nullptr;
    egClearEdgeHash();
    egFreeEdgePool();
    bhiEraseExtrapolationPolygon();
}

// Sections are deleted by kind: 0 here with the solids, 1 with the 3D mesh, 2 with the 3D grid.
void daClearSolids() {
    soDeleteAllSolids();
    xsDeleteXSectionsOfKind(0);
}

void daiDelete2DMesh() {
    // Conditions and flux strings point at the nodes about to go.
    spDeleteAllSeep2DBCs();
    daiCall(daDeleteHooks.obClearObjectLinks, 0);
    // daNewProject resets this too, but a reader may call this deleter on its own, so it cannot
    // rely on that.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    seClearMeshSelections(MODULE_2DMESH);
    daiDeleteMesh(&me2DMesh);
}

void daiDelete3DMesh() {
    daiCall(daDeleteHooks.obClearObjectLinks, 2);
    fwDeleteModel();
    seClearMeshSelections(MODULE_3DMESH);
    fwDeleteAllReaches();
    mdiFreeEdgeList();
    // Needs the boundary pointers still in the header, so it precedes daiDeleteMesh.
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    daiDeleteMesh(&me3DMesh);
    xsDeleteXSectionsOfKind(1);
    // Owner 0 is the 3D mesh and 1 the 3D grid: isosurfaces taken from the grid survive the
    // deletion of the mesh.
    if (isIsoSurfaceOwner() == 0) isClearIsoSurfaces();
}

void daiDelete2DGrid() {
    daiCall(daDeleteHooks.obClearObjectLinks, 1);
    seClearGridSelections(7);
    // Counted while the grid is still whole; noFreeGridNodes needs the node count after the cells
    // are gone.
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    gdiFreeGridCells(false);
    daiDeleteGridDataSets(&gd2DGrid);
    noFreeGridNodes(&gd2DGrid, nodes);
    std::free(gd2DGrid.nodeElevations);
    // Nulled so that the header reset below finds no pointer to freed memory.
    gd2DGrid.nodeElevations = nullptr;
    mlFreeMaterialzoneList(&gd2DGrid.materialZones, &gd2DGrid.materialZoneCount);
    daiCall(daDeleteHooks.gdFreeGridDisplayLists, 7);
    arFreeGridArrows(0);
    daiResetGridHeader(&gd2DGrid, fdRead2DGridDefaults);
}

void daiDelete3DGrid() {
    daiCall(daDeleteHooks.obClearObjectLinks, 3);
    // The models built on the grid go first, while its cells and nodes still exist.
    mfDeleteModel();
    mpDeleteModel();
    mtDeleteModel();
    fnClearInactiveValues();
    seClearGridSelections(10);
    ewResetEditWindow();
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    gdiFreeGridCells(true);
    daiDeleteGridDataSets(&gd3DGrid);
    // The dimensions count cells, and each direction has one more node than cells: 10 x 8 x 3
    // cells give 11 x 9 x 4 = 396 nodes.
    noFreeGridNodes(&gd3DGrid, (ni + 1) * (nj + 1) * (nk + 1));
    gdFreeGridBoundaryTrilists(&gd3DGrid);
    gdFree3DGridShell();
    gdInvalidate3DGridLayerBoundaryList();
    gdFreeGridDisplayArrays(3);
    daiCall(daDeleteHooks.gdFreeGridDisplayLists, 10);
    mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
    xsDeleteXSectionsOfKind(2);
    arFreeGridArrows(1);
    daiResetGridHeader(&gd3DGrid, fdRead3DGridDefaults);
    // Whether or not a slice was shown, what it drew and framed was the old
    // grid's: the next grid's slice is built and measured anew.
    orInvalidateOrthoSlice();
    if (orthoMode) {
        orFreeOrthoSliceBuffer();
        orForgetSliceNumbers();
        // Set before the controls are updated, so that they are refreshed with the slice already
        // off.
        orthoMode = 0;
        orUpdateOrthoControls(0);
    }
    if (isIsoSurfaceOwner() == 1) isClearIsoSurfaces();
    ptDeleteModpathParticleSets();
}

// Has to run before a reader calls a deleter through the table; running it again only stores the
// same pointers.
void daConnectObjectDeleters() {
    daObjectDeleters.daDelete2DMesh = daiDelete2DMesh;
    daObjectDeleters.daDelete3DMesh = daiDelete3DMesh;
    daObjectDeleters.daDelete2DGrid = daiDelete2DGrid;
    daObjectDeleters.daDelete3DGrid = daiDelete3DGrid;
}

void daDeleteAllCoverages() {
    if (feHasFeatureObjects()) feResetCoverages();
}

void daNewProject() {
    gmLastTriangle = nullptr;
    meLastHitSubTriangle = SubTriangle{nullptr, 0};

    // The angles and the three view flags describe the same plan view and must change together,
    // before the matrix is built from them.
    vwView.theta = 0.0;
    vwView.alpha = 90.0;
    vwView.planView = 1;
    vwView.frontView = 0;
    vwView.sideView = 0;
    vwBuildViewMatrix();
    // Framing measures the graphics window; without one (a batch run)
    // there is nothing to frame.
    if (tkGetWindowHandle(0)) vwFrameImage();

    // Selections go before the objects, so that none is left referring to something freed below.
    seClearAllSelections(0);
    daClearTins();
    bhDeleteAllBoreholes();
    daClearSolids();
    daiDelete2DMesh();
    daiDelete3DMesh();
    daiDelete2DGrid();
    daiDelete3DGrid();
    scDeleteAllScatteredDataSets(&sc2DScatterSets);
    scDeleteAllScatteredDataSets(&sc3DScatterSets);
    spDeleteSeep2DData();
    daDeleteAllCoverages();
    if (mwHasMapObjects()) mwDeleteAllMapObjects();
    gdDeleteGridFrame();
    // The image is deleted only when the first hook exists and answers true; daiCall then covers a
    // missing delete hook.
    if (daDeleteHooks.tmImageRegistered && daDeleteHooks.tmImageRegistered()) daiCall(daDeleteHooks.tmDeleteImage);
    daiCall(daDeleteHooks.obFreePlotData);
    // The lists always exist: nearly every transport routine reads them.
    mtRenewSpeciesList();
    mtRenewParameterList();

    axFreePlotAxes();
    // Takes the sections left over after the solid, mesh and grid deleters removed their own
    // kinds.
    xsDeleteAllXSections();
    // Asks for no owner, unlike the 3D mesh and 3D grid deleters.
    isFreeIsoSurfaces();
    mlDeleteMaterialList();
    dxFreeDXFData();
    ftFreeFont();
    ptDeleteAllParticleSets();
    // Stays last, when the deleters above have finished with anything drawn from the pools.
    gmFreeAllPools();
}
