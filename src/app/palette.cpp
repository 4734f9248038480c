// Module switching and the tool palette (window 1): the module buttons,
// the three view tools, the tools of the current module and the command
// buttons.
#include <algorithm>
#include <cstdio>

#include "ui/models/mt3d/mt3d_menu.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "data/grid/grid.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "data/datasets/material.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/vertex_strings.h"
#include "toolkit/controls/controls.h"
#include "app/shell.h"
#include "foundation/progress.h"
#include "ui/common/shell_services.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "ui/select/editwin/edit_fields.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"


namespace {

// Each row holds a tool code, the bitmap of its button and its help text. Row position matters in
// all the module tables: row i sits on button 20 + i, and row 0 is the tool a module starts with.
// Moving a row therefore moves its button, and a new first row changes the default tool.
constexpr GsTool kTin[] = {
    {0, 1, "Select Vertices tool. Select a vertex from the active TIN."},
    {1, 2, "Select Triangles tool. Select a triangle of the active TIN."},
    {2, 3, "Select TINs tool. Select a TIN by its icon."},
    {3, 5, "Select Vertex Strings tool. Select a string of vertices."},
    {4, 7, "Create Vertices tool. Click to add a vertex to the active TIN."},
    {5, 8, "Create Triangles tool. Click three vertices to make a triangle."},
    {6, 6, "Swap Edges tool. Click an edge shared by two triangles to swap it."},
    {7, 10, "Contour Labels tool. Click a contour to label it."},
};
// The rows are not in code order: tool 12 stands first, so it gets button 20 and is chosen when
// the borehole module is entered.
constexpr GsTool kBorehole[] = {
    {12, 17, "Select Borehole tool. Select a borehole."},
    {11, 16, "Select Segment tool. Select a segment between two contacts."},
    {10, 9, "Select Contact tool. Select a borehole contact."},
    {61, 228, "Create Borehole tool. Click to place a new borehole."},
    {62, 229, "Create Contact tool. Click a borehole to add a contact."},
};
constexpr GsTool kSolid[] = {
    {13, 4, "Select Solid tool. Select a solid by its icon."},
    {14, 11, "Select Cross Section tool. Select a cross section."},
    {15, 18, "Make Cross Section tool. Draw a line to cut a cross section."},
};
constexpr GsTool k2DMesh[] = {
    {16, 1, "Select Nodes tool. Select a node of the 2D mesh."},
    {17, 2, "Select Elements tool. Select an element of the 2D mesh."},
    {18, 5, "Select Node Strings tool. Select a string of nodes."},
    {19, 7, "Create Nodes tool. Click to add a node."},
    {20, 20, "Define Linear Triangle Element tool. Click three nodes."},
    {21, 21, "Define Quadratic Triangle Element tool. Click six nodes."},
    {22, 22, "Define Linear Quadrilateral Element tool. Click four nodes."},
    {23, 23, "Define Quadratic Quadrilateral Element tool. Click eight nodes."},
    {24, 24, "Merge/Split tool. Click an edge to merge two triangles or a quadrilateral to split it."},
    {25, 6, "Swap Edges tool. Click an edge shared by two triangles to swap it."},
    {8, 10, "Contour Labels tool. Click a contour to label it."},
};
constexpr GsTool k2DGrid[] = {
    {26, 84, "Select Cell tool. Select a cell of the 2D grid."},
    {27, 78, "Select i tool. Select a row of cells."},
    {28, 79, "Select j tool. Select a column of cells."},
    {31, 87, "Move Boundary tool. Drag a cell boundary."},
    {29, 85, "Add i Boundary tool. Click to add a row boundary."},
    {30, 86, "Add j Boundary tool. Click to add a column boundary."},
    {9, 10, "Contour Labels tool. Click a contour to label it."},
};
constexpr GsTool k2DScatter[] = {
    {33, 1, "Select Scatter Point tool. Select a point of the active set."},
    {32, 72, "Select Scatter Point Set tool. Select a set by its icon."},
};
// With 14 rows this is the longest table and fills buttons 20 to 33. The click handler takes
// module tools up to button 35, so a table has room for 16 rows; from button 38 on the command
// buttons begin.
constexpr GsTool k3DMesh[] = {
    {35, 42, "Select Boundary Nodes tool. Select a node on the mesh boundary."},
    {36, 14, "Select Boundary Faces tool. Select a face on the mesh boundary."},
    {37, 15, "Select Material. Select a material zone by its icon."},
    {38, 19, "Select Elements tool. Select an element of the 3D mesh."},
    {39, 1, "Select Nodes tool. Select a node of the 3D mesh."},
    {40, 61, "Select Wells tool. Select a well."},
    {14, 11, "Select Cross Sections tool. Select a cross section."},
    {41, 18, "Make Cross Section tool. Draw a line to cut a cross section."},
    {55, 222, "Define tetrahedron tool. Click four nodes."},
    {56, 223, "Define pyramid element tool. Click five nodes."},
    {57, 224, "Define wedge element tool. Click six nodes."},
    {58, 225, "Define hexahedron element tool. Click eight nodes."},
    {59, 5, "Create Canal Reach tool. Click nodes along the reach."},
    {60, 300, "Select Reach tool. Select a canal reach."},
};
// Code 14 also stands in the solid and 3D mesh tables, as code 32 does in both scatter tables. A
// tool code alone therefore does not tell the module, and lookups must go by currentModule as
// well.
constexpr GsTool k3DGrid[] = {
    {42, 88, "Select Cells tool. Select a cell of the 3D grid."},
    {14, 11, "Select Cross Sections tool. Select a cross section."},
    {43, 18, "Make Cross Section tool. Draw a line to cut a cross section."},
    {44, 89, "Select i tool. Select a row of cells."},
    {45, 90, "Select j tool. Select a column of cells."},
    {46, 91, "Select k tool. Select a layer of cells."},
    {47, 92, "Add i Boundary tool. Click to add a row boundary."},
    {48, 93, "Add j Boundary tool. Click to add a column boundary."},
    {49, 94, "Add k Boundary tool. Click to add a layer boundary."},
    {50, 95, "Move Boundary tool. Drag a cell boundary."},
    {51, 213, "Select Material tool. Select a material zone by its icon."},
    {77, 301, "Select Particle Starting Location tool. Select a starting location."},
};
constexpr GsTool k3DScatter[] = {
    {34, 1, "Select Scatter Point tool. Select a point of the active set."},
    {32, 72, "Select Scatter Point Set tool. Select a set by its icon."},
};
constexpr GsTool kMap[] = {
    {64, 232, "Select Point/Node tool. Select a feature point or node."},
    {75, 236, "Select Vertex tool. Select a vertex of an arc."},
    {66, 234, "Select Arc tool. Select a feature arc."},
    {63, 7, "Create Point tool. Click to add a feature point."},
    {76, 235, "Create Vertex tool. Click an arc to add a vertex."},
    {65, 233, "Create Arc tool. Click the points of a new arc."},
    {67, 238, "Select Polygon tool. Select a feature polygon."},
    {72, 242, "Create Line. Click the points of a line."},
    {70, 240, "Create Rectangle. Drag a rectangle."},
    {71, 241, "Create Oval. Drag an oval."},
    {69, 239, "Create Text. Click where the text goes."},
    {73, 243, "Select Drawing Objects. Select lines, rectangles, ovals and texts."},
};
// These three are available in every module and have fixed buttons: code minus 36, so 52, 53 and
// 54 sit on 16, 17 and 18.
constexpr GsTool kViewTools[] = {
    {52, 40, "Pan tool."},
    {53, 41, "Zoom tool."},
    {54, 12, "Rotate tool."},
};

struct ModuleTools {
    const GsTool* tools;
    int count;
};
// The array length is deduced from the argument, so a row added to a table changes its count with
// no second number to keep in step.
template <int N>
constexpr ModuleTools tools(const GsTool (&t)[N]) {
    return {t, N};
}
// Indexed by module code minus 3, so the order must follow the module codes from MODULE_TIN to
// MODULE_MAP. Module 7, for example, takes entry 4, the 2D grid tools.
constexpr ModuleTools kModules[10] = {tools(kTin),     tools(kBorehole), tools(kSolid),     tools(k2DMesh),
                                      tools(k2DGrid),  tools(k2DScatter), tools(k3DMesh),   tools(k3DGrid),
                                      tools(k3DScatter), tools(kMap)};

// One pair for each command button from 38 to 49, in button order. Button 40 takes entry 2, which
// is {2, 3}.
constexpr GsMenuPair kPaletteCommands[12] = {{3, 10}, {3, 11}, {2, 3}, {3, 12}, {3, 13}, {2, 4},
                                             {2, 0},  {1, 8},  {2, 5}, {3, 0},  {3, 1},  {2, 9}};

HWND controlWindow(int id) { return tkGetControlHandle(1, id); }

// Through the toolkit, so that a hidden slot takes its frame with it and
// shows nothing, and a shown one comes back enabled unless it is greyed.
void showControl(int id, bool show) {
    if (show)
        tkShowControl(1, id);
    else
        tkHideControl(1, id);
}

void setHelp(int id, const char* text) {
    // A control that is not found is passed over. The text is copied through "%s", so a percent
    // sign in it stays plain text, and whatever exceeds the field is cut.
    if (ControlRecord* c = tkFindWindowControl(1, id, 0)) std::snprintf(c->helpText, sizeof c->helpText, "%s", text);
}

// The cursor of window 0 for a tool: 2 cross, anything else the arrow
// until the toolkit's own cursors arrive.
void setToolCursor(int cursor) {
    // The code is kept even where the shown cursor is the same arrow, as for 0 and 5, and also
    // when window 0 is not there yet. Predefined system cursors are shared, so the one replaced
    // here needs no freeing.
    toolCursor = cursor;
    if (WindowRecord* w = tkFindWindow(0, 0, 0))
        w->cursor = LoadCursorA(nullptr, cursor == 2 ? IDC_CROSS : IDC_ARROW);
}

}  // namespace

