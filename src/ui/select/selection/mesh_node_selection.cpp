/*
 * Keeps the selected nodes of the 2D and 3D meshes and the node strings being drawn on them.
 * Click, box, polygon, id and Select All picks find nodes by screen position, id or visibility and
 * put them into the selection list of the mesh concerned. Node strings are singly linked chains of
 * selection cells, with the newest string at the head of its list. Presses and keys arrive at
 * seUpdateNodeStringSelection, which extends, shortens or closes the string at the head;
 * nodeStringOpen and lastNodeStringCell carry its state from one event to the next and must change
 * together.
 */
#include "ui/select/selection/mesh_node_selection.h"

#include <cstdio>
#include <new>


#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "ui/mesh/mesh_locate.h"
#include "render/view/view.h"
#include "ui/select/info/status_info.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/id_dialogs.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

SelectionList seSelected2DNodes = {nullptr, nullptr, 0, nullptr};
SelectionList seSelected3DNodes = {nullptr, nullptr, 0, nullptr};
// Set after a complete Select All pass and dropped when a toggle takes a node out, since the
// selection then no longer covers the whole mesh.
std::uint8_t allNodesSelected = 0;
NodeString* seSelectedNodeStrings = nullptr;

namespace {

void flipNodeMarker(const void* node) { seToggleMeshNodeMarker(static_cast<const MeshNode*>(node)); }

void seiFreeCells(SelectionCell* c) {
    while (c) {
        SelectionCell* next = c->next;
        seFreeSelectionCell(c);
        c = next;
    }
}

}  // namespace

void seInsertNodeIntoSelected(SelectionList* list, MeshNode* node, int toggle) {
    if (seInsertIntoSelection(list, node, toggle ? 1 : 0, flipNodeMarker, "seInsertNodeIntoSelected") == seInsertRemoved)
        allNodesSelected = 0;
}

void seClearNodeSelectionList(SelectionList* list) {
    // Markers are flipped while the cells still exist, because the walk reads each node from its
    // cell.
    for (const SelectionCell* c = list->first; c; c = c->next) flipNodeMarker(c->item);
    seFreeSelectionCells(list);
}

// Hidden nodes are skipped. A failed insertion leaves the loop at once, so the nodes added so far
// stay selected but allNodesSelected isn't set.
void seSelectAllNodesOf(SelectionList* selection, const NodeList* nodes) {
    for (MeshNode* n = nodes->first; n; n = n->next)
        if (n->visible &&
            seInsertIntoSelection(selection, n, 0, flipNodeMarker, "seInsertNodeIntoSelected") == seInsertFailed)
            return;
    allNodesSelected = 1;
}

// Puts a new one-node string at the head of the list. It is linked in after both allocations have
// succeeded, so a failure returns 1 with *list unchanged.
int seStartNodeString(NodeString** list, MeshNode* node) {
    auto* string = new (std::nothrow) NodeString{nullptr, *list};
    SelectionCell* cell = seNewSelectionCell(node);
    if (!string || !cell) {
        delete string;
        seFreeSelectionCell(cell);
        gnOutOfMemory("seAddNodeToNodeString");
        return 1;
    }
    string->first = cell;
    *list = string;
    return 0;
}

int seAddNodeToNodeString(NodeString** list, MeshNode* node) {
    if (!*list) return seStartNodeString(list, node);
    // Walking the links instead of the cells lets one assignment serve both an empty string and a
    // tail: with cells A and B, it stops at B's next.
    SelectionCell** at = &(*list)->first;
    while (*at) at = &(*at)->next;
    *at = seNewSelectionCell(node);
    if (*at) return 0;
    gnOutOfMemory("seAddNodeToNodeString");
    NodeString* dropped = *list;
    *list = nullptr;
    seiFreeCells(dropped->first);
    delete dropped;
    return 1;
}

void seFreeNodeStringList(NodeString** first, int keepMarkers) {
    while (*first) {
        NodeString* s = *first;
        // The marker is erased from the cells, so this has to come before they are freed.
        if (!keepMarkers) seEraseNodeStringMarker(s->first);
        *first = s->next;
        seiFreeCells(s->first);
        delete s;
    }
}

void seClearSelectedNodeStrings(int keepMarkers) {
    // lastNodeStringCell points into these cells, so the open state is reset along with them.
    seFreeNodeStringList(&seSelectedNodeStrings, keepMarkers);
    nodeStringOpen = 0;
    lastNodeStringCell = nullptr;
}

