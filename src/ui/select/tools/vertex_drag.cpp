// Dragging a TIN vertex or a scatter point. A vertex inside the
// triangulation moves step by step, each step tested so that no incident
// triangle turns over, with only its triangles redrawn; a free vertex (no
// triangles, or any scatter point) is shown moving and placed at the
// release.
#include <cmath>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "data/interp/scatter/scatter.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/item_draw.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/editwin/move_checks.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/pick.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/tools/drags.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// False when no scalar set is active, since the pointer is tested before the comparison; two null
// pointers would otherwise count as a match.
bool ewiValueIsElevation(const DataSetList& scalars) { return scalars.active && scalars.active == scalars.mapped; }

// The vertex at (x, y, z) with its value and the edited marks, the data
// range widened to z.
void ewiPlaceVertex(VertexList& vertices, TinVertex* vertex, double x, double y, double z, bool colourRange) {
    vertex->x = x;
    vertex->y = y;
    vertex->z = z;
    // The stored value follows z only while the active scalar set is the mapped one. Otherwise the
    // vertex keeps its value and only its position changes.
    if (ewiValueIsElevation(vertices.scalarDataSets))
        vertex->value = ewiTakeElevationValue(z, z, colourRange);
    vertices.elevationsEdited = 1;
    fnExtendMappedFunctionRange(z);
}

// The TIN module picks the style by the vertex's lock flag. Any other module takes the style of
// its active scatter set, 3D unless the module is 2D scatter, and falls back to the unlocked TIN
// style when no set is active.
const DisplayStyle& ewiVertexStyle(const TinVertex* vertex) {
    if (currentModule == MODULE_TIN)
        return vertex->locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices;
    const ScatterSetList& list = currentModule == MODULE_2DSCAT ? sc2DScatterSets : sc3DScatterSets;
    return list.active ? list.active->style : tinDisplay.unlockedVertices;
}

// The vertex's symbol at a position other than its own (a free vertex is
// not moved until the release), erased or drawn.
void ewiDrawVertexAt(const TinVertex* vertex, double x, double y, double z, bool erase) {
    // Work on a copy, so that drawing at another place leaves the real vertex's coordinates alone.
    TinVertex ghost = *vertex;
    ghost.x = x;
    ghost.y = y;
    ghost.z = currentModule == MODULE_2DSCAT ? 0.0 : z;
    DisplayStyle style = ewiVertexStyle(vertex);
    // Erasing is drawing the same symbol in the background colour, so it must be given the exact
    // position last drawn. The style is a copy too, and the shared display settings keep their
    // colour.
    if (erase) style.color = backgroundColor;
    dpApplyDisplayStyle(&style);
    dpDrawVertex(&ghost);
}

// The selection holds the dragged vertex alone, its marker off for the drag.
bool ewiTakeVertexSelection(TinVertex* vertex) {
    SelectionList& list = seSelectedVertexList;
    // Already the sole selection: the list stays as it is and only the marker is toggled.
    if (list.count == 1 && list.first->item == vertex) {
        seToggleVertexMarker(vertex);
        return true;
    }
    // Any other selection is dropped first. If the append then fails, the caller abandons the drag
    // with the old selection already gone.
    if (list.first) seClearSelectedVertices(0);
    if (!seAppendToSelection(&list, vertex)) {
        gnOutOfMemory("ewDragVertex");
        return false;
    }
    return true;
}

// Undoes the drag of an attached vertex. The triangles are erased while the vertex still has its
// dragged position, then drawn again from the start position.
void ewiPutVertexBack(VertexList& vertices, TinVertex* vertex, const double start[3]) {
    if (vertex->triangles) dpEraseTrianglesAtVertex(vertex);
    ewiPlaceVertex(vertices, vertex, start[0], start[1], start[2], false);
    if (vertex->triangles) ewiRedrawVertexTriangles(vertex);
}

// The TIN module's release of a vertex at (x, y, z).
void ewiReleaseTinVertex(Tin* tin, TinVertex* vertex, bool free, const double start[3], double x, double y,
                         double z) {
    VertexList& vertices = tin->vertices;
    TinVertex* nearest = nullptr;
    gmFindNearestVertex(&vertices, &tin->triangles, x, y, &nearest);
    // The search covers the list that holds the dragged vertex, so finding that vertex itself is
    // no collision.
    if (nearest && nearest != vertex && gmPointsEqual2D(nearest->x, nearest->y, x, y)) {
        gnMessage(mkStop, "error: vertex already exists at that location.");
        // A free vertex was never moved, so erasing its ghost is enough; an attached one has to be
        // returned to its start.
        if (free)
            ewiDrawVertexAt(vertex, x, y, z, true);
        else
            ewiPutVertexBack(vertices, vertex, start);
        ewiDrawVertexAt(vertex, vertex->x, vertex->y, vertex->z, false);
        return;
    }
    // An attached vertex already holds its last accepted position from the drag steps, so only the
    // contours are left to invalidate.
    if (!free) {
        cnInvalidateTinContours();
        return;
    }
    TinTriangle* containing = nullptr;
    // Starts as not found, so that an empty triangulation, where the search is skipped, counts as
    // outside.
    std::uint8_t notFound = 1;
    if (tin->triangles.first) gmFindTriangleContainingPoint(&tin->triangles, &containing, x, y, &notFound);
    if (notFound || !containing) {
        ewiDrawVertexAt(vertex, x, y, z, true);
        ewiPlaceVertex(vertices, vertex, x, y, z, false);
        cnInvalidateTinContours();
        ewiDrawVertexAt(vertex, x, y, z, false);
        if (drawingGrid.shown) vwDrawSnapGrid();
        return;
    }
    // Starts at 0, so the vertex is inserted only if the inquiry sets it.
    unsigned char ok = 0;
    gnInquiry(mkInquiry,
              "Moving the vertex will put it in the triangulation.  Do you want to insert it into triangulation?",
              &ok);
    // The ghost goes whatever the answer. On a refusal the symbol returns to the vertex's own,
    // unchanged coordinates.
    ewiDrawVertexAt(vertex, x, y, z, true);
    if (!ok) {
        ewiDrawVertexAt(vertex, vertex->x, vertex->y, vertex->z, false);
        return;
    }
    // The coordinates are set before the insertion, because the containing triangle was found for
    // (x, y) and not for the vertex's old place.
    ewiPlaceVertex(vertices, vertex, x, y, z, true);
    cnInvalidateTinContours();
    tnInsertVertex(&vertices, &tin->triangles, vertex, containing, 1);
    tkRequestRedraw(0);
}

}  // namespace

