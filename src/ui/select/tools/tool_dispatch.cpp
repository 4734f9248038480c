/*
 * Turns a press in the graphics window into the work of the current tool. Both dispatchers switch
 * on currentTool: one runs pan, zoom and rotate, the other hands the press to a helper or straight
 * to an editing routine. The usual course in a selection helper is to check that there is
 * something to work on and beep if not, ask iaIsDrag whether the press is a click or a drag, empty
 * the selection unless Shift is held, and then pick, box or start a drag. The helpers keep no
 * state of their own: they work on the global meshes, grids, TINs, coverage and selection lists,
 * so the order of clearing, picking and dragging decides what ends up selected.
 */
#include "ui/select/tools/tool_dispatch.h"

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/label_tools.h"
#include "data/grid/edit/grid_interfaces.h"
#include "ui/grid/edit/grid_interface_tools.h"
#include "data/grid/grid.h"
#include "ui/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/femwater_records.h"
#include "ui/models/modpath/starting/starting_tool.h"
#include "data/datasets/dataset.h"
#include "ui/map/drawing/drawing_dialogs.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_tools.h"
#include "ui/select/selection/drawing_selection.h"
#include "ui/map/featureedit/featureedit_tools.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/mesh.h"
#include "ui/map/menus/map_popups.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "foundation/bbox.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "ui/geology/sections/section_cut.h"
#include "data/geology/solids/solid.h"
#include "data/map/coverage/coverage.h"
#include "data/map/feature_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "ui/select/selection/borehole_selection.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/canal_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/feature_pick.h"
#include "ui/select/feature_selection.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/pick.h"
#include "ui/select/selection/region_select.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "ui/select/tools/attributes.h"
#include "ui/select/tools/drags.h"
#include "toolkit/controls/controls.h"
#include "toolkit/input/interactive_input.h"
#include "data/tin/tin.h"
#include "ui/models/femwater/canals/canal_dialogs.h"
#include "ui/models/femwater/canals/reach_tool.h"
#include "ui/models/femwater/dialogs/condition_dialogs.h"
#include "ui/tin/tin_edit.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/common/view_geometry.h"
#include "ui/interp/scatter/scatter_active.h"
#include "ui/tin/tin_dialogs.h"

// The cross goes to tools that put something at a spot (vertices, nodes, feature points, TIN
// contour labels) and the knife to the three cross section tools. A code without a case gets 0, so
// a new tool that wants a cursor of its own needs an entry here besides its case in a dispatcher.
int ewToolCursor(int tool) {
    switch (tool) {
        case 4:
        case 7:
        case 19:
        case 63:
        case 76: return TK_CURSOR_CROSS;
        case 15:
        case 41:
        case 43: return TK_CURSOR_KNIFE;
        case 52: return TK_CURSOR_PAN;
        case 53: return TK_CURSOR_ZOOMIN;
        case 54: return TK_CURSOR_ROTATE;
        default: return 0;
    }
}

// Only tools 52 to 54 act here, and ewDispatchToolClick has no case for them, so a press offered
// to both dispatchers is handled once. Ctrl becomes the live flag of pan and rotate; zoom does not
// use it.
void ewDispatchToolDrag(int, int, int, int control, int, int, int, int x, int y, int zoomOut) {
    const BYTE live = control ? 1 : 0;
    switch (currentTool) {
        case 52: vwPanTool(x, y, live); break;
        case 53: {
            // Only vwZoomBox is given this flag and can call the redraw off. After a zoom out or a
            // single-click zoom it is still 1.
            BYTE redraw = 1;
            // Zoom out is tested first: with it set, no drag is looked for and the press point
            // alone is used.
            if (zoomOut)
                vwZoomOut(x, y);
            else if (iaIsDrag(0, -1, x, y))
                vwZoomBox(x, y, &redraw);
            else
                vwZoomIn(x, y);
            if (redraw) {
                vwRefreshProjectionCache();
                tkRequestRedraw(0);
            }
            // Runs even when the redraw was called off, unlike the two calls above.
            vwProjectScreenPositions();
            break;
        }
        case 54: vwRotateTool(x, y, live); break;
        default: break;
    }
}

namespace {

// The null test has to come first, as there may be no active TIN; an active one may also be
// hidden, and then it does not count as shown.
bool ewiActiveTinShown() { return tnActiveTin && tnActiveTin->visible; }

// Create Vertices: a new TIN is made first when there is none; the vertex
// list's elevation data set follows the new vertex.
void ewiCreateVertexTool(int x, int y) {
    // Having no active TIN passes this test, because one may still be made below. An active but
    // hidden TIN is refused, so no vertex goes into a TIN the user cannot see.
    if (!vwView.planView || (tnActiveTin && !tnActiveTin->visible)) {
        tkBeep();
        return;
    }
    // Scalar and vector sets are counted together and a single set raises no question: 1 + 0 goes
    // straight on, 1 + 1 asks. The question comes before any change, so a refusal leaves the TIN
    // as it was.
    if (tnActiveTin && tnActiveTin->vertices.scalarDataSets.count + tnActiveTin->vertices.vectorDataSets.count > 1) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "Inserting new vertex will delete all data sets.", &answer);
        if (!answer) return;
    }
    // The dialog has to leave an active TIN behind. A cancel, or still no active TIN, ends the
    // tool without a beep and with no vertex made.
    if (!tnFirstTin) {
        std::uint8_t cancelled = 0;
        tnEditTinAttributes(&cancelled);
        if (cancelled || !tnActiveTin) return;
    }
    // Reached without an active TIN when the list does hold TINs but none is active; the tool does
    // not make another one then.
    if (!tnActiveTin) {
        tkBeep();
        return;
    }
    etCreateVertex(x, y);
    // The build follows the insertion so that it takes in the new vertex. The flags are set last:
    // with elevationStale at 0, ewiSelectVertexTool does not build the same set again at its next
    // press.
    vrBuildVertexElevationFunction(&tnActiveTin->vertices);
    tnActiveTin->vertices.elevationStale = 0;
    tnActiveTin->vertices.dataSetsCurrent = 1;
}

