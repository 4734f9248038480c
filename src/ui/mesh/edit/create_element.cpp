// The element creation tools: corners picked one by one (2D and 3D) or
// caught in a rectangle (2D), checked, given their midside nodes and
// joined to the mesh.
#include <cmath>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "work/display/contour/contour.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "platform/window/window.h"
#include "render/style/display_style.h"
#include "ui/common/item_draw.h"
#include "ui/select/editwin/cursor_readout.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kPickColor = 9;
constexpr const char* kPickPrompt = "Select remaining vertices - ESC to cancel - Backspace to backup one vertex";

// The node's marker in its mesh's node style; where nodes are not shown,
// in the background colour so that the pick colour goes.
void meiRedrawNodeNormally(MeshNode* node, bool threeD) {
    const DisplayStyle& style = threeD ? mesh3DDisplay.nodes : mesh2DDisplay.nodes;
    // The style has to be applied before the background colour is set, or its own colour would
    // replace the background and the marker would stay visible.
    dpApplyDisplayStyle(&style);
    if (!style.display) drSetColor(backgroundColor);
    mdDrawNode(node);
}

void meiDrawPickedNode(MeshNode* node) {
    drSetColor(kPickColor);
    mdDrawNode(node);
}

// Erasing a pick line in the background colour also cuts through element edges lying under it.
// Drawing the elements at the node again mends those next to it.
void meiRedrawElementsAtNode(MeshNode* node, bool threeD) {
    for (ElementLink* l = node->elementLinks; l; l = l->next) {
        if (threeD)
            mdDraw3DElement(l->element);
        else
            mdDrawElement(l->element);
    }
}

// For 3D these are the line settings meiPickSequence uses for the rubber band, so the background
// line covers the same pixels.
void meiSetEraseLine(bool threeD) {
    drSetColor(backgroundColor);
    if (threeD)
        drSetLineStyle(0, 1);
    else
        drSetLineStyle(mesh2DDisplay.elements.u.line.style, mesh2DDisplay.elements.u.line.width);
}

// The rubber-band edges of a 3D element drawn when pick `count` (from 1)
// of an n-node element arrives, as pairs of pick indices.
std::vector<std::pair<int, int>> meiRubberBandEdges(int count, int n) {
    using E = std::vector<std::pair<int, int>>;
    // Rows are indexed by the pick count, and rows 0 and 1 are empty because a single pick has no
    // edge. Every pair ends at the newest pick, index count - 1, so taking a pick back erases just
    // its own row. The sixth pick of a hexahedron, for example, adds 1-5 and 4-5. Together the
    // rows give each edge once: 6 for the tetrahedron, 8 for the pyramid, 9 for the wedge and 12
    // for the hexahedron.
    static const E tet[] = {{}, {}, {{0, 1}}, {{0, 2}, {1, 2}}, {{0, 3}, {1, 3}, {2, 3}}};
    static const E pyramid[] = {{}, {}, {{0, 1}}, {{1, 2}}, {{0, 3}, {2, 3}}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}}};
    static const E wedge[] = {{}, {}, {{0, 1}}, {{1, 2}, {0, 2}}, {{0, 3}}, {{1, 4}, {3, 4}}, {{2, 5}, {3, 5}, {4, 5}}};
    static const E hex[] = {{},       {},       {{0, 1}},         {{1, 2}},        {{0, 3}, {2, 3}},
                            {{0, 4}}, {{1, 5}, {4, 5}}, {{2, 6}, {5, 6}}, {{3, 7}, {4, 7}, {6, 7}}};
    // A negative count, or one beyond the element's size, must not index the tables; both give no
    // edges.
    if (count < 0) return {};
    switch (n) {
        case 4: return count <= 4 ? tet[count] : E{};
        case 5: return count <= 5 ? pyramid[count] : E{};
        case 6: return count <= 6 ? wedge[count] : E{};
        case 8: return count <= 8 ? hex[count] : E{};
        default: return {};
    }
}

void meiDrawRubberBand(MeshNode* const* picks, int count, int n) {
    for (auto [a, b] : meiRubberBandEdges(count, n)) dpDrawNodeEdge(picks[a], picks[b]);
}

