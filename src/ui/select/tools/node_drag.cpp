// Dragging a node of the 2D or the 3D mesh. A node with elements moves step
// by step, each step tested (2D: no element turns over or loses its
// convexity; 3D: the node stays inside the faces opposite it), and the
// lines to its neighbours follow it in XOR; its elements are drawn again
// where it goes at every step, the whole mesh at the release. A node
// without elements is shown moving and placed at the release.
#include <cmath>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/models/femwater/femwater_records.h"
#include "foundation/geom2d.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/editwin/move_checks.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/tools/drags.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

struct Placed {
    double x, y, z;
    float value;
};

bool ewiValueIsElevation(const DataSetList& scalars) { return scalars.active && scalars.active == scalars.mapped; }

// The node at (x, y, z) with its value, the edited marks and the data range;
// in the 2D mesh its midside nodes and element centroids follow.
void ewiPlaceNode(bool threeD, MeshNode* node, double x, double y, double z, bool colourRange) {
    NodeList& nodes = threeD ? me3DMesh.nodes : me2DMesh.nodes;
    node->x = x;
    node->y = y;
    node->z = z;
    if (ewiValueIsElevation(nodes.scalarDataSets)) node->value = ewiTakeElevationValue(z, z, colourRange);
    nodes.elevationsEdited = 1;
    fnExtendMappedFunctionRange(z);
    if (threeD) {
        nodes.elevationStale = 1;
        fnDataSetsChanged = 1;
    } else {
        mePlaceMidsideNodes(node, editWindow.nodeNeighbours);
    }
    meUpdateNodeElementCentroids(node);
    fnMeshDisplayChanged(threeD ? MODULE_3DMESH : MODULE_2DMESH);
}

// The node's symbol at a point, in XOR: drawn twice it is gone.
void ewiXorNodeSymbol(double x, double y, double z) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    rdDrawPointMarker(sx, sy, 1);
}

void ewiBeginXor() {
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
}

void ewiEndXor() {
    drSetDrawMode(0);
    drFlush();
}

bool ewiTakeNodeSelection(SelectionList* list, MeshNode* node) {
    if (list->count == 1 && list->first->item == node) {
        seToggleMeshNodeMarker(node);
        return true;
    }
    if (list->first) seClearAllSelections(0);
    if (!seAppendToSelection(list, node)) {
        gnOutOfMemory("ewDragNode");
        return false;
    }
    return true;
}

// The figure that follows the node: its neighbour lines, or its symbol
// when it has no elements.
void ewiXorNodeFigure(bool free, double x, double y, double z) {
    if (free)
        ewiXorNodeSymbol(x, y, z);
    else
        ewiDrawNodeNeighbourLines(editWindow.nodeNeighbours, x, y, z);
}

// The condition symbols that sit on a 3D mesh node or on the boundary faces
// around it, and its well's: they follow the node at every step.
void ewiDrawNodeSymbols(const MeshNode* node, bool erase) {
    for (const FemwaterWell* w = me3DMesh.wells; w; w = w->next)
        if (w->node == node) mdDrawWellSymbol(w, erase);
    const BoundaryNode* b = node->boundaryNode;
    if (!b) return;
    mdDrawNodeBCSymbol(b, erase);
    for (const BoundaryFaceLink* l = b->faces; l; l = l->next) mdDrawFaceBCSymbol(l->face, erase);
}

// One accepted step of a 3D node with elements: its symbols, its marker
// and the element edges through it are taken away where it was, and its
// elements (their nodes with them) and symbols drawn where it goes (the
// XOR figure is off).
void ewiStep3DNode(MeshNode* node, double x, double y, double z) {
    drSetDrawMode(0);
    ewiDrawNodeSymbols(node, true);
    if (mesh3DDisplay.nodes.display) {
        DisplayStyle background = mesh3DDisplay.nodes;
        background.color = backgroundColor;
        dpApplyDisplayStyle(&background);
        mdDrawNode(node);
    }
    rdSetLineStyle(0, 1);
    if (mesh3DDisplay.displayElements) {
        rdSetColor(backgroundColor);
        ewiDrawNodeNeighbourLines(editWindow.nodeNeighbours, node->x, node->y, node->z);
    }
    ewiPlaceNode(true, node, x, y, z, true);
    ewiRedrawNodeElements(node);
    ewiDrawNodeSymbols(node, false);
}

// One accepted step of a 2D node with elements: its elements, filled, with
// their edges and nodes, are painted over in the background colour where
// they were and drawn where they go.
void ewiStep2DNode(MeshNode* node, double x, double y, double z) {
    drSetDrawMode(0);
    const DisplayStyle& edges = mesh2DDisplay.elements;
    dpSetDisplayStyle(&dpScratchStyle, dsLine, backgroundColor, edges.u.line.style, edges.u.line.width, 0);
    dpApplyDisplayStyle(&dpScratchStyle);
    for (const ElementLink* l = node->elementLinks; l; l = l->next) {
        if (!l->element || !l->element->visible) continue;
        mdFillElement(l->element);
        mdDrawElementEdges(l->element);
        mdDrawElementNodes(l->element);
    }
    ewiPlaceNode(false, node, x, y, z, true);
    ewiRedrawNodeElements(node);
}

}  // namespace