// Create Nodes of the 2D mesh, in plan view only; the elevation data set
// follows the new node.
void ewiCreateMeshNodeTool(int x, int y) {
    // In other views the press is dropped without a beep, unlike in Create Vertices.
    if (!vwView.planView) return;
    NodeList* nodes = &me2DMesh.nodes;
    meCreateNode(nodes, &me2DMesh.elements, x, y);
    // Has to come after meCreateNode, or the set would lack the new node. Clearing elevationStale
    // spares ewiSelectMeshNodeTool a second build.
    noBuildNodeElevationFunction(nodes, MODULE_2DMESH);
    nodes->elevationStale = 0;
    nodes->dataSetsCurrent = 1;
}

// The element tools of the 2D mesh: a click starts the pick sequence, a
// drag catches the corners in a rectangle.
void ewiCreate2DElementTool(int x, int y, int n) {
    // The dispatcher passes n as 3, 6, 4 or 8 for tools 20, 21, 22 and 23. Both forms work on the
    // same node and element lists and differ only in how the corners are gathered.
    if (iaIsDrag(0, -1, x, y))
        meCreate2DElementByBox(&me2DMesh.nodes, &me2DMesh.elements, x, y, n);
    else
        meCreate2DElementTool(&me2DMesh.nodes, &me2DMesh.elements, x, y, n);
}

// The vertex tools (Select Vertices, Select Scatter Point): a click picks,
// a drag from a vertex moves it, a drag elsewhere boxes.
void ewiSelectVertexTool(int shift, int control, int x, int y) {
    // Tool 0 works on the active TIN, 33 on the 2D scatter sets and 34 on the 3D ones. All three
    // meet again below, where seiGetPickVertexList supplies the vertices to search.
    if (currentTool == 0) {
        if (!tnActiveTin) {
            tkBeep();
            return;
        }
        VertexList& vertices = tnActiveTin->vertices;
        // The elevation set is brought up to date before anything is picked or dragged. Clearing
        // the flag keeps the cost to one build for each change, not one for each press.
        if (vertices.elevationStale) {
            vrBuildVertexElevationFunction(&vertices);
            vertices.elevationStale = 0;
        }
    } else {
        const ScatterSetList* list = currentTool == 33 ? &sc2DScatterSets : &sc3DScatterSets;
        if (!list->first) {
            tkBeep();
            return;
        }
    }
    if (!iaIsDrag(0, -1, x, y)) {
        if (!shift) seClearSelectedVertices(0);
        seClickSelectVertex(x, y);
        return;
    }
    VertexList* vertices = seiGetPickVertexList();
    if (!vertices) return;
    TinVertex* under = nullptr;
    BYTE found = 0;
    gmPickNearestVertex(vertices, x, y, &under, &found);
    // A drag that starts on a vertex returns before the clearing below, so Shift has no say in it
    // and the selection is left to ewDragVertex.
    if (found) {
        ewDragVertex(under, control);
        return;
    }
    if (!shift) seClearSelectedVertices(0);
    seBoxSelectVertices(x, y);
}

// Ctrl matters only for a drag, where it selects along a line instead of in a box. A click with
// Ctrl held is handled like a plain one.
void ewiSelectTriangleTool(int shift, int control, int x, int y) {
    if (!ewiActiveTinShown()) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedTriangles();
    if (!drag)
        seClickSelectTriangle(x, y);
    else if (control)
        seLineSelectTriangles(x, y);
    else
        seBoxSelectTriangles(x, y);
}

// An active TIN is enough here. The double click is passed down to the click routine, so nothing
// is left to do for it at this level.
void ewiSelectTinTool(int shift, int doubleClick, int x, int y) {
    if (!tnActiveTin) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedTins(0);
    if (drag)
        seBoxSelectTins(x, y);
    else
        seClickSelectTin(x, y, doubleClick);
}

void ewiSelectSolidTool(int shift, int doubleClick, int x, int y) {
    if (!solidList) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedSolids();
    if (drag) {
        seBoxSelectSolids(x, y);
        return;
    }
    seClickSelectSolid(x, y);
    // Tested from left to right: the editor opens only for a double click that left a solid
    // selected, and when it returns false the selection and the picture are left alone.
    if (!doubleClick || !seSelectedSolids.first || !gnChangeAttributes()) return;
    // The editor empties the selection; the solid under the press is
    // selected again.
    seClickSelectSolid(x, y);
    tkRequestRedraw(0);
}

// There is no test for existing sections and no beep: with none there, the clearing and the pick
// simply run.
void ewiSelectXSectionTool(int shift, int x, int y) {
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedXSections();
    if (drag)
        seBoxSelectXSections(x, y);
    else
        seClickSelectXSection(x, y);
}