// Splices a new cell in behind the given one: N after A turns A, B into A, N, B. On a failed
// allocation it returns null and the chain is untouched.
SelectionCell* seInsertNodeStringCellAfter(SelectionCell* cell, MeshNode* node) {
    SelectionCell* added = seNewSelectionCell(node);
    if (!added) return nullptr;
    added->next = cell->next;
    cell->next = added;
    return added;
}

// ---- Picks of the Select Nodes tools ------------------------------------------------------

namespace {

bool in2DModule() { return currentModule == MODULE_2DMESH; }
NodeList* currentNodes() { return in2DModule() ? &me2DMesh.nodes : &me3DMesh.nodes; }
SelectionList* currentSelection() { return in2DModule() ? &seSelected2DNodes : &seSelected3DNodes; }

// Projects the node to the screen and converts to pixels, the unit in which the box and polygon
// tests compare.
sesel::Pixel nodePixel(const MeshNode* n) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(n->x, n->y, n->z, &sx, &sy);
    return sesel::Pixel{drPixel(sx), drPixel(sy)};
}

}  // namespace

void seClickSelectMeshNode(int px, int py) {
    // Tool 16 picks from the 2D mesh, any other tool from the 3D mesh. The click toggles, unlike
    // the box and polygon picks.
    const bool twoD = currentTool == 16;
    MeshNode* node = nullptr;
    int found = 0;
    meFindNodeNearScreenPoint(px, py, &node, twoD ? &me2DMesh.nodes : &me3DMesh.nodes, &found);
    if (found && node)
        seInsertNodeIntoSelected(twoD ? &seSelected2DNodes : &seSelected3DNodes, node, 1);
    else
        tkBeep();
    gnShowSelectionInfo(si2DMeshNodeFlow);
}

void seBoxSelectMeshNodes(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    SelectionList* list = currentSelection();
    for (MeshNode* n = currentNodes()->first; n; n = n->next)
        if (n->visible && sesel::inBox(r, nodePixel(n))) seInsertNodeIntoSelected(list, n, 0);
    gnShowSelectionInfo(si2DMeshNodeFlow);
}

void sePolySelectMeshNodes(InputPoint* points, int count) {
    {
        // The inner block destroys the polygon before the status line is refreshed. An empty
        // polygon returns early and leaves the selection as it was.
        sesel::SelectionPolygon poly(points, count, __func__);
        if (poly.empty()) return;
        SelectionList* list = currentSelection();
        for (MeshNode* n = currentNodes()->first; n; n = n->next)
            if (n->visible && poly.inside(nodePixel(n))) seInsertNodeIntoSelected(list, n, 0);
    }
    gnShowSelectionInfo(si2DMeshNodeFlow);
}

void seSelectAllMeshNodes() { seSelectAllNodesOf(currentSelection(), currentNodes()); }

// The result tells whether the id exists in the mesh, not whether the selection changed.
bool seSelectMeshNodeById(SelectionList* list, int id) {
    // The list names the mesh: a 2D node must not be looked for among the
    // 3D mesh's nodes, which may well have the same id.
    const NodeList& nodes = list == &seSelected2DNodes ? me2DMesh.nodes : me3DMesh.nodes;
    for (MeshNode* n = nodes.first; n; n = n->next)
        if (n->id == id) {
            seInsertNodeIntoSelected(list, n, 0);
            return true;
        }
    return false;
}

void seFindNodeDialog() {
    // This precedes the mesh check and the prompt, so the old selection is gone even if the user
    // cancels.
    seClearAllSelections(0);
    const bool twoD = in2DModule();
    NodeList* nodes = currentNodes();
    if (!nodes->first) {
        gnMessage(mkWarning, twoD ? "A 2D Mesh must exist." : "A 3D Mesh must exist.");
        return;
    }
    int id = 1;
    if (seAskForId("Enter the node id number:", &id)) {
        MeshNode* found = nullptr;
        for (MeshNode* n = nodes->first; n && !found; n = n->next)
            if (n->id == id) found = n;
        if (found) {
            gsSelectTool(twoD ? 16 : 39);
            SelectionList* list = currentSelection();
            // Leaves the found node as the sole entry of its list.
            seClearNodeSelectionList(list);
            seInsertNodeIntoSelected(list, found, 0);
        } else {
            // The longest text needs 42 bytes: 29 characters before the number, up to 11 for a
            // negative 32-bit id, the full stop and the terminator.
            char text[64];
            std::snprintf(text, sizeof text, "No node was found with id of %d.", id);
            gnMessage(mkInformation, text);
        }
    }
    gnShowSelectionInfo(si2DMeshNodeFlow);
}

