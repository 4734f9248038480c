// Every menu command reaches its code here: gsDoMenu picks the current
// module's handler, which sends File, Edit, Display and View to the shared
// handlers and its own popups to its own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/data_menus.h"
#include "app/delete_selection.h"
#include "app/file_menu.h"
#include "work/display/contour/contour.h"
#include "ui/files/new_project.h"
#include "data/files/file_hooks.h"
#include "ui/files/save_dialog.h"
#include "app/settings/settings.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/map/menus/map_popups.h"
#include "data/map/topology/tin_boundary.h"
#include "ui/common/shell_options.h"
#include "ui/common/shell_services.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "work/geology/solids/mesh_materials.h"
#include "ui/geology/solids/solid_commands.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "data/interp/frame/interp_options.h"
#include "ui/interp/frame/interp_dialogs.h"
#include "work/interp/scatter/interp_object.h"
#include "ui/interp/scatter/interp_script.h"
#include "ui/interp/scatter/scatter_convert.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/mesh/edit/node_commands.h"
#include "data/mesh/element_checks.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "ui/mesh/build/triangulate_command.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "ui/mesh/edit/patch_commands.h"
#include "ui/mesh/refine/mesh_refine_command.h"
#include "ui/mesh/build/mesh_build_commands.h"
#include "data/datasets/values.h"
#include "ui/models/femwater/femwater_menu.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/models/modpath/modpath_menu.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "ui/models/checker/checker_window.h"
#include "ui/models/checker/model_runs_window.h"
#include "work/models/runs/model_runs.h"
#include "work/models/check/check_options.h"
#include "platform/system/process.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/scene/scene_extents.h"
#include "render/shading/shaded_render.h"
#include "render/view/view.h"
#include "data/mesh/mesh_options.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "ui/select/info/get_info.h"
#include "ui/select/selection/vertex_commands.h"
#include "data/tin/triangulate.h"
#include "ui/tin/tin_dialogs.h"
#include "ui/select/selection/element_selection.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "ui/models/seep2d/seep2d.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/print/print.h"
#include "foundation/progress.h"
#include "foundation/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

BYTE autoRedraw = 1;

namespace {

// The active TIN's vertices become a new 2D scatter set; the TIN may go.
void gsiTinToScatter() {
    if (!tnActiveTin) {
        gnMessage(mkWarning, "There must be TIN data to perform this operation.");
        return;
    }
    gsStorePendingElevationEdits();
    if (!scConvertTinToData(&tnActiveTin->vertices)) return;
    unsigned char yes = 0;
    gnInquiryYesNo(mkInquiry, "Delete active TIN data?", &yes);
    if (yes) {
        if (tnFirstTin == tnActiveTin && !tnActiveTin->next) {
            daClearTins();
        } else {
            Tin* tin = tnActiveTin;
            tnDeleteTin(&tin);
        }
    }
    tkRequestRedraw(0);
}

// The nodes of the module's mesh (2D mesh module 6, 3D mesh 9) become a new
// scatter set; the mesh may go.
void gsiMeshToScatter(int module) {
    const bool is3D = module == 9;
    NodeList* nodes = is3D ? &me3DMesh.nodes : &me2DMesh.nodes;
    if (!is3D && nodes->count <= 0) {
        gnMessage(mkWarning, "There must be 2D mesh data to perform this operation.");
        return;
    }
    gsStorePendingElevationEdits();
    if (nodes->elevationsEdited) {
        nodes->elevationsEdited = 0;
        unsigned char save = 0;
        gnInquiryYesNo(mkInquiry,
                       is3D ? "The mapped elevation data set for the 3D mesh was edited.  Do you wish to save changes?"
                            : "The mapped elevation data set for the 2D mesh was edited.  Do you wish to save changes?",
                       &save);
        if (save) noStoreMeshElevationsInFunction(nodes, module);
    }
    if (!scConvertNodeListToData()) return;
    unsigned char yes = 0;
    gnInquiryYesNo(mkInquiry, is3D ? "Delete existing 3D mesh data?" : "Delete existing 2D mesh data?", &yes);
    if (yes) {
        if (is3D) {
            daDelete3DMesh();
            fwInitializeModel();
        } else {
            daDelete2DMesh();
        }
    }
    tkRequestRedraw(0);
}

// With the TIN selection tool current the TIN picked last is still
// selected, and the attributes dialog would edit it: New TIN makes a new one.
void newTin() {
    const bool tinTool = currentTool == 2;
    if (tinTool) {
        seClearSelectedTins(0);
        seEraseTinIcons();
    }
    std::uint8_t cancelled = 0;
    tnEditTinAttributes(&cancelled);
    if (tinTool) seDrawTinIcons();
}

}  // namespace