void ewiSelectScatterSetTool(int shift, int doubleClick, int x, int y) {
    ScatterSetList* list = scCurrentList();
    if (!list->first) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    // Empties the selections through the general call, not through one for scatter sets alone, so
    // a press without Shift may also drop what other tools had selected.
    if (!shift) seClearAllSelections(0);
    if (drag)
        seBoxSelectScatterSets(x, y, list);
    else
        seClickSelectScatterSet(x, y, doubleClick);
}


// ---- Mesh and grid selection tools ------------------------------------------------------

// The Select Nodes tools: a drag from a node moves it, a drag elsewhere
// boxes.
void ewiSelectMeshNodeTool(bool twoD, int shift, int control, int x, int y) {
    NodeList* nodes = twoD ? &me2DMesh.nodes : &me3DMesh.nodes;
    SelectionList* list = twoD ? &seSelected2DNodes : &seSelected3DNodes;
    if (!nodes->first) {
        tkBeep();
        return;
    }
    // Only the 2D mesh has its elevation set rebuilt here; for the 3D mesh the flag is left as it
    // stands.
    if (twoD && nodes->elevationStale) {
        noBuildNodeElevationFunction(nodes, MODULE_2DMESH);
        nodes->elevationStale = 0;
    }
    if (!iaIsDrag(0, -1, x, y)) {
        if (!shift) seClearNodeSelectionList(list);
        seClickSelectMeshNode(x, y);
        return;
    }
    MeshNode* under = nullptr;
    int found = 0;
    meFindNodeNearScreenPoint(x, y, &under, nodes, &found);
    // A midside node cannot be dragged by itself: in the 2D mesh its place follows from the nodes
    // it lies between, and ewDragNode sets it again when one of those moves. A drag that starts on
    // one boxes instead.
    if (found && under && !under->midside) {
        // Locked nodes are treated differently in the two meshes. In 3D a drag from a node gives
        // the warning and stops; in 2D it falls through to the box selection below, with no
        // message.
        if (!twoD && mesh3DOptions.lockNodes) {
            gnMessage(mkWarning, "Nodes must be unlocked before adjusting their location.");
            return;
        }
        if (!(twoD && mesh2DOptions.lockNodes)) {
            // The selection is not cleared here because ewDragNode sees to it: a node that is the
            // only one selected stays so, otherwise the other selections are emptied and the node
            // is added. Shift therefore does not keep several nodes selected through a drag.
            ewDragNode(list, under, control);
            return;
        }
    }
    if (!shift) seClearNodeSelectionList(list);
    seBoxSelectMeshNodes(x, y);
}

// The mesh is chosen by twoD, but the click and line routines are shared by both and only the box
// and the clearing have a form for each. Ctrl turns a drag from a box into a line and does nothing
// on a click.
void ewiSelectElementTool(bool twoD, int shift, int control, int x, int y) {
    if (!(twoD ? me2DMesh : me3DMesh).elements.first) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) twoD ? seClearSelected2DMeshElements() : seClearSelected3DMeshElements();
    if (!drag)
        seClickSelectMeshElement(x, y);
    else if (control)
        seLineSelectMeshElements(x, y);
    else
        twoD ? seBoxSelect2DMeshElements(x, y) : seBoxSelect3DMeshElements(x, y);
}

void ewiBoundaryNodeTool(int shift, int control, int doubleClick, int x, int y) {
    if (!me3DMesh.boundaryNodes) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    // Canal reach nodes are dropped together with the boundary nodes, so that a new pick does not
    // leave nodes of the other kind selected beside it.
    if (!shift) {
        seClearSelectedBoundaryNodes();
        seClearSelectedCanalReachNodes();
    }
    // The drag is tested before Ctrl, so Ctrl with a drag still boxes. Only a plain click can go
    // on to the condition dialog, and only if it left a node selected: a double click that
    // unselects the last node opens nothing.
    if (drag)
        seBoxSelectBoundaryNodes(x, y);
    else if (control)
        seSelectContiguousBoundaryNodes(x, y);
    else {
        seClickSelectBoundaryNode(x, y);
        if (doubleClick && seGetFirstSelected3DMeshNode()) fwAssignBoundaryCondition();
    }
}

void ewiBoundaryFaceTool(int shift, int control, int doubleClick, int x, int y) {
    // Faces can be picked only while the elements are displayed, so the tool refuses when they are
    // switched off even if the mesh has faces.
    if (!me3DMesh.boundaryFaces || !mesh3DDisplay.displayElements) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedBoundaryFaces();
    // Ctrl has two meanings: with a drag it selects along a line, with a click it takes the faces
    // that adjoin the one picked. The dialog belongs to the plain double click alone.
    if (drag) {
        control ? seLineSelectBoundaryFaces(x, y) : seBoxSelectBoundaryFaces(x, y);
    } else if (control) {
        seSelectContiguousBoundaryFaces(x, y);
    } else {
        seClickSelectBoundaryFace(x, y);
        if (doubleClick && seGetFirstSelected3DMeshFace()) fwAssignBoundaryCondition();
    }
}

void ewiMaterialTool(int shift, int doubleClick, int x, int y) {
    // Tools 37 and 51 share this helper, and the current module, not the tool code, picks the
    // zones: those of the 3D mesh in its own module, those of the 3D grid in any other.
    MaterialZone* zones = currentModule == MODULE_3DMESH ? me3DMesh.materialZones : gd3DGrid.materialZones;
    if (!zones) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedMaterialZones();
    if (drag) {
        seBoxSelectMaterialZones(x, y);
        return;
    }
    seClickSelectMaterialZone(x, y);
    if (doubleClick && seIsAnyMaterialZoneSelected() && gnChangeAttributes()) tkRequestRedraw(0);
}