const GsTool* gsModuleTools(int module, int* count) {
    // The range check guards the index below. An unknown module gives null and a count of 0, so
    // loops over the result do nothing; callers that read row 0 must test the pointer first.
    if (module < MODULE_TIN || module > MODULE_MAP) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = kModules[module - 3].count;
    return kModules[module - 3].tools;
}

const GsTool* gsViewTool(int code) {
    for (const GsTool& t : kViewTools)
        if (t.code == code) return &t;
    return nullptr;
}

// Turns a command button into its pair; {-1, -1} means that the control is not a command button.
GsMenuPair gsPaletteCommand(int button) {
    if (button < 38 || button > 49) return {-1, -1};
    return kPaletteCommands[button - 38];
}

// Finds the button that carries a tool in the current module, or -1. Tool 53 gives 53 - 36 = 17;
// in the TIN module tool 6 is row 6 and gives 26. The answer depends on currentModule and
// toolButtonCount, so both must be up to date before the call.
int gsGetToolButton(int tool) {
    if (tool >= 52 && tool <= 54) return tool - 36;
    int count = 0;
    const GsTool* t = gsModuleTools(currentModule, &count);
    for (int i = 0; i < count && i < toolButtonCount; ++i)
        if (t[i].code == tool) return 20 + i;
    return -1;
}