// Build TIN: the commands of the TIN module that this build carries out.
void gsiDoBuildTinMenu(int item) {
    if (!gsCommandBuilt(currentMenuIndex, 5, item)) {
        gsCommandNotBuilt();
        return;
    }
    std::uint8_t cancelled = 0;
    switch (item) {
        case 0: newTin(); break;
        case 1: tnActivateSelectedTin(); break;
        case 3: tnTriangulationOptionsDialog(); break;
        case 4: tnRetriangulate(); break;
        case 6: gsiTinToScatter(); break;
        case 7: bmTinTo2DMeshCommand(); break;
        case 10: bmFillBetweenTinsCommand(); break;
        case 8:
        case 9:
            if (!tnFirstTin) break;
            if (item == 8)
                spTinToSolid(&cancelled);
            else
                spFillBetweenTins(&cancelled);
            if (cancelled) break;
            vwFrameImage();
            seClearAllSelections(1);
            tkRequestRedraw(0);
            break;
        case 11: feTinBoundaryToArcs(); break;
        default: break;
    }
}

// Solids: the set operations and the shapes.
void gsiDoSolidsMenu(int item) {
    if (!gsCommandBuilt(currentMenuIndex, 4, item)) {
        gsCommandNotBuilt();
        return;
    }
    std::uint8_t cancelled = 0;
    switch (item) {
        case 0:
            soPerformSetOperations(&cancelled);
            if (!cancelled) tkRequestRedraw(0);
            return;
        case 2: spCreateCube(&cancelled); break;
        case 3: spCreateSphere(&cancelled); break;
        case 4: spCreateCylinder(&cancelled); break;
        case 5:
            if (!vwView.planView) {
                gnMessage(mkWarning, "You must be in planview to create a prism.");
                return;
            }
            spMakeAPrism(&cancelled);
            break;
        default: return;
    }
    if (cancelled) return;
    vwFrameImage();
    tkRequestRedraw(0);
}

namespace {

// The question asked before a command that drops the active TIN's data
// sets, when it has more than one; true to go on.
bool gsiTinDataSetsMayGo(const char* question) {
    const VertexList& v = tnActiveTin->vertices;
    if (v.scalarDataSets.count + v.vectorDataSets.count <= 1) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, question, &answer);
    return answer != 0;
}

// The elevation data set rebuilt after the vertices changed.
void gsiRefreshTinElevations() {
    tnInvalidateTinContours();
    cnInvalidateTinContours();
    VertexList& v = tnActiveTin->vertices;
    vrBuildVertexElevationFunction(&v);
    v.elevationStale = 0;
    v.dataSetsCurrent = 1;
}

void gsiFindTinDuplicates() {
    if (!tnActiveTin) return;
    if (!gsiTinDataSetsMayGo("If duplicate vertices are found, removing them will delete all data sets.")) return;
    const int found = etRemoveDuplicateVertices(&tnActiveTin->vertices, &tnActiveTin->triangles, 1);
    if (found < 0) return;
    gnMessage(mkInformation, gnFormatText("number of duplicate vertices found = %d", found).c_str());
    if (mesh2DOptions.removeDuplicateOption) tkRequestRedraw(0);
    gsiRefreshTinElevations();
}

void gsiSubdivideTin() {
    if (!tnActiveTin) return;
    if (!gsiTinDataSetsMayGo("Subdividing the active TIN will delete all data sets.")) return;
    std::uint8_t cancelled = 0;
    tnSubdivisionFactorDialog(&cancelled);
    if (cancelled) return;
    seClearAllSelections(0);
    tnSubdivideTin();
    gsiRefreshTinElevations();
    tkRequestRedraw(0);
}

}  // namespace