void ewiWellTool(int shift, int doubleClick, int x, int y) {
    if (!me3DMesh.wells) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelectedWells();
    if (drag) {
        seBoxSelectWells(x, y);
        return;
    }
    seClickSelectWell(x, y);
    int count = 0;
    // Here 0 is the result that leads to a redraw, the reverse of gnChangeAttributes in the other
    // helpers. The count is filled because the call asks for it; the test uses only the returned
    // pointer.
    if (doubleClick && seGetSelectedWell(&count) && fwAssignPointSourceBC() == 0) tkRequestRedraw(0);
}

void ewiReachTool(int shift, int doubleClick, int x, int y) {
    if (!fwReaches) {
        tkBeep();
        return;
    }
    // Shift is passed down instead of being handled here: this helper clears nothing itself, so
    // the two selection routines have to deal with the old selection.
    if (iaIsDrag(0, -1, x, y)) {
        seBoxSelectCanalReaches(x, y, shift);
        return;
    }
    seClickSelectCanalReach(x, y, shift);
    if (doubleClick && seSelectedCanalReaches.first && fwCanalReachAttributesDialog()) tkRequestRedraw(0);
}

// The cell tools of the 2D grid: cells, and the I and J lines.
void ewi2DGridTool(int tool, int shift, int control, int x, int y) {
    if (!gd2DGrid.cells) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelected2DGridCells();
    if (!drag) {
        tool == 26 ? seClickSelect2DGridCell(x, y) : tool == 27 ? seClickSelect2DGridSameI(x, y)
                                                                : seClickSelect2DGridSameJ(x, y);
    } else if (control) {
        tool == 26 ? seLineSelect2DGridCells(x, y) : tool == 27 ? seLineSelect2DGridSameI(x, y)
                                                                : seLineSelect2DGridSameJ(x, y);
    } else {
        tool == 26 ? seBoxSelect2DGridCells(x, y) : tool == 27 ? seBoxSelect2DGridSameI(x, y)
                                                               : seBoxSelect2DGridSameJ(x, y);
    }
}

// The cell tools of the 3D grid: cells, and the I, J and K slabs.
void ewi3DGridTool(int tool, int shift, int x, int y) {
    if (!gd3DGrid.cells) {
        tkBeep();
        return;
    }
    // Only the single cell tool refreshes the elevations first; the slab tools go on without it.
    if (tool == 42) noRefreshStaleGridElevations(&gd3DGrid, MODULE_3DGRID);
    const bool drag = iaIsDrag(0, -1, x, y);
    if (!shift) seClearSelected3DGridCells(0);
    if (tool == 42) {
        drag ? seBoxSelect3DGridCells(x, y) : seClickSelect3DGridCell(x, y);
        return;
    }
    // Tools 44, 45 and 46 become components 0, 1 and 2, for I, J and K. The subtraction relies on
    // the three codes staying consecutive and in this order.
    const int component = tool - 44;
    drag ? seBoxSelect3DGridSameComponent(x, y, component) : seClickSelect3DGridSameComponent(x, y, component);
}

// Move Boundary: a click selects a grid node, a drag from one moves its
// grid lines.
void ewiMoveBoundaryTool(bool twoD, int control, int x, int y) {
    SelectionList* list = twoD ? &se2DGridNodeSelection : &se3DGridNodeSelection;
    const int module = twoD ? MODULE_2DGRID : MODULE_3DGRID;
    // The elevations are refreshed before the node search, so that a node is looked for where the
    // grid now lies.
    if (!twoD) noRefreshStaleGridElevations(&gd3DGrid, MODULE_3DGRID);
    if (!iaIsDrag(0, -1, x, y)) {
        // A click always empties the list, as Shift is not passed to this helper: one node at most
        // is meant to be selected. Clearing first keeps the new pick from being added to the old
        // one.
        seFreeGridNodeSelection(list, 0, module);
        seClickSelectGridNode(x, y);
        return;
    }
    // The 2D search does not fill axis and face. They go on as 0, which does no harm because
    // ewDragGridNode reads them only for the 3D grid.
    GridNode* node = nullptr;
    int axis = 0;
    double face = 0.0;
    const bool found = twoD ? seFind2DGridNodeAtPoint(x, y, &node) : seFind3DGridNodeAtPoint(x, y, &node, &axis, &face);
    // ewDragGridNode decides between the 2D and the 3D grid by currentModule, not by twoD, so this
    // tool has to run in the module it belongs to. A drag that starts away from a node does
    // nothing and leaves the selection alone.
    if (found) ewDragGridNode(list, node, control, axis, face);
}

// ---- Cross sections ----------------------------------------------------------------------