// The material's display zone, then the element joins its nodes, is drawn
// and the contour labels that no longer fit go.
void meiJoin2DMesh(Element* element) {
    std::uint8_t created = 0;
    mlNewMaterialzone(&me2DMesh.materialZones, &me2DMesh.zoneCount, element->material, &created);
    // Marks the zones' triangle lists as stale; mdiPrepare2D rebuilds them for the next rendered
    // picture.
    bd2DMeshListsValid = 0;
    noLinkElementToNodes(element);
    mdDrawElement(element);
    meiDelete2DContourLabels();
}

void meiDelete3DContourLabels() {
    ElementList& list = me3DMesh.elements;
    // The list holds its labels as an untyped pointer, so a typed local is handed to the delete
    // function. That function can change only the local, which is why the member is cleared
    // separately below.
    if (list.contourLabels || list.labelsExist) {
        auto* labels = static_cast<ContourLabel*>(list.contourLabels);
        cnDeleteContourLabels(&labels, &list.labelsExist);
    }
    list.contourLabels = nullptr;
}

}  // namespace

// Takes back the pick colour and the lines between consecutive picks. Each line is erased before
// the marker at its start is redrawn, and the marker at its end follows in the next round, so no
// marker is wiped by a later line. A count of 0 does nothing.
void meErasePicked2DNodes(MeshNode* const* picks, int count) {
    for (int i = 0; i < count; ++i) {
        if (i + 1 < count) {
            meiSetEraseLine(false);
            dpDrawNodeEdge(picks[i], picks[i + 1]);
        }
        meiRedrawNodeNormally(picks[i], false);
        meiRedrawElementsAtNode(picks[i], false);
    }
}

// Erases only lines between consecutive picks. Other rubber-band edges, such as 0-2 of a
// tetrahedron, must already be gone when this is called; meCreate3DElementTool sees to that.
void meErasePicked3DNodes(MeshNode* const* picks, int count) {
    for (int i = 0; i < count; ++i) {
        if (i + 1 < count) {
            meiSetEraseLine(true);
            dpDrawNodeEdge(picks[i], picks[i + 1]);
        }
        meiRedrawNodeNormally(picks[i], true);
        meiRedrawElementsAtNode(picks[i], true);
    }
}

// Draws just the edges that the newest of the count picks adds, so a whole rubber band takes one
// call for each count from 2 up.
void meDraw3DElementRubberBand(MeshNode* const* picks, int count, int n) { meiDrawRubberBand(picks, count, n); }

namespace {

// Refuses an element: the beep, the Stop message, and the element goes
// (deleted with the midside nodes it made when it has them).
Element* meiRefuse(NodeList* nodes, ElementList* elements, Element* e, const char* message, bool withMidsides) {
    tkBeep();
    gnMessage(mkStop, message);
    if (withMidsides)
        elDeleteElement(nodes, elements, &e);
    else
        elFreeElement(elements, &e);
    // The result is null in every case, so a failed check can end its caller with a single return
    // statement.
    return nullptr;
}

// The checks after the corners are in place: the neighbours' kind (with
// the midside nodes of a quadratic element), then the shape when asked,
// then overlap; the element joins the mesh when it passes them all.
Element* meiCheckAndJoin2DElement(NodeList* nodes, ElementList* elements, Element* e, bool checkShape) {
    int incompatible = 0;
    if (elIsLinearElement(e))
        elTouchesQuadraticNeighbor(e, &incompatible);
    else
        elCreateMidsideNodes(nodes, e, &incompatible);
    if (incompatible) return meiRefuse(nodes, elements, e, "error: incompatible elements.", false);
    elComputeCentroid(e);
    // Only corners caught in a rectangle ask for this check. Picked corners have been through
    // elCheckAndOrientElement before they get here.
    if (checkShape && elHasBadSubTriangle(e)) return meiRefuse(nodes, elements, e, "error: ill-formed element.", true);
    if (elOverlapsNeighbors(e)) return meiRefuse(nodes, elements, e, "error: overlapping elements.", true);
    // Joining comes last because it links the element to its nodes and draws it. An element
    // refused above has neither to undo.
    meiJoin2DMesh(e);
    return e;
}

// An n-node element of the current material with the corners in its
// corner slots; null when the pool is empty.
Element* meiNew2DElement(ElementList* elements, MeshNode* const* corners, int n) {
    Element* e = nullptr;
    elNewElement(elements, &e, mlCurrentMaterial, n);
    if (!e) return nullptr;
    const bool quadratic = n == 6 || n == 8;
    // Quadratic elements keep their corners in the even slots: with n = 6, corners 0, 1 and 2 go
    // to slots 0, 2 and 4, and slots 1, 3 and 5 are left for the midside nodes. Linear elements
    // fill the slots in order.
    for (int i = 0, k = quadratic ? n / 2 : n; i < k; ++i) e->nodes[quadratic ? 2 * i : i] = corners[i];
    return e;
}

}  // namespace

