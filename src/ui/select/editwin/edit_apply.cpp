// What the user typed into the edit strip, or stepped with its z buttons,
// moves the selected item; moves that would break the geometry are refused
// with the old values put back.
#include <cstdio>
#include <cstdlib>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "ui/geology/sections/section_cut.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/map/coverage/coverage.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/select/feature_selection.h"
#include "ui/select/marks/markers.h"
#include "ui/select/tools/drags.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "data/mesh/element_topology.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "ui/common/item_draw.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/editwin/move_checks.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Carries the values held in editWindow over to the selected item of the current module. An event
// from the strip may first step z, then ewApplyEditWindowValues picks the module's apply function,
// which compares the new values with the old ones, checks the move and either refuses it or stores
// it and updates what depends on it. The old values in editWindow are the reference for what
// changed, so a successful single edit has to end by copying the new values over them, mostly
// through ewiFinish. Checks and questions come before erasing and storing, so a refused move
// leaves the item as it was.
constexpr int kStrip = 2;

// The comparison is exact, which works because the old values are plain copies of the applied
// ones. A z typed together with a new x or y gives false here and is handled as an x-y move.
bool ewiZOnly() {
    const EditWindowState& w = editWindow;
    return w.x == w.oldX && w.y == w.oldY && w.z != w.oldZ;
}

bool ewiXYChanged() { return editWindow.x != editWindow.oldX || editWindow.y != editWindow.oldY; }

void ewiRefuse() { ewRestoreEditFields(); }

// After a successful move: the z limits take in the new z, and the values
// applied become the old ones.
void ewiFinish(bool rebindFirst) {
    EditWindowState& w = editWindow;
    // Limits that differ from the saved ones were changed since the last apply. A caller passing
    // true has the fields bound again first, before the limits are widened below.
    if ((w.zMin != w.savedZMin || w.zMax != w.savedZMax) && rebindFirst) ewBindEditFields();
    // With limits 0 to 10 and a new z of 12 the upper limit becomes 12, so the field's own limits
    // accept the value just applied.
    if (w.zMax < w.z) w.zMax = w.z;
    if (w.zMin > w.z) w.zMin = w.z;
    if (ewiStripOpen()) tkSetRealLimits(kStrip, 22, w.zMin, w.zMax);
    // From here on the applied values count as unchanged, so a second Enter without new typing
    // finds nothing to move.
    w.oldX = w.x;
    w.oldY = w.y;
    w.oldZ = w.z;
    w.oldValue = w.value;
    w.savedZMin = w.zMin;
    w.savedZMax = w.zMax;
}

// When the TIN's active data set is its elevation, the vertex's value is
// its z, and the colour ramp widens to take it in.
bool ewiValueIsElevation(const DataSetList& scalars) { return scalars.active && scalars.active == scalars.mapped; }

}  // namespace

// Puts the value into editWindow and field 24 and returns it for the caller to store. The text is
// made from the float, so the field shows the precision that is stored. The elevation and z are
// separate arguments because a 2D grid may take its value from x or y, while the colour range is
// compared with z.
float ewiTakeElevationValue(double elevation, double z, bool colourRange) {
    const auto value = static_cast<float>(elevation);
    editWindow.value = value;
    char text[64];
    std::snprintf(text, sizeof text, "%lf ", static_cast<double>(value));
    ewiSetStripText(24, text);
    if (colourRange && (contourOptions.intervalOption == 0 || contourOptions.intervalOption == 1) &&
        !contourOptions.useSpecifiedRange) {
        // A range of 0 to 50 and a z of 62 give 0 to 62. This is skipped for the other interval
        // options and for a range the user specified, which must stay as it was set.
        if (cnColorMax < z) cnColorMax = z;
        if (cnColorMin > z) cnColorMin = z;
    }
    return value;
}

