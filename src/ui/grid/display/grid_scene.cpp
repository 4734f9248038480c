// The 2D and 3D grids in the scene pass, their steps of the extents walk,
// the on-screen flags of their nodes and cells, the grids' local frames
// for the view and the plot axes, View Previous in the ortho mode, and the
// grid frame's drawing and extents.
#include "ui/grid/display/grid_scene.h"

#include <cmath>
#include <cstdio>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_contours_ui.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "ui/grid/frame/grid_frame_edit.h"
#include "data/grid/grid_local_frame.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "ui/grid/ortho/ortho_draw.h"
#include "data/models/model_flags.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/display/scene_items.h"
#include "ui/grid/display/grid_display.h"
#include "ui/media/dxf_export.h"
#include "ui/models/modflow/display/bc_display.h"
#include "ui/models/mt3d/display/transport_symbols.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "toolkit/drawing/dxf_color.h"

namespace {

// Hands the 2D grid, the 3D grid and the grid frame to the rest of the program through tables of
// function pointers. gdConnectScene fills them; the scene pass then has its draw functions, the
// extents walk its steps, and the view its culling and frame hooks. The two grids are drawn item
// by item in a fixed order, and an interrupted item ends the drawing with false. The walk
// functions feed points and boxes to a VwExtentsWalk and return whether something was found. All
// work on the global grid data and display options, and culling writes the onScreen flags that the
// grid labels test.
constexpr double kPi = 3.141592654;

// ---- 2D grid ----------------------------------------------------------------------------------

void drawNodeElevations() {
    if (!gd2DGrid.cells || !gd2DGrid.nodes) return;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    const DisplayStyle* style = &grid2DDisplay.nodalElevations;
    char text[64];
    if (gd2DGrid.type == 1) {
        for (int id = 1; id <= cells; ++id) {
            const GridCell* c = gd2DGrid.cells[id - 1];
            // Inactive cells get a text only while they are displayed; the node branch further
            // down tests only whether a node is shown.
            if (!c || !c->shown || (!gdCellShowsScalars(gd2DGrid, c) && !grid2DDisplay.inactiveCells.display)) continue;
            const Mpoint3 p = gdGet2DGridCellCenter(id);
            double sx, sy;
            vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
            std::snprintf(text, sizeof text, "%1.2f", p.z);
            int width = 0, ascent = 0, descent = 0;
            // Centring needs the size, so the text is measured before it is placed. The offset of
            // 10 in y lies opposite the -12 of the cell-centred index labels: with equal ascents
            // the two stand 22 pixels apart.
            tkMeasureTextInFont(text, style->u.text.font, &width, &ascent, &descent);
            drDrawStyledText(text, drPixel(sx - width / 2), drPixel(sy + ascent / 2 + 10), style,
                             0);
            if (dxExporting) dxWriteText(text, p.x, p.y, p.z, style);
        }
        return;
    }
    for (int id = 1; id <= nodes; ++id) {
        const GridNode* n = gd2DGrid.nodes[id - 1];
        if (!n || !n->shown) continue;
        const Mpoint3 p = gdGet2DGridNodeXYZ(id);
        double sx, sy;
        vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
        std::snprintf(text, sizeof text, "%1.2f", p.z);
        // Not measured: the text starts 4 pixels beside the node, in line with the index labels,
        // whose y offset is -4 against 12 here.
        drDrawStyledText(text, drPixel(sx) + 4, drPixel(sy) + 12, style, 0);
        if (dxExporting) dxWriteText(text, p.x, p.y, p.z, style);
    }
}

// Draws from the materials up to the contour labels. False means that an item was interrupted, and
// nothing after it is drawn.
bool draw2DGrid(DpScenePass* pass) {
    DpScenePass& p = *pass;
    const Grid2DDisplayOptions& o = grid2DDisplay;
    const bool hasCells = gd2DGrid.cells != nullptr;
    dpSetBaseLayer("zuv_2dgrid");
    if (!dpDrawCheckedItem(&p, o.displayCellMaterials && hasCells, "_materials", gdDisplay2DGridMaterials)) return false;
    if (o.displayContours && hasCells) {
        double maximum, minimum;
        dpBeginSceneContours(&p, &maximum, &minimum);
        // The order matters: the range comes first, the intervals are set from it, and the ramp is
        // prepared before either drawer starts.
        cnInitContourIntervals(maximum, minimum);
        dpPrepareContourRamp();
        if (dpOwnContourDrawer())
            gdDisplay2DGridContours(&p.interrupt);
        else
            gdContour2DGridThroughTin(&p.interrupt);
        if (p.interrupt) return false;
    }
    if (!dpDrawCheckedItem(&p, o.cells.display && hasCells, "_cells", gdDisplay2DGridCells)) return false;
    if (o.gridBoundary.display && hasCells) {
        dpSetLayer("_boundary");
        dpApplyDisplayStyle(&o.gridBoundary);
        gdDisplay2DGridBoundary();
    }
    if (o.displayVectors && hasActiveVectorDataSet(7)) dpDrawSceneArrows(&p, true, gridVectorTriList(0), o.vectorColor);
    dpDrawItem(o.nodes.display && hasCells, "_nodes", gdDisplay2DGridNodes);
    if (o.nodalElevations.display && hasCells) {
        dpSetLayer("_elevations");
        dpApplyDisplayStyle(&o.nodalElevations);
        drawNodeElevations();
    }
    if (o.ijIndices.display && hasCells) {
        dpSetLayer("_oindices");
        dpApplyDisplayStyle(&o.ijIndices);
        gdDisplay2DGridOrientationIndices();
    }
    dpDrawItem(o.ijOrientation.display && hasCells, "_orientations", gdDisplay2DGridOrientation);
    dpDrawSceneLabelsItem(&p, o.displayContours, gd2DGrid.contourLabels);
    return true;
}

// ---- 3D grid ----------------------------------------------------------------------------------

bool draw3DGrid(DpScenePass* pass) {
    DpScenePass& p = *pass;
    const Grid3DDisplayOptions& o = grid3DDisplay;
    const bool hasCells = gd3DGrid.cells != nullptr;
    const bool ortho = orthoMode != 0;
    // Old labels go before anything is drawn, because the last item of this pass draws from the
    // same label list.
    if (gdLayerContoursStale() && gd3DGrid.contourLabels) cnFreeGridLayerContourLabels();
    dpSetBaseLayer("zuv_3dgrid");
    dpDrawItem(hasCells && mtTransportSymbolsExist(), "_bcs", mtDrawSymbols);
    if (hasCells) {
        dpSetLayer("_cells");
        bool stopped = false;
        if (!ortho) {
            stopped = !gdDisplayGridBoundaryTrilists();
        } else {
            stopped = !orDrawOrthoSlice(1);
        }
        if (stopped) return false;
    }
    dpDrawItem(o.gridShell.display, "_shell", gdDraw3DGridShell);
    // Source 0 does not count as layer contours here, so contours on the grid's faces stay
    // possible even with displayLayerContours set.
    const bool layerContours = o.displayLayerContours && o.layerContouringOption != 0;
    // Face contours need a face to lie on: the cells or the shell must be displayed, and the ortho
    // mode rules them out.
    if (!ortho && !layerContours && o.displayGridContours && hasCells && (o.displayCells || o.gridShell.display)) {
        dpSetLayer("_contours");
        p.legends.contours = 1;
        // The refresh comes ahead of the range, so that whatever it changes is already in the
        // values the intervals are made from.
        noRefreshStaleGridElevations(&gd3DGrid, 10);
        double maximum, minimum;
        dpSceneScalarRange(&maximum, &minimum);
        cnInitContourIntervals(maximum, minimum);
        dpPrepareContourRamp();
        if (dpOwnContourDrawer())
            gdDisp3DgridBoundaryContours(&p.interrupt);
        else
            gdContour3DGridThroughTin(&p.interrupt);
        if (p.interrupt) return false;
    }
    if (o.displayLayerContours && hasCells) {
        dpSetLayer("_contours");
        noRefreshStaleGridElevations(&gd3DGrid, 10);
        dpPrepareContourRamp();
        // The flag is cleared first, so that the test after the call sees only a stop of this
        // call. The legend follows the result: when the call returns false, the contour legend is
        // switched off.
        p.interrupt = 0;
        p.legends.contours = gdDraw3DGridLayerContours(dpOwnContourDrawer() ? 0 : 1, &p.interrupt) ? 1 : 0;
        if (p.interrupt) return false;
    }
    if (o.layerBoundary.display) {
        dpSetLayer("_boundary");
        // No line style is set here: the function picks one for each line by its kind, and builds
        // the list first if it was invalidated.
        gdDisplay3DGridLayerBoundary();
    }
    if (o.displayVectors && hasActiveVectorDataSet(10)) dpDrawSceneArrows(&p, true, gridVectorTriList(1), o.vectorColor);
    dpDrawItem(o.nodes.display && gd3DGrid.nodes != nullptr, "_nodes", gdDisplay3DGridNodes);
    dpDrawItem(hasCells && modflowPresent, "_bcs", mfDrawBoundaryConditions);
    dpDrawItem(o.cellNumbers.display && hasCells, "_elemnums", gdDisplay3DGridCellNumbers);
    dpDrawItem(o.ijkIndices.display && hasCells, "_oindices", gdDisplay3DGridOrientationIndices);
    dpDrawItem(o.ijkOrientation.display && hasCells, "_orientations", gdDisplay3DGridOrientation);
    dpDrawSceneLabelsItem(&p, (o.displayGridContours || o.displayLayerContours), gd3DGrid.contourLabels);
    return true;
}

// ---- The extents walk -----------------------------------------------------------------------

// Two corners taken as they are (boxes that a step computed itself).
void walkCorners(VwExtentsWalk* walk, const double* a, const double* b) {
    vwWalkPoint(walk, a[0], a[1], a[2]);
    vwWalkPoint(walk, b[0], b[1], b[2]);
}

bool nodeTaken(const GridNode* node, bool inactiveShown) {
    return node && node->shown && (node->active || inactiveShown);
}

bool walk2DGridNodes(VwExtentsWalk* walk) {
    const Grid2DDisplayOptions& o = grid2DDisplay;
    const GridHeader& g = gd2DGrid;
    if (!g.nodes) return false;
    // Vectors are not among these options: walk2DGrid adds their box itself, so a grid showing
    // only vectors can still have extents.
    if (!(o.nodes.display || o.cells.display || o.displayCellMaterials || o.displayContours ||
          o.gridBoundary.display || o.ijOrientation.display || o.ijIndices.display || o.nodalElevations.display ||
          o.inactiveCells.display))
        return false;
    const bool inactive = o.inactiveCells.display;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    // A cell-centred grid is measured by the corners of its displayed cells, so nodes that belong
    // only to hidden cells do not widen the box. Nodes shared by cells are walked more than once,
    // which does not change a box. For the grid-frame walk the nodes are taken directly.
    if (g.type == 1 && !walk->gridFrame) {
        if (!g.cells) return true;
        for (int id = 1; id <= cells; ++id) {
            const GridCell* cell = g.cells[id - 1];
            if (!cell || !cell->shown || !(gdCellShowsScalars(g, cell) || inactive)) continue;
            int ids[4];
            gdGet2DGridCellNodeIds(id, ids);
            for (int n : ids) {
                if (n < 1 || n > nodes) continue;
                const Mpoint3 p = gdGet2DGridNodeXYZ(n);
                vwWalkPoint(walk, p.x, p.y, p.z);
            }
        }
        return true;
    }
    bool entered = false;
    for (int id = 1; id <= nodes; ++id) {
        if (!nodeTaken(g.nodes[id - 1], inactive)) continue;
        const Mpoint3 p = gdGet2DGridNodeXYZ(id);
        vwWalkPoint(walk, p.x, p.y, p.z);
        entered = true;
    }
    // A cell-centred grid counts as found even if no node passed; otherwise at least one must
    // have.
    return g.type == 1 || entered;
}

// The shown nodes (or the cells' corners), then the vectors.
bool walk2DGrid(VwExtentsWalk* walk) {
    bool found = walk2DGridNodes(walk);
    // The |= always makes the call, so the arrows' box is walked even when the nodes already gave
    // a result; a short-circuiting || would leave it out.
    if (gd2DGrid.nodes && grid2DDisplay.displayVectors) found |= vwWalkListBox(walk, gridVectorTriList(0));
    return found;
}

// The eight outer corners of the 3D grid.
void walk3DGridCorners(VwExtentsWalk* walk) {
    int n[3] = {0, 0, 0};
    gdGet3DGridDimensions(&n[0], &n[1], &n[2]);
    for (int corner = 0; corner < 8; ++corner) {
        double x = 0.0, y = 0.0, z = 0.0;
        // Each bit of corner picks the first or last node line on one index: corner 5, binary 101,
        // is i = n[0] + 1, j = 1, k = n[2] + 1.
        gdGet3DGridNodeXYZFromIJK(&x, &y, &z, corner & 1 ? n[0] + 1 : 1, corner & 2 ? n[1] + 1 : 1,
                                  corner & 4 ? n[2] + 1 : 1);
        vwWalkPoint(walk, x, y, z);
    }
}

bool walk3DGridCells(VwExtentsWalk* walk) {
    const Grid3DDisplayOptions& o = grid3DDisplay;
    const GridHeader& g = gd3DGrid;
    if (!g.nodes) return false;
    TriList* shell = gdGridShellTriList();
    const bool options = o.nodes.display || o.cellNumbers.display || o.displayCells || o.displayGridContours ||
                         o.displayIsosurfaces || o.ijkOrientation.display || o.ijkIndices.display ||
                         o.inactiveCells.display || o.displayLayerContours || o.layerBoundary.display;
    if (walk->gridFrame) {
        // Nodes by id, the vectors, then the shell; no rebuild, no slice.
        bool entered = false;
        if (options) {
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            const int nodes = (ni + 1) * (nj + 1) * (nk + 1);
            for (int id = 1; id <= nodes; ++id) {
                if (!nodeTaken(g.nodes[id - 1], o.inactiveCells.display)) continue;
                double p[3];
                gdGet3DGridNodeXYZ(p, id);
                vwWalkPoint(walk, p[0], p[1], p[2]);
                entered = true;
            }
        }
        if (o.displayVectors && vwWalkListBox(walk, gridVectorTriList(1))) entered = true;
        if (o.gridShell.display && vwWalkListBox(walk, shell)) entered = true;
        return entered;
    }
    if (!options && !(o.gridShell.display && shell)) return false;
    // The boxes below come from the display lists, so these must be current before they are
    // measured. The shell is fetched again, since a rebuild can replace the list that the earlier
    // pointer refers to.
    if (!gd3DGridDisplayValid) {
        if (orthoMode) {
            orBuildOrthoSlice();
        } else {
            gdBuildAllGridBoundaryTrilists();
        }
        shell = gdGridShellTriList();
    }
    if (o.gridShell.display && shell) {
        // With the shell displayed, its box settles the matter; slice and zones are not looked at.
        vwWalkBox(walk, shell);
        return true;
    }
    if (orthoMode) {
        double lo[3], hi[3];
        if (!orGetOrthoSliceExtents(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2])) return false;
        // A slice with nothing to draw (every cell of the layer inactive)
        // has no extents: the grid's own box is framed instead.
        if (!(lo[0] <= hi[0] && lo[1] <= hi[1] && lo[2] <= hi[2])) {
            // The test is negated as a whole, so a NaN in any bound also leads here.
            walk3DGridCorners(walk);
            return true;
        }
        walkCorners(walk, lo, hi);
        return true;
    }
    bool entered = false;
    for (const MaterialZone* z = g.materialZones; z; z = z->next) {
        if (!z->visible || !z->triangles || !(z->material || o.inactiveCells.display)) continue;
        vwWalkBox(walk, z->triangles);
        entered = true;
    }
    return entered;
}