void ewiRedrawNodeElements(const MeshNode* node) {
    const bool threeD = currentModule == MODULE_3DMESH;
    for (const ElementLink* l = node ? node->elementLinks : nullptr; l; l = l->next) {
        // Hidden elements stay hidden.
        if (!l->element || !l->element->visible) continue;
        threeD ? mdDraw3DElement(l->element) : mdDrawElement(l->element);
    }
    rdSetColor(1);
}

void ewiDrawNodeNeighbourLines(const NodeNeighbor* neighbours, double x, double y, double z) {
    const bool twoD = currentModule == MODULE_2DMESH;
    for (const NodeNeighbor* n = neighbours; n; n = n->next) {
        const MeshNode* m = n->neighbor;
        if (!m) continue;
        vwMoveTo3D(x, y, z);
        vwLineTo3D(m->x, m->y, m->z);
        if (twoD) vwPointMarker3D(m->x, m->y, m->z);
    }
}

void ewDragNode(SelectionList* selection, MeshNode* node, int control) {
    if (!selection || !node) return;
    const bool threeD = currentModule == MODULE_3DMESH;
    NodeList& nodes = threeD ? me3DMesh.nodes : me2DMesh.nodes;
    const Placed start{node->x, node->y, node->z, node->value};
    editWindow.oldX = start.x;
    editWindow.oldY = start.y;
    editWindow.oldZ = start.z;
    if (!ewiTakeNodeSelection(selection, node)) return;
    ewUpdateEditWindow(0, 0, false);
    // The update took the node up with its neighbours; build them here when
    // it did not (the strip closed), as the steps and the checks need them.
    if (editWindow.currentMeshNode != node || (!editWindow.nodeNeighbours && node->elementLinks)) {
        meFreeNeighborList(&editWindow.nodeNeighbours);
        threeD ? meGet3DNodeNeighbors(node, &editWindow.nodeNeighbours)
               : meGetNodeNeighbors(node, &editWindow.nodeNeighbours);
    }
    const bool free = node->elementLinks == nullptr;

    double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    int planes = 0;
    if (threeD && !free) planes = ewiSetUpCheckPlanes(node, &a, &b, &c, &d);

    double shown[3] = {node->x, node->y, node->z};
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(node->x, node->y, node->z, &sx, &sy);
    DragCursor cursor{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};

    ewiBeginXor();
    ewiXorNodeFigure(free, shown[0], shown[1], shown[2]);
    DragPosition p{};
    while (ewiNextDragPosition(&cursor, shown, control, control != 0, &p)) {
        ewiWidenDragZLimits(p.z);
        if (!free) {
            const double at[3] = {p.x, p.y, p.z};
            // Without check planes nothing says a 3D position is safe.
            const bool ok = threeD ? ewiInsideCheckPlanes(at, a, b, c, d, planes)
                                   : ewi2DMeshNodeMoveValid(node, p.x, p.y, p.z);
            if (!ok) continue;
        }
        ewiSetDragCoordinates(p.x, p.y, p.z);
        ewiXorNodeFigure(free, shown[0], shown[1], shown[2]);
        if (!free) {
            if (threeD)
                ewiStep3DNode(node, p.x, p.y, p.z);
            else
                ewiStep2DNode(node, p.x, p.y, p.z);
            ewiBeginXor();
        }
        shown[0] = p.x;
        shown[1] = p.y;
        shown[2] = p.z;
        ewiXorNodeFigure(free, shown[0], shown[1], shown[2]);
        drFlush();
    }
    ewiXorNodeFigure(free, shown[0], shown[1], shown[2]);
    ewiEndXor();
    ewiFreeCheckPlanes(&a, &b, &c, &d);

    if (!threeD) {
        MeshNode* nearest = nullptr;
        noFindNearestNode(&nodes, shown, &nearest);
        if (nearest && nearest != node && gmPointsEqual2D(nearest->x, nearest->y, shown[0], shown[1])) {
            gnMessage(mkStop, "Error: node already exists at that location.");
            // Two nodes on one spot would corrupt the mesh: a node that
            // already followed the cursor goes back, its midside nodes and
            // centroids with it.
            if (!free) {
                ewiPlaceNode(false, node, start.x, start.y, start.z, false);
                node->value = start.value;
            }
        } else {
            meiDeleteContourLabels(&me2DMesh.elements);
            if (free) ewiPlaceNode(false, node, shown[0], shown[1], shown[2], true);
        }
    } else if (free) {
        ewiPlaceNode(true, node, shown[0], shown[1], shown[2], true);
    }
    if (threeD) mdEdgeListStale = 1;
    tkRequestRedraw(0);
    if (drawingGrid.shown) vwDrawSnapGrid();
    seDrawMeshNodeMarker(node);
    fnUpdateMappedFunctionRange();
}
