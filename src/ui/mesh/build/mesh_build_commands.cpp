// The menu commands that build a mesh from another object (and a TIN from
// the 2D mesh or a scatter set): the questions about the old mesh, edited
// elevations and the source, around the builders; the layer dialog of the
// 3D mesh between two surfaces.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/geology/boreholes/borehole.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/common/module_codes.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/femwater_model.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "data/datasets/values.h"
#include "foundation/messages.h"
#include "foundation/trilist.h"
#include "foundation/progress.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/files/new_project.h"
#include "ui/mesh/build/mesh_build_commands.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/borehole_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/tin/tin_convert.h"
#include "work/mesh/build/mesh_build.h"
#include "work/mesh/tetra/tetra_mesh.h"

namespace {

// Commands that replace a mesh check the source, ask about the old mesh and any unsaved
// elevations, and only then build into the emptied global header while a HeldMesh keeps the old
// one. A failed build brings the old mesh back, and the offer to delete the source comes only
// after success. The layered path works differently: it takes the 2D mesh and two surfaces,
// selected TINs or temporary ones made from borehole contacts, and runs the layer dialog before it
// generates 3D elements. The steps share globals, chiefly the two mesh headers, the active TIN,
// the current material and the selection lists, so their order matters.
constexpr int kLayerDialog = 52;
constexpr int kChangeMaterialButton = 3;
constexpr int kMaterialName = 5;
constexpr int kLayerCountEdit = 6;

// For questions whose refusal ends the command. The answer starts at 0, so an inquiry that writes
// nothing counts as a refusal.
bool bmiAsk(const char* question) {
    unsigned char answer = 0;
    gnInquiry(mkInquiry, question, &answer);
    return answer != 0;
}

// For side questions, saving edits or deleting the source, where a no skips that one step and the
// command carries on.
bool bmiAskYesNo(const char* question) {
    unsigned char answer = 0;
    gnInquiryYesNo(mkInquiry, question, &answer);
    return answer != 0;
}

// Either count is enough, so a mesh of loose nodes without elements still brings up the delete
// question.
bool bmiMeshHasData(const Mesh& mesh) { return mesh.nodes.count > 0 || mesh.elements.count > 0; }

void bmiDelete3DMesh() {
    daDelete3DMesh();
    fwInitializeModel();
}

// A mesh set aside, whole, while its replacement is built into the empty
// header: a build that fails (refused, out of memory) gives it back as it
// was, one that succeeds deletes it with all that hangs on it (the 3D
// mesh's FEMWATER model with it). The records stay where they are; only
// the header moves, and it is back at its own address whenever anything
// but the builder looks at it.
class HeldMesh {
public:
    // mesh_ is a reference to the global header, so every assignment to it here changes the mesh
    // the rest of the program sees.
    explicit HeldMesh(int module)
        : module_(module), mesh_(module == MODULE_2DMESH ? me2DMesh : me3DMesh) {
        // Selections and the last hit triangle point at records of the old mesh, so they are
        // dropped before the header is emptied.
        seClearMeshSelections(module_);
        if (module_ == MODULE_2DMESH) meLastHitSubTriangle = SubTriangle{nullptr, 0};
        // This copies the list heads, not the records. Once the global header is blank, held_ is
        // the one way back to the old mesh, so nothing may be freed at this point.
        held_ = mesh_;
        meClearMesh(&mesh_);
        // The contour labels stay the old mesh's: a builder that empties
        // its element list would free them under it.
        mesh_.elements.contourLabels = nullptr;
        mesh_.elements.labelsExist = 0;
    }
    // Runs at the end of the caller's block, whichever way that block is left. Without keepNew it
    // is the rollback; after keepNew it does nothing.
    ~HeldMesh() {
        if (kept_) return;
        // What the failed build made goes; the old mesh comes back.
        seClearMeshSelections(module_);
        // Node-element links go first, and the elements go before the nodes because they hold
        // pointers to them.
        noClearNodeElementLinks(&mesh_.nodes);
        bdFreeMeshboundaryList(&mesh_.boundaryNodes, &mesh_.boundaryFaces, 0);
        mlFreeMaterialzoneList(&mesh_.materialZones, &mesh_.zoneCount);
        elFreeElementList(&mesh_.elements);
        noFreeNodeList(&mesh_.nodes);
        // The loop runs over the addresses of the two header fields, since soFreeTriList takes a
        // pointer to the list pointer; empty lists are skipped.
        for (TriList** list : {&mesh_.shellList, &mesh_.arrowList})
            if (*list) soFreeTriList(list);
        meClearMesh(&mesh_);
        if (module_ == MODULE_2DMESH) meLastHitSubTriangle = SubTriangle{nullptr, 0};
        // held_ was copied before the contour labels were detached, so this one assignment brings
        // them back with everything else.
        mesh_ = held_;
        mdiMeshListsChanged(&mesh_.nodes);
    }
    // A copy would hold the same old header, and its destructor would free the mesh that the first
    // one had just put back.
    HeldMesh(const HeldMesh&) = delete;
    HeldMesh& operator=(const HeldMesh&) = delete;