// Modify TIN: the editing commands of the active TIN.
void gsiDoModifyTinMenu(int item) {
    if (!gsCommandBuilt(currentMenuIndex, 6, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: etVertexOptionsDialog(); break;
        case 1: seLockUnlockVertices(); break;
        case 3: bkBreaklineOptionsDialog(); break;
        case 4: bkAddBreaklines(); break;
        case 6: etSnapVerticesToTin(); break;
        case 7: gsiFindTinDuplicates(); break;
        case 8: gsiSubdivideTin(); break;
        case 10: seLengthRatioDialog(); break;
        case 11:
            if (tnActiveTin && tnActiveTin->visible) {
                gsSelectTool(1);
                seSelectBoundaryTriangles();
            } else {
                tkBeep();
            }
            break;
        case 13: tnIntersectTins(); break;
        default: break;
    }
}

void gsiDoBuildMeshMenu(int item) {
    if (!gsCommandBuilt(3, 5, item)) {
        gsCommandNotBuilt();
        return;
    }
    if (item == 0) mdTriangulateNodes();
    if (item == 1 || item == 2) {
        if (item == 1)
            mpBuildRectangularElementPatch();
        else
            mpBuildTriangularElementPatch();
        drFlush();
    }
    if (item == 4) meFindDuplicateNodes();
    if (item == 5) seFindElementDialog();
    if (item == 6) seFindNodeDialog();
    if (item == 8) gsiMeshToScatter(6);
    if (item == 9) bmMeshToTinCommand();
}

namespace {

// What a mesh command may change: its nodes (place and number) and its
// elements (number and corners), folded into one value.
std::uint64_t gsiMeshState(const NodeList* nodes, const ElementList* elements) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    auto bits = [](double d) {
        std::uint64_t v = 0;
        std::memcpy(&v, &d, sizeof v);
        return v;
    };
    for (const MeshNode* n = nodes->first; n; n = n->next) {
        mix(reinterpret_cast<std::uintptr_t>(n));
        mix(static_cast<std::uint64_t>(n->id));
        mix(bits(n->x));
        mix(bits(n->y));
        mix(bits(n->z));
    }
    for (const Element* e = elements ? elements->first : nullptr; e; e = e->next) {
        mix(reinterpret_cast<std::uintptr_t>(e));
        mix(static_cast<std::uint64_t>(e->id));
        for (int k = 0; k < e->nodeCount && e->nodes; ++k) mix(reinterpret_cast<std::uintptr_t>(e->nodes[k]));
    }
    return h;
}

// The commands that change a mesh's nodes or elements drop its data sets
// (asking first when there is more than one) and rebuild the elevation
// data set from the node z values afterwards. The data sets are set aside
// while the command runs, as if gone, and dropped only when it changed the
// mesh: a command cancelled at its own question or prompt, or refused with
// a warning, leaves them as they were. False when the user cancelled.
bool gsiMeshResetSequence(NodeList* nodes, int objectKind, const char* question, bool (*operation)()) {
    if (nodes->scalarDataSets.count + nodes->vectorDataSets.count > 1) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, question, &answer);
        if (!answer) return false;
    }
    const ElementList* elements = nodes == &me3DMesh.nodes ? &me3DMesh.elements : &me2DMesh.elements;
    const std::uint64_t before = gsiMeshState(nodes, elements);
    DataSetList scalars = nodes->scalarDataSets, vectors = nodes->vectorDataSets;
    fnInitFunctionList(&nodes->scalarDataSets);
    fnInitFunctionList(&nodes->vectorDataSets);
    const bool ran = operation();
    const bool untouched = gsiMeshState(nodes, elements) == before && !nodes->scalarDataSets.first &&
                           !nodes->vectorDataSets.first;
    if (untouched) {
        nodes->scalarDataSets = scalars;
        nodes->vectorDataSets = vectors;
        return true;
    }
    fnDeleteAllFunctions(&scalars);
    fnDeleteAllFunctions(&vectors);
    if (!ran) return true;
    fnNewElevationFunction(&nodes->scalarDataSets);
    noBuildNodeElevationFunction(nodes, objectKind);
    nodes->elevationStale = 0;
    nodes->dataSetsCurrent = 1;
    fnRefreshActiveFunction(false, objectKind);
    return true;
}