// The cells' faces, the shell or the ortho slice; in the scene walk also
// the vectors and the layer boundaries.
bool walk3DGrid(VwExtentsWalk* walk) {
    bool found = walk3DGridCells(walk);
    // In the grid-frame walk walk3DGridCells has taken the vectors already, and the layer
    // boundaries stay out.
    if (!walk->gridFrame) {
        if (gd3DGrid.nodes && grid3DDisplay.displayVectors) found |= vwWalkListBox(walk, gridVectorTriList(1));
        double lo[3], hi[3];
        if (gd3DGrid.nodes && grid3DDisplay.layerBoundary.display && gdGet3DGridLayerBoundaryExtents(lo, hi)) {
            walkCorners(walk, lo, hi);
            found = true;
        }
    }
    return found;
}

// ---- The grid frame -------------------------------------------------------------------------

bool gridFrameShown() { return gridFrame && gridFrame->shown; }

bool drawGridFrame(DpScenePass*) {
    gdDrawGridFrame(0);
    return true;
}

// Its base rectangle at its base and top, and its handle while it is
// edited; in the grid-frame walk its own box, which counts as nothing found.
bool walkGridFrame(VwExtentsWalk* walk) {
    const GridFrame* f = gridFrame;
    if (!f || !f->shown) return false;
    if (walk->gridFrame) {
        // In the frame's own coordinates its box runs from zero to its lengths, with no turn or
        // shift. The points are walked yet false is returned, so a frame alone does not count as
        // something found.
        vwWalkFramePoint(walk, 0.0, 0.0, 0.0);
        vwWalkFramePoint(walk, f->lengthX, f->lengthY, f->height);
        return false;
    }
    // The angle is in degrees. place turns a local point and then shifts it to the origin: with
    // angle 90, origin (100, 200) and lengthX 10, the local point (10, 0) lands at (100, 210).
    const double t = f->angle * kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    auto place = [&](double lx, double ly, double* x, double* y) {
        *x = lx * c - ly * s + f->originX;
        *y = lx * s + ly * c + f->originY;
    };
    const double local[4][2] = {{0.0, 0.0}, {f->lengthX, 0.0}, {f->lengthX, f->lengthY}, {0.0, f->lengthY}};
    for (const auto& corner : local) {
        double x, y;
        place(corner[0], corner[1], &x, &y);
        vwWalkPoint(walk, x, y, f->originZ);
        vwWalkPoint(walk, x, y, f->originZ + f->height);
    }
    if (f->handles) {
        double x, y;
        // The handle lies beyond the end of the X side by a fifth of its length: lengthX 50 puts
        // it at 60.
        place(1.2 * f->lengthX, 0.0, &x, &y);
        vwWalkPoint(walk, x, y, f->originZ);
    }
    return true;
}