    // The new mesh stays; the old one is deleted.
    void keepNew() {
        // The delete functions take no mesh argument, so the two headers trade places: the new one
        // waits in a local while the old one returns to the global header to be deleted there.
        const Mesh made = mesh_;
        mesh_ = held_;
        if (module_ == MODULE_2DMESH) {
            daDelete2DMesh();
        } else {
            // The model starts again while there is no mesh, as it did
            // when the old mesh went before the build.
            bmiDelete3DMesh();
        }
        // Must follow the deletion; written back earlier, the new mesh would be the one deleted.
        mesh_ = made;
        mdiMeshListsChanged(&mesh_.nodes);
        // If this stayed false, the destructor would free the new mesh and restore a header whose
        // records are already gone.
        kept_ = true;
    }

private:
    int module_;
    Mesh& mesh_;
    Mesh held_{};
    bool kept_ = false;
};

// The active TIN goes: the only TIN by the delete-all path.
void bmiDeleteActiveTin() {
    // Being first in the list does not make a TIN the only one, so next is tested too. With A
    // active and B behind it, A alone is deleted and B stays.
    if (!tnActiveTin) return;
    if (tnFirstTin == tnActiveTin && !tnActiveTin->next) {
        daClearTins();
    } else {
        Tin* tin = tnActiveTin;
        tnDeleteTin(&tin);
    }
}

void bmiShowMaterialName() {
    tkSetText(kLayerDialog, kMaterialName, mlCurrentMaterial ? mlCurrentMaterial->name : "");
}

// The two temporary surfaces of a borehole run: the tops and the bottoms of
// the selected regions.
struct TemporarySurface {
    VertexList vertices{};
    TriangleList triangles{};
    TemporarySurface() {
        vrInitVertexListWithElevation(&vertices);
        triangles = TriangleList{};
    }
    ~TemporarySurface() {
        trFreeTriangleList(&triangles);
        vrFreeVertexList(&vertices);
    }
    // Two copies would free the same vertex and triangle lists twice.
    TemporarySurface(const TemporarySurface&) = delete;
    TemporarySurface& operator=(const TemporarySurface&) = delete;
    // Returns false when no vertex could be made; the caller then gives up the whole run. The
    // elevation stays double in z and is narrowed to float in value.
    bool add(double x, double y, double value) {
        TinVertex* v = nullptr;
        vrNewVertex(&vertices, &v);
        if (!v) return false;
        v->x = x;
        v->y = y;
        v->z = value;
        v->value = static_cast<float>(value);
        v->locked = 1;
        return true;
    }
    // The triangulation method is a global option, so it is borrowed: set to 0 for this run and
    // then put back, leaving the user's setting as it was.
    void triangulate() {
        const std::int32_t saved = tinOptions.triangulationMethod;
        tinOptions.triangulationMethod = 0;
        tnTriangulate(&vertices, &triangles);
        tinOptions.triangulationMethod = saved;
    }
};

// What the 3D mesh needs once a layered run added its elements.
void bmiFinishLayeredRun() {
    Mesh& mesh = me3DMesh;
    fnMeshDisplayChanged(9);
    mdiMeshListsChanged(&mesh.elements);
    mlComputeMaterialzoneCentroids(&mesh.elements, &mesh.materialZones, &mesh.zoneCount);
    noBuildNodeElevationFunction(&mesh.nodes, 9);
    noLoadNodeScalarValues(&mesh.nodes, &mesh.elements);
    bdBuildAllMeshboundaryTrilists();
    bdBuildMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    // These flags come last because they declare current what the calls above have just rebuilt.
    mesh.nodes.elevationStale = 0;
    mesh.nodes.dataSetsCurrent = 1;
}

}  // namespace