void gsiToggleNodeLock(BYTE* lock, int popup, int item) {
    if (*lock) {
        tkSetMenuItemText(popup, item, "Lock Nodes", 'l');
        *lock = 0;
    } else {
        tkSetMenuItemText(popup, item, "Unlock Nodes", 'u');
        *lock = 1;
    }
}

}  // namespace

// Modify Mesh of the 2D mesh module.
void gsiDoModifyMeshMenu(int item) {
    if (!gsCommandBuilt(3, 6, item)) {
        gsCommandNotBuilt();
        return;
    }
    NodeList* nodes = &me2DMesh.nodes;
    switch (item) {
        case 0: meNodeInterpolationOptionsDialog(); break;
        case 2: meNodeOptionsDialog(); break;
        case 1:
            gsiMeshResetSequence(nodes, 6, "Interpolating will delete all data sets.", [] {
                meInterpolateNodes();
                return true;
            });
            break;
        case 3: gsiToggleNodeLock(&mesh2DOptions.lockNodes, 6, 3); break;
        case 5: seAspectRatioDialog(); break;
        case 6:
            if (currentTool != 17) gsSelectTool(17);
            seSelectThinTriangles();
            break;
        case 8:
            gsiMeshResetSequence(nodes, 6, "Adding breaklines will delete all data sets.", [] {
                if (!meProcessBreaklines(1, 0, 1, 1)) return false;
                seClearAllSelections(1);
                return true;
            });
            break;
        case 9:
            gsiMeshResetSequence(nodes, 6, "Merging triangles will delete all data sets.", [] {
                meMergeTrianglesCommand();
                return true;
            });
            break;
        case 10:
            gsiMeshResetSequence(nodes, 6, "Spliting quadrilaterals will delete all data sets.", [] {
                meSplitQuadrilateralsCommand();
                return true;
            });
            break;
        case 11:
            gsiMeshResetSequence(nodes, 6, "Converting elements will delete all data sets.", [] {
                meConvertElements();
                return true;
            });
            break;
        case 12:
            gsiMeshResetSequence(nodes, 6, "Refining elements will delete all data sets.", [] {
                mrRefine2DM();
                return true;
            });
            break;
        case 13: mdRelaxDialog(true); break;
        case 15:
            gsiMeshResetSequence(nodes, 6, "Renumbering nodes and elements will delete all data sets.", [] {
                meRenumber2DMesh();
                // The SEEP2D solution is numbered by the old node ids.
                spDeleteSolutionDataSets();
                return true;
            });
            break;
        default: break;
    }
}

void gsiDo3DMeshMeshesMenu(int item) {
    if (!gsCommandBuilt(6, 5, item)) {
        gsCommandNotBuilt();
        return;
    }
    if (item == 0) {
        sgAssignMaterialsToMesh();
        tkRequestRedraw(0);
    }
    if (item == 1) gsiToggleNodeLock(&mesh3DOptions.lockNodes, 5, 1);
    if (item == 3) meFindDuplicateNodes();
    if (item == 4) seFindElementDialog();
    if (item == 5) seFindNodeDialog();
    if (item == 7) bmTesselateCommand();
    if (item == 9) mrRefine3DM();
    if (item == 11) gsiMeshToScatter(9);
    if (item == 13) gnCheckSimulation(mckMeshQuality);
    if (item == 8)
        gsiMeshResetSequence(&me3DMesh.nodes, MODULE_3DMESH, "Renumbering mesh will delete all data sets.", [] {
            meRenumber3DMesh();
            noUpdateMaxNodeId(&me3DMesh.nodes);
            elUpdateMaxElementId(&me3DMesh.elements);
            return true;
        });
}

