// Enabling and greying the shared menus, the modules' Data popups, the
// grids' Grids popups, the map's DXF popup and the palette's command
// buttons from the data present and the selection, on every pass of the
// event loop. An item is enabled only when this build can also carry it out
// (gsCommandBuilt): the rules below can grey what is built, never enable
// what is not.
#include <initializer_list>

#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/map/coverage/coverage.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/grid/grid_display_options.h"
#include "data/map/dxf/dxf.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "render/render_hooks.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

bool observationCoverageExists() {
    for (const Coverage* c = coverages; c; c = c->next)
        if (c->type == ctObserve) return true;
    return false;
}

// Remembered states of palette buttons 40, 43, 44, 45, 46, 49: 1 disabled.
BYTE buttonDisabled[64] = {};

void setButtonEnabled(int id, bool enable) {
    if (id < 0 || id >= 64) return;
    if (enable == (buttonDisabled[id] == 0)) return;
    // Until the palette exists there is no button to change, and nothing is
    // remembered.
    ControlRecord* c = tkFindWindowControl(1, id, 0);
    if (!c || !c->window) return;
    buttonDisabled[id] = enable ? 0 : 1;
    c->disabled = enable ? 0 : 1;
    EnableWindow(c->window, enable ? TRUE : FALSE);
    InvalidateRect(c->window, nullptr, FALSE);
}

// Items of every popup start from what this build can carry out; the
// shared popups' rules then grey what the data and selection rule out.
void enableBuiltCommands() {
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!bar) return;
    const int popups = GetMenuItemCount(bar) - (tkMaximisedChild ? 5 : 2);
    for (int m = 0; m < popups; ++m) {
        HMENU popup = GetSubMenu(bar, m + (tkMaximisedChild ? 1 : 0));
        if (!popup) continue;
        const int count = GetMenuItemCount(popup);
        for (int i = 0; i < count; ++i) {
            const bool want = gsCommandBuilt(currentMenuIndex, m, i);
            if (want != gsMenuItemEnabled(m, i)) gsEnableMenuItem(m, i, want);
        }
    }
}

void setItem(int popup, int item, bool want) {
    const bool enable = want && gsCommandBuilt(currentMenuIndex, popup, item);
    if (enable != gsMenuItemEnabled(popup, item)) gsEnableMenuItem(popup, item, enable);
}

void setPaletteCommand(int button, bool want) {
    const GsMenuPair pair = gsPaletteCommand(button);
    setButtonEnabled(button, want && gsCommandBuilt(currentMenuIndex, pair.menu, pair.item));
}

bool meshHasData(int is3D) {
    const NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(is3D) : nullptr;
    const ElementList* elements = rdHooks.meshElementList ? rdHooks.meshElementList(is3D) : nullptr;
    return (nodes && nodes->count > 0) || (elements && elements->count > 0);
}

bool grid2DExists() {
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    return cells > 0;
}

bool grid3DExists() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return ni > 0 && nj > 0 && nk > 0;
}

// A cross section cut from the 3D grid.
bool gridSectionExists() {
    for (const XSection* x = xsectionList; x; x = x->next)
        if (x->kind == 2) return true;
    return false;
}

// The map tools that select: others leave Select All and Select With Poly
// greyed in the map module.
bool mapSelectTool(int tool) { return tool == 64 || tool == 75 || tool == 66 || tool == 67 || tool == 73; }

void disableEditCommands() {
    setItem(0, 9, false);
    for (int item : {0, 1, 3, 4, 5, 6, 8}) setItem(1, item, false);
    setPaletteCommand(45, false);
    setItem(1, 10, true);
}

void setEditNoSelection() {
    const bool selects = currentModule != MODULE_MAP || mapSelectTool(currentTool);
    setItem(1, 0, false);
    setItem(1, 1, true);
    setItem(1, 4, false);
    setItem(1, 3, selects);
    setItem(1, 5, selects);
    setItem(1, 8, false);
    setPaletteCommand(45, false);
    setItem(1, 10, true);
}

