// The create-node tool of the 2D mesh: a new node where the user clicks,
// after the coincidence check, with its z from the settings, the mesh or
// the user, optionally inserted into the triangulation.
#include "foundation/geom2d.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/mesh/edit/node_commands.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "ui/common/item_draw.h"
#include "render/view/view.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/tin/tin_edit.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"

namespace {

// False for a node without elements. Three-node and six-node elements count as triangles, and a
// single other element at the node is enough for false.
bool meiUsedOnlyByTriangles(const MeshNode* node) {
    if (!node->elementLinks) return false;
    for (const ElementLink* l = node->elementLinks; l; l = l->next)
        if (l->element->nodeCount != 3 && l->element->nodeCount != 6) return false;
    return true;
}

}  // namespace

void meiPromptForZValue(double* z, std::uint8_t* cancelled) { etPromptForZ(z, cancelled); }

MeshNode* meCreateNodeAt(NodeList* nodes, ElementList* elements, double x, double y) {
    const Mesh2DEditOptions& o = mesh2DOptions;
    if (o.checkForCoincidentNodes && nodes->first) {
        // In plan: a node straight above or below the point occupies it.
        MeshNode* near = meFindNearestNodeInPlan(nodes, x, y);
        // With insertion switched on, a midside node used only by triangles does not block the
        // click, which goes on to the insertion below. Any other node at the same x and y refuses
        // it.
        if (near && gmPointsEqual2D(near->x, near->y, x, y) &&
            !(o.insertNodesIntoTriangulation && near->midside && meiUsedOnlyByTriangles(near))) {
            gnMessage(mkWarning, "Node already exists at that location.");
            mdDrawNode(near);
            return nullptr;
        }
    }
    // The z value is settled in stages: the default, then the interpolated value if the point lies
    // in an element, then the prompt, which starts from the value reached so far.
    double z = o.defaultZ;
    SubTriangle hit{nullptr, 0};
    // Starts as not found, so that no insertion is tried when the search below is skipped.
    int notFound = 1;
    if (o.interpolateZOnInterior || o.insertNodesIntoTriangulation) {
        meFindElementContainingPoint(elements, &hit, x, y, &notFound);
        if (!notFound && o.interpolateZOnInterior) z = elEvaluateZInSubTriangle(hit, x, y);
    }
    if (o.promptForZ == 1) {
        std::uint8_t cancelled = 0;
        meiPromptForZValue(&z, &cancelled);
        // Cancelling comes before the labels are deleted and the node is made, so there is nothing
        // to undo.
        if (cancelled) return nullptr;
    }
    if (nodes == &me2DMesh.nodes) meiDelete2DContourLabels();
    MeshNode* node = nullptr;
    noNewNode(nodes, &node);
    if (!node) return nullptr;
    node->x = x, node->y = y, node->z = z;
    node->midside = 0;
    mdDrawNode(node);
    if (o.insertNodesIntoTriangulation && !notFound && hit.element)
        mdInsertNodeIntoTriangulation(nodes, elements, &node, hit.element, 1);
    // The insertion receives the address of the node pointer and may change it, so the pointer is
    // tested again before the node is selected.
    if (node) seInsertNodeIntoSelected(&seSelected2DNodes, node, 0);
    return node;
}

void meCreateNode(NodeList* nodes, ElementList* elements, int sx, int sy) {
    seClearAllSelections(0);
    int pixel[2] = {sx, sy};
    double point[3] = {0.0, 0.0, 0.0};
    vwSnapScreenPoint(pixel, point);
    drSetColor(9);
    dpDrawPoint3D(point[0], point[1], point[2]);
    // Null covers an occupied location, a cancelled prompt and a node that could not be made.
    if (!meCreateNodeAt(nodes, elements, point[0], point[1])) {
        // Erase the feedback point.
        drSetColor(0);
        dpDrawPoint3D(point[0], point[1], point[2]);
    }
    drSetColor(1);
    drSetDrawMode(0);
}
