/*
 * Carries out the Hide, Show and Isolate commands by changing visibility flags on objects, mesh
 * elements, material zones and grid records. Hide goes through the selections of many object types
 * at once, Show is steered by the current module and Isolate by the current tool. Each command
 * notes whether anything was done and what happened to the 3D mesh, so that the mesh's dependent
 * data is rebuilt once, after the flags are set. A successful run ends in succeed, which clears
 * the selections, so the selection lists and flags have to be read before it.
 */
#include "ui/select/marks/hide_show.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/datasets/material.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "data/display/isosurface_data.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/solids/solid.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// What a command run did to the 3D mesh; a later change overwrites an
// earlier one.
enum MeshChange { kElementsChanged = 0, kZonesChanged = 1, kNoMeshChange = 2 };

using MaterialSet = std::vector<const Material*>;

// Shows the busy cursor for the lifetime of the object, so each early return of a command also
// ends it. Copying is barred because a second destructor would switch the cursor off too early.
class BusyCursor {
public:
    BusyCursor() { gnBusyCursor(1); }
    ~BusyCursor() { gnBusyCursor(0); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Materials are compared by address, so two materials with equal contents still count as
// different.
bool holds(const MaterialSet& set, const Material* m) { return std::find(set.begin(), set.end(), m) != set.end(); }

void addMaterial(MaterialSet& set, const Material* m) {
    if (!holds(set, m)) set.push_back(m);
}

// The list stores untyped items, and the compiler cannot check that T is what the list holds. The
// next link is read after f has run, so f must not free the selection cell or clear the list.
template <class T, class F>
void forEachSelected(const SelectionList& list, F f) {
    for (SelectionCell* c = list.first; c; c = c->next) f(static_cast<T*>(c->item));
}

int recordCount(bool threeD, bool cells) {
    int c = 0, n = 0;
    if (threeD)
        gdGet3DGridCellAndNodeCounts(&c, &n);
    else
        gdGet2DGridCellAndNodeCounts(&c, &n);
    return cells ? c : n;
}

GridHeader& gridOf(bool threeD) { return threeD ? gd3DGrid : gd2DGrid; }

// Guards the code that indexes the cell and node arrays: both must be there and the grid must have
// at least one cell.
bool gridExists(bool threeD) {
    const GridHeader& g = gridOf(threeD);
    return g.cells && g.nodes && recordCount(threeD, true) > 0;
}

// Type 1 grids are hidden and shown cell by cell; in other grids the nodes lead and the
// surrounding cells follow them.
bool byCells(bool threeD) { return gridOf(threeD).type == 1; }

// The orphan step relies on the state left by the cell step, so the order matters.
// isolateGridRecords calls the cell step alone.
void hideNodeCells(bool threeD, int id) {
    if (threeD) {
        gdHide3DGridNodeCells(id);
        gdHide3DGridOrphanNodes(id);
    } else {
        gdHide2DGridNodeCells(id);
        gdHide2DGridOrphanNodes(id);
    }
}

void showNodeCells(bool threeD, int id) {
    if (threeD)
        gdShow3DGridNodeCells(id);
    else
        gdShow2DGridNodeCells(id);
}

// Each grid has its own flag; clearing it marks the display data built from the old visibility as
// out of date.
void markGridDisplay(bool threeD) {
    if (threeD)
        gd3DGridDisplayValid = 0;
    else
        gd2DGridZoneListsValid = 0;
}

// Slots in the surface list may be null, and a surface counts only when its value is set. Callers
// use this to skip the iso-surface update when there is nothing to update.
bool anyIsoSurface() {
    const IsoSurfaceData& d = isoSurfaceData;
    if (!d.initialised) return false;
    for (const IsoSurfaceValue* s : d.surfaces)
        if (s && isIsoValueSet(s->value)) return true;
    return false;
}

// Hides every selected and shown cell (or node, with the cells around it)
// of a grid; true when anything changed.
bool hideSelectedGridRecords(bool threeD) {
    if (!gridExists(threeD)) return false;
    GridHeader& g = gridOf(threeD);
    bool changed = false;
    if (byCells(threeD)) {
        const int n = recordCount(threeD, true);
        // Ids start at 1 while the arrays start at 0, hence id - 1 here and in the loops below.
        for (int id = 1; id <= n; ++id) {
            GridCell* c = g.cells[id - 1];
            // Records already hidden are skipped, so changed reports a real change and not just a
            // selection.
            if (!c || !c->selected || !c->shown) continue;
            c->shown = 0;
            changed = true;
        }
    } else {
        const int n = recordCount(threeD, false);
        for (int id = 1; id <= n; ++id) {
            GridNode* node = g.nodes[id - 1];
            if (!node || !node->selected || !node->shown) continue;
            node->shown = 0;
            hideNodeCells(threeD, id);
            changed = true;
        }
    }
    if (changed) markGridDisplay(threeD);
    return changed;
}

// Shows every hidden cell, or every hidden node with its cells.
bool showAllGridRecords(bool threeD) {
    // An existing grid is enough for true, even if nothing was hidden, so Show counts as done for
    // it.
    if (!gridExists(threeD)) return false;
    GridHeader& g = gridOf(threeD);
    if (byCells(threeD)) {
        const int n = recordCount(threeD, true);
        for (int id = 1; id <= n; ++id)
            if (GridCell* c = g.cells[id - 1]) c->shown = 1;
    } else {
        const int n = recordCount(threeD, false);
        for (int id = 1; id <= n; ++id) {
            GridNode* node = g.nodes[id - 1];
            // Nodes already shown are passed over together with their cells; the cells are brought
            // back for nodes that were hidden.
            if (!node || node->shown) continue;
            node->shown = 1;
            showNodeCells(threeD, id);
        }
    }
    markGridDisplay(threeD);
    return true;
}

// The cells whose material is in the set and whose shown byte is `from`
// get `to`; so do the nodes `nodeTest` accepts. True when anything changed.
bool setZoneCells(const MaterialSet& set, std::uint8_t from, std::uint8_t to,
                  bool (*nodeTest)(int, const Material* const*, int)) {
    // Needs an existing 3D grid, which callers check first. Hide passes 1 and 0, Show passes 0 and
    // 1. The node test looks at the materials around a node and not at shown flags, so its result
    // does not depend on the cells changed just above.
    GridHeader& g = gd3DGrid;
    bool changed = false;
    const int cells = recordCount(true, true);
    for (int id = 1; id <= cells; ++id) {
        GridCell* c = g.cells[id - 1];
        if (!c || c->shown != from || !holds(set, c->material)) continue;
        c->shown = to;
        changed = true;
    }
    const int nodes = recordCount(true, false);
    const int count = static_cast<int>(set.size());
    for (int id = 1; id <= nodes; ++id) {
        GridNode* n = g.nodes[id - 1];
        if (!n || n->shown != from || !nodeTest(id, set.data(), count)) continue;
        n->shown = to;
        changed = true;
    }
    if (changed) gd3DGridDisplayValid = 0;
    return changed;
}

// The visibility of the 3D mesh follows the elements (kElementsChanged) or
// the material zones; its boundary lists, arrows and iso-surfaces follow.
void update3DMesh(int change, bool showing) {
    // Must not be called with kNoMeshChange, which would fall into the materials branch; callers
    // test for it first.
    if (change == kElementsChanged)
        mdUpdate3DMeshVisibilityFromElements(1);
    else
        mdUpdate3DMeshVisibilityFromMaterials(showing ? 0 : 1);
    mdiMeshListsChanged(&me3DMesh.elements);
    // The visibility of elements is settled above before the boundary lists, arrows and
    // iso-surfaces are renewed, since those follow from it.
    bdBuildAllMeshboundaryTrilists();
    bdUpdateMeshboundaryVisibility(me3DMesh.boundaryNodes, me3DMesh.boundaryFaces);
    arCreateArrows(ak3DMesh);
    if (anyIsoSurface()) isUpdateIsoSurfaces(1);
}

// Common ending of a successful command. Hide passes 0 for keepMarkers, while Show and Isolate
// pass 1.
void succeed(int keepMarkers) {
    gdShellCurrent = 0;
    seClearAllSelections(keepMarkers);
    tkRequestRedraw(0);
}

// Common ending of Hide and Show when nothing was done; selections are left as they are so the
// user can go on from them.
void refuse(const char* text) {
    tkBeep();
    gnMessage(mkWarning, text);
}

// The message for selected vertices or scatter points in their modules;
// null elsewhere.
const char* vertexText(const char* tins, const char* scatter2D, const char* scatter3D) {
    // Null also means that no vertices are selected, so each caller brings its own fallback or
    // stays silent.
    if (!seVerticesSelected()) return nullptr;
    switch (currentModule) {
        case MODULE_TIN: return tins;
        case MODULE_2DSCAT: return scatter2D;
        case MODULE_3DSCAT: return scatter3D;
        default: return nullptr;
    }
}

template <class T>
void setAllVisible(T* first, std::uint8_t visible) {
    for (T* o = first; o; o = o->next) o->visible = visible;
}

// Every object of the chain hidden, then the selected ones shown.
template <class T>
void isolateChain(T* first, const SelectionList& selected) {
    // Takes two passes because the selection is a separate list and not a flag on the object. With
    // an empty list everything would stay hidden, so callers check for a selection first.
    setAllVisible(first, 0);
    forEachSelected<T>(selected, [](T* o) { o->visible = 1; });
}

// Shows the selected sections, or every one when none is selected.
bool showSections() {
    // Returns true in both cases, so Show succeeds with the section tool even when the sections
    // were visible already.
    if (seSelectedXSections.first)
        forEachSelected<XSection>(seSelectedXSections, [](XSection* s) { s->visible = 1; });
    else
        setAllVisible(xsectionList, 1);
    return true;
}

// The selected records of a grid shown and every other hidden: nodes with
// the cells around them, a selected node's cells shown again afterwards so
// that a hidden neighbour does not take them away.
void isolateGridRecords(bool threeD) {
    GridHeader& g = gridOf(threeD);
    if (byCells(threeD)) {
        const int n = recordCount(threeD, true);
        for (int id = 1; id <= n; ++id) {
            GridCell* c = g.cells[id - 1];
            // Unselected cells are hidden, but a selected cell that was hidden before is not
            // brought back.
            if (c && !c->selected && c->shown) c->shown = 0;
        }
    } else {
        const int n = recordCount(threeD, false);
        for (int id = 1; id <= n; ++id) {
            GridNode* node = g.nodes[id - 1];
            if (!node || node->selected || !node->shown) continue;
            node->shown = 0;
            if (threeD)
                gdHide3DGridNodeCells(id);
            else
                gdHide2DGridNodeCells(id);
        }
        // Second pass for the nodes. If selected node 5 and unselected node 6 share a cell, hiding
        // node 6 took that cell away, and this restores it because node 5 is still shown. Running
        // it inside the first loop would let a later neighbour hide the cell again.
        GridCell** cells = nullptr;
        GridNode** nodes = nullptr;
        const int count = threeD ? seGetSelectedGridCells(&cells, &nodes) : seGetSelected2DGridCells(&cells, &nodes);
        for (int k = 0; k < count && nodes; ++k)
            if (nodes[k]->shown) showNodeCells(threeD, nodes[k]->id);
        // The arrays from the getter are released here, not the grid records they point to.
        std::free(cells);
        std::free(nodes);
    }
    markGridDisplay(threeD);
}

// The records found are thrown away; the getters' return value is the answer. The grid is tested
// first, so neither getter runs without one.
bool anyGridRecordSelected(bool threeD) {
    GridCell* cell = nullptr;
    GridNode* node = nullptr;
    if (!gridExists(threeD)) return false;
    return threeD ? seGetFirstSelected3DGridCell(&cell, &node) : seGetFirstSelected2DGridCell(&cell, &node);
}

bool anyZoneSelected(const MaterialZone* first) {
    for (const MaterialZone* z = first; z; z = z->next)
        if (z->selected) return true;
    return false;
}

}  // namespace

// True when at least one cell around the node has a listed material. A node of this grid has at
// most eight cells, hence the array size, and the ids returned are 1-based. A node without cells
// touches nothing and gives false.
bool seiNodeTouchesMaterials(int nodeId, const Material* const* materials, int count) {
    int ids[8];
    const int n = gdGet3DGridNodeCells(nodeId, ids);
    for (int k = 0; k < n; ++k) {
        const Material* m = gd3DGrid.cells[ids[k] - 1]->material;
        if (std::find(materials, materials + count, m) != materials + count) return true;
    }
    return false;
}

// True when no cell around the node has a material outside the list: with clay listed, eight clay
// cells pass, while seven clay and one sand fail. A node without cells passes for any list, even
// an empty one.
bool seiNodeInsideMaterials(int nodeId, const Material* const* materials, int count) {
    int ids[8];
    const int n = gdGet3DGridNodeCells(nodeId, ids);
    for (int k = 0; k < n; ++k) {
        const Material* m = gd3DGrid.cells[ids[k] - 1]->material;
        if (std::find(materials, materials + count, m) == materials + count) return false;
    }
    return true;
}

// Hides what is selected across the object types, whatever module is current. If nothing could be
// hidden, the outcome decides which warning appears.
void seHideSelectedObjects() {
    BusyCursor busy;
    bool hidden = false, already = false;
    int meshChange = kNoMeshChange;
    // Used for tins, solids and sections, which share the visible flag. It separates a real change
    // from an object that was hidden before, which matters for the final message.
    const auto hideVisible = [&](auto* o) {
        if (o->visible) {
            o->visible = 0;
            hidden = true;
        } else {
            already = true;
        }
    };
    forEachSelected<Tin>(seSelectedTins, hideVisible);
    // The list holds contacts, and the borehole behind each is hidden. There is no test for
    // already hidden, because two contacts of one borehole would make the second look like a
    // repeat.
    forEachSelected<BoreholeContact>(seSelectedBoreholes, [&](BoreholeContact* c) {
        if (c->borehole) c->borehole->visible = 0;
        hidden = true;
    });
    // Comes after the loop, as it empties the list that the loop walks.
    seClearSelectedBoreholes(&seSelectedBoreholes, 0);
    forEachSelected<Solid>(seSelectedSolids, hideVisible);
    forEachSelected<XSection>(seSelectedXSections, hideVisible);

    bool hidden2D = false;
    // Any selected 2D element counts as hidden by this run, whatever its flag was before.
    if (seCountSelected2DMeshElements() > 0) {
        for (Element* e = me2DMesh.elements.first; e; e = e->next)
            if (e->selected) e->visible = 0;
        bd2DMeshListsValid = 0;
        hidden2D = true;
    }
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
        if (z->selected && z->visible) {
            z->visible = 0;
            meshChange = kZonesChanged;
        }
    if (seCountSelected3DMeshElements() > 0)
        for (Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->selected && e->visible) {
                e->visible = 0;
                meshChange = kElementsChanged;
            }
    // The call stands on the left so that it runs even when hidden2D is already true; the other
    // way round, the || would skip the 2D grid.
    hidden2D = hideSelectedGridRecords(false) || hidden2D;
    const bool hidden3D = hideSelectedGridRecords(true);

    if (gridExists(true)) {
        // The materials of every zone that ends up hidden: cells of those
        // materials go, and so does every node all of whose cells do.
        MaterialSet hiddenMaterials;
        bool zoneHidden = false;
        for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
            // Zones hidden earlier are included so that nodes between two hidden zones go too.
            // With zone A hidden now and B before, a node surrounded by A and B cells passes the
            // inside test only if both materials are in the set.
            if (!z->selected && !z->visible) {
                addMaterial(hiddenMaterials, z->material);
            } else if (z->selected && z->visible) {
                z->visible = 0;
                addMaterial(hiddenMaterials, z->material);
                hidden = zoneHidden = true;
            } else if (z->selected) {
                already = true;
            }
        }
        // Runs only if this command hid a zone; otherwise the cells keep their state.
        if (zoneHidden) setZoneCells(hiddenMaterials, 1, 0, seiNodeInsideMaterials);
    }