void setEditSelection() {
    const bool selects = currentModule != MODULE_MAP || mapSelectTool(currentTool);
    setItem(1, 1, true);
    for (int item : {0, 3, 4, 5}) setItem(1, item, selects);
    if (currentModule == MODULE_MAP && currentTool == 63) setItem(1, 0, true);
    // Attributes: not for the kinds that have none of their own, nor while
    // a boundary is being moved.
    const bool attributes = !gsKindHasSelection(GS_DELETE_3DMESH_BCS) && !gsKindHasSelection(GS_DELETE_3DMESH_NODES) &&
                            !gsKindHasSelection(GS_DELETE_CROSS_SECTIONS) && !gsKindHasSelection(GS_DELETE_VERTICES) &&
                            !gsKindHasSelection(GS_DELETE_2DMESH_NODES) && !gsKindHasSelection(GS_DELETE_TRIANGLES) &&
                            currentTool != 31 && currentTool != 50;
    if (attributes) {
        setItem(1, 8, true);
        setPaletteCommand(45, true);
    }
    setItem(1, 10, true);
}

// A cell or node of the grid of the module is selected.
bool gridCellsSelected() {
    GridCell* cell = nullptr;
    GridNode* node = nullptr;
    if (currentModule == MODULE_2DGRID) return seGetFirstSelected2DGridCell(&cell, &node);
    if (currentModule == MODULE_3DGRID) return seGetFirstSelected3DGridCell(&cell, &node);
    return false;
}

enum EditState { kNothing, kNoSelection, kSelection };

struct EditDecision {
    EditState state = kNothing;
    int getInfo = 1;    // File 9: 0 greyed, 1 enabled, -1 left as it is
    int listTool = -1;  // Edit 6 enabled with this tool only; -1 greyed
};

EditDecision decideEdit() {
    EditDecision d;
    auto pick = [&](bool selection, int getInfo) {
        d.state = selection ? kSelection : kNoSelection;
        d.getInfo = getInfo;
    };
    switch (currentModule) {
        case MODULE_TIN:
            d.listTool = 2;
            if (!tnFirstTin) break;
            if (gsKindHasSelection(GS_DELETE_VERTICES) || gsKindHasSelection(GS_DELETE_TRIANGLES))
                pick(true, 0);
            else
                pick(gsKindHasSelection(GS_DELETE_TINS), gsKindHasSelection(GS_DELETE_TINS) ? 1 : 0);
            break;
        case MODULE_BOREHOLE:
            d.listTool = 12;
            if (!boreholeList) break;
            if (gsKindHasSelection(GS_DELETE_CONTACTS))
                pick(true, 0);
            else if (gsKindHasSelection(GS_DELETE_SEGMENTS) || gsKindHasSelection(GS_DELETE_BOREHOLES))
                pick(true, 1);
            else
                pick(false, 0);
            break;
        case MODULE_SOLID:
            if (!solidList) break;
            d.listTool = 13;
            if (gsKindHasSelection(GS_DELETE_SOLIDS))
                pick(true, 1);
            else
                pick(gsKindHasSelection(GS_DELETE_CROSS_SECTIONS), 0);
            break;
        case MODULE_2DMESH:
            if (!meshHasData(0)) break;
            pick(gsKindHasSelection(GS_DELETE_2DMESH_NODES) || gsKindHasSelection(GS_DELETE_2DMESH_ELEMENTS), 1);
            break;
        case MODULE_2DGRID:
            if (!grid2DExists()) break;
            pick(se2DGridNodeSelection.first || gridCellsSelected(), 1);
            break;
        case MODULE_2DSCAT:
            d.listTool = 32;
            if (!sc2DScatterSets.first) break;
            pick(gsKindHasSelection(GS_DELETE_2DSCATTER_SETS), gsKindHasSelection(GS_DELETE_2DSCATTER_SETS) ? 1 : 0);
            break;
        case MODULE_3DMESH:
            if (!meshHasData(1)) break;
            pick(gsKindHasSelection(GS_DELETE_3DMESH_BCS) || gsKindHasSelection(GS_DELETE_MATERIAL_ZONES) ||
                     gsKindHasSelection(GS_DELETE_3DMESH_ELEMENTS) || gsKindHasSelection(GS_DELETE_3DMESH_NODES) ||
                     gsKindHasSelection(GS_DELETE_CROSS_SECTIONS) || gsExtraHasSelection(GS_DELETE_CANAL_REACHES),
                 1);
            break;
        case MODULE_3DGRID:
            if (!grid3DExists() && !gridSectionExists()) break;
            pick(gsKindHasSelection(GS_DELETE_CROSS_SECTIONS) || se3DGridNodeSelection.first ||
                     gsKindHasSelection(GS_DELETE_MATERIAL_ZONES) || gridCellsSelected() || mpAnyStartingParticleSelected(),
                 1);
            break;
        case MODULE_3DSCAT: {
            d.listTool = 32;
            if (!sc3DScatterSets.first) break;
            const bool sets = gsKindHasSelection(GS_DELETE_3DSCATTER_SETS);
            const bool points = gsKindHasSelection(GS_DELETE_VERTICES);
            pick(sets || points, sets ? 1 : points ? -1 : 0);
            break;
        }
        case MODULE_MAP: {
            d.listTool = -2;  // not set in the map module
            bool any = false;
            for (int kind : {GS_DELETE_FEATURE_POINTS, GS_DELETE_ARCS, GS_DELETE_POLYGONS}) any = any || gsKindHasSelection(kind);
            for (int e : {GS_DELETE_LINE_VERTICES, GS_DELETE_LINES, GS_DELETE_SHAPES, GS_DELETE_TEXTS})
                any = any || gsExtraHasSelection(e);
            // The map has data while the current coverage has points or
            // nodes, or drawing objects exist: Delete All and Select All are
            // open before anything is selected.
            const Coverage* c = currentCoverage;
            const bool data = (c && (c->points.head || c->nodes.head)) || mwHasMapObjects();
            if (any || data) pick(any, 0);
            break;
        }
        default: break;
    }
    return d;
}

