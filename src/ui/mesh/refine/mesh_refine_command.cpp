#include "ui/mesh/refine/mesh_refine_command.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/conditions/conditions.h"
#include "foundation/trilist.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/mesh_size.h"
#include "data/models/check/mesh_quality.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "render/view/view.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/mesh/refine/refine_3d_dialog.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

// Everything that depends on the elements and nodes of the 2D mesh, after
// a refinement that changed anything, also one that failed and put the old
// mesh back: unlinked elements would mislead every later edit.
void mriRebuild2DMesh(bool refined) {
    NodeList& nodes = me2DMesh.nodes;
    ElementList& elements = me2DMesh.elements;
    // The largest ids are taken on the passes the relink makes anyway: on
    // millions of scattered records a pass costs as much as its work.
    int maxNodeId = 0;
    for (MeshNode* n = nodes.first; n; n = n->next) {
        n->elementLinks = nullptr;
        if (n->id > maxNodeId) maxNodeId = n->id;
    }
    int maxElementId = 0;
    for (Element* e = elements.first; e; e = e->next) {
        noLinkElementToNodes(e);
        if (e->id > maxElementId) maxElementId = e->id;
    }
    // A selection may still name a node that goes here.
    if (mriDeleteUnusedParentMidsideNodes(&nodes) > 0) {
        seClearAllSelections(0);
        noUpdateMaxNodeId(&nodes);
    } else {
        nodes.maxId = maxNodeId;
    }
    mriFreeWorldNodesHashing();
    elements.maxId = maxElementId;
    gnBusyCursor(1);
    mdiMeshListsChanged(&elements);
    if (refined) meiDelete2DContourLabels();
    mlComputeMaterialzoneCentroids(&elements, &me2DMesh.materialZones, &me2DMesh.zoneCount);
    vwProjectScreenPositions();
    nodes.elevationStale = 0;
    gnBusyCursor(0);
    tkRequestRedraw(0);
    mriEmptyTransArray();
}

// Asks whether to go on when any of the elements to refine is unusable:
// its pieces would be so too. True to go on (also when all are sound).
// `each` hands every element to refine to the function it is given.
template <class Each, class Unusable>
bool mriiGoOnDespiteUnusable(Each each, Unusable unusable, const char* isWhat, const char* areWhat) {
    int count = 0, first = 0;
    each([&](const Element* e) {
        if (unusable(e) && count++ == 0) first = e->id;
    });
    if (count == 0) return true;
    const std::string text =
        count == 1 ? gnFormatText("Element %d %s: the elements refined from it would be so too.  Refine anyway?", first,
                                  isWhat)
                   : gnFormatText("Element %d and %d more of the elements to refine %s: the elements refined from "
                                  "them would be so too.  Refine anyway?",
                                  first, count - 1, areWhat);
    unsigned char answer = 0;
    gnInquiry(mkWarning, text.c_str(), &answer);
    return answer != 0;
}

}  // namespace