    for (ScatterSetList* list : {&sc2DScatterSets, &sc3DScatterSets})
        for (ScatterSet* s = list->first; s; s = s->next) {
            if (s->selected) {
                s->visible = 0;
                hidden = true;
            } else {
                already = true;
            }
        }
    // One rebuild covers both zone and element changes, after all flags of the mesh are set.
    if (meshChange != kNoMeshChange) {
        update3DMesh(meshChange, false);
        hidden = true;
    }
    if (hidden2D || hidden3D) hidden = true;

    if (hidden) {
        if (anyIsoSurface()) isUpdateIsoSurfaces(0);
        succeed(0);
        return;
    }
    const char* text = vertexText("Individual vertices of TINs cannot be hidden.",
                                  "Individual 2D scatter points cannot be hidden.",
                                  "Individual 3D scatter points cannot be hidden.");
    // The vertex message goes first, then the one for objects already hidden, then the one for an
    // empty selection.
    if (!text) text = already ? "Object is already hidden." : "There are no selected objects to hide";
    refuse(text);
}

// Shows hidden objects of the current module. Where nothing is selected, several modules fall back
// to showing everything; scatter sets need a selection, and the 2D mesh and 2D grid ignore it.
void seShowObjects() {
    BusyCursor busy;
    bool shown = false;
    int meshChange = kNoMeshChange;
    // Sets shown only for an object that was hidden, so selecting visible tins alone leads to the
    // refusal at the end.
    const auto showHidden = [&](auto* o) {
        if (!o->visible) {
            o->visible = 1;
            shown = true;
        }
    };
    switch (currentModule) {
        case MODULE_TIN: forEachSelected<Tin>(seSelectedTins, showHidden); break;
        case MODULE_BOREHOLE: {
            // The first non-empty list wins, in the order interfaces, regions, boreholes. All
            // three are read as contacts, and the borehole behind each contact is shown.
            const SelectionList* list = seSelectedInterfaces.first  ? &seSelectedInterfaces
                                        : seSelectedBhRegions.first ? &seSelectedBhRegions
                                                                    : &seSelectedBoreholes;
            if (list->first) {
                forEachSelected<BoreholeContact>(*list, [&](BoreholeContact* c) {
                    if (c->borehole) showHidden(c->borehole);
                });
            } else {
                for (Borehole* b = boreholeList; b; b = b->next) showHidden(b);
            }
            break;
        }
        case MODULE_SOLID:
            // Tool 13 works on solids and tool 14 on cross sections. Without a selection the whole
            // chain is shown and the command counts as done even if nothing was hidden.
            if (currentTool == 13) {
                if (seSelectedSolids.first) {
                    forEachSelected<Solid>(seSelectedSolids, showHidden);
                } else {
                    setAllVisible(solidList, 1);
                    shown = true;
                }
            } else if (currentTool == 14) {
                if (seSelectedXSections.first) {
                    forEachSelected<XSection>(seSelectedXSections, showHidden);
                } else {
                    setAllVisible(xsectionList, 1);
                    shown = true;
                }
            }
            break;
        case MODULE_2DMESH:
            for (Element* e = me2DMesh.elements.first; e; e = e->next) e->visible = 1;
            bd2DMeshListsValid = 0;
            shown = true;
            break;
        case MODULE_2DGRID: shown = showAllGridRecords(false); break;
        case MODULE_2DSCAT:
        case MODULE_3DSCAT:
            // Selected sets count as shown whether or not they were hidden; with none selected the
            // command is refused.
            for (ScatterSet* s = scListOfModule(currentModule)->first; s; s = s->next)
                if (s->selected) {
                    s->visible = 1;
                    shown = true;
                }
            break;
        case MODULE_3DMESH:
            if (currentTool == 38) {
                // First tries the selected hidden elements. If that changes nothing, because none
                // is selected or the selected ones are visible, every element is shown. Either way
                // the mesh is updated afterwards.
                bool changed = false;
                for (Element* e = me3DMesh.elements.first; e; e = e->next)
                    if (e->selected && !e->visible) e->visible = 1, changed = true;
                if (!changed)
                    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->visible = 1;
                meshChange = kElementsChanged;
            } else if (currentTool == 37) {
                // The same rule as for elements, applied to the material zones.
                bool changed = false;
                for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
                    if (z->selected && !z->visible) z->visible = 1, changed = true;
                if (!changed)
                    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) z->visible = 1;
                meshChange = kZonesChanged;
            } else if (currentTool == 14) {
                shown = showSections();
            }
            break;
        case MODULE_3DGRID: {
            MaterialSet materials;
            bool zoneShown = false;
            for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) {
                if (!z->selected) {
                    // Visible zones join the set, so cells of theirs that were hidden one by one
                    // come back as well when another zone is shown.
                    if (z->visible) addMaterial(materials, z->material);
                    continue;
                }
                // Used here as a mark that some zone is selected, which keeps the show-all branch
                // below from running. A selected zone that is visible already therefore changes
                // nothing.
                meshChange = kZonesChanged;
                addMaterial(materials, z->material);
                if (!z->visible) {
                    z->visible = 1;
                    zoneShown = shown = true;
                    gd3DGridDisplayValid = 0;
                }
            }
            if (zoneShown && gridExists(true)) {
                setZoneCells(materials, 0, 1, seiNodeInsideMaterials);
                shown = true;
            }
            // No zone is selected, so the zones, cells and nodes of the whole grid are shown.
            if (meshChange == kNoMeshChange && gridExists(true)) {
                for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) z->visible = 1;
                const int cells = recordCount(true, true);
                for (int id = 1; id <= cells; ++id)
                    if (GridCell* c = gd3DGrid.cells[id - 1]) c->shown = 1;
                const int nodes = recordCount(true, false);
                for (int id = 1; id <= nodes; ++id) {
                    GridNode* n = gd3DGrid.nodes[id - 1];
                    if (!n || n->shown) continue;
                    n->shown = 1;
                    gdShow3DGridNodeCells(id);
                }
                gd3DGridDisplayValid = 0;
                shown = true;
            }
            // The zones are the grid's: the 3D mesh has not changed.
            meshChange = kNoMeshChange;
            // showSections stands on the left so that it runs even if the grid has already set
            // shown.
            if (currentTool == 14) shown = showSections() || shown;
            // update3DMesh is not reached for the grid, so the iso-surfaces are renewed here.
            if (shown && anyIsoSurface()) isUpdateIsoSurfaces(0);
            break;
        }
        default: break;
    }
    // Passing true for showing affects only the zone case, where the material update then gets 0
    // instead of 1.
    if (meshChange != kNoMeshChange) {
        update3DMesh(meshChange, true);
        shown = true;
    }
    if (shown) {
        succeed(1);
        return;
    }
    const char* text = vertexText("Individual vertices of TINs can neither be hidden nor shown.",
                                  "Individual 2D scatter points can neither be hidden nor shown.",
                                  "Individual 3D scatter points can neither be hidden nor shown.");
    refuse(text ? text : "No selected objects to show.");
}