// The Grids popup of the 2D and 3D grid modules, and the Edit items the
// grid's tools and selection rule out there.
constexpr int kGridsMenu = 5;

// Find Cell and the conversions need the grid; without it every item but
// Create Grid is greyed. True when there is no grid.
bool greyGridsWithoutGrid(const EditDecision& d) {
    const bool none = d.state == kNothing;
    for (int item : {6, 8, 9, 10}) setItem(kGridsMenu, item, !none);
    if (none)
        for (int item : {2, 3, 4}) setItem(kGridsMenu, item, false);
    return none;
}

void update2DGridMenus(const EditDecision& d) {
    if (greyGridsWithoutGrid(d)) return;
    const bool selection = d.state == kSelection;
    setItem(kGridsMenu, 3, selection);
    setItem(kGridsMenu, 4, selection);
    setItem(kGridsMenu, 2, currentTool == 27 || currentTool == 28);
    // Move Boundary picks one node: selecting many makes no sense there.
    if (currentTool == 31) {
        setItem(1, 5, false);
        setItem(1, 3, false);
    }
}

void update3DGridMenus(const EditDecision& d) {
    if (greyGridsWithoutGrid(d)) return;
    // The first kind selected decides: cells are activated only when cells
    // are what is selected, and Delete has nothing of the grid to delete.
    bool cells = false, noDelete = false;
    if (gsKindHasSelection(GS_DELETE_CROSS_SECTIONS)) {
    } else if (se3DGridNodeSelection.first || gsKindHasSelection(GS_DELETE_MATERIAL_ZONES)) {
        noDelete = true;
    } else if (gridCellsSelected()) {
        cells = noDelete = true;
    }
    // Selected starting locations can be deleted whatever else is selected.
    if (noDelete && !mpAnyStartingParticleSelected()) setItem(1, 0, false);
    setItem(kGridsMenu, 3, cells);
    setItem(kGridsMenu, 4, cells);
    setItem(kGridsMenu, 2, currentTool >= 44 && currentTool <= 46);
    if (currentTool == 50) setItem(1, 5, false);
}