// Runs its own event loop until the dialog is accepted, cancelled or closed. The cancelled flag
// starts at 1, so only the accepting branch has to change it.
void bmiGetMeshLayerOptions(std::int32_t* layerCount, std::uint8_t* cancelled) {
    *cancelled = 1;
    tkFindWindow(kLayerDialog, 1, 1);
    tkBindLong(kLayerDialog, kLayerCountEdit, layerCount);
    bmiShowMaterialName();
    tkSetFocusEdit(kLayerDialog, kLayerCountEdit);
    for (;;) {
        int n = kLayerDialog, x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            std::int32_t count = 0;
            // The count is read into a local and reaches the caller only after the check. It
            // starts at 0, so a read that stores nothing is refused like a typed 0, while 1 is
            // accepted.
            tkGetLong(kLayerDialog, kLayerCountEdit, &count);
            if (count < 1) {
                gnMessage(mkWarning, "Invalid number of mesh layers");
                continue;
            }
            *layerCount = count;
            *cancelled = 0;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // Only the bound layer count is restored; a material chosen before Cancel stays
            // current.
            tkRestoreBoundValues(kLayerDialog);
            break;
        }
        // A button click arrives as the control's own number in the same code variable as the EV_
        // events.
        if (code == kChangeMaterialButton) {
            mlMaterialsEditorDialog();
            // The name is shown again because the editor can have changed the current material.
            bmiShowMaterialName();
        }
    }
    tkCloseWindow(kLayerDialog);
}