// ---- Node strings ---------------------------------------------------------------------

std::uint8_t nodeStringOpen = 0;
// Tail of the string being built, which is the head of the list; null while no string is open.
SelectionCell* lastNodeStringCell = nullptr;

namespace {

MeshNode* cellNode(const SelectionCell* c) { return static_cast<MeshNode*>(c->item); }

// Closes the string but leaves it in its list, so the next press on a node starts another one.
void endNodeString() {
    nodeStringOpen = 0;
    lastNodeStringCell = nullptr;
}

// The tail of the string being built taken off.
void takeBackNode(NodeString** list) {
    NodeString* s = *list;
    if (!nodeStringOpen || !s || !s->first || !lastNodeStringCell) {
        tkBeep();
        return;
    }
    // The tail is also the first cell, so the whole string goes and building ends.
    if (s->first == lastNodeStringCell) {
        seiEraseStringNode(cellNode(lastNodeStringCell));
        *list = s->next;
        seiFreeCells(s->first);
        delete s;
        endNodeString();
    } else {
        // Cells have no back link, so the tail's predecessor is found from the front. The walk
        // relies on the tail belonging to this string.
        SelectionCell* previous = s->first;
        while (previous->next != lastNodeStringCell) previous = previous->next;
        seiEraseNodeStringSegment(cellNode(previous), cellNode(lastNodeStringCell));
        seiEraseStringNode(cellNode(lastNodeStringCell));
        // The erased segment ended on this node, so its marker is drawn again.
        seiDrawStringNode(cellNode(previous));
        seFreeSelectionCell(lastNodeStringCell);
        previous->next = nullptr;
        lastNodeStringCell = previous;
    }
    drFlush();
}

// Appends the node after the tail with its segment and marker; false after
// an allocation failure.
bool appendToString(MeshNode* node) {
    SelectionCell* cell = seInsertNodeStringCellAfter(lastNodeStringCell, node);
    if (!cell) {
        gnOutOfMemory("seUpdateNodeStringSelection");
        return false;
    }
    // The segment starts at the old tail, so lastNodeStringCell moves on after the drawing.
    seiDrawNodeStringSegment(cellNode(lastNodeStringCell), node);
    seiDrawStringNode(node);
    lastNodeStringCell = cell;
    return true;
}

void pressOnNode(NodeString** list, int mesh, int control, int doubleClick, int px, int py) {
    MeshNode* node = nullptr;
    int found = 0;
    meFindNodeNearScreenPoint(px, py, &node, mesh == 2 ? &me2DMesh.nodes : &me3DMesh.nodes, &found);
    if (!found || !node) {
        tkBeep();
        return;
    }
    // A press on the tail never adds it twice; a double click there closes the string.
    if (nodeStringOpen && lastNodeStringCell && cellNode(lastNodeStringCell) == node) {
        if (doubleClick) endNodeString();
        return;
    }
    if (!nodeStringOpen) {
        if (seStartNodeString(list, node) != 0) return;
        seiDrawStringNode(node);
        nodeStringOpen = 1;
        lastNodeStringCell = (*list)->first;
    } else if (control && mesh == 2 && meIsBoundaryNode(node) && meIsBoundaryNode(cellNode(lastNodeStringCell))) {
        // Follow the boundary from the tail to the clicked node, or once
        // round the tail's loop when the node lies on another loop.
        MeshNode* start = cellNode(lastNodeStringCell);
        MeshNode* at = start;
        // The test follows the append, so the clicked node is included. On a loop A, B, C, D with
        // tail A, a click on C appends B and C; a click on another loop appends B, C, D and A
        // again. A missing neighbour or failed allocation stops the walk and keeps what was added.
        do {
            at = meGetNextBoundaryNode(at);
            if (!at || !appendToString(at)) break;
        } while (at != node && at != start);
    } else {
        appendToString(node);
    }
    drFlush();
}

}  // namespace

// Backspace and Delete both take back the last node, Enter closes the string and keeps it, and
// Escape drops the strings with their markers. Codes not listed are ignored.
void seUpdateNodeStringSelection(NodeString** list, int mesh, int code, int, int, int control, int doubleClick, int,
                                 int, int px, int py) {
    switch (code) {
        case seStringBackspace:
        case seStringDelete: takeBackNode(list); break;
        case seStringEscape:
            seClearSelectedNodeStrings(0);
            drFlush();
            tkRequestRedraw(0);
            break;
        case seStringEnter: endNodeString(); break;
        case seStringPress: pressOnNode(list, mesh, control, doubleClick, px, py); break;
        default: break;
    }
}