// The inverse of gsGetToolButton: button 17 gives tool 53, and button 21 in the borehole module
// gives row 1, tool 11. Control 19 and slots beyond the current table give -1.
int gsGetButtonTool(int control) {
    if (control >= 16 && control <= 18) return control + 36;
    int count = 0;
    const GsTool* t = gsModuleTools(currentModule, &count);
    if (!t || control < 20 || control - 20 >= count) return -1;
    return t[control - 20].code;
}

int gsGetDefaultTool() {
    int count = 0;
    const GsTool* t = gsModuleTools(currentModule, &count);
    // Without a valid module the result is 0, which is also the code of the first TIN tool, so 0
    // cannot serve as a sign of failure.
    return t ? t[0].code : 0;
}

namespace {

// Which kind of selection each selecting tool works on, by module. A tool
// whose selection is no kind of the delete rows (a vertex string being
// built, grid cells and rows, picked grid nodes, node strings, feature
// vertices) has no entry: nothing of it is kept between tools.
struct SelectionFit {
    int module;
    // Must be read together with the module, because codes 14 and 32 occur under more than one.
    int tool;
    // Picks the row of gsDeleteHooks whose selected() answers whether anything of this kind is
    // selected.
    GsDeleteKind kind;
};
// The first row matching module and tool decides, so a pair should occur once. Several tools may
// share a kind, as tools 35, 36 and 40 do in the 3D mesh.
constexpr SelectionFit kSelectionFits[] = {
    {MODULE_TIN, 0, GS_DELETE_VERTICES},
    {MODULE_TIN, 1, GS_DELETE_TRIANGLES},
    {MODULE_TIN, 2, GS_DELETE_TINS},
    {MODULE_BOREHOLE, 10, GS_DELETE_CONTACTS},
    {MODULE_BOREHOLE, 11, GS_DELETE_SEGMENTS},
    {MODULE_BOREHOLE, 12, GS_DELETE_BOREHOLES},
    {MODULE_SOLID, 13, GS_DELETE_SOLIDS},
    {MODULE_SOLID, 14, GS_DELETE_CROSS_SECTIONS},
    {MODULE_2DMESH, 16, GS_DELETE_2DMESH_NODES},
    {MODULE_2DMESH, 17, GS_DELETE_2DMESH_ELEMENTS},
    {MODULE_2DSCAT, 33, GS_DELETE_VERTICES},
    {MODULE_2DSCAT, 32, GS_DELETE_2DSCATTER_SETS},
    {MODULE_3DMESH, 35, GS_DELETE_3DMESH_BCS},
    {MODULE_3DMESH, 36, GS_DELETE_3DMESH_BCS},
    {MODULE_3DMESH, 37, GS_DELETE_MATERIAL_ZONES},
    {MODULE_3DMESH, 38, GS_DELETE_3DMESH_ELEMENTS},
    {MODULE_3DMESH, 39, GS_DELETE_3DMESH_NODES},
    {MODULE_3DMESH, 40, GS_DELETE_3DMESH_BCS},
    {MODULE_3DMESH, 14, GS_DELETE_CROSS_SECTIONS},
    {MODULE_3DGRID, 14, GS_DELETE_CROSS_SECTIONS},
    {MODULE_3DSCAT, 34, GS_DELETE_VERTICES},
    {MODULE_3DSCAT, 32, GS_DELETE_3DSCATTER_SETS},
    {MODULE_MAP, 64, GS_DELETE_FEATURE_POINTS},
    {MODULE_MAP, 66, GS_DELETE_ARCS},
    {MODULE_MAP, 67, GS_DELETE_POLYGONS},
};

// Walks the linked list up to the first selected zone; an empty list gives false.
bool gsiAnyZoneSelected(const MaterialZone* zones) {
    for (; zones; zones = zones->next)
        if (zones->selected) return true;
    return false;
}

}  // namespace