// Carries out one cursor step. On success shown takes the new position; on false neither shown,
// the vertex nor its drawing has changed, so the next step starts from the last accepted place.
bool ewiDragVertexStep(VertexList* vertices, TinVertex* vertex, bool free, int px, int py, int control,
                       double shown[3]) {
    DragPosition p{};
    if (!ewiPositionFromCursor(&px, &py, shown, control, control != 0, &p)) return false;
    ewiWidenDragZLimits(p.z);
    if (free) {
        ewiSetDragCoordinates(p.x, p.y, p.z);
        // The old ghost is erased at shown, which is why shown is updated only after both draws.
        ewiDrawVertexAt(vertex, shown[0], shown[1], shown[2], true);
        ewiDrawVertexAt(vertex, p.x, p.y, p.z, false);
    } else {
        // The test comes before anything is erased or moved, so a rejected step leaves the vertex
        // at its last valid position while the cursor goes on.
        if (ewiVertexMoveInvalid(vertex, p.x, p.y, p.z)) return false;
        ewiSetDragCoordinates(p.x, p.y, p.z);
        // Erase before placing: the call gets only the vertex, so the old triangles can be found
        // on screen only while it still has its old coordinates.
        dpEraseTrianglesAtVertex(vertex);
        ewiPlaceVertex(*vertices, vertex, p.x, p.y, p.z, true);
        ewiRedrawVertexTriangles(vertex);
    }
    shown[0] = p.x;
    shown[1] = p.y;
    shown[2] = p.z;
    drFlush();
    return true;
}

// Runs the whole drag: checks and selection, then a loop that feeds each cursor move to
// ewiDragVertexStep, then the release for the current module. The position carried from the steps
// to the release is shown, since a free vertex's own coordinates stay at the start throughout.
void ewDragVertex(TinVertex* vertex, int control) {
    if (!vertex) return;
    // Refused before the selection is touched, so a locked vertex leaves it as it was.
    if (vertex->locked) {
        tkBeep();
        gnMessage(mkStop, "Error: vertex must be unlocked before dragging it.");
        return;
    }
    VertexList* vertices = seiGetPickVertexList();
    if (!vertices) return;
    if (!ewiTakeVertexSelection(vertex)) return;
    ewUpdateEditWindow(0, 0, false);

    const bool scatter = currentModule == MODULE_2DSCAT || currentModule == MODULE_3DSCAT;
    // Scatter points count as free even if they have triangles. Example: a free vertex at x = 10
    // dragged to 12 keeps vertex->x at 10 while shown[0] is 12; an attached vertex has 12 in both.
    const bool free = !vertex->triangles || scatter;
    const double start[3] = {vertex->x, vertex->y, vertex->z};
    double shown[3] = {vertex->x, vertex->y, vertex->z};  // a free vertex's drawn place
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(vertex->x, vertex->y, vertex->z, &sx, &sy);
    // The drag starts from the vertex's own pixel, rounded to the nearest: a screen x of 100.6
    // gives 101.
    DragCursor cursor{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};

    bool moved = false;
    while (ewiNextDragPixel(&cursor, &moved))
        if (moved) ewiDragVertexStep(vertices, vertex, free, cursor.x, cursor.y, control, shown);

    if (currentModule == MODULE_TIN && tnActiveTin) {
        ewiReleaseTinVertex(tnActiveTin, vertex, free, start, shown[0], shown[1], shown[2]);
    } else if (scatter) {
        // Erase the ghost, move the point, then draw it at its stored coordinates. The 2D scatter
        // module stores z as 0, matching the height at which its ghost was drawn.
        ewiDrawVertexAt(vertex, shown[0], shown[1], shown[2], true);
        ewiPlaceVertex(*vertices, vertex, shown[0], shown[1], currentModule == MODULE_2DSCAT ? 0.0 : shown[2], false);
        ewiDrawVertexAt(vertex, vertex->x, vertex->y, vertex->z, false);
        if (drawingGrid.shown) vwDrawSnapGrid();
    }
    // The marker was off during the drag and returns at the vertex's final coordinates, whether it
    // was moved, put back or left in place.
    seDrawVertexMarker(vertex);
    // The steps of an attached vertex widen the data range at each height passed, so the range is
    // updated once the final z is settled.
    fnUpdateMappedFunctionRange();
    drFlush();
}