// Leaves just the selection of the current tool's object type visible. Each case checks for a
// selection before it hides anything, since an empty one would blank the whole type.
void seIsolateSelectedObjects() {
    BusyCursor busy;
    bool done = false;
    int meshChange = kNoMeshChange;
    // Warns without setting done, so the method still reaches the beep at its end, where a vertex
    // message may follow.
    const auto ask = [](const char* text) { gnMessage(mkWarning, text); };
    switch (currentTool) {
        case 2:
            if (!seSelectedTins.first) {
                ask("You must select a tin(s) to isolate.");
            } else {
                isolateChain(tnFirstTin, seSelectedTins);
                done = true;
            }
            break;
        case 12:
            if (!seSelectedBoreholes.first) {
                ask("You must select a borehole(s) to isolate.");
            } else {
                // isolateChain does not fit here, because the list holds contacts while the flag
                // sits on their boreholes. All boreholes are hidden first, then those with a
                // selected contact return.
                setAllVisible(boreholeList, 0);
                forEachSelected<BoreholeContact>(seSelectedBoreholes, [](BoreholeContact* c) {
                    if (c->borehole) c->borehole->visible = 1;
                });
                seClearSelectedBoreholes(&seSelectedBoreholes, 0);
                done = true;
            }
            break;
        case 13:
            if (!seSelectedSolids.first) {
                ask("You must select a solid(s) to isolate.");
            } else {
                isolateChain(solidList, seSelectedSolids);
                done = true;
            }
            break;
        case 14:
            if (!seSelectedXSections.first) {
                ask("You must select a cross section(s) to isolate.");
            } else {
                isolateChain(xsectionList, seSelectedXSections);
                done = true;
            }
            break;
        case 17:
            if (seCountSelected2DMeshElements() == 0) {
                ask("You must select an element(s) to isolate.");
            } else {
                // Visibility is copied from the selection, so a selected element that was hidden
                // comes back.
                for (Element* e = me2DMesh.elements.first; e; e = e->next) e->visible = e->selected ? 1 : 0;
                bd2DMeshListsValid = 0;
                done = true;
            }
            break;
        case 26:
        case 27:
        case 28:
            if (!anyGridRecordSelected(false)) {
                ask("You must select a gridelement(s) to isolate.");
            } else {
                isolateGridRecords(false);
                done = true;
            }
            break;
        case 32: {
            // One tool serves both scatter modules; the current module decides which list is
            // isolated, and the other list is untouched.
            ScatterSetList& list = currentModule == MODULE_2DSCAT ? sc2DScatterSets : sc3DScatterSets;
            if (seIsAnyScatteredDataSetSelected(&list)) {
                for (ScatterSet* s = list.first; s; s = s->next) s->visible = s->selected ? 1 : 0;
                done = true;
            } else if (currentModule == MODULE_2DSCAT) {
                ask("You must select a scattered dataset(s) to isolate.");
            }
            break;
        }
        case 37:
            if (!anyZoneSelected(me3DMesh.materialZones)) {
                ask("You must select a materialzone(s) to isolate.");
            } else {
                // The flags are compared as truth values, so any two non-zero values agree. A mesh
                // update is asked for only when at least one zone really changes.
                for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
                    if ((z->selected != 0) != (z->visible != 0)) {
                        z->visible = z->selected ? 1 : 0;
                        meshChange = kZonesChanged;
                    }
            }
            break;
        case 38:
            if (seCountSelected3DMeshElements() == 0) {
                ask("You must select a element(s) to isolate.");
            } else {
                // Works like the zones above but on single elements, so the update follows the
                // elements' own flags.
                for (Element* e = me3DMesh.elements.first; e; e = e->next)
                    if ((e->selected != 0) != (e->visible != 0)) {
                        e->visible = e->selected ? 1 : 0;
                        meshChange = kElementsChanged;
                    }
            }
            break;
        case 42:
        case 44:
        case 45:
        case 46:
            if (!anyGridRecordSelected(true)) {
                ask("You must select a gridelement(s) to isolate.");
            } else {
                isolateGridRecords(true);
                done = true;
                // Isolating grid records leaves meshChange alone, so update3DMesh will not renew
                // the iso-surfaces and it is done here.
                if (anyIsoSurface()) isUpdateIsoSurfaces(0);
            }
            break;
        case 51:
            if (!anyZoneSelected(gd3DGrid.materialZones)) {
                ask("You must select a materialzone(s) to isolate.");
            } else if (gridExists(true)) {
                // Cells of a material without a zone keep their state.
                MaterialSet kept, dropped;
                GridHeader& g = gd3DGrid;
                for (MaterialZone* z = g.materialZones; z; z = z->next) {
                    z->visible = z->selected ? 1 : 0;
                    // Two zones may name the same material, one selected and one not. It then
                    // lands in both sets, and the cell loop below tests kept first, so those cells
                    // are shown.
                    addMaterial(z->selected ? kept : dropped, z->material);
                }
                const int cells = recordCount(true, true);
                for (int id = 1; id <= cells; ++id) {
                    GridCell* c = g.cells[id - 1];
                    if (!c) continue;
                    if (holds(kept, c->material))
                        c->shown = 1;
                    else if (holds(dropped, c->material))
                        c->shown = 0;
                }
                const int nodes = recordCount(true, false);
                const int count = static_cast<int>(kept.size());
                // Touching is enough here: a border node with four kept and four dropped cells
                // stays, so the kept cells do not lose their outer nodes. Every other node is
                // hidden, including those whose cells belong to no zone.
                for (int id = 1; id <= nodes; ++id)
                    if (GridNode* n = g.nodes[id - 1]) n->shown = seiNodeTouchesMaterials(id, kept.data(), count) ? 1 : 0;
                gd3DGridDisplayValid = 0;
                done = true;
            }
            break;
        default: break;
    }
    // At this point the flags of the mesh are final, and the selection is still intact until
    // succeed clears it.
    if (meshChange != kNoMeshChange) {
        update3DMesh(meshChange, false);
        done = true;
    }
    if (done) {
        succeed(1);
        return;
    }
    // Reached when no case did anything, be it for lack of a selection, an unhandled tool or zones
    // and elements that were isolated already.
    tkBeep();
    if (const char* text = vertexText("Individual vertices of TINs cannot be isolated.",
                                      "Individual 2D scatter points cannot be isolated.",
                                      "Individual 3D scatter points cannot be isolated."))
        gnMessage(mkWarning, text);
}