// Interpolation of the 2D and 3D scatter modules: Read Script, the
// options, the targets and Jackknifing (the separators count as items).
namespace {

void doInterpolationMenu(int menuIndex, int item) {
    if (!gsCommandBuilt(menuIndex, 6, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: scReadInterpolationScript(); break;
        case 2:
            if (menuIndex == 5)
                in2DInterpolationOptionsDialog();
            else
                in3DInterpolationOptionsDialog();
            break;
        case 4: scInterpolateFromScatteredDataToActiveTin(false); break;
        case 5: scInterpolateFromScatteredDataToNodelist(false, 6); break;
        case 6: scInterpolateFromScatteredDataToGrid(false, 7); break;
        case 7: scInterpolateFromScatteredDataToNodelist(false, 9); break;
        case 8: scInterpolateFromScatteredDataToGrid(false, 10); break;
        case 10: scJackknife(false); break;
        default: break;
    }
}

}  // namespace

void gsiDo2DDataInterpolationMenu(int item) { doInterpolationMenu(5, item); }
void gsiDo3DDataInterpolationMenu(int item) { doInterpolationMenu(8, item); }

namespace {

struct Popup {
    GsPopupHandler handler;
    const char* name;
};

#define P(fn) Popup{fn, #fn}
constexpr Popup kShared[4] = {Popup{nullptr, "gsiDoFileMenu"}, P(gsiDoEditMenu), P(gsiDoDisplayMenu),
                              P(gsiDoViewMenu)};
// The module popups from menu index 4, by module menu index.
constexpr Popup kModulePopups[10][5] = {
    {P(gsiDoTinDataMenu), P(gsiDoBuildTinMenu), P(gsiDoModifyTinMenu)},
    {P(gsiDoBoreholeDataMenu), P(gsiDoBoreholesMenu)},
    {P(gsiDoSolidsMenu)},
    {P(gsiDo2DMeshDataMenu), P(gsiDoBuildMeshMenu), P(gsiDoModifyMeshMenu), P(gsiDoSeep2DMenu)},
    {P(gsiDo2DGridDataMenu), P(gsiDo2DGridGridsMenu)},
    {P(gsiDo2DDataDataMenu), P(gsiDo2DDataScatterMenu), P(gsiDo2DDataInterpolationMenu)},
    {P(gsiDo3DMeshDataMenu), P(gsiDo3DMeshMeshesMenu), P(gsiDoFemwaterMenu)},
    {P(gsiDo3DGridDataMenu), P(gsiDo3DGridGridsMenu), P(gsiDoModflowMenu), P(gsiDoModpathMenu), P(gsiDoMt3dMenu)},
    {P(gsiDo3DDataDataMenu), P(gsiDo3DDataScatterMenu), P(gsiDo3DDataInterpolationMenu)},
    {P(gsiDoFeatureObjectsMenu), P(gsiDoDrawingObjectsMenu), P(gsiDoImagesMenu), P(gsiDoDxfMenu)},
};
#undef P

// The module handler: File with the quit flag, the other popups with the
// item alone; an index without a popup does nothing.
void doModuleMenu(int menuIndex, BYTE* quitFlag, int menu, int item) {
    // The File and Display menus and the menus of the mesh and grid modules
    // work on elevation data sets that match their objects.
    const bool meshOrGrid = menuIndex == 3 || menuIndex == 4 || menuIndex == 6 || menuIndex == 7;
    if (menu == 0 || menu == 2 || (menu >= 4 && meshOrGrid)) maRefreshStaleElevationFunctions();
    if (menu == 0) {
        gsiDoFileMenu(item, quitFlag);
        return;
    }
    if (GsPopupHandler handler = gsPopupHandler(menuIndex, menu, nullptr)) handler(item);
}

}  // namespace

GsPopupHandler gsPopupHandler(int menuIndex, int menu, const char** name) {
    const Popup* p = nullptr;
    if (menuIndex >= 0 && menuIndex <= 9) {
        if (menu >= 0 && menu <= 3)
            p = &kShared[menu];
        else if (menu >= 4 && menu <= 8 && kModulePopups[menuIndex][menu - 4].handler)
            p = &kModulePopups[menuIndex][menu - 4];
    }
    if (name) *name = p ? p->name : nullptr;
    return p ? p->handler : nullptr;
}

void gsiDoTinMenu(BYTE* q, int m, int i) { doModuleMenu(0, q, m, i); }
void gsiDoBoreholeMenu(BYTE* q, int m, int i) { doModuleMenu(1, q, m, i); }
void gsiDoSolidMenu(BYTE* q, int m, int i) { doModuleMenu(2, q, m, i); }
void gsiDo2DMeshMenu(BYTE* q, int m, int i) { doModuleMenu(3, q, m, i); }
void gsiDo2DGridMenu(BYTE* q, int m, int i) { doModuleMenu(4, q, m, i); }
void gsiDo2DDataMenu(BYTE* q, int m, int i) { doModuleMenu(5, q, m, i); }
void gsiDo3DMeshMenu(BYTE* q, int m, int i) { doModuleMenu(6, q, m, i); }
void gsiDo3DGridMenu(BYTE* q, int m, int i) { doModuleMenu(7, q, m, i); }
void gsiDo3DDataMenu(BYTE* q, int m, int i) { doModuleMenu(8, q, m, i); }
void gsiDoMapMenu(BYTE* q, int m, int i) { doModuleMenu(9, q, m, i); }

void gsDoMenu(BYTE* quitFlag, int menu, int item) {
    using Handler = void (*)(BYTE*, int, int);
    static constexpr Handler handlers[10] = {gsiDoTinMenu,    gsiDoBoreholeMenu, gsiDoSolidMenu, gsiDo2DMeshMenu,
                                             gsiDo2DGridMenu, gsiDo2DDataMenu,   gsiDo3DMeshMenu, gsiDo3DGridMenu,
                                             gsiDo3DDataMenu, gsiDoMapMenu};
    if (currentMenuIndex >= 0 && currentMenuIndex <= 9) handlers[currentMenuIndex](quitFlag, menu, item);
}

// ---- File ---------------------------------------------------------------------------------

namespace {

std::string editorName;
BYTE editorNameNotSet = 1;

void editFile() {
    std::string path;
    if (!gsAskOpenFileName("Choose File", &path)) return;
    // The editor is the user's own ($VISUAL, $EDITOR) or the desktop's;
    // the file goes to it as one argument, never through a shell.
    if (editorNameNotSet) {
        editorName = gsDefaultEditor();
        editorNameNotSet = 0;
    }
    gsLaunchEditor(editorName, path);
}

}  // namespace

bool gsLaunchEditor(const std::string& editor, const std::string& path) {
    std::vector<std::string> argv = gsEditorArguments(editor, path);
    if (argv.size() < 2) {
        gnMessage(mkWarning, "Enter the name of an editor program.");
        return false;
    }
    // The start reports 0 when the editor runs; any other code says why not,
    // and the message is about the editor, not the user's file.
    const DWORD code = platformStartProcess(argv);
    if (code == 0) return true;
    std::string text = "The editor \"" + argv[0] + "\" cannot be started: ";
    text += code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? "no such program was found (set VISUAL or EDITOR to the editor you use)."
                                         : tkLaunchErrorText(code);
    gnMessage(mkWarning, text.c_str());
    return false;
}

std::string gsDefaultEditor() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "xdg-open";
}