// ---- On-screen flags ------------------------------------------------------------------------

// Each node by its projected position, then each cell by its corners.
void cullGrid(GridHeader& g, int nodes, int cells, double width, double height, Mpoint3 (*position)(int id),
              int (*cornerIds)(int id, int* ids)) {
    // Nodes come first because the cells read the flags just written. Without nodes the cells keep
    // their old flags.
    if (!g.nodes) return;
    for (int id = 1; id <= nodes; ++id) {
        if (!g.nodes[id - 1]) continue;
        const Mpoint3 p = position(id);
        g.nodes[id - 1]->onScreen = vwPointOnScreen(width, height, p.x, p.y, p.z);
    }
    if (!g.cells) return;
    for (int id = 1; id <= cells; ++id) {
        if (!g.cells[id - 1]) continue;
        // Sized for a 3D cell; the 2D lookup fills four and returns 4, and only that many are
        // read.
        int ids[8];
        const int corners = cornerIds(id, ids);
        std::uint8_t any = 0;
        for (int c = 0; c < corners; ++c) {
            const int n = ids[c];
            // One corner on screen is enough. Ids outside the range and missing nodes are passed
            // over, leaving the cell off screen if no other corner counts.
            if (n >= 1 && n <= nodes && g.nodes[n - 1] && g.nodes[n - 1]->onScreen) any = 1;
        }
        g.cells[id - 1]->onScreen = any;
    }
}

