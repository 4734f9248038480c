/*
 * Fills the hook tables through which lower tiers call the interface, partly by direct assignment
 * and partly by running the subsystems' own connect functions. zuvConnectSubsystems is the root:
 * gsConnectShell goes first and runs zuvConnectUpkeep on its way, the other subsystems follow, and
 * zuvConnectScene and zuvConnectShading close the list. The functions take and return nothing, so
 * their whole effect lies in global state. The lambdas stored here capture nothing and look at
 * globals such as vwView, tnActiveTin and tinDisplay when a hook is called, not when it is
 * connected.
 */
#include "ui/models/checker/model_runs_window.h"
#include "app/wiring.h"

#include "app/delete_selection.h"
#include "app/settings/settings.h"
#include "app/shell.h"
#include "data/common/view_hooks.h"
#include "data/display/display_hooks.h"
#include "data/files/file_hooks.h"
#include "data/models/model_menu_hooks.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "toolkit/drawing/draw.h"
#include "ui/common/item_draw.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "render/scene/scene_extents.h"
#include "ui/files/file_filters.h"
#include "ui/files/new_project.h"
#include "ui/geology/sections/section_commands.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/geology/solids/solid_commands.h"
#include "ui/grid/display/grid_dialogs.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_connect.h"
#include "ui/interp/natnb/nb_window.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "ui/map/map_conversions_connect.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "ui/models/checker/checker_window.h"
#include "ui/models/femwater/femwater_menu.h"
#include "data/models/femwater/canals/canal_network.h"
#include "ui/models/femwater/canals/reach_tool.h"
#include "ui/select/selection/canal_selection.h"
#include "ui/models/seep2d/seep2d.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/models/mt3d/mt3d_options.h"
#include "render/render_hooks.h"
#include "ui/select/select_connect.h"
#include "ui/series/observation/observation_connect.h"
#include "ui/tin/tin_connect.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "ui/mesh/edit/patch_commands.h"
#include "toolkit/toolkit.h"
#include "toolkit/services/file_dialogs.h"
#include "render/view/view.h"
#include "ui/common/settings_hooks.h"
#include "ui/datasets/material_scene.h"
#include "ui/display/scene_items.h"
#include "ui/geology/boreholes/borehole_scene.h"
#include "ui/geology/sections/section_scene.h"
#include "ui/geology/solids/solid_scene.h"
#include "ui/grid/display/grid_scene.h"
#include "ui/interp/scatter/scatter_scene.h"
#include "ui/map/map_scene.h"
#include "ui/mesh/display/mesh_scene.h"
#include "ui/models/femwater/display/femwater_scene.h"
#include "ui/models/modflow/display/modflow_scene.h"
#include "ui/models/modpath/modpath_scene.h"
#include "ui/models/mt3d/display/mt3d_scene.h"
#include "ui/tin/tin_scene.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/display/iso/iso_shade.h"
#include "ui/geology/boreholes/borehole_shade.h"
#include "ui/geology/sections/section_shade.h"
#include "ui/geology/solids/solid_shade.h"
#include "ui/display/raytrace/opacity_curve.h"
#include "ui/grid/display/grid_shade.h"
#include "ui/interp/scatter/scatter_symbols.h"
#include "ui/map/drawing/drawing_overlays.h"
#include "ui/mesh/display/mesh_shade.h"
#include "ui/models/modpath/particles/pathline_shade.h"
#include "ui/tin/tin_shade.h"

// The upkeep hooks have no call of their own in this list, because gsConnectShell already runs
// zuvConnectUpkeep. A connect function takes effect only if it is called from here or from
// something called here; nothing registers itself.
void zuvConnectSubsystems() {
    gsConnectShell();
    toolkitConnect();
    renderConnect();
    gsConnectSettings();
    seConnectSelection();
    mediaConnect();
    rtConnectOpacityCurve();
    meshConnect();
    meEditConnect();
    mdConnectMeshDisplayDialogs();
    myConnectMeshGeneration();
    mpConnectElementPatches();
    gdConnectGrids();
    gdConnectGridDisplayDialogs();
    tnConnectEditing();
    ouInstallFileFilters();
    scConnectScatter();
    nbConnectInterface();
    bhConnectBoreholes();
    soConnectSolids();
    mapConversionsConnect();
    feConnectFeatureEdit();
    dpConnectFeatureDisplay();
    xsConnectSections();
    spConnect();
    fwConnectFemwater();
    cnConnectContours();
    mtConnectDisplay();
    obConnectObservations();
    gnConnectModelChecker();
    gnConnectModelRuns();
    zuvConnectScene();
    zuvConnectShading();
}