std::vector<std::string> gsEditorArguments(const std::string& editor, const std::string& path) {
    std::vector<std::string> argv;
    std::string word;
    for (char c : editor) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) argv.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) argv.push_back(word);
    if (argv.empty()) return argv;
    argv.push_back(path);
    return argv;
}

void gsPrintGraphicsWindow() {
    // A shaded page needs the shaded renderer; without it the page would be
    // blank, so the wireframe picture is printed instead.
    const bool shaded = printImageOption == 0 && sdShadedRendererBuilt();
    if (printImageOption == 0 && !shaded)
        gnMessage(mkInformation,
                  "Shaded printing is not available in this version; the wireframe picture is printed.");
    drSetPrintWindow(0, -1);
    int ok = 0;
    pnPrintWindow(&ok, 0, -1);
    if (ok) {
        gnBusyCursor(1);
        if (shaded) {
            drSelectCanvas(0, -1);
            seClearAllSelections(1);
            sdRenderScene();
        } else {
            seClearAllSelections(1);
            gsRedrawGraphicsWindow(0);
        }
        pnPrintWindow(&ok, 0, -1);
        gnBusyCursor(0);
    }
    drSetPrintWindow(-1, -1);
}

void gsiDoFileMenu(int item, BYTE* quitFlag) {
    if (!gsCommandBuilt(currentMenuIndex, 0, item)) {
        if (item >= 0 && item <= 17) gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: gsiFileNew(); break;
        case 2: gsiFileOpen(); break;
        case 3:
            if (pendingElevationEdits) {
                gsUpdateElevationDataSets();
                pendingElevationEdits = 0;
            }
            daSaveFilesDialog();
            break;
        case 5: gsiFileImport(); break;
        case 6: gsiFileExport(); break;
        case 8: {
            std::string failure;
            if (!gsSaveDefaults(nullptr, &failure)) {
                gnMessage(mkStop, failure.c_str());
                break;
            }
            // Said where the settings went: the file lies in a folder the
            // user does not see otherwise.
            const std::string said = "Settings saved to " + gsDefaultSettingsFileName();
            gnShowStatusText(1, said.c_str());
            break;
        }
        case 9: giShowInfo(); break;
        case 10: editFile(); break;
        case 12: gsPrintGraphicsWindow(); break;
        case 17:
            // Runs still going are asked about instead: their question
            // says what Exit does with them.
            if (gnAnyModelRunRunning() ? gnAskExitWithRuns() : gsAskOkCancel("Are you sure you want to exit ZUV?"))
                if (quitFlag) *quitFlag = 1;
            break;
        default: break;
    }
}