// The Data popup (4): the browser, the calculator, Map Elevations and the
// scatter modules' option dialogs need the module's data; the grid's iso
// items its general mode.
constexpr int kDataMenu = 4;

void updateDataMenu() {
    auto set = [](std::initializer_list<int> items, bool on) {
        for (int item : items) setItem(kDataMenu, item, on);
    };
    switch (currentModule) {
        case MODULE_TIN: {
            const Tin* t = tnActiveTin;
            const bool vertices = t && t->vertices.count > 0;
            set({0, 9}, vertices);
            set({1}, vertices && t->vertices.scalarDataSets.count > 0);
            break;
        }
        case MODULE_BOREHOLE: set({0, 1}, boreholeDataSets.first != nullptr); break;
        case MODULE_2DMESH: {
            const bool data = meshHasData(0);
            set({0, 9}, data);
            set({1}, data && me2DMesh.nodes.scalarDataSets.count > 0);
            break;
        }
        case MODULE_2DGRID: {
            const bool grid = grid2DExists();
            set({0, 9}, grid);
            set({1}, grid && gd2DGrid.scalarDataSets.count > 0);
            break;
        }
        case MODULE_2DSCAT:
        case MODULE_3DSCAT: {
            const ScatterSetList& list = *scListOfModule(currentModule);
            set({0, 2, 3, 4}, list.first != nullptr);
            set({1}, list.first && list.active && list.active->vertices.scalarDataSets.count > 0);
            break;
        }
        case MODULE_3DMESH: {
            const bool data = meshHasData(1);
            set({0}, data);
            set({1}, data && me3DMesh.nodes.scalarDataSets.count > 0);
            break;
        }
        case MODULE_3DGRID: {
            const bool grid = grid3DExists();
            set({0}, grid);
            set({1}, grid && gd3DGrid.scalarDataSets.count > 0);
            set({12}, grid && grid2DExists());
            set({8, 9}, orthoMode != 1);
            break;
        }
        default: break;
    }
}

// The map's DXF popup (7): all but Import need a drawing.
void updateDxfMenu() {
    if (currentModule != MODULE_MAP) return;
    const bool drawing = dxDXFDrawingExists();
    for (int item : {0, 2, 4, 5}) setItem(7, item, drawing);
}

void setSwitch(int item, int button, bool enable) {
    setItem(2, item, enable);
    setPaletteCommand(button, enable);
}

// What a shaded picture draws: the objects of its groups, the cross
// sections of solids, meshes and grids, the pathlines of the shown particle
// set, and the DXF drawing laid over it.
bool anythingDisplayable() {
    return tnFirstTin || boreholeList || solidList || xsectionList || meshHasData(0) || meshHasData(1) ||
           grid2DExists() || grid3DExists() || sc2DScatterSets.first || sc3DScatterSets.first ||
           dxDXFDrawingExists() || ptIsParticleDisplayOn();
}

// The three switches from what the current tool could hide, show and
// isolate: each walks at most one list of objects.
struct HideShowIsolate {
    bool hide = false, show = false, isolate = false;
};

template <class T>
bool anySelectedShown(const SelectionList& list) {
    for (const SelectionCell* c = list.first; c; c = c->next)
        if (static_cast<const T*>(c->item)->visible) return true;
    return false;
}

template <class T>
bool anySelectedHidden(const SelectionList& list) {
    for (const SelectionCell* c = list.first; c; c = c->next)
        if (!static_cast<const T*>(c->item)->visible) return true;
    return false;
}

template <class T>
bool anyHidden(const T* first) {
    for (const T* o = first; o; o = o->next)
        if (!o->visible) return true;
    return false;
}

template <class T>
bool moreThanOne(const T* first) {
    return first && first->next;
}