bool gsSelectionFitsTool(int tool) {
    // A vertex string being built has no delete kind, so the open string itself stands for the
    // selection of this tool.
    if (currentModule == MODULE_TIN && tool == 3) return stringOpen != 0;
    for (const SelectionFit& f : kSelectionFits) {
        if (f.module != currentModule || f.tool != tool) continue;
        const GsDeleteRow& row = gsDeleteHooks.rows[f.kind];
        // A delete row without a selected function counts as nothing selected, as does a tool
        // without an entry in the table.
        return row.selected && row.selected();
    }
    return false;
}

// Reads currentModule and toolButtonCount, so it has to run after a module switch has set both.
void gsSetToolHelpTexts() {
    int count = 0;
    const GsTool* t = gsModuleTools(currentModule, &count);
    for (int i = 0; i < count; ++i) setHelp(20 + i, t[i].help);
    // Unused slots get blanks, so that no help of the former module stays behind. With the 12 map
    // tools, buttons 32 to 37 are blanked.
    for (int id = 20 + toolButtonCount; id <= 37; ++id) setHelp(id, "  ");
    for (const GsTool& v : kViewTools) setHelp(v.code - 36, v.help);
}

namespace {

bool isViewTool(int tool) { return tool >= 52 && tool <= 54; }

// Whether the selection survives the change from the current tool to the
// new one: view tools come and go over it, and in the 2D mesh the element
// tools build on the selected nodes or node strings.
bool gsiKeepsSelection(int tool) {
    const int old = currentTool;
    // Going to a view tool keeps the selection unconditionally. Coming back keeps it only if it is
    // of the kind the new tool works on: from pan to the 2D mesh tool 17 it stays when elements
    // are selected, but to tool 18 it goes, since 18 has no entry.
    if (isViewTool(tool) || (isViewTool(old) && gsSelectionFitsTool(tool))) return true;
    if (currentModule != MODULE_2DMESH) return false;
    const bool defines = tool >= 20 && tool <= 23;
    // The exception runs one way: from node selection (16) to the quadrilateral tool (22) the
    // nodes stay, but from 22 back to 16 they are cleared.
    return (old == 16 && (defines || tool == 52 || tool == 53)) || (old == 18 && defines);
}

// The icons of the tools that pick objects by their icon: leaving such a
// tool takes them away unless an object of the kind is selected; choosing
// one shows them.
void gsiSwitchIcons(int old, int tool) {
    // The selection lists are looked at here, so a caller that clears the selection must do so
    // first; otherwise icons of objects about to be deselected would stay on screen.
    if (old == 2 && !seSelectedTins.first) seEraseTinIcons();
    if (old == 13 && !seSelectedSolids.first) seEraseSolidIcons();
    if (old == 14 && !seSelectedXSections.first) seEraseXSectionIcons();
    if (old == 37 && !gsiAnyZoneSelected(me3DMesh.materialZones)) seEraseMaterialZoneIcons(me3DMesh.materialZones);
    if (old == 51 && !gsiAnyZoneSelected(gd3DGrid.materialZones)) seEraseMaterialZoneIcons(gd3DGrid.materialZones);
    if (old == 32) {
        // Code 32 serves both scatter modules, and during a module switch currentModule already
        // names the new one. The module being left is thus not known here, and both lists are
        // checked.
        if (!seIsAnyScatteredDataSetSelected(&sc2DScatterSets)) seEraseScatterSetIcons(&sc2DScatterSets);
        if (!seIsAnyScatteredDataSetSelected(&sc3DScatterSets)) seEraseScatterSetIcons(&sc3DScatterSets);
    }
    // Drawing follows erasing, so choosing a tool again when it is already current ends with its
    // icons shown.
    if (tool == 2) seDrawTinIcons();
    if (tool == 13) seDrawSolidIcons();
    if (tool == 14) seDrawXSectionIcons();
    if (tool == 37) seDrawMaterialZoneIcons(me3DMesh.materialZones);
    if (tool == 51) seDrawMaterialZoneIcons(gd3DGrid.materialZones);
    // The tool being chosen belongs to currentModule, so here the module can decide which list is
    // meant.
    if (tool == 32) seDrawScatterSetIcons(currentModule == MODULE_2DSCAT ? &sc2DScatterSets : &sc3DScatterSets);
}

}  // namespace

