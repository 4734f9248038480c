// Modify Mesh > Relax Opts...: the Relax Elements dialog and the command,
// and the drawing and point location the mesh generator asks of the
// interface.
#include <cstdint>

#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "render/scene/scene.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "ui/files/new_project.h"
#include "toolkit/services/status.h"
#include "ui/mesh/mesh_locate.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "ui/select/selection/element_selection.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/polymesh/relax.h"

namespace {

constexpr int kRelaxDialog = 160;
constexpr int kIterationsEdit = 3;
constexpr int kInterpolateCheck = 4;
constexpr int kPreserveCheck = 6;

// The check boxes bind to signed bytes while the settings hold unsigned ones. The cast gives the
// address of the setting itself, not of a copy, so the dialog works on the live value.
std::int8_t* mdiFlag(std::uint8_t* b) { return reinterpret_cast<std::int8_t*>(b); }

// The node's marker, in the node display style or the background colour.
void mdiDrawRelaxNode(MeshNode* node, bool erase) {
    drSelectCanvas(0, -1);
    // The style is copied first so that the background colour used for erasing does not get into
    // the mesh's own display settings.
    dpScratchStyle = mesh2DDisplay.nodes;
    if (erase) dpScratchStyle.color = backgroundColor;
    dpApplyDisplayStyle(&dpScratchStyle);
    mdDrawNode(node);
    drFlush();
}

}  // namespace

// Each record is drawn as an open line: the first point only moves the pen, and the last is not
// joined to the first. A loop therefore looks closed only if its end point repeats its start, and
// a record of one point draws no line.
void myDrawPolystructLines(const Polystruct* list) {
    drSelectCanvas(0, -1);
    drSetColor(9);
    for (const Polystruct* p = list; p; p = p->next) {
        for (int i = 0; i < p->count; ++i) {
            double sx = 0.0, sy = 0.0;
            vwWorldToScreen(p->points[i].x, p->points[i].y, p->points[i].z, &sx, &sy);
            if (i == 0)
                drMoveTo(sx, sy);
            else
                drLineTo(sx, sy);
        }
    }
    drFlush();
}

// The generator reaches the interface through these function pointers, so they have to be filled
// before it calls any of them.
void myConnectMeshGeneration() {
    myMeshHooks.walkToPoint = meWalkToPoint;
    myMeshHooks.findElementContainingPoint = meFindElementContainingPoint;
    myMeshHooks.showPrompt = gnShowPrompt;
    myMeshHooks.clearGraphicsWindow = dpClearGraphicsWindow;
    myMeshHooks.deleteMesh = daDelete2DMesh;
    myConnectMapToMesh();
    myMeshHooks.evaluateZInSubTriangle = elEvaluateZInSubTriangle;
    myMeshHooks.drawNode = mdiDrawRelaxNode;
    myMeshHooks.drawPolystructs = myDrawPolystructLines;
    // The wrapper gives the hook a plain function without arguments; anything the merge returns is
    // dropped.
    myMeshHooks.mergeAllTriangles = [] { meiMergeAllTriangles(); };
    myMeshHooks.drawElement = mdDrawElement;
    myMeshHooks.eraseElement = mdEraseElement;
}

bool mdRelaxDialog(bool enableChecks) {
    RelaxSettings& s = mdRelaxSettings;
    tkFindWindow(kRelaxDialog, 1, 1);
    // The controls are bound to the shared settings that mdRelaxMesh reads, so no copying back is
    // needed after OK.
    tkBindLong(kRelaxDialog, kIterationsEdit, &s.iterations);
    tkBindCheck(kRelaxDialog, kInterpolateCheck, mdiFlag(&s.interpolateZ));
    tkBindCheck(kRelaxDialog, kPreserveCheck, mdiFlag(&s.preserveMaterialBoundary));
    tkSetControlEnabled(kRelaxDialog, kInterpolateCheck, enableChecks);
    tkSetControlEnabled(kRelaxDialog, kPreserveCheck, enableChecks);
    tkSetFocusEdit(kRelaxDialog, kIterationsEdit);
    const bool ok = tkRunDialog(kRelaxDialog, [](int) {});
    // Needed because the bound settings may already hold the edits; it comes before the window is
    // closed.
    if (!ok) tkRestoreBoundValues(kRelaxDialog);
    tkCloseWindow(kRelaxDialog);
    // Runs after the dialog is closed. The answer is true even when the relaxation finds no
    // elements and only warns.
    if (ok) mdRelaxMesh();
    return ok;
}

// Marks the nodes that may move, relaxes them, then clears the marks and refreshes what depends on
// the node positions. The busy cursor is switched off on both ways out.
void mdRelaxMesh() {
    gnBusyCursor(1);
    if (!me2DMesh.elements.first) {
        gnMessage(mkWarning, "No elements to relax!");
        gnBusyCursor(0);
        return;
    }
    // One selected element is enough to limit the run to the selection; with none, the whole mesh
    // is relaxed.
    const bool selected = seGetFirstSelected2DMeshElement() != nullptr;
    mdiMarkMovableNodes(selected, mdRelaxSettings.preserveMaterialBoundary != 0);
    // With a coordinate that is not finite the relaxation is skipped, but the steps below still
    // run, since the nodes have already been marked.
    if (mdiRelaxCoordinatesFinite()) {
        mdiRelaxNodes(mdRelaxSettings.interpolateZ, 1, true);
        // The border loops were this run's: the next measures the mesh anew.
        myiFreePolystructs();
    }
    // Goes over all nodes, not just the selected elements' ones, so that no mark is left for the
    // next run.
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->relax = 0;
    mdiMeshListsChanged(&me2DMesh.nodes);
    bdBuildAllMeshboundaryTrilists();
    tkRequestRedraw(0);
    gnBusyCursor(0);
}