// Objects of a chain selected through a list (TINs, solids, sections).
template <class T>
HideShowIsolate chainSwitches(const T* first, const SelectionList& selected) {
    return {anySelectedShown<T>(selected), anyHidden(first), selected.first && moreThanOne(first)};
}

HideShowIsolate boreholeSwitches() {
    HideShowIsolate s;
    for (const SelectionCell* c = seSelectedBoreholes.first; c && !s.hide; c = c->next) {
        const auto* contact = static_cast<const BoreholeContact*>(c->item);
        s.hide = contact->borehole && contact->borehole->visible;
    }
    s.show = anyHidden(boreholeList);
    s.isolate = seSelectedBoreholes.first && moreThanOne(boreholeList);
    return s;
}

HideShowIsolate scatterSwitches(const ScatterSetList& list) {
    HideShowIsolate s;
    bool selected = false;
    for (const ScatterSet* set = list.first; set; set = set->next) {
        if (!set->selected) continue;
        selected = true;
        if (set->visible) s.hide = true;
        else s.show = true;
    }
    s.isolate = selected && list.count > 1;
    return s;
}

HideShowIsolate zoneSwitches(const MaterialZone* first, bool showAnyWithoutSelection) {
    HideShowIsolate s;
    bool selected = false, anyZoneHidden = false;
    for (const MaterialZone* z = first; z; z = z->next) {
        if (!z->visible) anyZoneHidden = true;
        if (!z->selected) continue;
        selected = true;
        if (z->visible) s.hide = true;
        else s.show = true;
    }
    if (showAnyWithoutSelection ? (!selected && anyZoneHidden) : anyZoneHidden) s.show = true;
    s.isolate = selected && moreThanOne(first);
    return s;
}

HideShowIsolate elementSwitches(const ElementList& elements, int selectedCount) {
    HideShowIsolate s;
    s.hide = selectedCount > 0;
    s.show = anyHidden(elements.first);
    s.isolate = s.hide && elements.count > 1;
    return s;
}

HideShowIsolate gridSwitches(bool threeD) {
    HideShowIsolate s;
    GridCell* cell = nullptr;
    GridNode* node = nullptr;
    s.hide = threeD ? seGetFirstSelected3DGridCell(&cell, &node) : seGetFirstSelected2DGridCell(&cell, &node);
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    int cells = 0, nodes = 0;
    if (threeD)
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    else
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (g.type == 1) {
        for (int id = 1; id <= cells && !s.show && g.cells; ++id)
            s.show = g.cells[id - 1] && !g.cells[id - 1]->shown;
    } else {
        for (int id = 1; id <= nodes && !s.show && g.nodes; ++id)
            s.show = g.nodes[id - 1] && !g.nodes[id - 1]->shown;
    }
    s.isolate = s.hide;
    return s;
}

bool isGridSelectTool3D(int tool) { return tool == 42 || (tool >= 44 && tool <= 50); }

// The map module leaves the switches as they are.
bool hideShowIsolateSwitches(HideShowIsolate* s) {
    const int tool = currentTool;
    switch (currentModule) {
        case MODULE_TIN:
            // Show of TINs shows only selected ones.
            *s = chainSwitches(tnFirstTin, seSelectedTins);
            s->show = anySelectedHidden<Tin>(seSelectedTins);
            break;
        case MODULE_BOREHOLE: *s = boreholeSwitches(); break;
        case MODULE_SOLID:
            if (tool == 13) *s = chainSwitches(solidList, seSelectedSolids);
            else if (tool == 14) *s = chainSwitches(xsectionList, seSelectedXSections);
            break;
        case MODULE_2DMESH:
            if (tool == 17) *s = elementSwitches(me2DMesh.elements, seCountSelected2DMeshElements());
            break;
        case MODULE_2DGRID:
            if (tool >= 26 && tool <= 28 && grid2DExists()) *s = gridSwitches(false);
            break;
        case MODULE_2DSCAT:
        case MODULE_3DSCAT: *s = scatterSwitches(*scListOfModule(currentModule)); break;
        case MODULE_3DMESH:
            if (tool == 37) *s = zoneSwitches(me3DMesh.materialZones, true);
            else if (tool == 38) *s = elementSwitches(me3DMesh.elements, seCountSelected3DMeshElements());
            else if (tool == 14) *s = chainSwitches(xsectionList, seSelectedXSections);
            break;
        case MODULE_3DGRID:
            if (tool == 51) *s = zoneSwitches(gd3DGrid.materialZones, false);
            else if (tool == 14) *s = chainSwitches(xsectionList, seSelectedXSections);
            else if (isGridSelectTool3D(tool) && grid3DExists()) *s = gridSwitches(true);
            break;
        case MODULE_MAP: return false;
        default: break;
    }
    return true;
}