void cull2DGrid(double width, double height) {
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    cullGrid(gd2DGrid, nodes, cells, width, height, gdGet2DGridNodeXYZ, [](int id, int* ids) {
        gdGet2DGridCellNodeIds(id, ids);
        return 4;
    });
}

void cull3DGrid(double width, double height) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    cullGrid(
        gd3DGrid, (ni + 1) * (nj + 1) * (nk + 1), ni * nj * nk, width, height,
        [](int id) {
            double p[3];
            gdGet3DGridNodeXYZ(p, id);
            return Mpoint3{p[0], p[1], p[2]};
        },
        [](int id, int* ids) {
            gdGet3DGridCellNodeIds(id, ids);
            return 8;
        });
}

void markGrid(GridHeader& g, int nodes, int cells) {
    // Sets flags and clears none: hidden nodes and cells keep what they had. Nothing is projected,
    // so the result does not depend on the view.
    if (g.nodes)
        for (int i = 0; i < nodes; ++i)
            if (g.nodes[i] && g.nodes[i]->shown) g.nodes[i]->onScreen = 1;
    if (g.cells)
        for (int i = 0; i < cells; ++i)
            if (g.cells[i] && g.cells[i]->shown) g.cells[i]->onScreen = 1;
}

void mark2DGridOnScreen() {
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    markGrid(gd2DGrid, nodes, cells);
}

