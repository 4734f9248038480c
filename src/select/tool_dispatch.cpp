/*
 * Routes a press in the graphics window to the code of the current tool, picked by a switch on
 * currentTool. View tools 52 to 54 go through the drag dispatcher, while the click dispatcher
 * serves vertex, triangle, edge, contour label and grid interface tools. The TIN and label cases
 * test the view or the target object before acting, so the called code starts from a usable state.
 * Tool codes without a case do nothing.
 */
#include "select/tool_dispatch.h"

#include "app/shell.h"
#include "display/contour/contour.h"
#include "grid/edit/grid_interfaces.h"
#include "grid/grid.h"
#include "mesh/mesh.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "toolkit/input/interactive_input.h"
#include "tin/tin.h"
#include "tin/tin_edit.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

void ewDispatchToolDrag(int, int, int, int control, int, int, int, int x, int y, int zoomOut) {
    const BYTE live = control ? 1 : 0;
    switch (currentTool) {
        case 52: vwPanTool(x, y, live); break;
        case 53: {
            // Starts at 1 so that zooming in or out redraws. Only vwZoomBox receives its address
            // and can clear it.
            BYTE redraw = 1;
            if (zoomOut)
                vwZoomOut(x, y);
            else if (iaIsDrag(0, -1, x, y))
                vwZoomBox(x, y, &redraw);
            else
                vwZoomIn(x, y);
            if (redraw) {
                // The projection cache is refreshed before the redraw is requested. The mesh nodes
                // below are projected again even when the box zoom turned the redraw off.
                vwRefreshProjectionCache();
                tkRequestRedraw(0);
            }
            vwProjectAllMeshNodes();
            break;
        }
        case 54: vwRotateTool(x, y, live); break;
        default: break;
    }
}

namespace {

bool ewiActiveTinShown() { return tnActiveTin && tnActiveTin->visible; }

// Create Vertices: a new TIN is made first when there is none; the vertex
// list's elevation data set follows the new vertex.
void ewiCreateVertexTool(int x, int y) {
    // Having no active TIN is no obstacle yet, because one may be made below. An active but hidden
    // TIN is refused.
    if (!vwView.planView || (tnActiveTin && !tnActiveTin->visible)) {
        tkBeep();
        return;
    }
    // Scalar and vector sets count together: one scalar set alone gives 1 and no question, one of
    // each gives 2 and asks. The answer starts at 0, so an inquiry that leaves it unset cancels
    // the insert.
    if (tnActiveTin && tnActiveTin->vertices.scalarDataSets.count + tnActiveTin->vertices.vectorDataSets.count > 1) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "Inserting new vertex will delete all data sets.", &answer);
        if (!answer) return;
    }
    // Tests the whole list, not the active TIN. When TINs exist but none is active, no dialog
    // opens and the next test beeps.
    if (!tnFirstTin) {
        std::uint8_t cancelled = 0;
        tnEditTinAttributes(&cancelled);
        if (cancelled || !tnActiveTin) return;
    }
    if (!tnActiveTin) {
        tkBeep();
        return;
    }
    etCreateVertex(x, y);
    // Runs after the insert so that the rebuilt elevations include the new vertex; the two flags
    // then record them as current.
    vrBuildVertexElevationFunction(&tnActiveTin->vertices);
    tnActiveTin->vertices.elevationStale = 0;
    tnActiveTin->vertices.dataSetsCurrent = 1;
}

}  // namespace

void ewDispatchToolClick(int, int shift, int, int, int, int, int, int x, int y) {
    switch (currentTool) {
        case 4: ewiCreateVertexTool(x, y); break;
        case 5:
            // With no TIN at all the click is ignored silently; a missing or hidden active TIN
            // beeps instead.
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
        // Grid interface inserts.
        case 29: geInsert2DGridRowInterface(x, y); break;
        // Like the other interface inserts, this passes the point on without testing the view or
        // the grid here.
        case 30: geInsert2DGridColumnInterface(x, y); break;
        case 47: geInsert3DGridRowInterface(x, y); break;
        case 48: geInsert3DGridColumnInterface(x, y); break;
        case 49: geInsert3DGridLayerInterface(x, y); break;
        default: break;
    }
}