void gsiSelectTool(int tool) {
    // This has to come before the tool changes: the test compares the new tool with currentTool,
    // which must still be the old one.
    if (!gsiKeepsSelection(tool)) seClearAllSelections(0);
    gsiMakeToolCurrent(tool);
}

// Changes icons, buttons and cursor but leaves the selection alone, for callers that have dealt
// with it themselves. Button state true releases a button and false shows it as the chosen one.
void gsiMakeToolCurrent(int tool) {
    gsiSwitchIcons(currentTool, tool);
    // Looked up before currentTool is overwritten. The result is -1 when the old tool has no
    // button in the current module, and then there is nothing to release.
    const int oldButton = gsGetToolButton(currentTool);
    if (oldButton >= 0) gsSetPaletteButtonState(oldButton, true);
    ewClearIndexFields();
    currentTool = tool;
    const int newButton = gsGetToolButton(tool);
    if (newButton >= 0) gsSetPaletteButtonState(newButton, false);
    // Tools 4, 7 and 19, which create points by clicking, get the cross. Zoom has a code of its
    // own, 5, though setToolCursor shows the arrow for it.
    setToolCursor(tool == 4 || tool == 7 || tool == 19 ? 2 : tool == 53 ? 5 : 0);
}

void gsSwitchModule(int module) {
    // A repeated choice of the current module does nothing, not even reload the menu; callers that
    // need the menu load it themselves.
    if (module == currentModule) return;
    int count = 0;
    const GsTool* t = gsModuleTools(module, &count);
    // Unknown codes leave here, before any shared state has been touched.
    if (!t) return;
    for (int i = 0; i < count; ++i) gsSetPaletteBitmap(20 + i, t[i].bitmap);
    // Menus are numbered from 0 in module order, the same offset of 3 as in kModules.
    currentMenuIndex = module - 3;
    toolButtonCount = count;
    // Slots past the new table are hidden. The 2D scatter module has two tools, so 20 and 21 are
    // shown and 22 to 37 hidden.
    for (int id = 20; id <= 37; ++id) showControl(id, id < 20 + count);
    gsSetPaletteButtonState(module, false);
    // The old button is released while currentModule still names it; the range test covers a start
    // value that is no module.
    if (currentModule >= MODULE_TIN && currentModule <= MODULE_MAP) gsSetPaletteButtonState(currentModule, true);
    // Must be set before the default tool is selected, because the button lookups and the
    // selection tests all go by currentModule.
    currentModule = module;
    // The toolkit's module code: what the data set code calls the current module.
    ModuleCode = module;
    gsSelectTool(t[0].code);
    gsLoadModuleMenu(currentMenuIndex);
    // These two adjust the menu of the 3D grid module, so they follow the load that puts that menu
    // up.
    if (module == MODULE_3DGRID) {
        mfUpdateMenu();
        mtUpdateMenu();
    }
    gsSetToolHelpTexts();
    // The fresh menu bar holds the resource's text of the ortho item; it
    // names the mode the item switches to only once the controls set it.
    orUpdateOrthoControls(0);
}