void mark3DGridOnScreen() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    markGrid(gd3DGrid, (ni + 1) * (nj + 1) * (nk + 1), ni * nj * nk);
}

// ---- The view's questions -------------------------------------------------------------------

bool gridFrameOf(int is3D, RdGridFrame* frame) {
    const GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
    // Without cells the answer is false and frame is left untouched, so a caller must test the
    // result before reading it.
    if (!g.cells) return false;
    frame->origin[0] = g.originX;
    frame->origin[1] = g.originY;
    frame->origin[2] = g.originZ;
    frame->angle = g.angle;
    return true;
}

// The ortho slice buttons of the three planes.
int orthoButton(int plane) { return plane == 1 ? 38 : plane == 3 ? 41 : 42; }

// In the ortho mode View Previous returns to the previous plane; the other
// ortho states keep the view as it is.
bool takePreviousView() {
    // True means the request was dealt with here. An orthoMode other than 0 and 1 returns true
    // without a step; 0 returns false, leaving the request to the caller.
    if (orthoMode == 1) {
        orStepOrthoSlice(orthoButton(orGetPreviousSliceAxis()), 1);
        return true;
    }
    return orthoMode != 0;
}

}  // namespace

// Fills in only the entries named here; calling it again writes the same pointers. The grids get
// no shown function from here, so their draw functions test for cells and options themselves,
// while the frame has gridFrameShown to answer that question.
void gdConnectScene() {
    dpSceneDrawers[DP_SLOT_GRID_2D].draw = draw2DGrid;
    dpSceneDrawers[DP_SLOT_GRID_3D].draw = draw3DGrid;
    dpSceneDrawers[DP_SLOT_GRID_FRAME].shown = gridFrameShown;
    dpSceneDrawers[DP_SLOT_GRID_FRAME].draw = drawGridFrame;
    vwExtentsSteps[VW_STEP_GRID_2D] = walk2DGrid;
    vwExtentsSteps[VW_STEP_GRID_3D] = walk3DGrid;
    vwExtentsSteps[VW_STEP_GRID_FRAME] = walkGridFrame;
    rdObjectHooks.kinds[RD_KIND_GRID_2D].cull = cull2DGrid;
    rdObjectHooks.kinds[RD_KIND_GRID_2D].markAllOnScreen = mark2DGridOnScreen;
    rdObjectHooks.kinds[RD_KIND_GRID_3D].cull = cull3DGrid;
    rdObjectHooks.kinds[RD_KIND_GRID_3D].markAllOnScreen = mark3DGridOnScreen;
    rdObjectHooks.gridFrame = gridFrameOf;
    rdObjectHooks.worldToGridFrame = gdWorldToGridFrame;
    rdObjectHooks.gridFrameToWorld = gdGridFrameToWorld;
    rdObjectHooks.takePreviousView = takePreviousView;
}