// Returns before the dialog leave cancelled at 1 and the selection as it stands. Once the dialog
// is accepted the flag is 0 even if the generator then fails, so the callers still reframe and
// redraw.
void bmBuildLayered3DMesh(int mode, std::uint8_t* cancelled) {
    *cancelled = 1;
    if (!me2DMesh.nodes.first) {
        gnMessage(mkWarning, "You must read in a 2D Mesh.");
        return;
    }
    Tin* top = nullptr;
    Tin* bottom = nullptr;
    // Filled in mode 0 only. Holding the surfaces here frees them on every later return, including
    // one halfway through the contacts.
    std::unique_ptr<TemporarySurface> tops, bottoms;
    if (mode == 1) {
        // The list cells are tested as well as the count because both are dereferenced just below.
        if (seCountSelectedTins() != 2 || !seSelectedTins.first || !seSelectedTins.first->next) {
            gnMessage(mkWarning, "You must select two TINs.");
            return;
        }
        Tin* first = static_cast<Tin*>(seSelectedTins.first->item);
        Tin* second = static_cast<Tin*>(seSelectedTins.first->next->item);
        // The icon points must be fresh, since their heights decide which TIN is on top. Heights
        // of 120 and 95 put the first TIN on top; at equal heights the second one is.
        seComputeTinIconPoints();
        const bool firstHigher = first->iconPoint[2] > second->iconPoint[2];
        top = firstHigher ? first : second;
        bottom = firstHigher ? second : first;
        // Set before the dialog opens, so the dialog shows the upper TIN's material and the user
        // can still change it.
        mlCurrentMaterial = top->material;
    } else {
        const int regions = seCountSelection(&seSelectedBhRegions);
        if (regions == 0) {
            gnMessage(mkWarning, "A borehole region must be selected to perform this task.");
            return;
        }
        if (regions > 1) {
            gnMessage(mkInformation, "Only one borehole region needs to be selected to perform this task.");
            return;
        }
        // Widens the one selected region to its matching regions, which supply the points of both
        // surfaces.
        if (!seSelectSimilarBhRegions(0)) return;
        tops = std::make_unique<TemporarySurface>();
        bottoms = std::make_unique<TemporarySurface>();
        bool first = true;
        for (const SelectionCell* c = seSelectedBhRegions.first; c; c = c->next) {
            const auto* contact = static_cast<const BoreholeContact*>(c->item);
            // A region runs from its contact down to the next one, so a contact without a next has
            // no bottom and is skipped. A contact at z 50 followed by one at z 42 gives 50 to the
            // tops and 42 to the bottoms.
            if (!contact || !contact->next) continue;
            // Only the first usable contact can set the material. If it has none, the current
            // material stays, even when later contacts have one.
            if (first && contact->material) mlCurrentMaterial = contact->material;
            first = false;
            if (!tops->add(contact->x, contact->y, contact->z) ||
                !bottoms->add(contact->next->x, contact->next->y, contact->next->z))
                return;
        }
        tops->triangulate();
        bottoms->triangulate();
    }

    std::uint8_t dialogCancelled = 1;
    std::int32_t layers = mesh3DOptions.numberOf3DMeshLayers;
    // The TIN command turned the busy cursor on before calling; it goes off while the dialog waits
    // and on again for the build. The borehole command never turned it on, so mode 0 leaves it
    // off.
    gnBusyCursor(0);
    bmiGetMeshLayerOptions(&layers, &dialogCancelled);
    if (mode == 1) gnBusyCursor(1);
    if (!dialogCancelled) {
        // The count is remembered for the next run only when the dialog was accepted.
        mesh3DOptions.numberOf3DMeshLayers = layers;
        *cancelled = 0;
        std::uint8_t created = 0;
        // mlCurrentMaterial is read only now, so a change made in the dialog counts for the zone.
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, mlCurrentMaterial, &created);
        const bool made = mode == 1 ? bmiGenerate3DMesh(&top->vertices, &top->triangles, &bottom->vertices,
                                                        &bottom->triangles, layers, 1)
                                    : bmiGenerate3DMesh(&tops->vertices, &tops->triangles, &bottoms->vertices,
                                                        &bottoms->triangles, layers, 0);
        if (made) bmiFinishLayeredRun();
    }
    // The selection goes after a cancelled dialog too, and in mode 0 that includes the matching
    // regions added above.
    if (mode == 1)
        seClearSelectedTins(0);
    else
        seClearSelectedBhRegions(0);
}

void bmTinTo2DMeshCommand() {
    if (!tnActiveTin) {
        gnMessage(mkWarning, "There must be TIN data to perform this operation.");
        return;
    }
    // Pending edits go in before elevationsEdited is read, so the save question covers them.
    gsStorePendingElevationEdits();
    if (bmiMeshHasData(me2DMesh) && !bmiAsk("Only one 2D mesh can be defined at one time; delete existing mesh?"))
        return;
    VertexList& v = tnActiveTin->vertices;
    if (v.elevationsEdited) {
        // The flag is cleared before asking, so a no is final and the question does not come up
        // again for the same edit.
        v.elevationsEdited = 0;
        const std::string question =
            gnFormatText("The TIN, %s, mapped elevation data set, %s, was edited.  Do you wish to save changes?",
                         tnActiveTin->name, v.scalarDataSets.mapped ? v.scalarDataSets.mapped->name.c_str() : "");
        if (bmiAskYesNo(question.c_str())) vrSaveEditedElevations(&v);
    }
    gsStorePendingElevationEdits();
    {
        HeldMesh old(MODULE_2DMESH);
        // On failure the return leaves the block, which restores the old mesh; the TIN stays and
        // no question about it is asked.
        if (!bmBuild2DMeshFromTIN()) {
            tkRequestRedraw(0);
            return;
        }
        old.keepNew();
    }
    if (bmiAskYesNo("Delete active TIN data?")) bmiDeleteActiveTin();
    tkRequestRedraw(0);
}