// Make Cross Section on solids (15), the 3D mesh (41) and the 3D grid (43):
// the user draws a polyline from the press point and the model is cut along
// it. The grid and mesh have a faster form, one plane through the whole
// model, used for a plain two-point line; Shift asks for the cell-by-cell
// form even then.
void ewiCrossSectionTool(int tool, int shift, int x, int y) {
    // Filled for solids and for the grid only. It stays zeroed for the mesh, whose cuts do not
    // take a box.
    BoundingBox box{};
    if (tool == 15) {
        bool any = false;
        for (Solid* s = solidList; s; s = s->next) {
            if (!s->visible) continue;
            const BoundingBox b = gmGetVertexArrayViewBox(s->trilist);
            // The first visible solid replaces the zeroed box instead of being merged with it.
            // Otherwise a lone solid reaching from 100 to 200 would give a box from 0 to 200.
            // Hidden solids are left out, and if all are hidden there is nothing to cut.
            box = any ? gmMergeBoxes(box, b) : b;
            any = true;
        }
        if (!any) {
            gnMessage(mkWarning, "no solids for cross section.");
            return;
        }
    } else if (tool == 41) {
        if (!me3DMesh.elements.first) {
            gnMessage(mkWarning, "no mesh for cross section.");
            return;
        }
    } else {
        if (!gd3DGrid.cells) {
            gnMessage(mkWarning, "no grid for cross section.");
            return;
        }
        // Has to come before the box is taken, as the box is measured from the grid and would
        // otherwise be that of the old elevations.
        noRefreshStaleGridElevations(&gd3DGrid, MODULE_3DGRID);
        box = gmGet3DGridViewBox();
    }
    int n = 0;
    InputPoint* points = iaGetPolygon(25, true, &n, true, InputPoint{x, y});
    // No points means no line was given: the tool ends without a message, and there is nothing to
    // free.
    if (!points) return;
    // This path never reaches a cut, so the points have to be freed here. The XOR line is drawn
    // from them and must therefore come before the call that frees them.
    if (n < 2) {
        gnMessage(mkWarning, "you must input at least two points.");
        iaDrawXorPolyline(points, n);
        iaFreePoints(&points);
        return;
    }
    // The cuts take the points over and free them.
    const bool planeForm = n == 2 && !shift;
    // Solids have one form only, so planeForm does not matter to them. For the mesh and the grid,
    // 2 points without Shift take the plane form; 3 points, or 2 with Shift, take the other. The
    // points must not be used after any of these calls.
    if (tool == 15)
        xsComputeXSection(box, points, n);
    else if (tool == 41)
        planeForm ? xsComputeMeshXSectionII(points, n) : xsComputeMeshXSection(points, n);
    else
        planeForm ? xsComputeGridCrossSectionII(box, points, n) : xsComputeGridXSection(box, points, n);
}

// ---- Tools whose editing routines this build does not carry ------------------------------

// The borehole tools (10, 11, 12, 62) work on boreholes only.
bool ewiBoreholesAvailable() {
    // The beep is given here, so a caller that gets false only has to return.
    if (boreholeList) return true;
    tkBeep();
    return false;
}

// The map tools that pick on the current coverage need it shown and holding
// something of their kind, with that kind displayed.
bool ewiCoverageToolAvailable(int tool) {
    const Coverage* c = currentCoverage;
    const FeatureDisplayOptions& d = featureDisplayOptions;
    // Once ok is false no later branch is tried, so the coverage is not read when it is null.
    // Polygons (67) have no display option to meet, while vertices (75) need both the vertices and
    // the arcs displayed.
    bool ok = c && c->shown;
    if (ok && tool == 64)
        ok = (c->points.head || c->nodes.head) && (d.displayPoint || d.displayNode);
    else if (ok && tool == 66)
        ok = c->arcs.head && d.displayArc;
    else if (ok && tool == 67)
        ok = c->polys.head != nullptr;
    else if (ok && tool == 75)
        ok = c->nodes.head && d.displayVertex && d.displayArc;
    if (!ok) tkBeep();
    return ok;
}

// Select Contact (10) and Select Segment (11): a click toggles, a press on
// one drags it alone, a drag elsewhere boxes; a double click edits the
// material of the region.
void ewiBoreholePartTool(bool contacts, int shift, int control, int doubleClick, int x, int y) {
    if (!ewiBoreholesAvailable()) return;
    if (!iaIsDrag(0, -1, x, y)) {
        // Clearing comes before the pick: a click on the only selected item without Shift
        // therefore selects it again instead of switching it off.
        if (!shift) contacts ? seClearSelectedInterfaces(0) : seClearSelectedBhRegions(0);
        const bool hit = contacts ? seClickSelectInterface(x, y) : seClickSelectBhRegion(x, y);
        if (!hit) {
            tkBeep();
        } else if (doubleClick && gnChangeAttributes()) {
            // The region editor empties the region selection: the region
            // under the press is selected again.
            if (!contacts) seClickSelectBhRegion(x, y);
            tkRequestRedraw(0);
        }
        return;
    }
    // Regions and contacts are both found as a BoreholeContact, which lets one pointer serve the
    // two tools.
    BoreholeContact* under = contacts ? seiFindInterfaceAtPoint(x, y, nullptr) : seiFindBhRegionAtPoint(x, y);
    if (under) {
        // The drag routines are not handed the item, so it has to be made the selection before
        // they are called. Shift is ignored, since exactly one contact or region is to move.
        if (contacts) {
            seClearSelectedInterfaces(0);
            seInsertInterfaceIntoSelectedInterfaces(under, 0);
            ewDragInterface(control);
        } else {
            seClearSelectedBhRegions(0);
            seInsertBhRegionIntoSelectedBhRegions(under, 0);
            ewDragBhRegion(x, y, control);
        }
        return;
    }
    if (!shift) contacts ? seClearSelectedInterfaces(0) : seClearSelectedBhRegions(0);
    contacts ? seBoxSelectInterfaces(x, y) : seBoxSelectBhRegions(x, y);
}