namespace {

// The ortho slice controls: 64 one slice down, 65 one up (the other way
// round when the slice axis runs against its world axis), 66 a typed number.
void gsiStepOrthoSlice(int control) {
    // At least 1, so that the clamp below has a valid range even when there are no slices.
    const int count = std::max(orSliceCount(), 1);
    const bool reversed = orSliceCodeNegative();
    // With a reversed axis the signs swap: from slice 5, control 64 goes to 4 normally and to 6
    // when reversed. Control 66 changes nothing here, since the typed number is already in
    // orthoSlice.
    if (control == 64) orthoSlice += reversed ? 1 : -1;
    if (control == 65) orthoSlice += reversed ? -1 : 1;
    // Catches both a step past either end and a typed number out of range: with 12 slices, 15
    // becomes 12 and 0 becomes 1.
    orthoSlice = std::clamp(orthoSlice, 1, count);
    tkEnableControls(1, 64, 65);
    // Runs after both buttons were enabled and the slice was clamped, so it judges the final
    // position.
    oriEnableStepButtons();
    // A step stopped at the end, or the same number typed again, leaves here without losing the
    // selection or causing a redraw.
    if (orthoSlice == lastOrthoSlice) return;
    seClearAllSelections(0);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    gdAllocGridDisplayArrays(ni, nj, nk, 2);
    lastOrthoSlice = orthoSlice;
    // The number field is bound again so that it shows the stepped or clamped slice, and its
    // limits follow the present slice count.
    tkBindLong(1, 66, &orthoSlice);
    tkSetLongLimits(1, 66, 1, count);
    orDrawSliceIcon(orthoDirection, orthoSlice);
    orInvalidateOrthoSlice();
    // The contour lists were made for the slice just left, so they are marked out of date before
    // the redraw is asked for.
    gd3DGridContourListsValid = 0;
    tkRequestRedraw(0);
}

}  // namespace