// Only the corners are read from picks: three entries for n = 3 or 6, four for n = 4 or 8. Returns
// null for any other n, for an empty pool and for a refused element.
Element* meCreate2DElementFromPicks(NodeList* nodes, ElementList* elements, MeshNode* const* picks, int n) {
    if (n != 3 && n != 4 && n != 6 && n != 8) return nullptr;
    Element* e = meiNew2DElement(elements, picks, n);
    if (!e) return nullptr;
    int illFormed = 0;
    // Runs before any midside node is made, so a refusal here has only the element itself to free.
    elCheckAndOrientElement(e, &illFormed);
    if (illFormed) return meiRefuse(nodes, elements, e, "error: ill-formed element.", false);
    return meiCheckAndJoin2DElement(nodes, elements, e, false);
}

// The nodes arrive in the order of the mesh's node list, which could join four corners crosswise.
// Sorting them by angle gives an outline, and the sort works on copies, so the caller's array
// keeps its order.
Element* meCreate2DElementFromCorners(NodeList* nodes, ElementList* elements, MeshNode* const* found, int n) {
    if (n != 3 && n != 4 && n != 6 && n != 8) return nullptr;
    const int k = (n == 6 || n == 8) ? n / 2 : n;
    // Counter-clockwise about the corners' mean, by angle in single
    // precision; the first smallest remaining angle goes first.
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < k; ++i) cx += found[i]->x, cy += found[i]->y;
    cx /= k, cy /= k;
    MeshNode* corner[4] = {};
    float angle[4] = {};
    for (int i = 0; i < k; ++i) {
        corner[i] = found[i];
        // The angles run from -pi to pi. For the unit square (0,0), (1,0), (1,1), (0,1) the mean
        // is (0.5, 0.5) and the angles are -135, -45, 45 and 135 degrees, so that order stays as
        // it is.
        angle[i] = static_cast<float>(std::atan2(found[i]->y - cy, found[i]->x - cx));
    }
    for (int i = 0; i < k; ++i) {
        int least = i;
        for (int j = i + 1; j < k; ++j)
            if (angle[j] < angle[least]) least = j;
        // Angle and corner are swapped together; otherwise later rounds would compare angles
        // belonging to other nodes.
        std::swap(angle[i], angle[least]);
        std::swap(corner[i], corner[least]);
    }
    Element* e = meiNew2DElement(elements, corner, n);
    if (!e) return nullptr;
    return meiCheckAndJoin2DElement(nodes, elements, e, true);
}

