// The patch commands: the choice of element kind, the selection's boundary
// nodes and the corner picks in the graphics window; the builder does the
// rest.
#include "ui/mesh/edit/patch_commands.h"

#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/services/status.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "work/mesh/edit/patches.h"

namespace {

constexpr int kCornerColor = 9;
constexpr const char* kEscape = " ESC to cancel ";

// The element style is applied first so that the material's colour can override it; the nodes then
// get their own style. An element without a material keeps the element style's colour.
void mpiDrawPatchElement(Element* element) {
    const Mesh2DDisplayOptions& o = mesh2DDisplay;
    dpApplyDisplayStyle(&o.elements);
    if (o.elementDisplayMethod == 1 && element->material) rdSetColor(element->material->color);
    mdDrawElementEdges(element);
    dpApplyDisplayStyle(&o.nodes);
    mdDrawElementNodes(element);
}

// The common start: the selection, the element kind and the boundary
// nodes. False when the command ends.
bool mpiStartPatch() {
    if (!seSelected2DNodes.first) {
        gnMessage(mkWarning, "you must select the nodes on the boundary of the patch first.");
        return false;
    }
    int selection = 0;
    // A true result from the option box ends the command before the selection is touched.
    if (gnSelectOption("Element Creation", "Triangular elements", "Quadrilateral elements",
                       "Create patch of triangular elements.", "Create patch of quadrilateral elements.", &selection))
        return false;
    mpElementKind = selection == 0 ? mpTriangles : mpQuadrilaterals;
    mpiCountPatchNodes();
    // Tested again because the count drops midside nodes: a selection made up of nothing else is
    // empty by now.
    if (mpNodeCount == 0) {
        gnMessage(mkWarning, "you must select the nodes on the boundary of the patch first.");
        return false;
    }
    return true;
}

// The selected boundary nodes in selection order, from position 1.
std::vector<MeshNode*> mpiPatchNodes() {
    // Slot 0 holds a null placeholder, so that positions run from 1 to mpNodeCount.
    std::vector<MeshNode*> nodes(1, nullptr);
    for (const SelectionCell* c = seSelected2DNodes.first; c; c = c->next)
        nodes.push_back(static_cast<MeshNode*>(c->item));
    return nodes;
}

// A corner pick among the boundary nodes (not `other`); false on Escape.
bool mpiPickCorner(const std::string& prompt, const std::vector<MeshNode*>& nodes, const MeshNode* other,
                   int* index) {
    gnShowPrompt((prompt + kEscape).c_str());
    // Only Escape leaves without a corner. A node off the boundary, the corner already picked, or
    // Backspace beeps and waits for another click; index is meant to be read only after true.
    for (;;) {
        MeshNode* node = nullptr;
        const MeshPick pick = meWaitForNodePick(&me2DMesh.nodes, &node);
        if (pick == MeshPick::cancelled) {
            gnClearPrompt();
            return false;
        }
        if (pick == MeshPick::node && node != other && mpiFindPatchNode(nodes, mpNodeCount, node, index)) {
            gnClearPrompt();
            return true;
        }
        tkBeep();
    }
}

}  // namespace

void mpiCountPatchNodes() {
    // The midside nodes are gathered first and dropped afterwards, since dropping them inside the
    // first loop would change the list being walked.
    std::vector<MeshNode*> midsides;
    for (const SelectionCell* c = seSelected2DNodes.first; c; c = c->next) {
        auto* node = static_cast<MeshNode*>(c->item);
        if (node && node->midside) midsides.push_back(node);
    }
    for (MeshNode* node : midsides) seInsertNodeIntoSelected(&seSelected2DNodes, node, 1);
    mpNodeCount = seCountSelection(&seSelected2DNodes);
}

void mpBuildRectangularElementPatch() {
    if (!mpiStartPatch()) return;
    // Opposite sides of the patch have equal numbers of intervals, so the boundary count is always
    // even. Sides of 3 and 2 intervals give 3 + 2 + 3 + 2 = 10 nodes.
    if (mpNodeCount % 2 != 0) {
        gnMessage(mkWarning, "you must select an even number of corner nodes");
        return;
    }
    // Copied before the selection is cleared further down; from then on the vector is the only
    // record of the boundary and its order.
    std::vector<MeshNode*> nodes = mpiPatchNodes();
    int first = 0;
    if (!mpiPickCorner("Select a patch corner - ", nodes, nullptr, &first)) return;
    MeshNode* corner = nodes[first];
    // The first corner stays highlighted during the second pick. If that pick is cancelled, the
    // redraw request takes the highlight away again.
    drSetColor(kCornerColor);
    mdDrawNode(corner);
    drSetColor(1);
    int second = 0;
    if (!mpiPickCorner("Select the next patch corner (ccw) , ", nodes, corner, &second)) {
        tkRequestRedraw(0);
        return;
    }
    seClearAllSelections(0);
    mpiMakeRectangularPatch(nodes, first, nodes[second]);
}

void mpBuildTriangularElementPatch() {
    if (!mpiStartPatch()) return;
    // The three sides share their corners, so each covers a third of the boundary's intervals.
    // Nine nodes give three intervals, and so four nodes, per side.
    if (mpNodeCount % 3 != 0) {
        gnMessage(mkWarning, "The number of corner nodes selected must be a multiple of three.");
        return;
    }
    std::vector<MeshNode*> nodes = mpiPatchNodes();
    // With quadrilaterals the choice of corner is not free: the prompt asks for the one preceding
    // the hypotenuse.
    const char* prompt =
        mpElementKind == mpQuadrilaterals ? "Select the patch corner preceding hypotenuse - " : "Select a patch corner - ";
    int first = 0;
    if (!mpiPickCorner(prompt, nodes, nullptr, &first)) return;
    // Set only after the pick, so the user does not choose the corner under a busy cursor.
    gnBusyCursor(1);
    seClearAllSelections(0);
    mpiMakeTriangularPatch(nodes, first);
    gnBusyCursor(0);
}

// The builder draws through this hook, which keeps the display style code on this side.
void mpConnectElementPatches() { mpPatchHooks.drawElement = mpiDrawPatchElement; }