// Select Borehole (12): a press on a borehole drags it, alone or (when it
// was selected, or with Shift) with the others selected.
void ewiBoreholeTool(int shift, int control, int doubleClick, int x, int y) {
    if (!ewiBoreholesAvailable()) return;
    if (!iaIsDrag(0, -1, x, y)) {
        if (!shift) seClearSelectedBoreholes(&seSelectedBoreholes, 0);
        if (!seClickSelectBorehole(x, y)) {
            tkBeep();
        } else if (doubleClick && gnChangeAttributes()) {
            // The rename empties the selection; the borehole under the
            // press is selected again.
            seClickSelectBorehole(x, y);
            tkRequestRedraw(0);
        }
        return;
    }
    // The count is kept because the click below toggles: comparing it afterwards is the only way
    // this helper learns whether the borehole was already selected.
    const int before = seSelectedBoreholes.count;
    // The pick also serves as the test for a borehole under the press. A miss means the drag began
    // on empty space, and it boxes.
    if (!seClickSelectBorehole(x, y)) {
        if (!shift) seClearSelectedBoreholes(&seSelectedBoreholes, 0);
        seBoxSelectBoreholes(x, y);
        return;
    }
    // A smaller count means the press switched off a selected borehole, so a second click puts it
    // back. With 3 selected and a press on one of them, the count goes 3, 2, 3 and all three are
    // dragged, with or without Shift.
    if (seSelectedBoreholes.count < before) {
        seClickSelectBorehole(x, y);
    } else if (!shift) {
        // The borehole was not selected before and has just been added. Without Shift it has to
        // move alone: from 3 selected the count goes to 4, then 0, then 1. With Shift this step is
        // skipped and all 4 move.
        seClearSelectedBoreholes(&seSelectedBoreholes, 0);
        seClickSelectBorehole(x, y);
    }
    ewDragBoreholes(x, y, control);
}

// A double click of the map's select tools opens the attributes of the
// tool and coverage type for what the click left selected; with nothing
// selected nothing opens. Polygons are drawn again after their dialog.
void ewiFeatureDoubleClick(int tool) {
    // The calls fill the count, but only the returned pointer is used. A tool other than 64, 66
    // and 67 leaves any false, so no dialog opens for it.
    int count = 0;
    bool any = false;
    if (tool == 64)
        any = seGetSelectedFeaturePoint(&count, seFpPointsAndNodes) != nullptr;
    else if (tool == 66)
        any = seGetSelectedFeatureArc(&count) != nullptr;
    else if (tool == 67)
        any = seGetSelectedFeaturePoly(&count) != nullptr;
    if (!any) return;
    feFeatureAttributesOfTool(tool);
    if (tool == 67) tkRequestRedraw(0);
}

// Select Point/Node (64) and Select Vertex (75): a press on one drags it,
// a drag elsewhere boxes. Select Arc (66): Ctrl takes the chain of
// same-type arcs. Select Polygon (67): nested polygons under a click are
// offered in a list.
void ewiFeatureTool(int tool, int shift, int control, int doubleClick, int x, int y) {
    if (!ewiCoverageToolAvailable(tool)) return;
    const bool drag = iaIsDrag(0, -1, x, y);
    if (tool == 67) {
        if (!shift) seClearSelectedFeaturePolys();
        // Ctrl has no part in the polygon tool. The dialog follows a click only, after the pick,
        // since it works on what the pick left selected.
        drag ? seBoxSelectFeaturePolys(x, y) : seClickSelectFeaturePoly(x, y);
        if (!drag && doubleClick) ewiFeatureDoubleClick(tool);
        return;
    }
    if (tool == 66) {
        // The arcs are cleared before the pick, with Ctrl as well, so a chain replaces the old
        // selection unless Shift is held too.
        if (!shift) seClearSelectedFeatureArcs(0);
        if (drag)
            control ? seBoxSelectConnectedFeatureArcs(x, y) : seBoxSelectFeatureArcs(x, y);
        else if (control)
            seSelectConnectedFeatureArcs(x, y);
        else
            seClickSelectFeatureArc(x, y);
        if (!drag && doubleClick) ewiFeatureDoubleClick(tool);
        return;
    }
    // Only tools 64 and 75 get this far. The kind tells the picking routines which points to
    // consider: 1 for arc vertices, 0 for points and nodes. The same value has to go to click,
    // search and box.
    const int kind = tool == 75 ? 1 : 0;
    if (!drag) {
        if (!shift) seClearSelectedFeaturePoints();
        seClickSelectFeaturePoint(x, y, kind);
        if (doubleClick && tool == 64) ewiFeatureDoubleClick(tool);
        return;
    }
    FeaturePoint* under = nullptr;
    std::uint8_t found = 0;
    seiFindClosestFeaturePoint(x, y, &under, &found, kind);
    if (found) {
        // Emptied even with Shift, because a single point is moved. ewDragFeaturePoint then finds
        // no earlier selection to keep and marks this point as selected itself. The point is
        // erased first so that its old symbol does not stay behind when the drag draws it anew.
        seClearSelectedFeaturePoints();
        dpEraseFeaturePoint(under);
        ewDragFeaturePoint(under, control);
        return;
    }
    if (!shift) seClearSelectedFeaturePoints();
    seBoxSelectFeaturePoints(x, y, kind);
}