void bmFillBetweenTinsCommand() {
    std::uint8_t cancelled = 1;
    gnBusyCursor(1);
    bmBuildLayered3DMesh(1, &cancelled);
    gnBusyCursor(0);
    // The cursor is already back to normal here, and a cancelled run leaves the view as it was.
    if (cancelled) return;
    vwFrameImage();
    tkRequestRedraw(0);
}

void bmRegionsTo3DMeshCommand() {
    std::uint8_t cancelled = 1;
    bmBuildLayered3DMesh(0, &cancelled);
    if (cancelled) return;
    vwFrameImage();
    tkRequestRedraw(0);
}

void bmTesselateCommand() {
    // Nodes are the input, so only existing elements call for a question; a mesh of nodes alone
    // goes straight on.
    if (me3DMesh.elements.first) {
        if (!bmiAsk("Tesselating will delete all current elements. Continue with tesselation?")) return;
    }
    // The elements there are go only once the new ones are made.
    ttTesselateMeshNodes();
    tkRequestRedraw(0);
}

void bmMeshToTinCommand() {
    // Nodes alone are not enough here, unlike in the tests for an existing mesh.
    if (!me2DMesh.elements.first) {
        gnMessage(mkWarning, "There must be 2D Mesh data to perform this operation.");
        return;
    }
    gsStorePendingElevationEdits();
    NodeList& nodes = me2DMesh.nodes;
    if (nodes.elevationsEdited) {
        nodes.elevationsEdited = 0;
        if (bmiAskYesNo("The mapped elevation data set for the 2D mesh was edited.  Do you wish to save changes?"))
            noStoreMeshElevationsInFunction(&nodes, 6);
    }
    seClearSelectedTins(0);
    // Icons are erased before the TIN list changes and drawn again afterwards, whether or not the
    // conversion succeeded.
    seEraseTinIcons();
    // The short circuit keeps the delete question, and so the deletion, to a successful
    // conversion.
    if (tnConvert2DMeshtoTin() && bmiAskYesNo("Delete existing 2D mesh data?")) daDelete2DMesh();
    seDrawTinIcons();
    tkRequestRedraw(0);
}

void bmGridTo2DMeshCommand() {
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (cells <= 0 || !gd2DGrid.cells) {
        gnMessage(mkWarning, "There must be 2D grid data to perform this operation.");
        return;
    }
    gsStorePendingElevationEdits();
    // A mesh of nodes alone goes too: the grid's nodes would join it with
    // the same ids. It is set aside once the way of building is chosen
    // (Cancel in the choice keeps it) and goes when the new mesh is made.
    if (bmiMeshHasData(me2DMesh) && !bmiAsk("Only one 2D mesh can be defined at one time; delete existing mesh?"))
        return;
    if (gd2DGrid.elevationsEdited) {
        gd2DGrid.elevationsEdited = 0;
        if (bmiAskYesNo("Two D grid mapped plane values were edited.  Do you wish to save changes?"))
            noStoreGridElevationsInFunction();
    }
    bool made = false;
    int choice = 0;
    const bool cellCentred = gd2DGrid.type == 1;
    // Only a grid of type 1 offers the choice. For other types the dialog is skipped and cancel is
    // false, so the build goes ahead at once.
    const bool cancel =
        cellCentred &&
        gnSelectOption(
            "Mesh Creation", "Create mesh using cell centroids", "Create mesh using cell corners",
            "Create 2D mesh using centroid of each cell (datasets will be preserved)",
            "Create 2D mesh using the corners of each cell to define the grid (material regions will be preserved)",
            &choice);
    if (!cancel) {
        HeldMesh old(MODULE_2DMESH);
        if (!cellCentred)
            made = bmBuild2DMeshFromMeshCenteredGrid(true);
        else
            made = (choice % 2) == 0 ? bmBuild2DMeshFromCellCenters() : bmBuild2DMeshFromMeshCenteredGrid(false);
        if (made) old.keepNew();
    }
    // made is still false after Cancel or a failed build, so the grid is not offered for deletion
    // then.
    if (made && bmiAskYesNo("Delete existing 2D grid data?")) daDelete2DGrid();
    tkRequestRedraw(0);
}

