// Every entry of every hook table, by name, and whether it is filled now.
// A table that gains an entry fails to compile here until the entry is
// listed (the size checks), so the wiring test cannot miss one.
#include "hook_entries.h"

#include "app/data_menus.h"
#include "app/delete_selection.h"
#include "ui/common/settings_hooks.h"
#include "app/shared_menus.h"
#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/common/selection_hooks.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/common/view_hooks.h"
#include "data/display/display_hooks.h"
#include "data/tin/triangulate.h"
#include "data/models/model_menu_hooks.h"
#include "data/files/file_hooks.h"
#include "data/files/object_deleters.h"
#include "foundation/file_names.h"
#include "foundation/program_hooks.h"
#include "foundation/questions.h"
#include "work/interp/natnb/natnb.h"
#include "work/interp/scatter/interp_object.h"
#include "ui/interp/scatter/interp_script.h"
#include "ui/files/new_project.h"
#include "work/map/togrid/map_to_grid.h"
#include "ui/map/togrid/map_to_grid_ui.h"
#include "work/media/flow/flow_generate.h"
#include "work/mesh/edit/merge_split.h"
#include "work/mesh/polymesh/polymesh.h"
#include "data/mesh/mesh.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"
#include "render/scene/legends.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/rt_image.h"
#include "ui/series/plot_window.h"
#include "toolkit/clipboard/clipboard.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/display/vector/arrows_ui.h"
#include "ui/display/iso/iso_ui.h"