// The names on both sides of these assignments are mostly the same: the left one is the table's
// entry, the right one the function that serves it. A renamed function therefore needs its entry
// here changed, while callers of the hook stay as they are.
void zuvConnectUpkeep() {
    seConnectUpkeep();
    // These entries let the canal code take reaches and nodes out of the selection without
    // depending on the selection's own header.
    fwCanalHooks.seRemoveCanalReachFromSelecteds = seRemoveCanalReachFromSelecteds;
    fwCanalHooks.seRemoveCanalReachNodeFromSelecteds = seRemoveCanalReachNodeFromSelecteds;
    fwCanalHooks.seClearSelectedCanalReaches = seClearSelectedCanalReaches;
    fwCanalHooks.seClearSelectedCanalReachNodes = seClearSelectedCanalReachNodes;
    fwCanalHooks.fwAbandonReachString = fwAbandonReachString;
    daConnectObjectDeleters();
    daViewHooks.vwFrameImage = vwFrameImage;
    daViewHooks.vwComputeSceneExtents = vwComputeSceneExtents;
    daViewHooks.vwSceneDiagonal = vwSceneDiagonal;
    daViewHooks.vwRotateNormal = vwRotateNormal;
    daViewHooks.vwTransformPoint = vwTransformPoint;
    // The magnification is handed over as a function, so each call reads the view's present value.
    // A number copied here would stay at what it was during start-up.
    daViewHooks.zMagnification = [] { return vwView.zMagnification; };
    daViewHooks.orEnterOrthoMode = orEnterOrthoMode;
    daViewHooks.orUpdateOrthoControls = orUpdateOrthoControls;
    daDisplayHooks.arCreateArrows = arCreateArrows;
    daDisplayHooks.isUpdateIsoSurfaces = isUpdateIsoSurfaces;
    daDisplayHooks.cnInitContourIntervals = cnInitContourIntervals;
    // A null TIN is allowed and gives colour 1; only a real one is passed on to
    // dpiTinMaterialColor.
    tnDrawHooks.setMaterialColor = [](const Tin* tin) { rdSetColor(tin ? dpiTinMaterialColor(tin) : 1); };
    tnDrawHooks.drawTriangle = dpDrawTriangle;
    tnDrawHooks.drawTriangleVertices = dpDrawTriangleVertices;
    tnDrawHooks.drawVertexSymbol = dpDrawVertexSymbol;
    tnDrawHooks.eraseTriangle = dpEraseTriangle;
    tnDrawHooks.eraseTrianglesAtVertex = dpEraseTrianglesAtVertex;
    // The hook receives two vertices and no TIN, so the colour is taken from the active TIN.
    // Colour and line style are set before the edge is drawn, so the edge does not take over
    // whatever an earlier drawing call left.
    tnDrawHooks.drawVertexEdge = [](const TinVertex* a, const TinVertex* b) {
        drSetColor(dpiTinMaterialColor(tnActiveTin));
        drSetLineStyle(0, 1);
        dpDrawVertexEdge(a, b);
    };
    tnDrawHooks.drawVertex = [](const TinVertex* v) {
        // The style is picked for each vertex from its locked flag, and its address is taken from
        // tinDisplay at that moment, so a changed display option shows at the next vertex drawn.
        dpApplyDisplayStyle(v->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
        dpDrawVertex(v);
    };
    tnDrawHooks.redrawTriangle = dpRedrawTriangle;
    tnDrawHooks.redrawTrianglesAtVertex = dpRedrawTrianglesAtVertex;
    tnDrawHooks.flush = drFlush;
    daModelMenuHooks.mfUpdateMenu = mfUpdateMenu;
    daModelMenuHooks.mtUpdateMenu = mtUpdateMenu;
}

// Neither gsConnectShell nor zuvConnectUpkeep is called from here. A caller that uses this
// function alone has to connect those tables separately if its code reaches them.
void zuvConnectScene() {
    bhConnectScene();
    tnConnectScene();
    gdConnectScene();
    mdConnectScene();
    soConnectScene();
    xsConnectScene();
    dpConnectDisplayScene();
    scConnectScene();
    feConnectScene();
    mpConnectScene();
    mfConnectScene();
    mtConnectScene();
    fwConnectScene();
    mlConnectScene();
    seConnectScene();
    dxConnectScene();
}

namespace {

// A display option of the 2D mesh or grid changed: their zone lists are
// built again before the next picture.
void invalidateShadedScene() {
    // The hook passes no argument that tells grid from mesh, so both flags are cleared whichever
    // changed. Clearing only marks the lists as out of date; repeated calls before the next
    // picture do no extra building.
    gd2DGridZoneListsValid = 0;
    bd2DMeshListsValid = 0;
}

}  // namespace

void zuvConnectShading() {
    // invalidateShadedScene is local to this file, so this entry is the way other code reaches it.
    gsSharedMenuHooks.invalidateShadedScene = invalidateShadedScene;
    bhConnectShading();
    soConnectShading();
    tnConnectShading();
    xsConnectShading();
    mdConnectShading();
    gdConnectShading();
    scConnectShading();
    isConnectShading();
    ptConnectShading();
    mwConnectShading();
}

// Connects the shell's calls first and ends with zuvConnectUpkeep, so a program that calls only
// this function has both the shell entries and the record upkeep.
void gsConnectShell() {
    gsShellCalls.commandBuilt = gsiCommandBuilt;
    gsShellCalls.redrawGraphicsWindow = gsiRedrawGraphicsWindow;
    gsShellCalls.selectTool = gsiSelectTool;
    gsShellCalls.makeToolCurrent = gsiMakeToolCurrent;
    gsShellCalls.handleToolPaletteButton = gsiHandleToolPaletteButton;
    gsShellCalls.storePendingElevationEdits = gsiStorePendingElevationEdits;
    // The wrapper turns an integer-style result into a bool: FALSE becomes false and any other
    // value true. The message pointer is passed through untouched, so the caller's string receives
    // whatever gsSaveDefaults writes.
    gsShellCalls.saveDefaults = [](const char* fileName, std::string* message) {
        return gsSaveDefaults(fileName, message) != FALSE;
    };
    daFileHooks.gsInitializeGlobalVariables = gsInitializeGlobalVariables;
    zuvConnectUpkeep();
}