int mrRefine2DM() {
    if (!seGetFirstSelected2DMeshElement()) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "No elements are selected.  Do you want to refine the entire mesh?", &ok);
        if (!ok) return 1;
        seSelectAllMeshElements();
    }
    // The selected elements once, in list order: the order in which taking
    // the first selected from the head again and again would meet them
    // (their sub-elements go to the head, unselected).
    std::vector<Element*> selected;
    selected.reserve(static_cast<std::size_t>(me2DMesh.elements.count > 0 ? me2DMesh.elements.count : 0));
    std::size_t elements = 0;
    for (Element* e = me2DMesh.elements.first; e; e = e->next, ++elements)
        if (e->selected) selected.push_back(e);
    if (selected.empty()) return 1;
    const auto eachSelected = [&selected](auto visit) {
        for (const Element* e : selected) visit(e);
    };
    if (!mriiGoOnDespiteUnusable(eachSelected, elIs2DElementClockwiseOrFlat, "turns clockwise or is flat",
                                 "turn clockwise or are flat")) return 1;
    const MeMeshSize size = mriEstimate2DRefinement();
    if (!meConfirmMeshSize("The refinement", size.elements, size.nodes, size.bytes, "Refine")) return 1;
    // With every element selected, none is left for the transition pass.
    const bool everything = selected.size() == elements;

    gnBusyCursor(1);
    const std::size_t n = selected.size();
    showRefineProgress = n > 20;
    if (showRefineProgress) gnProgress(0.0, kRefineProgressText, 0);
    auto endBar = [] {
        if (showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
    };
    mriEmptyTransArray();
    if (mriSetUpWorldNodesHashing(MODULE_2DMESH)) {
        gnBusyCursor(0);
        return 1;
    }
    if (mriSeedWorldNodesHashing(&me2DMesh.nodes)) {
        mriFreeWorldNodesHashing();
        endBar();
        gnBusyCursor(0);
        gnOutOfMemory("mrRefine2DM");
        return 1;
    }
    // The new mesh is made beside the old, which a failure puts back.
    if (!mriKeepOldMesh(&me2DMesh)) {
        mriFreeWorldNodesHashing();
        endBar();
        gnBusyCursor(0);
        return 1;
    }
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = 0;

    bool failed = false;
    for (std::size_t done = 0; done < n && !failed; ++done) {
        Element* e = selected[done];
        mriAskAheadFor2DRefinement(&selected[done], n - done);
        const int corners = elGetCornerCount(e);
        const int stride = elIsLinearElement(e) ? 1 : 2;
        for (int k = 0; k < corners && !failed; ++k) {
            MeshNode* node = e->nodes[stride * k];
            // A node's elements are collected when it is first flagged: its
            // links only lose elements as the command goes (a refined parent
            // leaves them, its pieces are not linked), so a second look
            // would find nothing new.
            if (node->mark == 1) continue;
            node->mark = 1;
            if (!everything) failed = mriPutElemsAdjToNodeInTransArray(node) != 0;
        }
        if (!failed) failed = (corners == 3 ? mriRefineTriangle(e, 1) : mriRefineQuadrilateral(e, 1)) != 0;
        if (!failed && showRefineProgress)
            gnProgress(static_cast<double>(done + 1) / static_cast<double>(n), kRefineProgressText, 1);
    }
    endBar();
    // After a failure memory is short: the transition pass would fail too.
    // A pass that stops leaves hanging nodes: a failure as well.
    if (!failed) failed = mriRefine2DTransitionElements() != 0;
    if (failed)
        mriRestoreOldMesh();
    else
        mriDropOldMesh();
    mriRebuild2DMesh(!failed);
    return failed ? 1 : 0;
}

namespace {

// The mode of the chosen options; whether it can change the mesh is known
// before anything is freed.
int (*mriiChosen3DMode())() {
    if (refineMethod == 0) return mriRefineVerticalColumn;
    if (refineMethod == 1 && refineFineness == 0) return mriRefineAll3DElementsCoarse;
    return refineScope == 0 ? (refineMethod == 1 ? mriRefineAll3DElementsFine : mriRefineAll3DElementsFineAndRetainTypes)
                            : mriRefineSelected3DElementsFineAndRetainTypes;
}

bool mriiModeChangesMesh(int (*mode)()) {
    const Element* first = me3DMesh.elements.first;
    if (!first) return false;
    if (mode == mriRefineVerticalColumn) return ColumnArray.count > 0;
    if (mode == mriRefineAll3DElementsCoarse) {
        for (const Element* e = first; e; e = e->next)
            if (e->nodeCount != 4) return true;
        return false;
    }
    if (mode == mriRefineSelected3DElementsFineAndRetainTypes) {
        for (const Element* e = first; e; e = e->next)
            if (e->selected) return true;
        return false;
    }
    return true;
}

void mriiEmptyRefineArrays() {
    mriFreeColumnArray();
    mriEmptyTransArray();
}

}  // namespace

void mrRefine3DM() {
    NodeList& nodes = me3DMesh.nodes;
    unsigned char answer = 1;
    if (nodes.scalarDataSets.count + nodes.vectorDataSets.count > 1)
        gnInquiry(mkInquiry, "Refining elements will delete all data sets.", &answer);
    if (answer) gnInquiry(mkInquiry, "Refining elements will delete all boundary conditions.", &answer);
    if (!answer) return;
    if (!mriGet3DMeshRefinementOptions()) {
        tkRequestRedraw(0);
        return;
    }
    mrRefine3DMWithChosenOptions();
}