Element* meCreate3DElementFromPicks(NodeList* nodes, ElementList* elements, MeshNode* const* picks, int n) {
    if (n != 4 && n != 5 && n != 6 && n != 8) return nullptr;
    Element* e = nullptr;
    elNewElement(elements, &e, mlCurrentMaterial, n);
    if (!e) return nullptr;
    // All n slots are corners here: 8 means a hexahedron, not a quadratic quadrilateral as in the
    // 2D functions, and no midside nodes are made.
    for (int i = 0; i < n; ++i) e->nodes[i] = picks[i];
    int illFormed = 0;
    elCheck3DElement(e, &illFormed);
    if (illFormed) {
        tkRequestRedraw(0);
        return meiRefuse(nodes, elements, e, "error: ill-formed element.", false);
    }
    elComputeCentroid(e);
    std::uint8_t created = 0;
    mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, e->material, &created);
    mdiMeshListsChanged(elements);
    noLinkElementToNodes(e);
    mdDraw3DElement(e);
    meiDelete3DContourLabels();
    // A new element can turn a boundary face into an interior one. The boundary lists, zone
    // centroids and node elevation function are therefore brought up to date at once, after the
    // element is linked, while the 2D mesh only marks its lists as stale.
    bdBuildAllMeshboundaryTrilists();
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    mlComputeMaterialzoneCentroids(&me3DMesh.elements, &me3DMesh.materialZones, &me3DMesh.zoneCount);
    noBuildNodeElevationFunction(nodes, MODULE_3DMESH);
    return e;
}

// Waits until the user picks a corner node, asks to go back or cancels. The node is set only with
// MeshPick::node; for the other two results it is null.
MeshPick meWaitForNodePick(const NodeList* nodes, MeshNode** node) {
    *node = nullptr;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int windows[1] = {0};
        const int code = tkWaitEvent(0, nullptr, 0, windows, 1, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ESCAPE || code == EV_CLOSE) {
            tkBeep();
            return MeshPick::cancelled;
        }
        if (code == EV_BACKSPACE || code == EV_DELETE) return MeshPick::backUp;
        if (code == EV_MOVE && window == 0) {
            ewTrackCursor(false, x, y);
            continue;
        }
        // Only code 0 in window 0 is taken as a pick. Other events are passed over without a beep.
        if (code != 0 || window != 0) continue;
        int found = 0;
        meFindNodeNearScreenPoint(x, y, node, nodes, &found);
        // A midside node cannot serve as a corner, so hitting one is treated like a miss: a beep,
        // and the wait goes on.
        if (found && *node && !(*node)->midside) return MeshPick::node;
        *node = nullptr;
        tkBeep();
    }
}

namespace {

// The pick sequence shared by the 2D and 3D click tools: true with k picks
// made, false when the user cancelled.
bool meiPickSequence(const NodeList* nodes, MeshNode** picks, int* count, int k, int n, bool threeD) {
    // Escape and Backspace are read from the graphics window, which takes
    // the keys while the sequence runs.
    if (HWND graphics = tkGetWindowHandle(0)) SetFocus(graphics);
    gnShowPrompt(kPickPrompt);
    meiDrawPickedNode(picks[0]);
    drFlush();
    // At the top of each round the first *count entries of picks are filled and shown in the pick
    // colour; the caller has set *count to 1.
    for (;;) {
        MeshNode* node = nullptr;
        const MeshPick pick = meWaitForNodePick(nodes, &node);
        if (pick == MeshPick::cancelled) return false;
        if (pick == MeshPick::backUp) {
            // Backing up over the first pick ends the tool like a cancel. The count of 0 tells the
            // caller's erase functions that nothing is left.
            if (*count == 1) {
                meiRedrawNodeNormally(picks[0], threeD);
                *count = 0;
                return false;
            }
            MeshNode* last = picks[*count - 1];
            if (threeD) {
                meiSetEraseLine(true);
                // The count still includes the pick being taken back, so this erases exactly the
                // edges drawn when it arrived. In the 2D branch it is at least 2, which keeps the
                // index *count - 2 valid.
                meiDrawRubberBand(picks, *count, n);
            } else {
                meiSetEraseLine(false);
                dpDrawNodeEdge(picks[*count - 2], last);
            }
            meiRedrawNodeNormally(last, threeD);
            meiRedrawElementsAtNode(last, threeD);
            --*count;
            drSetColor(kPickColor);
            drFlush();
            continue;
        }
        picks[(*count)++] = node;
        // The completing pick returns before it is marked or connected, so its edges never reach
        // the screen.
        if (*count == k) return true;
        meiDrawPickedNode(node);
        if (threeD) {
            drSetLineStyle(0, 1);
            meiDrawRubberBand(picks, *count, n);
        } else {
            dpDrawNodeEdge(picks[*count - 2], node);
        }
        drFlush();
    }
}

// The first corner under the press point, or null after the beep.
MeshNode* meiFirstPick(const NodeList* nodes, int sx, int sy) {
    seClearAllSelections(0);
    MeshNode* node = nullptr;
    int found = 0;
    meFindNodeNearScreenPoint(sx, sy, &node, nodes, &found);
    if (!found || !node || node->midside) {
        tkBeep();
        return nullptr;
    }
    return node;
}

void meiEndPickSequence() {
    gnClearPrompt();
    drSetColor(1);
    drFlush();
}

}  // namespace