namespace {

// Locked mesh nodes are not edited: the fields go back.
bool ewiMeshNodesLocked(bool locked) {
    // True tells the caller to return at once: the message has been shown and the fields are
    // restored. False lets the edit go on.
    if (!locked) return false;
    tkBeep();
    gnMessage(mkStop, "Error: Nodes must be unlocked before editing.");
    ewiRefuse();
    return true;
}

// With another data set active the vertex keeps its value, since a move does not alter that data.
// z has to be stored before this call, because it is read from the vertex.
void ewiElevationValue(TinVertex* vertex, const DataSetList& scalars, bool colourRange) {
    if (ewiValueIsElevation(scalars)) vertex->value = ewiTakeElevationValue(vertex->z, vertex->z, colourRange);
}

// Stores a move and marks all that depends on it: the vertex value, the edited flag, the mapped
// function's range and the contours. It draws nothing, so callers erase before it and draw after
// it.
void ewiSetVertex(Tin* tin, TinVertex* vertex, double x, double y, double z, bool colourRange) {
    vertex->x = x;
    vertex->y = y;
    vertex->z = z;
    ewiElevationValue(vertex, tin->vertices.scalarDataSets, colourRange);
    tin->vertices.elevationsEdited = 1;
    fnExtendMappedFunctionRange(z);
    cnInvalidateTinContours();
}

// Draws the vertex over itself in the background colour, using a copy of its own style so that the
// same symbol is covered. It has to run before the coordinates change, because it draws where the
// vertex now is.
void ewiEraseVertex(const TinVertex* vertex) {
    seToggleVertexMarker(vertex);
    const DisplayStyle& own = vertex->locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices;
    DisplayStyle erase = own;
    erase.color = backgroundColor;
    dpApplyDisplayStyle(&erase);
    dpDrawVertex(vertex);
}

void ewiApplyTin() {
    Tin* tin = tnActiveTin;
    if (!tin) return;
    if (editWindow.multiEdit) {
        // All locks are checked before the first vertex is changed, so one locked vertex refuses
        // the whole edit and none is left half done.
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
            if (static_cast<const TinVertex*>(c->item)->locked) {
                tkBeep();
                gnMessage(mkStop, "Error: One or more selected vertices are locked");
                ewiRefuse();
                return;
            }
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next) {
            auto* v = static_cast<TinVertex*>(c->item);
            v->z = editWindow.z;
            // The colour range is not widened in a multiple edit; the mapped function's range
            // still takes in the new z.
            ewiElevationValue(v, tin->vertices.scalarDataSets, false);
            tin->vertices.elevationsEdited = 1;
            fnExtendMappedFunctionRange(editWindow.z);
        }
        cnInvalidateTinContours();
        // In plan view with the contours hidden a change of z moves nothing on the screen, so no
        // redraw is requested.
        if (!(vwView.planView && !tinDisplay.displayContours)) tkRequestRedraw(0);
        return;
    }
    if (!seSelectedVertexList.first) return;
    auto* vertex = static_cast<TinVertex*>(seSelectedVertexList.first->item);
    if (vertex->locked) {
        tkBeep();
        gnMessage(mkStop, "Error: Vertex must be unlocked before modifying it.");
        ewiRefuse();
        return;
    }
    const double x = editWindow.x, y = editWindow.y, z = editWindow.z;
    // The vertex and its triangles are erased while they still have the old z, and drawn again
    // once the new one is stored. The vertex's own x and y are passed on, so an edit of z leaves
    // them exactly as they were.
    if (ewiZOnly()) {
        ewiEraseVertex(vertex);
        dpEraseTrianglesAtVertex(vertex);
        ewiSetVertex(tin, vertex, vertex->x, vertex->y, z, true);
        ewiRedrawVertexTriangles(vertex);
        seDrawVertexMarker(vertex);
    } else if (ewiXYChanged()) {
        TinVertex* nearest = nullptr;
        gmFindNearestVertex(&tin->vertices, &tin->triangles, x, y, &nearest);
        // The vertex itself is excluded, since after a short move it may well be the nearest one
        // to its new place. Any other vertex at the typed x and y refuses the move, whatever its
        // z.
        if (nearest && nearest != vertex && gmPointsEqual2D(nearest->x, nearest->y, x, y)) {
            gnMessage(mkStop, "Error: Vertex already exists at that location.");
            ewiRefuse();
            return;
        }
        // Tested before anything is erased, so a refusal needs no repainting.
        if (ewiVertexMoveInvalid(vertex, x, y, z)) {
            tkBeep();
            gnMessage(mkWarning, "You cannot move the vertex that far.  Triangles will become inverted.");
            ewiRefuse();
            return;
        }
        // A vertex that belongs to triangles moves along with them. One without triangles is
        // loose, and its new place decides whether it stays loose or can join the triangulation.
        if (vertex->triangles) {
            ewiEraseVertex(vertex);
            dpEraseTrianglesAtVertex(vertex);
            ewiSetVertex(tin, vertex, x, y, z, true);
            ewiRedrawVertexTriangles(vertex);
            ewiRedrawVertexTriangles(vertex);
        } else {
            TinTriangle* containing = nullptr;
            // Starting at 1 makes a TIN without triangles take the same path as a point outside
            // the triangulation: the vertex is moved and stays loose.
            std::uint8_t notFound = 1;
            if (tin->triangles.first) gmFindTriangleContainingPoint(&tin->triangles, &containing, x, y, &notFound);
            if (notFound || !containing) {
                ewiEraseVertex(vertex);
                ewiSetVertex(tin, vertex, x, y, z, false);
                dpApplyDisplayStyle(vertex->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
                dpDrawVertex(vertex);
            } else {
                unsigned char ok = 0;
                gnInquiry(mkInquiry,
                          "Moving the vertex will put it in the triangulation.  Do you want to insert it into "
                          "triangulation?",
                          &ok);
                // Declining the insertion also declines the move; nothing has been erased or
                // stored yet.
                if (!ok) {
                    ewiRefuse();
                    return;
                }
                ewiEraseVertex(vertex);
                // The new coordinates go in before the insertion, because the containing triangle
                // was looked up for the new place and not for the old one.
                ewiSetVertex(tin, vertex, x, y, z, true);
                tnInsertVertex(&tin->vertices, &tin->triangles, vertex, containing, 1);
                if (drawingGrid.shown) vwDrawSnapGrid();
            }
        }
        seDrawVertexMarker(vertex);
    }
    // Also reached when no coordinate changed; it then just brings the limits and old values up to
    // date.
    ewiFinish(false);
}

// ---- 3D mesh nodes ----------------------------------------------------------------------

void ewiSetMeshNode(NodeList& nodes, MeshNode* node, double x, double y, double z, bool colourRange) {
    // Serves both the 2D and the 3D mesh. The centroids come last because they depend on the
    // coordinates stored above. Nothing is drawn here; the callers request a redraw.
    node->x = x;
    node->y = y;
    node->z = z;
    if (ewiValueIsElevation(nodes.scalarDataSets)) node->value = ewiTakeElevationValue(z, z, colourRange);
    nodes.elevationsEdited = 1;
    nodes.dataSetsCurrent = 0;
    fnExtendMappedFunctionRange(z);
    meUpdateNodeElementCentroids(node);
}

// ---- Scatter points ---------------------------------------------------------------------

void ewiApplyScatter(bool threeD) {
    // Scatter points share seSelectedVertexList with the TIN vertices, so the active set of the
    // right dimension is what tells whose points are being edited.
    ScatterSet* set = (threeD ? sc3DScatterSets : sc2DScatterSets).active;
    if (!set || !seSelectedVertexList.first) return;
    if (threeD && editWindow.multiEdit) {
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
            static_cast<TinVertex*>(c->item)->z = editWindow.z;
        set->vertices.elevationsEdited = 1;
        if (!(vwView.planView && !tinDisplay.displayContours)) tkRequestRedraw(0);
        return;
    }
    // 2D scatter points move in x and y only (their z is not offered).
    const bool changed = threeD ? (ewiZOnly() || ewiXYChanged()) : ewiXYChanged();
    if (!changed) return;
    auto* point = static_cast<TinVertex*>(seSelectedVertexList.first->item);
    // The marker is toggled while the point is still at its old place, and drawn again below once
    // the new coordinates are stored.
    seToggleVertexMarker(point);
    point->x = editWindow.x;
    point->y = editWindow.y;
    if (threeD) point->z = editWindow.z;
    set->vertices.elevationsEdited = 1;
    // The move does not change the point's data value; that value is shown in the strip again,
    // while z is what may widen the colour range.
    ewiTakeElevationValue(point->value, point->z, true);
    editWindow.value = point->value;
    seDrawVertexMarker(point);
    tkRequestRedraw(0);
    ewiFinish(false);
}

// ---- 2D mesh nodes ----------------------------------------------------------------------

// The midside nodes of the quadratic elements around a node go back to the
// midpoints of their corners, their value following.
void ewiPlaceElementMidsides(MeshNode* node) {
    const DataSetList& scalars = me2DMesh.nodes.scalarDataSets;
    const bool elevation = scalars.active && scalars.active == scalars.mapped;
    for (ElementLink* l = node->elementLinks; l; l = l->next) {
        Element* e = l->element;
        // Elements with 6 or 8 nodes hold corners at even indices and midside nodes at odd ones;
        // others have no midside nodes to place.
        if (e->nodeCount != 6 && e->nodeCount != 8) continue;
        for (int k = 1; k < e->nodeCount; k += 2) {
            MeshNode* m = e->nodes[k];
            const MeshNode* p = e->nodes[k - 1];
            // The remainder closes the ring: in a 6-node element the midside at index 5 lies
            // between the corners at 4 and 0.
            const MeshNode* q = e->nodes[(k + 1) % e->nodeCount];
            if (!m || !p || !q) continue;
            const Mpoint3 mid = meComputeMidpoint(Mpoint3{p->x, p->y, p->z}, Mpoint3{q->x, q->y, q->z});
            m->x = mid.x;
            m->y = mid.y;
            m->z = mid.z;
            // If the active data set is the elevation, the value is the new z. Otherwise it is the
            // mean of the corner values, so 2.0 and 5.0 give 3.5.
            m->value = elevation ? static_cast<float>(m->z)
                                 : static_cast<float>((double(p->value) + double(q->value)) / 2.0);
        }
        // Done after the loop, when all midside nodes of this element have their new places.
        elComputeCentroid(e);
    }
}

// One corner node is enough for true. With firstOnly the loop ends after the first selected node;
// an empty selection gives false.
bool ewiAnyCornerSelected(bool firstOnly) {
    for (const SelectionCell* c = seSelected2DNodes.first; c; c = firstOnly ? nullptr : c->next)
        if (!ewiIsMidsideNode(static_cast<const MeshNode*>(c->item))) return true;
    return false;
}

void ewiApply2DMesh() {
    NodeList& nodes = me2DMesh.nodes;
    if (!seSelected2DNodes.first) return;
    if (ewiMeshNodesLocked(mesh2DOptions.lockNodes)) return;
    auto* node = static_cast<MeshNode*>(seSelected2DNodes.first->item);
    // editWindow owns this list, so the previous one is freed before it is filled for the current
    // node. The move check and the placing of the midside nodes below both read it.
    meFreeNeighborList(&editWindow.nodeNeighbours);
    meGetNodeNeighbors(node, &editWindow.nodeNeighbours);
    if (editWindow.multiEdit) {
        if (!ewiAnyCornerSelected(false)) {
            gnMessage(mkWarning, "Only corner nodes can be edited.");
            return;
        }
        meiDeleteContourLabels(&me2DMesh.elements);
        for (const SelectionCell* c = seSelected2DNodes.first; c; c = c->next) {
            auto* n = static_cast<MeshNode*>(c->item);
            ewiSetMeshNode(nodes, n, n->x, n->y, editWindow.z, false);
        }
        // A second pass, run when all selected nodes have the new z, sets the midsides from the
        // final corner heights. A midside node that was itself selected goes back between its
        // corners: with corners at 10 and 4 it ends at 7, not at the typed 10.
        for (const SelectionCell* c = seSelected2DNodes.first; c; c = c->next)
            ewiPlaceElementMidsides(static_cast<MeshNode*>(c->item));
        tkRequestRedraw(0);
        return;
    }
    const bool zOnly = ewiZOnly(), xy = ewiXYChanged();
    if (!zOnly && !xy) return;
    if (!ewiAnyCornerSelected(true)) {
        gnMessage(mkWarning, "Only corner nodes can be edited.");
        return;
    }
    const double x = editWindow.x, y = editWindow.y, z = editWindow.z;
    if (xy) {
        MeshNode* nearest = nullptr;
        const double p[3] = {x, y, z};
        noFindNearestNode(&nodes, p, &nearest);
        if (nearest && nearest != node && gmPointsEqual2D(nearest->x, nearest->y, x, y)) {
            tkBeep();
            gnMessage(mkStop, "Error: node already exists at that location.");
            ewiRefuse();
            return;
        }
        // Without neighbours there is no element to invert, so the check is skipped.
        if (editWindow.nodeNeighbours && !ewi2DMeshNodeMoveValid(node, x, y, z)) {
            tkBeep();
            gnMessage(mkWarning, "You cannot move the node that far.  Elements will become inverted.");
            ewiRefuse();
            return;
        }
        // A node without elements may be dropped into an existing one, which the user must
        // confirm; outside the mesh it simply moves and stays loose. Both ways finish here, since
        // such a node has no midside nodes to place.
        if (!node->elementLinks) {
            SubTriangle hit{nullptr, 0};
            int notFound = 1;
            // The flag keeps its initial 1 in a mesh without elements, so the node then counts as
            // outside.
            if (me2DMesh.elements.first) meFindElementContainingPoint(&me2DMesh.elements, &hit, x, y, &notFound);
            if (!notFound && hit.element) {
                unsigned char ok = 0;
                gnInquiry(mkInquiry,
                          "Moving the node will put it in the triangulation.  Do you want to insert it into "
                          "triangulation?",
                          &ok);
                if (!ok) {
                    ewiRefuse();
                    return;
                }
                meiDeleteContourLabels(&me2DMesh.elements);
                ewiSetMeshNode(nodes, node, x, y, z, true);
                // hit.element was found for the new x and y, so the node must already have them
                // when it is inserted.
                mdInsertNodeIntoTriangulation(&nodes, &me2DMesh.elements, &node, hit.element, 1);
            } else {
                meiDeleteContourLabels(&me2DMesh.elements);
                ewiSetMeshNode(nodes, node, x, y, z, false);
            }
            if (drawingGrid.shown) vwDrawSnapGrid();
            tkRequestRedraw(0);
            ewiFinish(true);
            return;
        }
    }
    meiDeleteContourLabels(&me2DMesh.elements);
    // A change of z alone passes the node's own x and y, so they are kept exactly.
    ewiSetMeshNode(nodes, node, zOnly ? node->x : x, zOnly ? node->y : y, z, true);
    mePlaceMidsideNodes(node, editWindow.nodeNeighbours);
    // ewiSetMeshNode computed the centroids while the midside nodes were still at their old
    // places, so they are computed again after these have moved.
    meUpdateNodeElementCentroids(node);
    tkRequestRedraw(0);
    ewiFinish(true);
}

// ---- Grid nodes -------------------------------------------------------------------------

void ewiApplyGrid(bool twoD) {
    GridHeader& grid = twoD ? gd2DGrid : gd3DGrid;
    const SelectionList& selected = twoD ? se2DGridNodeSelection : se3DGridNodeSelection;
    if (!selected.first) return;
    const EditWindowState& w = editWindow;
    if (w.x == w.oldX && w.y == w.oldY && w.z == w.oldZ) return;
    auto* node = static_cast<GridNode*>(selected.first->item);
    int corner = 0, edge = 0, face = 0;
    // The check runs before labels, values or coordinates are touched, so a refusal leaves the
    // grid as it was.
    const bool invalid = twoD ? ewi2DGridNodeMoveInvalid(node, w.x, w.y, w.z, &corner, &edge)
                              : ewi3DGridNodeMoveInvalid(node, w.x, w.y, w.z, &corner, &edge, &face);
    if (invalid) {
        tkBeep();
        gnMessage(mkWarning, "You cannot move the cell boundary that far.  Cells will become inverted.");
        ewiRefuse();
        return;
    }
    if (grid.contourLabels || grid.contourLabelsFlag) {
        // The header's pointer is untyped, so the deletion works on a typed local copy. The
        // header's own pointer must then be cleared here, or it would keep the address of deleted
        // labels.
        auto* labels = static_cast<ContourLabel*>(grid.contourLabels);
        cnDeleteContourLabels(&labels, &grid.contourLabelsFlag);
        grid.contourLabels = nullptr;
        grid.contourLabelsFlag = 0;
    }
    // The coordinate off the grid's plane: z for an x-y grid (and always
    // for the 3D grid), y for an x-z grid, x for a y-z grid.
    double offPlane = w.z;
    if (twoD) {
        // The codes are axis numbers 1 to 3 with a sign for direction, which is dropped here.
        // Codes 1 and -3 lack axis 2, so y is taken; 2 and 3 lack axis 1, so x is taken; 1 and 2
        // leave z.
        const int a = std::abs(grid.codeI), b = std::abs(grid.codeJ);
        if (a != 2 && b != 2) offPlane = w.y;
        else if (a != 1 && b != 1) offPlane = w.x;
    }
    if (ewiValueIsElevation(grid.scalarDataSets)) {
        node->value = ewiTakeElevationValue(offPlane, w.z, true);
        // The node's value has to be set first, since this call is given nothing but the node to
        // work from.
        if (!twoD) geSet3DGridLayerNodeValues(node);
    }
    grid.elevationsEdited = 1;
    fnExtendMappedFunctionRange(w.z);
    if (twoD) {
        geMove2DGridNodeAndRedraw(node, w.x, w.y, w.z);
        // The elevation array may be absent. It is kept in the grid's own frame, so the world
        // point is converted before its off-plane coordinate is stored; node ids start at 1 and
        // the array at 0.
        if (grid.nodeElevations) {
            double g[3];
            gdWorldToGridFrame(w.x, w.y, w.z, &g[0], &g[1], &g[2], 0);
            const int a = std::abs(grid.codeI), b = std::abs(grid.codeJ);
            // The three axis numbers add up to 6, so taking away the two spanned ones leaves the
            // third: codes 1 and 3 give 2, which is g[1].
            const int axis = 6 - a - b;  // the axis the grid does not span, 1 to 3
            grid.nodeElevations[node->id - 1] = g[axis - 1];
        }
    } else {
        geMove3DGridNodeAndRedraw(node, w.x, w.y, w.z);
        // Cut after the move: the sections must show the grid as it now is.
        xsUpdateGridXSections();
    }
    ewiFinish(true);
}

void ewiApply3DMesh() {
    NodeList& nodes = me3DMesh.nodes;
    if (!seSelected3DNodes.first) return;
    if (ewiMeshNodesLocked(mesh3DOptions.lockNodes)) return;
    // A multiple edit sets z alone on each selected node, which keeps its own x and y; the plane
    // check below belongs to the single edit.
    if (editWindow.multiEdit) {
        for (const SelectionCell* c = seSelected3DNodes.first; c; c = c->next) {
            auto* node = static_cast<MeshNode*>(c->item);
            ewiSetMeshNode(nodes, node, node->x, node->y, editWindow.z, false);
        }
    } else {
        auto* node = static_cast<MeshNode*>(seSelected3DNodes.first->item);
        // Without planes (a node missing from one of its elements, or no
        // memory) nothing says the move is safe, so it is refused.
        double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
        const int count = ewiSetUpCheckPlanes(node, &a, &b, &c, &d);
        const double p[3] = {editWindow.x, editWindow.y, editWindow.z};
        const bool inside = ewiInsideCheckPlanes(p, a, b, c, d, count);
        // The planes are freed before the result is looked at, so the refusal and the move both
        // release them.
        ewiFreeCheckPlanes(&a, &b, &c, &d);
        if (!inside) {
            tkBeep();
            gnMessage(mkWarning, "You cannot move the node that far.  Elements will become concave.");
            ewiRefuse();
            return;
        }
        ewiSetMeshNode(nodes, node, p[0], p[1], p[2], false);
        editWindow.oldX = p[0];
        editWindow.oldY = p[1];
    }
    // Takes the place of ewiFinish here: the applied values and the current limits become the old
    // ones and the fields are bound again. The old x and y are set just for a single node, because
    // a multiple edit does not apply them.
    editWindow.oldZ = editWindow.z;
    editWindow.savedZMin = editWindow.zMin;
    editWindow.savedZMax = editWindow.zMax;
    ewBindEditFields();
    tkRequestRedraw(0);
}

// ---- Boreholes --------------------------------------------------------------------------

// A whole hole by an offset, its marker off while it moves.
void ewiMoveBorehole(Borehole* b, double dx, double dy, double dz) {
    seToggleBoreholeMarker(b);
    ewiShiftBorehole(b, dx, dy, dz);
    seDrawBoreholeMarker(b);
}

// A contact keeps to its place in the column: strictly below the contact
// above it and above the one below. A z outside is not taken, without a
// word (the field's limits already stop most of them); the fields go back
// to where the contact is, so that they never show a place it is not at.
bool ewiMoveContact(BoreholeContact* c) {
    const EditWindowState& w = editWindow;
    // Equality is refused too: between contacts at 20 and 5 a z of 12 is taken, but 20 or 5 is
    // not. Written as negated comparisons, the test also refuses a z that is not a number. The top
    // and bottom contacts are free on their open side.
    if ((c->prev && !(w.z < c->prev->z)) || (c->next && !(w.z > c->next->z))) return false;
    seToggleInterfaceMarker(c);
    // The call with true comes while the contact is at its old place, the one with false after it
    // has been placed anew; the marker calls enclose them in the same way.
    bhRedrawContact(c, true);
    ewiPlaceContact(c, w.x, w.y, w.z);
    bhRedrawContact(c, false);
    seDrawInterfaceMarker(c);
    return true;
}

// A region moves with both its contacts by the same offset, so its
// thickness stays; neither may reach the contact beyond it.
bool ewiMoveSegment(BoreholeContact* top) {
    BoreholeContact* lower = top->next;
    // The lowest contact has no region beneath it, so there is nothing to move.
    if (!lower) return false;
    const EditWindowState& w = editWindow;
    const double thickness = top->z - lower->z;
    // w.z stands for the region's top. With contacts at 30 and 20 the thickness is 10, so a new
    // top of 26 puts the lower contact at 16, which is refused if the next one down is at 16 or
    // higher.
    if ((top->prev && !(w.z < top->prev->z)) || (lower->next && !(w.z - thickness > lower->next->z))) return false;
    const double dx = w.x - w.oldX, dy = w.y - w.oldY, dz = w.z - w.oldZ;
    seToggleBhRegionMarker(top, lower);
    bhRedrawRegion(top, true);
    ewiPlaceContact(top, top->x + dx, top->y + dy, top->z + dz);
    ewiPlaceContact(lower, lower->x + dx, lower->y + dy, lower->z + dz);
    bhRedrawRegion(top, false);
    seDrawBhRegionMarker(top, lower);
    return true;
}

void ewiApplyBorehole() {
    const EditWindowState& w = editWindow;
    const bool any = w.x != w.oldX || w.y != w.oldY || w.z != w.oldZ;
    bool moved = false;
    // The tool decides what the selection means: 10 a contact, 11 a region between two contacts,
    // 12 whole holes. Other tools move nothing.
    switch (currentTool) {
        case 10:
        case 11: {
            const SelectionList& list = currentTool == 10 ? seSelectedInterfaces : seSelectedBhRegions;
            if (!any || seCountSelection(&list) != 1) break;
            auto* contact = static_cast<BoreholeContact*>(list.first->item);
            moved = currentTool == 10 ? ewiMoveContact(contact) : ewiMoveSegment(contact);
            // Nothing was selected wrongly if this runs: the neighbouring contacts, or a missing
            // lower one, stopped the move, and the fields return to the old values.
            if (!moved) ewiRefuse();
            break;
        }
        case 12: {
            const int count = seCountSelection(&seSelectedBoreholes);
            if (count == 1 && any) {
                // The selection holds a contact of the hole, not the hole itself, so the borehole
                // is reached through it.
                ewiMoveBorehole(static_cast<BoreholeContact*>(seSelectedBoreholes.first->item)->borehole,
                                w.x - w.oldX, w.y - w.oldY, w.z - w.oldZ);
                moved = true;
            } else if (count >= 2 && w.z != w.oldZ) {
                // Several holes move in z only: their x and y are their own.
                for (const SelectionCell* c = seSelectedBoreholes.first; c; c = c->next)
                    ewiMoveBorehole(static_cast<BoreholeContact*>(c->item)->borehole, 0.0, 0.0, w.z - w.oldZ);
                moved = true;
            }
            break;
        }
        default: break;
    }
    if (moved) {
        drFlush();
        // Erasing paints the background over whatever the hole crossed.
        tkRequestRedraw(0);
    }
    ewiFinish(false);
}

// ---- Feature points -----------------------------------------------------------------------

void ewiApplyMap() {
    FeaturePoint* point = editWindow.currentFeaturePoint;
    const EditWindowState& w = editWindow;
    if (!point || (w.x == w.oldX && w.y == w.oldY && w.z == w.oldZ)) return;
    FeaturePoint* nearest = nullptr;
    feFindClosestFeaturePoint(w.x, w.y, w.z, &nearest);
    // Compared in x and y alone, so a nearest point at the same place but with another z still
    // blocks the move.
    if (nearest && nearest != point && gmPointsEqual2D(nearest->x, nearest->y, w.x, w.y)) {
        gnMessage(mkInformation, "Feature Point already exists at that location.");
        ewiRefuse();
        return;
    }
    // The marker is toggled at the old place before the point moves. The shapes are updated after
    // the move, and the marker is drawn last, at the new place.
    seToggleFeaturePointMarker(point);
    ewMoveFeaturePoint(point, w.x, w.y, w.z);
    ewUpdateFeaturePointShapes(point);
    seDrawFeaturePointMarker(point);
    drFlush();
    ewiFinish(true);
}

}  // namespace