namespace zuvtest {

namespace {

// Turns one member of a hook table into a HookEntry whose name is the source text of both
// arguments: ENTRY(rdHooks, gnCheckAbort) gives "rdHooks.gnCheckAbort". The macro is needed
// because only the preprocessor can make the text and the expression from one spelling, so the two
// cannot drift apart and a renamed member stops the build. kNotYetBuilt and the wiring test look
// entries up by this exact text, dot included, so renaming a table or a member means changing it
// there too.
#define ENTRY(table, member) HookEntry{#table "." #member, table.member != nullptr}

// These checks measure a table in pointers, which works because its entries are pointers of one
// size with no padding between them. With 8-byte pointers RenderHooks must take 5 * 8 = 40 bytes;
// a sixth entry makes it 48 and the build stops with the message. After adding the entry to the
// list in hookEntries, raise the number here to match. Raising the number alone would silence the
// check and leave the new entry untested.
static_assert(sizeof(RenderHooks) == 5 * sizeof(void*), "list the new entries of rdHooks below");
// Five single entries, listed with ENTRY, and three view steps for each kind. A fourth step would
// trip this check and the one on RdViewSteps. A new kind raises both sides by three pointers, so
// it passes here and its steps have to be added to viewSteps by hand.
static_assert(sizeof(RdObjectHooks) == (5 + 3 * RD_KIND_COUNT) * sizeof(void*), "list the new entries of rdObjectHooks below");
static_assert(sizeof(DpSceneHooks) == 2 * sizeof(void*), "list the new entries of dpHooks below");
static_assert(sizeof(RdViewSteps) == 3 * sizeof(void*), "list the new view steps below");
// Unlike the tables listed member by member, a scene slot gives one entry for its three pointers,
// and draw alone decides it. A new pointer in the struct stops the build so that someone decides
// whether the slot can count as filled without it.
static_assert(sizeof(DpSceneDrawer) == 3 * sizeof(void*), "say below when a scene slot counts as filled");
// Four pointers make one entry here, decided by shown and draw together. The other two may be null
// without the legend being reported.
static_assert(sizeof(DpSymbolLegend) == 4 * sizeof(void*), "say below when a symbol legend counts as filled");
static_assert(sizeof(SettingsHooks) == 10 * sizeof(void*), "list the new entries of gsSettingsHooks below");
static_assert(sizeof(AxHooks) == 2 * sizeof(void*), "list the new entries of axHooks below");
static_assert(sizeof(ClipboardHooks) == 1 * sizeof(void*), "list the new entries of cbHooks below");
static_assert(sizeof(ShadedRenderHooks) == 11 * sizeof(void*), "list the new entries of sdHooks below");
// Of the four pointers of a group, shade and hiddenLines decide the one entry it gets; the other
// two are not looked at.
static_assert(sizeof(SdSceneGroupEntry) == 4 * sizeof(void*), "say below when a shading group counts as filled");
static_assert(sizeof(RtTiffHooks) == 4 * sizeof(void*), "list the new entries of rtTiffHooks below");
static_assert(sizeof(RtConvertHooks) == 1 * sizeof(void*), "list the new entries of rtConvertHooks below");
static_assert(sizeof(PlotWindowHooks) == 1 * sizeof(void*), "list the new entries of obHooks below");
static_assert(sizeof(MapMeshHooks) == 2 * sizeof(void*), "list the new entries of feMeshHooks below");
static_assert(sizeof(MyMeshHooks) == 11 * sizeof(void*), "list the new entries of myMeshHooks below");
static_assert(sizeof(MeEditHooks) == 3 * sizeof(void*), "list the new entries of meEditHooks below");
// One of these six, gdFreeGridDisplayLists, is named in kNotYetBuilt and is expected to be empty.
// It still has to be listed below: without it the wiring test would report the name as one that no
// table has.
static_assert(sizeof(DaDeleteHooks) == 6 * sizeof(void*), "list the new entries of daDeleteHooks below");
static_assert(sizeof(DaFileHooks) == 5 * sizeof(void*), "list the new entries of daFileHooks below");
static_assert(sizeof(DaSelectionHooks) == 7 * sizeof(void*), "list the new entries of daSelectionHooks below");
static_assert(sizeof(FwCanalHooks) == 5 * sizeof(void*), "list the new entries of fwCanalHooks below");
static_assert(sizeof(DaObjectDeleters) == 4 * sizeof(void*), "list the new entries of daObjectDeleters below");
static_assert(sizeof(DaViewHooks) == 8 * sizeof(void*), "list the new entries of daViewHooks below");
static_assert(sizeof(DaDisplayHooks) == 3 * sizeof(void*), "list the new entries of daDisplayHooks below");
static_assert(sizeof(TnDrawHooks) == 11 * sizeof(void*), "list the new entries of tnDrawHooks below");
static_assert(sizeof(DaModelMenuHooks) == 2 * sizeof(void*), "list the new entries of daModelMenuHooks below");
static_assert(sizeof(GnFileDialogs) == 2 * sizeof(void*), "list the new entries of gnFileDialogs below");
static_assert(sizeof(GnQuestionDialogs) == 6 * sizeof(void*), "list the new entries of gnQuestionDialogs below");
static_assert(sizeof(GnProgramHooks) == 3 * sizeof(void*), "list the new entries of gnProgramHooks below");
static_assert(sizeof(ScInterpHooks) == 2 * sizeof(void*), "list the new entries of scInterpHooks below");
static_assert(sizeof(NbHooks) == 1 * sizeof(void*), "list the new entries of nbHooks below");
static_assert(sizeof(FnDataSetHooks) == 2 * sizeof(void*), "list the new entries of fnHooks below");
static_assert(sizeof(FnRefreshHooks) == 2 * sizeof(void*), "list the new entries of fnRefreshHooks below");
static_assert(sizeof(FnObjectHooks) == 2 * sizeof(void*), "list the new entries of fnObjectHooks below");
static_assert(sizeof(MlHooks) == 2 * sizeof(void*), "list the new entries of mlHooks below");
static_assert(sizeof(FlowViewHooks) == 2 * sizeof(void*), "list the new entries of flViewHooks below");
// Measured in rows, not pointers, since the table is two arrays with different row types. The
// check fires when a member is added beside rows and extras. A new entry inside a row type, or a
// new kind, changes both sides alike, so the test for a filled row and the name arrays below are
// then to be looked at by hand.
static_assert(sizeof(GsDeleteHooks) == sizeof(GsDeleteRow) * GS_DELETE_KIND_COUNT +
                  sizeof(GsExtraDeleteRow) * GS_DELETE_EXTRA_COUNT,
              "list the new entries of gsDeleteHooks below");
// Ten Delete All entries and ten Display Options entries, one of each per module menu index, and
// three single ones listed with ENTRY. The tens are the same number as the bound of the module
// loop in hookEntries, so they change together.
static_assert(sizeof(GsSharedMenuHooks) == (10 + 10 + 3) * sizeof(void*),
              "list the new entries of gsSharedMenuHooks below");

// Indexed by delete kind, so the order must be that of the kinds: position 2 gives
// "gsDeleteHooks.rows[TINS]". The compiler refuses a name too many, but with one too few the last
// element is a null pointer, which cannot be joined to a string, so a new kind needs its name here
// at the same position.
const char* const kDeleteKinds[GS_DELETE_KIND_COUNT] = {"VERTICES", "TRIANGLES", "TINS", "BOREHOLES", "CONTACTS", "SEGMENTS", "SOLIDS", "CROSS_SECTIONS", "3DMESH_ELEMENTS", "3DMESH_BCS", "2DMESH_NODES", "3DMESH_NODES", "2DMESH_ELEMENTS", "MATERIAL_ZONES", "2DSCATTER_SETS", "3DSCATTER_SETS", "FEATURE_POINTS", "ARCS", "POLYGONS"};
// The same rule for the extra rows: one name per row, in the order of gsDeleteHooks.extras.
const char* const kDeleteExtras[GS_DELETE_EXTRA_COUNT] = {"LINE_VERTICES", "LINES", "SHAPES", "TEXTS", "CANAL_REACHES"};

}  // namespace

// Takes a snapshot of the global tables at the moment of the call: each flag is a copied bool, so
// a hook connected later does not show in a list already made. The wiring test therefore calls it
// from a step that runs once the program's window is up; called before start-up has connected the
// tables it would report their entries as empty. The caller owns the result and may change it, as
// the test does when it clears one flag to see the comparison react.
std::vector<HookEntry> hookEntries() {
    // The tables whose members have names of their own are spelled out here, since C++ offers no
    // way to walk the members of a struct. The table's name in front is needed to tell entries
    // apart: drawElement is in both myMeshHooks and meEditHooks, and meshNodeList in both rdHooks
    // and fnObjectHooks. Tables that are arrays are added by the loops further down.
    std::vector<HookEntry> e = {
        ENTRY(rdHooks, gnCheckAbort),
        ENTRY(rdHooks, tkRequestRedraw),
        ENTRY(rdHooks, meshNodeList),
        ENTRY(rdHooks, meshElementList),
        ENTRY(rdHooks, tmSceneExtentsMatchImage),
        ENTRY(rdObjectHooks, gridFrame),
        ENTRY(rdObjectHooks, worldToGridFrame),
        ENTRY(rdObjectHooks, gridFrameToWorld),
        ENTRY(rdObjectHooks, takePreviousView),
        ENTRY(rdObjectHooks, valueRange),
        ENTRY(dpHooks, setLayerName),
        ENTRY(dpHooks, endPass),
        ENTRY(gsSettingsHooks, getStartDirectory),
        ENTRY(gsSettingsHooks, setGeometricTolerances),
        ENTRY(gsSettingsHooks, loadView),
        ENTRY(gsSettingsHooks, applyView),
        ENTRY(gsSettingsHooks, fdRead2DGridDefaults),
        ENTRY(gsSettingsHooks, fdRead3DGridDefaults),
        ENTRY(gsSettingsHooks, fdReadGridCreationDefaults),
        ENTRY(gsSettingsHooks, fdWriteGridCreationDefaults),
        ENTRY(gsSettingsHooks, obInitPlotDefaults),
        ENTRY(gsSettingsHooks, daInitFileFilters),
        ENTRY(axHooks, dxfExporting),
        ENTRY(axHooks, dxWriteTriListEdges),
        ENTRY(cbHooks, drawScene),
        ENTRY(sdHooks, renderScene),
        ENTRY(sdHooks, rayTrace),
        ENTRY(sdHooks, writeCanvasToTiff),
        ENTRY(sdHooks, drapedImage),
        ENTRY(sdHooks, textureCoordinates),
        ENTRY(sdHooks, currentMapImage),
        ENTRY(sdHooks, textureColor),
        ENTRY(sdHooks, imageBehindScene),
        ENTRY(sdHooks, gridOrientationSymbols),
        ENTRY(sdHooks, mapOverlays),
        ENTRY(sdHooks, releaseFlowTraces),
        ENTRY(obHooks, displayAllPlots),
        ENTRY(feMeshHooks, myMapToMeshDialog),
        ENTRY(feMeshHooks, myConvertMapToMesh),
        ENTRY(myMeshHooks, walkToPoint),
        ENTRY(myMeshHooks, findElementContainingPoint),
        ENTRY(myMeshHooks, evaluateZInSubTriangle),
        ENTRY(myMeshHooks, showPrompt),
        ENTRY(myMeshHooks, clearGraphicsWindow),
        ENTRY(myMeshHooks, deleteMesh),
        ENTRY(myMeshHooks, drawNode),
        ENTRY(myMeshHooks, drawPolystructs),
        ENTRY(myMeshHooks, mergeAllTriangles),
        ENTRY(myMeshHooks, drawElement),
        ENTRY(myMeshHooks, eraseElement),
        ENTRY(meEditHooks, drawElement),
        ENTRY(meEditHooks, eraseElement),
        ENTRY(meEditHooks, drawNode),
        ENTRY(daDeleteHooks, gdFreeGridDisplayLists),
        ENTRY(daDeleteHooks, obClearObjectLinks),
        ENTRY(daDeleteHooks, tmImageRegistered),
        ENTRY(daDeleteHooks, tmDeleteImage),
        ENTRY(daDeleteHooks, obFreePlotData),
        ENTRY(daDeleteHooks, obDeleteAllGageData),
        ENTRY(daFileHooks, daReadImageRegistrationFile),
        ENTRY(daFileHooks, obImportGageFile),
        ENTRY(daFileHooks, obImportMT3DWellFile),
        ENTRY(daFileHooks, gsInitializeGlobalVariables),
        ENTRY(daFileHooks, tmWriteImageRegistrationFile),
        ENTRY(daSelectionHooks, seClearAllSelections),
        ENTRY(daSelectionHooks, seForgetTin),
        ENTRY(daSelectionHooks, seForgetScatterSet),
        ENTRY(daSelectionHooks, seForgetXSection),
        ENTRY(daSelectionHooks, seForgetSolid),
        ENTRY(daSelectionHooks, seForgetBoreholes),
        ENTRY(daSelectionHooks, seComputeTinIconPoints),
        ENTRY(fwCanalHooks, seRemoveCanalReachFromSelecteds),
        ENTRY(fwCanalHooks, seRemoveCanalReachNodeFromSelecteds),
        ENTRY(fwCanalHooks, seClearSelectedCanalReaches),
        ENTRY(fwCanalHooks, seClearSelectedCanalReachNodes),
        ENTRY(fwCanalHooks, fwAbandonReachString),
        ENTRY(daObjectDeleters, daDelete2DMesh),
        ENTRY(daObjectDeleters, daDelete3DMesh),
        ENTRY(daObjectDeleters, daDelete2DGrid),
        ENTRY(daObjectDeleters, daDelete3DGrid),
        ENTRY(daViewHooks, vwFrameImage),
        ENTRY(daViewHooks, vwComputeSceneExtents),
        ENTRY(daViewHooks, vwSceneDiagonal),
        ENTRY(daViewHooks, vwRotateNormal),
        ENTRY(daViewHooks, vwTransformPoint),
        ENTRY(daViewHooks, zMagnification),
        ENTRY(daViewHooks, orEnterOrthoMode),
        ENTRY(daViewHooks, orUpdateOrthoControls),
        ENTRY(daDisplayHooks, arCreateArrows),
        ENTRY(daDisplayHooks, isUpdateIsoSurfaces),
        ENTRY(daDisplayHooks, cnInitContourIntervals),
        ENTRY(tnDrawHooks, setMaterialColor),
        ENTRY(tnDrawHooks, drawTriangle),
        ENTRY(tnDrawHooks, drawTriangleVertices),
        ENTRY(tnDrawHooks, drawVertexSymbol),
        ENTRY(tnDrawHooks, eraseTriangle),
        ENTRY(tnDrawHooks, eraseTrianglesAtVertex),
        ENTRY(tnDrawHooks, drawVertexEdge),
        ENTRY(tnDrawHooks, drawVertex),
        ENTRY(tnDrawHooks, redrawTriangle),
        ENTRY(tnDrawHooks, redrawTrianglesAtVertex),
        ENTRY(tnDrawHooks, flush),
        ENTRY(daModelMenuHooks, mfUpdateMenu),
        ENTRY(daModelMenuHooks, mtUpdateMenu),
        ENTRY(gnFileDialogs, open),
        ENTRY(gnFileDialogs, save),
        ENTRY(gnQuestionDialogs, selectOption),
        ENTRY(gnQuestionDialogs, inputReal),
        ENTRY(gnQuestionDialogs, inputRealInline),
        ENTRY(gnQuestionDialogs, inputLong),
        ENTRY(gnQuestionDialogs, inputString),
        ENTRY(gnQuestionDialogs, inputName),
        ENTRY(gnProgramHooks, hasFrame),
        ENTRY(gnProgramHooks, hasGraphicsWindow),
        ENTRY(gnProgramHooks, exitProgram),
        ENTRY(nbHooks, showInsertionWindow),
        ENTRY(scInterpHooks, scInterpolateToObjectDialog),
        ENTRY(scInterpHooks, scWriteInterpolationScript),
        ENTRY(fnHooks, obForgetDataSet),
        ENTRY(fnHooks, obUpdateObservationDataSetLinks),
        ENTRY(fnRefreshHooks, mcGetContourDataRange),
        ENTRY(fnRefreshHooks, mtActiveByIcbund),
        ENTRY(fnObjectHooks, meshNodeList),
        ENTRY(fnObjectHooks, meshElementList),
        ENTRY(mlHooks, freeTexture),
        ENTRY(mlHooks, elDeleteElementWithNodes),
        ENTRY(flViewHooks, transform),
        ENTRY(flViewHooks, screenMapping),
        ENTRY(gsSharedMenuHooks, openModelChecker),
        ENTRY(gsSharedMenuHooks, closeModelChecker),
        ENTRY(gsSharedMenuHooks, invalidateShadedScene),
        ENTRY(rtTiffHooks, begin),
        ENTRY(rtTiffHooks, putRow),
        ENTRY(rtTiffHooks, putRows),
        ENTRY(rtTiffHooks, end),
        ENTRY(rtConvertHooks, buildTransferTable),
    };
    // The bound is the group count itself, so a new group is checked without an edit here, and it
    // counts as empty until it is connected. The std::string around the literal makes + join text;
    // two plain C strings cannot be added.
    for (int g = 0; g < RT_GROUP_COUNT; ++g)
        e.push_back({std::string("rtConvertGroups[") + rtConvertGroupName(g) + "]", rtConvertGroups[g] != nullptr});
    // The render core's slots, by name. A scene slot counts as filled when it
    // has a drawer, a symbol legend when it can draw; the view steps are
    // listed one by one, since a kind needs only some of them.
    for (int s = 0; s < DP_SLOT_COUNT; ++s)
        e.push_back({std::string("dpSceneDrawers[") + dpSceneSlotName(s) + "]", dpSceneDrawers[s].draw != nullptr});
    // Each element is itself the pointer, so there is no member to choose: every step up to
    // VW_STEP_COUNT has to be connected or be named in kNotYetBuilt.
    for (int s = 0; s < VW_STEP_COUNT; ++s)
        e.push_back({std::string("vwExtentsSteps[") + vwExtentsStepName(s) + "]", vwExtentsSteps[s] != nullptr});
    // Both halves are required: a legend with draw set and shown null is reported as empty.
    for (int s = 0; s < DP_SYMBOL_LEGEND_COUNT; ++s)
        e.push_back({std::string("dpSymbolLegends[") + dpSymbolLegendName(s) + "]",
                     dpSymbolLegends[s].shown && dpSymbolLegends[s].draw});
    for (int s = 0; s < DP_COLOR_LEGEND_COUNT; ++s)
        e.push_back({std::string("dpColorLegendSources[") + dpColorLegendName(s) + "]",
                     dpColorLegendSources[s] != nullptr});
    // A row here is a demand that the step be connected, and a step without a row is not checked
    // at all. projectScreenPositions is asked of the two mesh kinds only; a row for it under
    // RD_KIND_TINS would make the test fail for as long as that pointer stays null.
    const struct {
        // Used only to make the name, so it must be the same kind as in the row's own pointer
        // expression, or a missing step would be reported under another kind.
        int kind;
        // Typed by hand and not tied to the member by the compiler, unlike the names ENTRY makes,
        // so a renamed step needs its text changed as well.
        const char* step;
        bool filled;
    } viewSteps[] = {
        {RD_KIND_TINS, "cull", rdObjectHooks.kinds[RD_KIND_TINS].cull != nullptr},
        {RD_KIND_TINS, "markAllOnScreen", rdObjectHooks.kinds[RD_KIND_TINS].markAllOnScreen != nullptr},
        {RD_KIND_GRID_2D, "cull", rdObjectHooks.kinds[RD_KIND_GRID_2D].cull != nullptr},
        {RD_KIND_GRID_2D, "markAllOnScreen", rdObjectHooks.kinds[RD_KIND_GRID_2D].markAllOnScreen != nullptr},
        {RD_KIND_GRID_3D, "cull", rdObjectHooks.kinds[RD_KIND_GRID_3D].cull != nullptr},
        {RD_KIND_GRID_3D, "markAllOnScreen", rdObjectHooks.kinds[RD_KIND_GRID_3D].markAllOnScreen != nullptr},
        {RD_KIND_MESH_2D, "cull", rdObjectHooks.kinds[RD_KIND_MESH_2D].cull != nullptr},
        {RD_KIND_MESH_2D, "markAllOnScreen", rdObjectHooks.kinds[RD_KIND_MESH_2D].markAllOnScreen != nullptr},
        {RD_KIND_MESH_2D, "projectScreenPositions", rdObjectHooks.kinds[RD_KIND_MESH_2D].projectScreenPositions != nullptr},
        {RD_KIND_MESH_3D, "cull", rdObjectHooks.kinds[RD_KIND_MESH_3D].cull != nullptr},
        {RD_KIND_MESH_3D, "markAllOnScreen", rdObjectHooks.kinds[RD_KIND_MESH_3D].markAllOnScreen != nullptr},
        {RD_KIND_MESH_3D, "projectScreenPositions", rdObjectHooks.kinds[RD_KIND_MESH_3D].projectScreenPositions != nullptr},
    };
    // The pieces are joined to read like the expression in the code, the kind's name standing
    // where the index would be and the step after the dot.
    for (const auto& v : viewSteps)
        e.push_back({std::string("rdObjectHooks.kinds[") + rdViewKindName(v.kind) + "]." + v.step, v.filled});
    // A kind's delete row counts as filled when it can say whether something
    // is selected and delete it; its other entries serve some kinds only.
    for (int k = 0; k < GS_DELETE_KIND_COUNT; ++k) {
        const GsDeleteRow& r = gsDeleteHooks.rows[k];
        // A row half connected is reported as empty: with selected set and remove null the flag is
        // false.
        e.push_back({std::string("gsDeleteHooks.rows[") + kDeleteKinds[k] + "]", r.selected && r.remove});
    }
    // The extra rows have their own type and array, so they need a loop of their own, with the
    // same rule for a filled row.
    for (int k = 0; k < GS_DELETE_EXTRA_COUNT; ++k) {
        const GsExtraDeleteRow& r = gsDeleteHooks.extras[k];
        e.push_back({std::string("gsDeleteHooks.extras[") + kDeleteExtras[k] + "]", r.selected && r.remove});
    }
    // Delete All and Display Options by module menu index. Select All is by
    // tool and most tools never have one, so it is left to its own tests.
    for (int m = 0; m < 10; ++m) {
        // Modules appear by number, as in "gsSharedMenuHooks.deleteAll[3]", so a reported index
        // has to be looked up among the module menu indices. No std::string is needed around the
        // literal, because std::to_string already returns one.
        e.push_back({"gsSharedMenuHooks.deleteAll[" + std::to_string(m) + "]", gsSharedMenuHooks.deleteAll[m] != nullptr});
        // An entry of its own, so a module with Delete All but no Display Options is reported for
        // the missing one only.
        e.push_back({"gsSharedMenuHooks.displayOptions[" + std::to_string(m) + "]",
                     gsSharedMenuHooks.displayOptions[m] != nullptr});
    }
    // The groups of the rendered pictures, by name: one counts as filled
    // when it shades and stores its hidden lines.
    for (int g = 0; g < SD_GROUP_COUNT; ++g)
        e.push_back({std::string("sdSceneGroups[") + sdSceneGroupName(g) + "]",
                     sdSceneGroups[g].shade != nullptr && sdSceneGroups[g].hiddenLines != nullptr});
    // The order of the list is the order in which the wiring test reports empty entries, since
    // compareWiring walks it from front to back; whether the test passes does not depend on it.
    return e;
}

#undef ENTRY

}  // namespace zuvtest