void meCreate2DElementTool(NodeList* nodes, ElementList* elements, int sx, int sy, int n) {
    if (n != 3 && n != 4 && n != 6 && n != 8) return;
    MeshNode* picks[8] = {};
    picks[0] = meiFirstPick(nodes, sx, sy);
    if (!picks[0]) return;
    const int k = (n == 3 || n == 6) ? 3 : 4;
    int count = 1;
    const bool complete = meiPickSequence(nodes, picks, &count, k, n, false);
    // The pick marks go before the element is created, so they cannot wipe parts of the new
    // element once it is drawn.
    meErasePicked2DNodes(picks, count);
    if (complete) meCreate2DElementFromPicks(nodes, elements, picks, n);
    meiEndPickSequence();
}

void meCreate3DElementTool(NodeList* nodes, ElementList* elements, int sx, int sy, int n) {
    if (n != 4 && n != 5 && n != 6 && n != 8) return;
    MeshNode* picks[8] = {};
    picks[0] = meiFirstPick(nodes, sx, sy);
    if (!picks[0]) return;
    int count = 1;
    const bool complete = meiPickSequence(nodes, picks, &count, n, n, true);
    // The rubber band of a completing pick was never drawn.
    meiSetEraseLine(true);
    // Erases the rows that were really drawn. A completed tetrahedron has 4 picks and c runs from
    // 2 to 3; a cancel after 3 picks also covers 2 to 3, since the third pick had been drawn. This
    // has to precede meErasePicked3DNodes, which redraws the markers and elements over the erased
    // lines.
    for (int c = 2; c <= (complete ? count - 1 : count); ++c) meiDrawRubberBand(picks, c, n);
    meErasePicked3DNodes(picks, count);
    if (complete) meCreate3DElementFromPicks(nodes, elements, picks, n);
    meiEndPickSequence();
}

// Counting stops at k + 1, enough to tell too many nodes from the right number. With k = 3, a
// rectangle over ten corner nodes returns 4 and stores the first three. Nodes on the rectangle's
// border count as inside.
int meCollectNodesInRectangle(const NodeList* nodes, const ScreenRect& r, int k, MeshNode** found) {
    int count = 0;
    for (MeshNode* p = nodes->first; p && count <= k; p = p->next) {
        if (p->midside) continue;
        const double px = vwWorldToScreenX(p->x);
        const double py = vwWorldToScreenY(p->y);
        if (px >= r.left && px <= r.right && py >= r.top && py <= r.bottom) {
            if (count < k) found[count] = p;
            ++count;
        }
    }
    return count;
}

void meCreate2DElementByBox(NodeList* nodes, ElementList* elements, int sx, int sy, int n) {
    if (!nodes->first) return;
    if (n != 3 && n != 4 && n != 6 && n != 8) return;
    seClearAllSelections(0);
    drSelectCanvas(0, -1);
    ScreenRect r{};
    iaGetRectangle(sx, sy, &r);
    // A click without a real drag gives a rectangle too small to use and is refused before any
    // node is searched.
    if (iaPointsAreNear(r.top, r.left, r.bottom, r.right)) {
        tkBeep();
        return;
    }
    const int k = (n == 3 || n == 4) ? n : n / 2;
    MeshNode* found[4] = {};
    if (meCollectNodesInRectangle(nodes, r, k, found) != k) {
        tkBeep();
        return;
    }
    meCreate2DElementFromCorners(nodes, elements, found, n);
    drFlush();
}
