/*
 * Runs the attributes command for the current tool: it checks that something suitable is selected,
 * opens a dialog or name prompt, and writes the answer to the selected objects. Material edits of
 * borehole regions and zones share one dialog that works through the global mlCurrentMaterial,
 * which is preset from the selection, may be changed in the materials editor, and is then stored
 * in contacts, elements or cells. The result is true only when the user went through with the
 * edit.
 */
#include "ui/select/tools/attributes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/solids/solid.h"
#include "ui/geology/solids/solid_commands.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/tin/tin_dialogs.h"

namespace {

constexpr int kToolsAttributesDialog = 101;
constexpr int kMaterialButton = 3;
constexpr int kMaterialName = 6;

void warn(const char* text) { gnMessage(mkWarning, text); }

// With no current material the label is blanked, so a name shown earlier does not linger.
void showMaterialName() { tkSetLabel(kToolsAttributesDialog, kMaterialName, mlCurrentMaterial ? mlCurrentMaterial->name : ""); }

// Returns a snapshot in list order, so callers can clear the selection and still know which zones
// to change. The zones stay owned by their list, and the pointers must not be used once
// mergeZonesOf has run.
std::vector<MaterialZone*> selectedZones(MaterialZone* zones) {
    std::vector<MaterialZone*> picked;
    for (MaterialZone* z = zones; z; z = z->next)
        if (z->selected) picked.push_back(z);
    return picked;
}

// Zones that came to share a material are one zone: the first keeps it and
// the others go, so that no material is labelled or selected twice.
void mergeZonesOf(const Material* material, MaterialZone** zones, std::int32_t* count) {
    MaterialZone* keeper = nullptr;
    // The loop holds the pointer that leads to the current zone, so the head is unlinked like any
    // other. With zones A(m), B(x), C(m) and material m, A is kept, B is passed over, C is deleted
    // and the count drops from 3 to 2. The keeper is the first in the list, whether or not it was
    // selected.
    for (MaterialZone** link = zones; *link;) {
        MaterialZone* z = *link;
        if (z->material != material) {
            link = &z->next;
            continue;
        }
        if (!keeper) {
            keeper = z;
            link = &z->next;
            continue;
        }
        *link = z->next;
        soFreeTriList(&z->triangles);
        delete z;
        --*count;
    }
}

// For a borehole with contacts A, B, C, giving B's region a material also sets C, because C is the
// last contact; A's region changes A alone.
void applyToRegions(Material* material) {
    for (SelectionCell* c = seSelectedBhRegions.first; c; c = c->next) {
        auto* contact = static_cast<BoreholeContact*>(c->item);
        contact->material = material;
        // The last contact holds the material of the bottom stretch.
        if (contact->next && !contact->next->next) contact->next->material = material;
    }
    // Comes after the loop, which is still walking these cells.
    seClearSelectedBhRegions(0);
}

void applyTo3DMeshZones(Material* material) {
    const std::vector<MaterialZone*> zones = selectedZones(me3DMesh.materialZones);
    // The markers go off while the zones still sit where they were drawn.
    seClearSelectedMaterialZones();
    // The elements are matched by the zone's old material, so the zone itself is changed only
    // after its elements. In the other order the old material would be lost and no element would
    // be found.
    for (MaterialZone* z : zones) {
        for (Element* e = me3DMesh.elements.first; e; e = e->next)
            if (e->material == z->material) e->material = material;
        z->material = material;
    }
    // Runs after all selected zones have changed, so it joins them with each other and with an
    // unselected zone that already had the material.
    mergeZonesOf(material, &me3DMesh.materialZones, &me3DMesh.zoneCount);
    mdiMeshListsChanged(&me3DMesh.elements);
    // Follows the merge, so the centroids are computed for the zones that remain.
    mlComputeMaterialzoneCentroids(&me3DMesh.elements, &me3DMesh.materialZones, &me3DMesh.zoneCount);
}

void applyTo3DGridZones(Material* material) {
    const std::vector<MaterialZone*> zones = selectedZones(gd3DGrid.materialZones);
    seClearSelectedMaterialZones();
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    for (MaterialZone* z : zones) {
        // Kept for the whole cell loop; the zone takes the new material only when its cells are
        // done.
        const Material* old = z->material;
        // The array may be absent and single entries may be null; both are passed over.
        for (int i = 0; i < cells && gd3DGrid.cells; ++i) {
            GridCell* cell = gd3DGrid.cells[i];
            if (cell && cell->material == old) cell->material = material;
        }
        z->material = material;
    }
    mergeZonesOf(material, &gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
    // Lowered before the redraw is requested, so the redraw finds it already cleared.
    gd3DGridDisplayValid = 0;
    tkRequestRedraw(0);
}

// Tool 2: one selected TIN.
bool editTin() {
    const int count = seCountSelectedTins();
    if (count == 0) {
        warn("You must first select a TIN in order to change its attributes.");
        return false;
    }
    if (count > 1) {
        warn("You must select only one TIN to change the attributes.");
        return false;
    }
    std::uint8_t cancelled = 0;
    tnEditTinAttributes(&cancelled);
    // A cancelled dialog leaves the selection and the icons as they are.
    if (cancelled) return false;
    seClearSelectedTins(0);
    seEraseTinIcons();
    seDrawTinIcons();
    return true;
}

// Tool 13: one selected solid.
bool editSolid() {
    const int count = seCountSelectedSolids();
    if (count == 0) {
        warn("You must first select a solid in order to change its attributes.");
        return false;
    }
    if (count > 1) {
        warn("You must select only one solid to change the attributes.");
        return false;
    }
    std::uint8_t cancelled = 0;
    char name[30] = {};
    soEditSolidAttributes(&cancelled, name, sizeof name);
    if (cancelled) return false;
    seClearSelectedSolids();
    seEraseSolidIcons();
    seDrawSolidIcons();
    return true;
}

// Tool 12: every selected borehole takes the one name typed.
bool renameBoreholes() {
    if (!seSelectedBoreholes.first) {
        warn("You must first select a borehole(s) in order to change its attributes.");
        return false;
    }
    // The selection holds contacts, and the borehole is reached through them. The first one
    // supplies the suggested name, or an empty one if it has no borehole.
    const Borehole* first = static_cast<BoreholeContact*>(seSelectedBoreholes.first->item)->borehole;
    // The operand of sizeof is not evaluated, so a null borehole does no harm here.
    char name[sizeof first->name] = {};
    std::snprintf(name, sizeof name, "%s", first ? first->name : "");
    unsigned char cancelled = 0;
    gnInputString("New name for selected borehole(s):", name, &cancelled);
    if (cancelled) return false;
    for (SelectionCell* c = seSelectedBoreholes.first; c; c = c->next)
        if (Borehole* b = static_cast<BoreholeContact*>(c->item)->borehole) std::snprintf(b->name, sizeof b->name, "%s", name);
    seClearSelectedBoreholes(&seSelectedBoreholes, 0);
    return true;
}

// Tool 32: the first selected set of the module's list takes the name,
// cut to the set's name field.
bool renameScatterSet() {
    // Any module other than the 2D scatter one uses the 3D list.
    const bool is2D = currentModule == MODULE_2DSCAT;
    ScatterSetList& list = is2D ? sc2DScatterSets : sc3DScatterSets;
    ScatterSet* set = nullptr;
    for (ScatterSet* s = list.first; s && !set; s = s->next)
        if (s->selected) set = s;
    if (!set) {
        warn(is2D ? "You must first select a 2D data set in order to change its attributes."
                  : "You must first select a 3D data set in order to change its attributes.");
        return false;
    }
    char name[sizeof set->name] = {};
    std::snprintf(name, sizeof name, "%s", set->name);
    unsigned char cancelled = 0;
    gnInputString("New name:", name, &cancelled);
    if (cancelled) return false;
    // The typed text is passed as an argument, not as the format, so a percent sign in a name is
    // copied as it stands. The set stays selected afterwards, unlike renamed boreholes.
    std::snprintf(set->name, sizeof set->name, "%s", name);
    return true;
}

// The kind is 0 for 2D mesh elements, 1 for 2D grid cells, 2 for 3D mesh elements and 3 for 3D
// grid cells, as the tool switch passes it.
bool elementDialog(int kind) {
    BYTE changed = 0;
    mdElementAttributesDialog(kind, &changed);
    return changed != 0;
}

bool zoneDialog(int kind) {
    BYTE changed = 0;
    gnEditAttributesDialog(&changed, kind);
    return changed != 0;
}

}  // namespace

// Returns false when nothing suitable is selected, when the user cancels, and for tools that have
// no attributes to edit.
bool gnChangeAttributes() {
    // Filled by the grid lookups below, but only their return value matters here.
    GridCell* cell = nullptr;
    GridNode* node = nullptr;
    switch (currentTool) {
        case 2: return editTin();
        case 10: {
            if (!seSelectedInterfaces.first) {
                warn("You must first select a borehole contact in order to change its attributes.");
                return false;
            }
            auto* contact = static_cast<BoreholeContact*>(seSelectedInterfaces.first->item);
            // The dialog works on selected regions, so the first selected contact is entered as
            // one for its duration. Toggle 0 keeps a region that is already selected from being
            // taken out.
            seInsertBhRegionIntoSelectedBhRegions(contact, 0);
            BYTE changed = 0;
            gnEditAttributesDialog(&changed, gakBoreholeRegions);
            // Needed for a cancelled dialog, which returns before the code that empties the region
            // selection.
            seClearSelectedBhRegions(0);
            return changed != 0;
        }
        case 11:
            if (!seSelectedBhRegions.first) {
                warn("You must first select a borehole region in order to change its attributes.");
                return false;
            }
            return zoneDialog(gakBoreholeRegions);
        case 12: return renameBoreholes();
        case 13: return editSolid();
        case 17:
            if (!seGetFirstSelected2DMeshElement()) {
                warn("You must first select a mesh element(s) in order to change its attributes.");
                return false;
            }
            return elementDialog(0);
        case 26:
        case 27:
        case 28:
            if (!seGetFirstSelected2DGridCell(&cell, &node)) {
                warn("You must first select a grid cell(s) in order to change its attributes.");
                return false;
            }
            return elementDialog(1);
        case 32: return renameScatterSet();
        case 37:
        case 51:
            if (!seIsAnyMaterialZoneSelected()) {
                warn("You must first select a material zone in order to change its attributes.");
                return false;
            }
            return zoneDialog(currentTool == 37 ? gak3DMeshZones : gak3DGridZones);
        case 38:
            if (!seGetFirstSelected3DMeshElement()) {
                warn("You must first select a mesh element(s) in order to change its attributes.");
                return false;
            }
            return elementDialog(2);
        case 42:
        case 44:
        case 45:
        case 46:
            if (!seGetFirstSelected3DGridCell(&cell, &node)) {
                warn("You must first select a grid cell(s) in order to change its attributes.");
                return false;
            }
            return elementDialog(3);
        case 62:
            // Unlike tool 11, this tool gives no warning when no region is selected.
            if (!seSelectedBhRegions.first) return false;
            return zoneDialog(gakBoreholeRegions);
        default: return false;
    }
}

void gnEditAttributesDialog(BYTE* changed, int kind) {
    *changed = 0;
    static const char* const kTitles[3] = {"Borehole Region Attributes", "3D Mesh Material Zone Attributes",
                                           "3D Grid Material Zone Attributes"};
    // The kind also indexes kTitles, so this test must come before the title is looked up. The
    // caller then sees no change.
    if (kind < gakBoreholeRegions || kind > gak3DGridZones) return;
    if (kind == gakBoreholeRegions) {
        if (seSelectedBhRegions.first)
            mlCurrentMaterial = static_cast<BoreholeContact*>(seSelectedBhRegions.first->item)->material;
    } else {
        const std::vector<MaterialZone*> zones =
            selectedZones(kind == gak3DMeshZones ? me3DMesh.materialZones : gd3DGrid.materialZones);
        // With several zones selected, the last one in list order supplies the starting material:
        // for zones of P and then Q the dialog opens on Q. With none selected, the current
        // material stays as it was.
        if (!zones.empty()) mlCurrentMaterial = zones.back()->material;
    }
    tkFindWindow(kToolsAttributesDialog, 1, 1);
    tkSetWindowTitle(kToolsAttributesDialog, kTitles[kind], 0);
    showMaterialName();
    const bool ok = tkRunDialog(kToolsAttributesDialog, [](int code) {
        if (code != kMaterialButton) return;
        mlMaterialsEditorDialog();
        // The editor can change the current material or its name, so the label is refreshed when
        // it returns.
        showMaterialName();
    });
    tkCloseWindow(kToolsAttributesDialog);
    // Cancelling leaves regions, zones, elements and cells alone, but mlCurrentMaterial keeps
    // whatever was set before or during the dialog.
    if (!ok) return;
    *changed = 1;
    // One pointer serves the whole selection, so everything selected ends up sharing the same
    // material.
    Material* material = mlCurrentMaterial;
    switch (kind) {
        case gakBoreholeRegions: applyToRegions(material); break;
        case gak3DMeshZones: applyTo3DMeshZones(material); break;
        default: applyTo3DGridZones(material); break;
    }
}