// The commands this build carries out; every other item is greyed.
bool gsiCommandBuilt(int menuIndex, int menu, int item) {
    if (menuIndex < 0 || menuIndex > 9) return false;
    if (menuIndex == 9 && menu >= 4) return gsMapCommandBuilt(menu, item);
    switch (menu) {
        case 0:
            return item == 0 || item == 2 || item == 3 || item == 5 || item == 6 || item == 8 || item == 9 || item == 10 ||
                   item == 12 || item == 17;
        case 1:
        case 2:
        case 3: return gsSharedCommandBuilt(menuIndex, menu, item);
        // Solids: Set Operations, Cube, Sphere, Cylinder, Prism.
        case 4:
            if (menuIndex == 2) return item == 0 || (item >= 2 && item <= 5);
            return gsDataCommandBuilt(menuIndex, item);
        // Build TIN: New TIN, Make TIN Active, Triangulation Opts, Triangulate,
        // TIN -> 2D Scatter Points, Extrude TIN -> Solid, Fill Between TINs ->
        // Solid, TIN Boundary -> Polygon; Find Duplicate Nodes and the conversion to
        // scatter points of Build Mesh (2D mesh) and Meshes (3D mesh), and the
        // latter's Renumber, Classify Elements and Check Quality;
        // Create Grid..., Merge Selected, Activate and Inactivate Selected,
        // Find Cell and the conversions to scatter points, TINs and the 2D grid
        // of the 2D and 3D grid modules; Make Set Active and Bounding Grid of
        // the scatter modules, with Activate and Inactivate Selected and Find
        // Point. The conversions to meshes (TIN, grids, scatter points, two
        // surfaces, borehole regions), Tesselate, and Mesh -> TIN and
        // Scatter Points -> TIN.
        case 5:
            // Boreholes: the editor, Copy Boreholes, the lock, Auto Select, the
            // TINs and scatter sets from contacts and water tables, Intersect
            // With TINs, the two sample-data dialogs and Regions -> 3D Mesh.
            if (menuIndex == 1)
                return item <= 2 || item == 4 || (item >= 6 && item <= 9) || (item >= 11 && item <= 13) || item == 15 ||
                       item == 17;
            return (menuIndex == 0 && (item == 0 || item == 1 || item == 3 || item == 4 || (item >= 6 && item <= 11))) ||
                   (menuIndex == 3 && (item <= 2 || item == 4 || item == 5 || item == 6 || item == 8 || item == 9)) ||
                   (menuIndex == 6 && (item == 0 || item == 1 || (item >= 3 && item <= 5) || (item >= 7 && item <= 9) ||
                                       item == 11 || item == 13)) ||
                   ((menuIndex == 4 || menuIndex == 7) && (item == 0 || item == 3 || item == 4 || item == 6)) ||
                   (menuIndex == 4 && (item == 2 || item == 8 || item == 9 || item == 10)) ||
                   (menuIndex == 7 && (item == 2 || (item >= 8 && item <= 10))) ||
                   ((menuIndex == 5 || menuIndex == 8) && (item == 0 || item == 2 || item == 4 || item == 5 || item == 7 ||
                                                           item == 9)) ||
                   (menuIndex == 5 && item == 10);
        // Modify TIN: every item; Interpolation of
        // the scatter modules; Modify Mesh: Interp Nodes, Lock All Nodes, Add
        // Breaklines, Merge Triangles, Split Quadrilaterals, Convert
        // Elements, Refine Elements, Relax, Renumber and the two node option dialogs.
        case 6:
            return (menuIndex == 3 && (item <= 3 || item == 5 || item == 6 || (item >= 8 && item <= 13) || item == 15)) ||
                   (menuIndex == 0 && (item == 0 || item == 1 || item == 3 || item == 4 || (item >= 6 && item <= 8) ||
                                       item == 10 || item == 11 || item == 13)) ||
                   ((menuIndex == 5 || menuIndex == 8) && (item == 0 || item == 2 || (item >= 4 && item <= 8) || item == 10)) ||
                   // MODFLOW: Read, Save, Delete, Check and Run Simulation, Display Opts,
                   // Point and Areal Sources/Sinks, Cell Attributes, Material
                   // Properties, Basic Package, Output Control, BCF Package,
                   // ET and Recharge Package and the three solvers; the list
                   // packages' dialogs (Well, Drain, River, General Head, Time
                   // Var. Head), Toggle Barrier and the HFB and stream packages.
                   (menuIndex == 7 && (item <= 4 || (item >= 6 && item <= 11) || (item >= 13 && item <= 27))) ||
                   // FEMWATER: Read, Save, Delete, Check and Run Simulation; Assign Node/Face
                   // BC, Point Source/Sink BC, Delete BC; the run option
                   // dialogs, Material Properties, Variable BC Opts and Reverse
                   // Reach Direction; BC Display Opts and the canal commands.
                   (menuIndex == 6 && (item <= 4 || (item >= 18 && item <= 20) || (item >= 6 && item <= 14) ||
                                       item == 16 || item == 17 || (item >= 22 && item <= 26)));
        // SEEP2D: the simulation's files, Check Simulation, Run SEEP2D, Read Solution,
        // the analysis and display options, Material Properties and the
        // conditions; MODPATH:
        // New, Read, Save, Delete, Check and Run Simulation, Cell Attributes, General
        // Options, Layer Data, Output Options, IFACE, ITOP, Particle Options, Generate Particles,
        // Release Times and Display Options.
        case 7:
            return (menuIndex == 3 && (item == 0 || item == 1 || item == 2 || item == 3 || item == 4 || item == 5 || item == 7 || item == 8 ||
                                       item == 10 || item == 11 || item == 12 || item == 13)) ||
                   (menuIndex == 7 && ((item >= 0 && item <= 5) || item == 7 || item == 8 || item == 10 || item == 11 ||
                                       item == 12 || item == 14 || item == 15 || item == 17 || item == 18 || item == 19));
        // MT3D/RT3D: Read, Save, Delete, Check and Run Simulation; Display Opts;
        // Point and Areal Sources/Sinks; Cell Attributes; Material
        // Properties; Basic Transport Package; Advection, Dispersion,
        // Source/Sink Mixing and Chemical Reaction Package.
        case 8:
            return menuIndex == 7 && ((item >= 0 && item <= 4) || (item >= 6 && item <= 10) ||
                                      (item >= 12 && item <= 16));
        default: return false;
    }
}