void ewiRedrawVertexTriangles(const TinVertex* vertex) {
    if (!tnActiveTin) return;
    dpRedrawTrianglesAtVertex(tnActiveTin->vertices, vertex);
    // The snap grid is drawn again after the triangles, which may have been painted over it.
    if (drawingGrid.shown) vwDrawSnapGrid();
    drFlush();
}

void ewApplyEditWindowValues() {
    switch (currentModule) {
        case MODULE_TIN: ewiApplyTin(); break;
        case MODULE_3DMESH: ewiApply3DMesh(); break;
        case MODULE_2DMESH: ewiApply2DMesh(); break;
        case MODULE_2DGRID: ewiApplyGrid(true); break;
        case MODULE_2DSCAT: ewiApplyScatter(false); break;
        case MODULE_3DSCAT: ewiApplyScatter(true); break;
        case MODULE_3DGRID: ewiApplyGrid(false); break;
        case MODULE_MAP: ewiApplyMap(); break;
        case MODULE_BOREHOLE: ewiApplyBorehole(); break;
        // Solids take up no item, so there is nothing typed to apply.
        default: break;
    }
}

void ewHandleEditWindowEvent(int code) {
    // These keys apply the typed values in either mode. Leaving one of the fields 18, 20 or 22
    // applies them just for a single item; a multiple edit waits for a key or a z button.
    const bool applyKey = code == EV_ENTER || code == EV_UP || code == EV_DOWN || code == EV_TAB;
    if (editWindow.multiEdit) {
        if (code == 50 || code == 51) {
            editWindow.z += code == 50 ? editWindow.zStep : -editWindow.zStep;
            ewBindEditFields();
            ewApplyEditWindowValues();
        } else if (applyKey) {
            ewApplyEditWindowValues();
        }
        return;
    }
    if (code == 50 || code == 51) {
        // Code 50 adds the step and 51 subtracts it: from 12.5 with a step of 0.5 they give 13.0
        // and 12.0. The stepped z is bound to the fields before the apply function reads it from
        // editWindow.
        editWindow.z += code == 50 ? editWindow.zStep : -editWindow.zStep;
        ewBindEditFields();
    }
    if (applyKey || code == 18 || code == 20 || code == 22 || code == 50 || code == 51) {
        ewApplyEditWindowValues();
        // Comes after the apply, which may have changed the elevations; it also runs when the move
        // was refused.
        fnUpdateMappedFunctionRange();
    }
}
