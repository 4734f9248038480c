// The "Element Attributes" dialog: one material for every selected mesh
// element or grid cell (a selected node of a mesh-centred grid stands for
// the cells around it).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"

namespace {

// Assigns one material to everything selected in a 2D or 3D mesh or grid. Kinds 0 and 2 walk a
// mesh's element list; kinds 1 and 3 first turn the grid selection into a list of cells, which
// then serves the id text, the starting material and the assignment. The material travels through
// the global mlCurrentMaterial: preset from the first selected object, open to change in the
// materials editor, and read back after OK. The selection flags are the only record of the
// targets, so they are cleared last.
constexpr int kElementAttributesDialog = 98;
constexpr int kMaterialButton = 3;
constexpr int kIdLabel = 4;
constexpr int kIdText = 5;
constexpr int kMaterialName = 6;

GridHeader& mdiGridOf(int kind) { return kind == 1 ? gd2DGrid : gd3DGrid; }

// Counts in 64 bits: three directions of up to 32,766 cells overflow an int.
std::int64_t mdiCellCount(const GridHeader& g, bool threeD) {
    // Without a cell array the count is 0, so loops bounded by it do not index a null pointer.
    if (!g.cells) return 0;
    return std::int64_t{g.countX} * g.countY * (threeD ? g.countZ : 1);
}

std::int64_t mdiNodeCount(const GridHeader& g, bool threeD) {
    if (!g.nodes) return 0;
    // Nodes sit on the cell corners, one more than the cells in each direction: 2 by 3 cells give
    // 3 * 4 = 12 nodes.
    return (std::int64_t{g.countX} + 1) * (g.countY + 1) * (threeD ? g.countZ + 1 : 1);
}

// The cells the grid selection stands for, in id order, each once.
std::vector<GridCell*> mdiSelectedGridCells(int kind) {
    GridHeader& g = mdiGridOf(kind);
    const bool threeD = kind == 3;
    std::vector<GridCell*> cells;
    const std::int64_t cellCount = mdiCellCount(g, threeD);
    // Type 1 carries the selection on the cells; for other types it is read from the nodes and
    // spread to the cells around them.
    if (g.type == 1) {
        for (std::int64_t i = 0; i < cellCount; ++i)
            if (g.cells[i] && g.cells[i]->selected) cells.push_back(g.cells[i]);
        return cells;
    }
    // Adjacent selected nodes share cells; one flag per cell keeps a shared cell from being added
    // twice.
    std::vector<char> taken(static_cast<std::size_t>(cellCount), 0);
    const std::int64_t nodeCount = mdiNodeCount(g, threeD);
    for (std::int64_t i = 0; i < nodeCount; ++i) {
        if (!g.nodes[i] || !g.nodes[i]->selected) continue;
        int ids[8] = {};
        // Ids count from 1 and the arrays from 0, so node index 0 is id 1; the cell ids returned
        // are shifted back the same way.
        const int id = static_cast<int>(i + 1);
        const int n = threeD ? gdGet3DGridNodeCells(id, ids) : gdGet2DGridNodeCells(id, ids);
        for (int c = 0; c < n; ++c) {
            const std::int64_t at = std::int64_t{ids[c]} - 1;
            // The range test must come first, because the two tests after it index with this
            // value. An id of 0 becomes -1 and is dropped.
            if (at < 0 || at >= cellCount || taken[static_cast<std::size_t>(at)] || !g.cells[at]) continue;
            taken[static_cast<std::size_t>(at)] = 1;
            cells.push_back(g.cells[at]);
        }
    }
    return cells;
}

// Clears cells and nodes alike, whatever the grid type, so no flag survives on the kind not in
// use.
void mdiClearGridSelection(int kind) {
    GridHeader& g = mdiGridOf(kind);
    const bool threeD = kind == 3;
    for (std::int64_t i = 0, n = mdiCellCount(g, threeD); i < n; ++i)
        if (g.cells[i]) g.cells[i]->selected = 0;
    for (std::int64_t i = 0, n = mdiNodeCount(g, threeD); i < n; ++i)
        if (g.nodes[i]) g.nodes[i]->selected = 0;
}

void mdiShowMaterialName() {
    tkSetLabel(kElementAttributesDialog, kMaterialName, mlCurrentMaterial ? mlCurrentMaterial->name : "");
}

}  // namespace