// Select Drawing Objects: a drag from a handle, a line vertex or an object
// resizes, reshapes or moves; otherwise line vertices, then lines, texts,
// rectangles and ovals are tried in turn at the press, and a press on
// empty space that drags boxes.
void ewiDrawingObjectsTool(int shift, int control, int doubleClick, int x, int y) {
    if (!shift) seClearAllDrawingObjectSelections(0);
    const bool drag = iaIsDrag(0, -1, x, y);
    // True as long as nothing has taken the press. Each stage below runs only while it is still
    // true, so the order of the blocks is the order of precedence between objects that overlap.
    bool go = true;
    if (drag) ewDragDrawingObjects(x, y, control, &go);
    if (go && mwLineList && mwShowLines) {
        MapLineVertex* v = nullptr;
        MapLine* line = nullptr;
        BYTE found = 0;
        // These searches only find out whether something lies under the press, a vertex first and
        // then the line itself. Without a hit the block changes no selection and the press goes on
        // to the texts.
        seiFindClosestMapLineVertex(x, y, &v, &found, &line);
        if (!found) seiFindMapLineAtPoint(x, y, &line, &found);
        if (found) {
            if (!shift) seClearSelectedMapLineVertices(0);
            // The selection routines report the opposite sense, notFound, so go stays true when
            // they fail. If no vertex is taken, the line is tried; the line dialog opens only when
            // the line itself was selected, not one of its vertices.
            BYTE notFound = 1;
            seClickSelectMapLineVertex(x, y, &notFound);
            go = notFound != 0;
            if (go) {
                if (!shift) seClearSelectedMapLines(0);
                seClickSelectMapLine(x, y, &notFound);
                go = notFound != 0;
                if (!go && doubleClick) mwLineAttributesDialog();
            }
        }
    }
    // Hidden kinds are passed over even if the map holds some, so an object the user cannot see
    // never takes the press from one below it.
    if (go && mwTextList && mwShowTexts) {
        MapText* text = nullptr;
        BYTE found = 0;
        seiFindMapTextAtPoint(x, y, &text, &found);
        if (found) {
            if (!shift) seClearSelectedMapTexts(0);
            BYTE notFound = 1;
            seClickSelectMapText(x, y, &text, &notFound);
            go = notFound != 0;
            if (!go && doubleClick) {
                // Filled because the dialog asks for it; nothing more is done here either way.
                BYTE cancelled = 0;
                mwMapTextAttributesDialog(&cancelled);
            }
        }
    }
    if (go && mwShapeList && (mwShowRectangles || mwShowOvals)) {
        MapShape* shape = nullptr;
        double point[3];
        BYTE found = 0, corner = 0;
        // The search runs from the handles to the body, and the selection below repeats that
        // order, so a handle is preferred where the two coincide. The shape and point found here
        // are not used again.
        seiFindClosestMapShapeHandle(x, y, &shape, point, &found, &corner);
        if (!found) seiFindMapShapeAtPoint(x, y, &shape, &found);
        if (found) {
            if (!shift) seClearSelectedMapShapes(0);
            BYTE notFound = 1;
            seClickSelectMapShapeByHandle(x, y, &notFound);
            if (notFound) seClickSelectMapShape(x, y, &notFound);
            go = notFound != 0;
            if (!go && doubleClick) mwRectangleOvalAttributesDialog();
        }
    }
    // The box is the last resort: it needs a drag that neither ewDragDrawingObjects nor any object
    // at the press has taken.
    if (go && drag) seBoxSelectDrawingObjects(x, y);
}

}  // namespace