void updateHideShowIsolate() {
    HideShowIsolate s;
    if (!hideShowIsolateSwitches(&s)) return;
    s.hide ? gsEnableHide() : gsDisableHide();
    s.show ? gsEnableShow() : gsDisableShow();
    s.isolate ? gsEnableIsolate() : gsDisableIsolate();
}

}  // namespace

void gsDisableHide() { setSwitch(3, 40, false); }
void gsEnableHide() { setSwitch(3, 40, true); }
void gsDisableShow() { setSwitch(4, 43, false); }
void gsEnableShow() { setSwitch(4, 43, true); }
void gsDisableIsolate() { setSwitch(5, 46, false); }
void gsEnableIsolate() { setSwitch(5, 46, true); }

void gsUpdateEditMenus(BYTE confirm) {
    enableBuiltCommands();
    gsSetMenuItemText(1, 10, confirm ? "Do Not Confirm Deletions" : "Confirm Deletions", 'c');
    const EditDecision d = decideEdit();
    switch (d.state) {
        case kNothing: disableEditCommands(); break;
        case kNoSelection: setEditNoSelection(); break;
        case kSelection: setEditSelection(); break;
    }
    if (d.state != kNothing) {
        if (d.getInfo >= 0) setItem(0, 9, d.getInfo == 1);
        if (d.listTool != -2) setItem(1, 6, d.listTool >= 0 && currentTool == d.listTool);
    }
    // Grid cells and nodes are selected in lists of their own, which Unselect
    // All empties as it does the others.
    if (d.state != kNothing && gridCellsSelected()) setItem(1, 4, true);
    // Selecting scatter points in the 2D scatter module leaves Delete greyed:
    // they cannot be deleted one by one there.
    if (currentModule == MODULE_2DSCAT && d.state == kSelection && !gsKindHasSelection(GS_DELETE_2DSCATTER_SETS))
        setItem(1, 0, false);
    if (currentModule == MODULE_2DGRID) update2DGridMenus(d);
    if (currentModule == MODULE_3DGRID) update3DGridMenus(d);
}

void gsUpdateViewMenus(BYTE automatic) {
    gsSetMenuItemText(2, 13, automatic ? "Manual Redraw" : "Automatic Redraw", 'r');
    const bool orthoCells = grid3DExists() && orthoMode == 1 && gd3DGrid.type == 1;
    if (orthoCells) {
        for (int item : {9, 7, 8}) setItem(2, item, false);
        for (int item : {11, 9}) setItem(3, item, false);
        setPaletteCommand(49, false);
    } else {
        const bool displayable = anythingDisplayable();
        for (int item : {7, 8}) setItem(2, item, true);
        for (int item : {11, 9}) setItem(3, item, true);
        setItem(2, 9, displayable);
        setPaletteCommand(49, displayable);
    }
    // The plot axes are laid round the scene's objects: with none there is
    // nothing to lay them round.
    setItem(3, 5, anythingDisplayable());
    // The observation plots compare observation coverages: without one
    // there is nothing to plot.
    const bool observations = currentModule == MODULE_MAP && observationCoverageExists();
    setItem(2, 15, observations);
    setItem(2, 16, observations);
    updateHideShowIsolate();
    updateDataMenu();
    updateDxfMenu();
    setPaletteCommand(44, true);
}