Element* seGetFirstSelectedMeshElement(const ElementList* list) {
    for (Element* e = list->first; e; e = e->next)
        if (e->selected) return e;
    return nullptr;
}

// Gives "12 " for a single id and, for several 3D grid cells, "12, 13..."; with nothing selected
// the text is empty.
std::string mdiElementAttributesIdText(int kind) {
    char text[64] = "";
    if (kind == 0 || kind == 2) {
        const Element* e = seGetFirstSelectedMeshElement(kind == 0 ? &me2DMesh.elements : &me3DMesh.elements);
        if (e) std::snprintf(text, sizeof text, "%d ", static_cast<int>(e->id));
        return text;
    }
    const std::vector<GridCell*> cells = mdiSelectedGridCells(kind);
    if (cells.empty()) return text;
    // The 2D grid names its first object only; the 3D grid names two.
    if (kind == 3 && cells.size() > 1)
        std::snprintf(text, sizeof text, "%d, %d...", static_cast<int>(cells[0]->id), static_cast<int>(cells[1]->id));
    else
        std::snprintf(text, sizeof text, "%d ", static_cast<int>(cells[0]->id));
    return text;
}

void mdElementAttributesDialog(int kind, BYTE* accepted) {
    *accepted = 0;
    // Runs after accepted has been zeroed, so a kind outside 0 to 3 reports not accepted. It also
    // guards the index into kTitles.
    if (kind < 0 || kind > 3) return;
    static const char* const kTitles[4] = {"2D Mesh Element Attributes", "2D Grid Cell Attributes",
                                           "3D Mesh Element Attributes", "3D Grid Cell Attributes"};
    ElementList* elements = kind == 0 ? &me2DMesh.elements : kind == 2 ? &me3DMesh.elements : nullptr;
    if (elements) {
        // With nothing selected the material already current stays as the dialog's starting value.
        if (const Element* e = seGetFirstSelectedMeshElement(elements)) mlCurrentMaterial = e->material;
    } else {
        const std::vector<GridCell*> cells = mdiSelectedGridCells(kind);
        if (!cells.empty()) mlCurrentMaterial = cells.front()->material;
    }
    tkFindWindow(kElementAttributesDialog, 1, 1);
    tkSetWindowTitle(kElementAttributesDialog, kTitles[kind], 0);
    tkSetLabel(kElementAttributesDialog, kIdLabel, elements ? "Element Id:" : "Cell Index:");
    tkSetLabel(kElementAttributesDialog, kIdText, mdiElementAttributesIdText(kind).c_str());
    mdiShowMaterialName();
    const bool ok = tkRunDialog(kElementAttributesDialog, [](int code) {
        if (code != kMaterialButton) return;
        mlMaterialsEditorDialog();
        // The editor works on the current material, so the label is refreshed when it returns.
        mdiShowMaterialName();
    });
    if (!ok) tkRestoreBoundValues(kElementAttributesDialog);
    tkCloseWindow(kElementAttributesDialog);
    // Cancel leaves before any material or selection flag is changed.
    if (!ok) return;
    *accepted = 1;
    Material* m = mlCurrentMaterial;
    std::uint8_t created = 0;
    if (elements) {
        Mesh& mesh = kind == 0 ? me2DMesh : me3DMesh;
        for (Element* e = elements->first; e; e = e->next) {
            if (!e->selected) continue;
            e->material = m;
            mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, m, &created);
            // Clearing the flag during the walk is harmless: the loop follows next and has
            // finished with this element.
            e->selected = 0;
        }
        mdiMeshListsChanged(elements);
        // Zones left without elements go with the new label points.
        if (kind == 2) mlComputeMaterialzoneCentroids(elements, &mesh.materialZones, &mesh.zoneCount);
        return;
    }
    GridHeader& g = mdiGridOf(kind);
    // The cell list is built once before the loop starts, so the changes made in it cannot alter
    // which cells are visited.
    for (GridCell* cell : mdiSelectedGridCells(kind)) {
        cell->material = m;
        if (kind == 1) mlNewMaterialzone(&g.materialZones, &g.materialZoneCount, m, &created);
    }
    // Zero marks the derived display data as out of date after the material change.
    if (kind == 1)
        gd2DGridZoneListsValid = 0;
    else
        gd3DGridDisplayValid = 0;
    // Must follow the loop above, since the cell list is built from these very flags.
    mdiClearGridSelection(kind);
}