// Each press goes to exactly one case, and nothing follows the switch, so a return after a beep
// has the same effect as a break. The key code, Caps Lock and the two spare values matter only to
// the string tools 3 and 18; the other helpers get just the modifiers they use.
void ewDispatchToolClick(int code, int shift, int capsLock, int control, int doubleClick, int spare1, int spare2, int x,
                         int y) {
    switch (currentTool) {
        case 0:
        case 33:
        case 34: ewiSelectVertexTool(shift, control, x, y); break;
        case 1: ewiSelectTriangleTool(shift, control, x, y); break;
        case 2: ewiSelectTinTool(shift, doubleClick, x, y); break;
        case 3:
            if (!ewiActiveTinShown()) {
                tkBeep();
                return;
            }
            seUpdateVertexStringSelection(code, shift, capsLock, control, doubleClick, spare1, spare2, x, y);
            break;
        case 13: ewiSelectSolidTool(shift, doubleClick, x, y); break;
        case 14: ewiSelectXSectionTool(shift, x, y); break;
        case 32: ewiSelectScatterSetTool(shift, doubleClick, x, y); break;
        case 4: ewiCreateVertexTool(x, y); break;
        case 5:
            // With no TIN at all the press is dropped silently; with TINs but none active and
            // shown, the tool beeps.
            if (!tnFirstTin) return;
            if (!ewiActiveTinShown()) {
                tkBeep();
                return;
            }
            if (iaIsDrag(0, -1, x, y))
                etCreateTriangleInRectangle(x, y);
            else
                etCreateTriangleByPicking(x, y);
            break;
        case 6:
            if (!vwView.planView || !ewiActiveTinShown()) {
                tkBeep();
                return;
            }
            etSwapEdgeAtPoint(x, y);
            break;
        case 7:
            // Contour labels on the TIN: shift removes the one under the point.
            if (!vwView.planView || !ewiActiveTinShown()) {
                tkBeep();
                return;
            }
            if (shift)
                cnDeleteTinContourLabel(x, y);
            else
                cnPlaceTinContourLabel(InputPoint{x, y});
            break;
        case 8:
            // Contour labels on the 2D mesh.
            if (!vwView.planView || !me2DMesh.nodes.first) {
                tkBeep();
                return;
            }
            if (shift)
                mcDeleteMeshContourLabel(&me2DMesh.elements, x, y);
            else
                mcPlaceMeshContourLabel(&me2DMesh.elements, InputPoint{x, y});
            break;
        case 9:
            // Contour labels on the 2D grid, in any plane view.
            if (!(vwView.planView || vwView.frontView || vwView.sideView) || !gd2DGrid.cells) {
                tkBeep();
                return;
            }
            if (shift)
                cnDeleteGridContourLabel(x, y);
            else
                cnPlaceGridContourLabel(InputPoint{x, y});
            break;
        case 16: ewiSelectMeshNodeTool(true, shift, control, x, y); break;
        case 39: ewiSelectMeshNodeTool(false, shift, control, x, y); break;
        case 17: ewiSelectElementTool(true, shift, control, x, y); break;
        case 38: ewiSelectElementTool(false, shift, control, x, y); break;
        case 18:
            seUpdateNodeStringSelection(&seSelectedNodeStrings, 2, code, shift, capsLock, control, doubleClick, spare1,
                                        spare2, x, y);
            break;
        case 26:
        case 27:
        case 28: ewi2DGridTool(currentTool, shift, control, x, y); break;
        // Tools 31 and 50 share one helper; the flag has to agree with the module of the tool,
        // since the drag goes by currentModule.
        case 31: ewiMoveBoundaryTool(true, control, x, y); break;
        case 50: ewiMoveBoundaryTool(false, control, x, y); break;
        case 35: ewiBoundaryNodeTool(shift, control, doubleClick, x, y); break;
        case 36: ewiBoundaryFaceTool(shift, control, doubleClick, x, y); break;
        case 37:
        case 51: ewiMaterialTool(shift, doubleClick, x, y); break;
        case 40: ewiWellTool(shift, doubleClick, x, y); break;
        case 42:
        case 44:
        case 45:
        case 46: ewi3DGridTool(currentTool, shift, x, y); break;
        case 60: ewiReachTool(shift, doubleClick, x, y); break;
        case 19: ewiCreateMeshNodeTool(x, y); break;
        case 20: ewiCreate2DElementTool(x, y, 3); break;
        case 21: ewiCreate2DElementTool(x, y, 6); break;
        case 22: ewiCreate2DElementTool(x, y, 4); break;
        case 23: ewiCreate2DElementTool(x, y, 8); break;
        case 24: meMergeOrSplitAtPoint(x, y); break;
        case 25: meSwapEdgeAtPoint(x, y); break;
        // The last argument is the number that sets these four apart: 4, 5, 6 and 8. No test of
        // the mesh is made at this level.
        case 55: meCreate3DElementTool(&me3DMesh.nodes, &me3DMesh.elements, x, y, 4); break;
        case 56: meCreate3DElementTool(&me3DMesh.nodes, &me3DMesh.elements, x, y, 5); break;
        case 57: meCreate3DElementTool(&me3DMesh.nodes, &me3DMesh.elements, x, y, 6); break;
        case 58: meCreate3DElementTool(&me3DMesh.nodes, &me3DMesh.elements, x, y, 8); break;
        // Grid interface inserts.
        case 29: geInsert2DGridRowInterface(x, y); break;
        case 30: geInsert2DGridColumnInterface(x, y); break;
        case 47: geInsert3DGridRowInterface(x, y); break;
        case 48: geInsert3DGridColumnInterface(x, y); break;
        case 49: geInsert3DGridLayerInterface(x, y); break;
        // Drawing objects of the map.
        case 69:
        case 70:
        case 71:
        case 72: mwDrawingToolClick(currentTool, x, y); break;
        case 15:
        case 41:
        case 43: ewiCrossSectionTool(currentTool, shift, x, y); break;
        case 10:
        case 11: ewiBoreholePartTool(currentTool == 10, shift, control, doubleClick, x, y); break;
        case 12: ewiBoreholeTool(shift, control, doubleClick, x, y); break;
        case 64:
        case 66:
        case 67:
        case 75: ewiFeatureTool(currentTool, shift, control, doubleClick, x, y); break;
        case 59: fwCreateReachFromClicks(x, y); break;
        case 61: bhCreateBoreholeTool(x, y); break;
        case 62:
            // Insert Contact works on the hole under the click.
            if (!ewiBoreholesAvailable()) return;
            // Cleared first so that the toggling click selects the hole and cannot switch it off.
            // Exactly the hole under the press is then selected when bhInsertContactTool is
            // called, and a miss beeps.
            seClearSelectedBoreholes(&seSelectedBoreholes, 0);
            if (seClickSelectBorehole(x, y) && seSelectedBoreholes.first)
                bhInsertContactTool(x, y);
            else
                tkBeep();
            break;
        case 73: ewiDrawingObjectsTool(shift, control, doubleClick, x, y); break;
        case 77: mpStartingParticleTool(shift, doubleClick, x, y); break;
        // Feature objects of the map, made in plan view only: points, arcs
        // (the next arc starts where one ended on a point) and vertices.
        case 63:
        case 65:
        case 76:
            // One test covers the three tools, before any of them has made anything.
            if (!vwView.planView) {
                tkBeep();
                return;
            }
            if (currentTool == 63) {
                feCreatePointTool(x, y);
            } else if (currentTool == 76) {
                feCreateVertexTool(x, y);
            } else {
                // The loop has no body because the call does all the work: it takes x and y by
                // address, so the point it leaves there starts the next arc. Any result other than
                // 1 ends the chain.
                while (feCreateArcsTool(&x, &y) == 1) {
                }
            }
            break;
        // 68 and 74 belong to no button; 52 to 54 go to the drag dispatcher.
        default: break;
    }
}