int gsiHandleToolPaletteButton(int control) {
    if ((control >= 20 && control <= 35) || (control >= 16 && control <= 18)) {
        // An unused slot gives -1 and is ignored. A click on the current tool is ignored as well,
        // so it does not clear the selection.
        const int tool = gsGetButtonTool(control);
        if (tool >= 0 && tool != currentTool) gsSelectTool(tool);
    } else if (control >= 3 && control <= 12) {
        // The ids of the module buttons, 3 to 12, are the module codes themselves, so no table is
        // needed. The edit fields are cleared even when the module was already current.
        gsSwitchModule(control);
        ewClearEditFields();
        ewClearIndexFields();
    } else if (control >= 64 && control <= 66) {
        gsiStepOrthoSlice(control);
    }
    return 0;
}

void gsApplyDefaultModule() {
    if (defaultModuleOption < MODULE_TIN || defaultModuleOption > MODULE_MAP) return;
    gsSwitchModule(defaultModuleOption);
    // Loaded again because gsSwitchModule returns early, without touching the menu, when the
    // default module is already current.
    gsLoadModuleMenu(defaultModuleOption - 3);
}

void gsSelectStartModule() {
    gsSwitchModule(MODULE_TIN);
    gsLoadModuleMenu(0);
}

void gsRepaintToolPaletteState() {
    // Gives -1 when the current tool has no button in this module; then only the module button is
    // marked.
    const int tool = gsGetToolButton(currentTool);
    if (tool >= 0) gsSetPaletteButtonState(tool, false);
    if (currentModule >= MODULE_TIN) gsSetPaletteButtonState(currentModule, false);
}

// Puts the slice controls into their state without a slice: label "None", both step buttons
// visible, and the whole group 63 to 67 greyed.
void gsResetOrthoControls() {
    if (HWND label = controlWindow(67)) SetWindowTextA(label, "None");
    showControl(64, true);
    showControl(65, true);
    gsSetPaletteBitmap(64, 302);
    gsSetPaletteBitmap(65, 303);
    // Greyed through the toolkit, which repaints the buttons in their greyed
    // look and keeps them greyed when they are shown again.
    tkDisableControls(1, 63, 67);
}

void gsInitToolPalette() {
    // Any valid module other than the start module will do: if currentModule were already
    // MODULE_TIN, gsSwitchModule would return at once and the tool buttons would never be filled.
    currentModule = MODULE_BOREHOLE;
    currentTool = 0;
    // Buttons 3 to 11 take bitmaps 31 to 39 in step; button 12 falls outside the run and is set by
    // itself.
    for (int id = 3; id <= 11; ++id) gsSetPaletteBitmap(id, id + 28);
    gsSetPaletteBitmap(12, 230);
    gsSetPaletteBitmap(16, 40);
    gsSetPaletteBitmap(17, 41);
    gsSetPaletteBitmap(18, 12);
    // Buttons 38 to 47 take bitmaps 140 to 149. The last two are set singly because their bitmaps,
    // 152 and 151, run the other way.
    for (int id = 38; id <= 47; ++id) gsSetPaletteBitmap(id, id + 102);
    gsSetPaletteBitmap(48, 152);
    gsSetPaletteBitmap(49, 151);
    gsSetPaletteBitmap(150, 150);
    gsSelectStartModule();
    // The strip's template texts are no values: nothing is picked yet.
    ewClearEditFields();
    ewClearIndexFields();
    // The callback marks the current tool and module again on each repaint, so it is hooked up
    // after the start module has given both their values.
    if (WindowRecord* w = tkFindWindow(1, 1, 0)) w->paintCallback = gsRepaintToolPaletteState;
    gsResetOrthoControls();
}