void mrRefine3DMWithChosenOptions() {
    NodeList& nodes = me3DMesh.nodes;
    int (*mode)() = mriiChosen3DMode();
    if (!mriiModeChangesMesh(mode)) {
        // Nothing can change: the coarse mode still gives its warning;
        // data sets, conditions and lists stay.
        if (mode == mriRefineAll3DElementsCoarse && me3DMesh.elements.first) mode();
        mriiEmptyRefineArrays();
        for (MeshNode* n = nodes.first; n; n = n->next) n->mark = 0;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
        tkRequestRedraw(0);
        return;
    }
    // The elements the mode refines, as the dialog left them.
    const auto eachChosen = [](auto visit) {
        for (std::int32_t i = 0; i < ColumnArray.count; ++i) visit(ColumnArray.items[i]);
        if (ColumnArray.count > 0) return;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            if (refineScope == 0 || e->selected) visit(e);
    };
    cmUpdatePlaneTolerance();
    bool goOn = mriiGoOnDespiteUnusable(
        eachChosen, [](const Element* e) { return !cmElementCornersTurnInward(e); },
        "is turned inside out, flat or folded", "are turned inside out, flat or folded");
    if (goOn) {
        const MeMeshSize size = mriEstimate3DRefinement();
        goOn = meConfirmMeshSize("The refinement", size.elements, size.nodes, size.bytes, "Refine");
    }
    auto endCommand = [] {
        mriiEmptyRefineArrays();
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
        tkRequestRedraw(0);
    };
    // The data sets wait aside (a new node would delete them), and the old
    // elements beside the new ones: a mode that fails leaves the mesh, its
    // data sets, its conditions and its boundary lists as they were.
    DataSetList scalars = nodes.scalarDataSets, vectors = nodes.vectorDataSets;
    const std::uint8_t current = nodes.dataSetsCurrent, stale = nodes.elevationStale;
    fnInitFunctionList(&nodes.scalarDataSets);
    fnInitFunctionList(&nodes.vectorDataSets);
    auto putDataSetsBack = [&] {
        fnDeleteAllFunctions(&nodes.scalarDataSets);
        fnDeleteAllFunctions(&nodes.vectorDataSets);
        nodes.scalarDataSets = scalars, nodes.vectorDataSets = vectors;
        nodes.dataSetsCurrent = current, nodes.elevationStale = stale;
    };
    if (!goOn || !mriKeepOldMesh(&me3DMesh)) {
        putDataSetsBack();
        return endCommand();
    }
    // The column mode knows the neighbours of the pieces it makes: the
    // boundary lists below borrow them.
    if (mode == mriRefineVerticalColumn) mode = mriRefineVerticalColumnKeepingNeighbors;
    if (mode() != 0) {
        mriRestoreOldMesh();
        mriFreeColumnFaceNeighbors();
        putDataSetsBack();
        mdiMeshListsChanged(&me3DMesh.elements);
        return endCommand();
    }
    fwFreeAllBCs();
    // The boundary faces name the old elements, which go next.
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    for (MaterialZone* z = me3DMesh.materialZones; z; z = z->next) soFreeTriList(&z->triangles);
    fnDeleteAllFunctions(&scalars);
    fnDeleteAllFunctions(&vectors);
    mriDropOldMesh();

    gnBusyCursor(1);
    noUpdateMaxNodeId(&nodes);
    fnNewElevationFunction(&nodes.scalarDataSets);
    noBuildNodeElevationFunction(&nodes, MODULE_3DMESH);
    nodes.elevationStale = 0;
    nodes.dataSetsCurrent = 1;
    fnRefreshActiveFunction(false, MODULE_3DMESH);
    elUpdateMaxElementId(&me3DMesh.elements);
    mdiMeshListsChanged(&me3DMesh.elements);
    {
        ElLentFaceNeighbors lent(mriColumnFaceNeighbors());
        bdBuildMeshboundaryTrilistsAndList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    }
    mriFreeColumnFaceNeighbors();
    mlComputeMaterialzoneCentroids(&me3DMesh.elements, &me3DMesh.materialZones, &me3DMesh.zoneCount);
    vwProjectScreenPositions();
    nodes.elevationStale = 0;
    nodes.dataSetsCurrent = 1;
    gnBusyCursor(0);
    endCommand();
}