void bmGridTo3DMeshCommand() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni <= 0 || nj <= 0 || nk <= 0) {
        gnMessage(mkWarning, "There must be 3D grid data to perform this operation.");
        return;
    }
    gsStorePendingElevationEdits();
    if (me3DMesh.elements.first &&
        !bmiAsk("Only one 3D mesh can be defined at once; delete existing mesh?"))
        return;
    if (gd3DGrid.elevationsEdited) {
        gd3DGrid.elevationsEdited = 0;
        if (bmiAskYesNo("The elevation data set for the 3D grid was edited.  Do you wish to save changes?"))
            noStore3DGridElevationsInFunction();
    }
    bool made = false;
    {
        HeldMesh old(MODULE_3DMESH);
        // The build runs inside the block so that the old mesh is either back or deleted before
        // the projection and the question below.
        made = bmBuild3DMeshFromGrid();
        if (made) old.keepNew();
    }
    // The new nodes need screen positions, and the header holds the new mesh for good only after
    // the block above.
    if (made) vwProjectScreenPositions();
    if (made && bmiAskYesNo("Delete existing 3D grid data?")) daDelete3DGrid();
    tkRequestRedraw(0);
}

void bmScatterToTinCommand() {
    // No mesh is touched, so nothing is set aside. A false result from the conversion skips the
    // question and keeps the scatter data.
    if (tnConvertScatterToTin() && bmiAskYesNo("Delete existing 2D scattered data?"))
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
    tkRequestRedraw(0);
}

void bmScatterToMeshNodesCommand(bool is3D) {
    // A reference rather than a copy, because the deletion at the end must act on the global list
    // itself.
    ScatterSetList& list = is3D ? sc3DScatterSets : sc2DScatterSets;
    if (!list.active) {
        gnMessage(mkWarning, is3D ? "There must be 3D scatter point data to perform this operation."
                                  : "There must be 2D scatter point data to perform this operation.");
        return;
    }
    const Mesh& mesh = is3D ? me3DMesh : me2DMesh;
    if (mesh.nodes.count > 0 || mesh.elements.count > 0) {
        if (!bmiAsk(is3D ? "Only one 3D mesh can be displayed; delete existing mesh?"
                         : "Only one two D mesh can be displayed; delete existing mesh?"))
            return;
    }
    bool made = false;
    {
        HeldMesh old(is3D ? MODULE_3DMESH : MODULE_2DMESH);
        made = is3D ? bmBuild3DMeshNodesFromScatter() : bmBuild2DMeshNodesFromScatter();
        // In the 3D case this also starts the FEMWATER model again, through the deletion of the
        // old mesh.
        if (made) old.keepNew();
    }
    if (made && is3D) vwProjectScreenPositions();
    if (made && bmiAskYesNo(is3D ? "Delete existing 3D scatter points?" : "Delete existing 2D scattered data?"))
        scDeleteAllScatteredDataSets(&list);
    tkRequestRedraw(0);
}
