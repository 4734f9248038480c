// Dragging the map's drawing objects with Select Drawing Objects: a
// rectangle's or oval's handle resizes it, a line vertex reshapes its line,
// and a press on a line, text or shape moves every selected drawing object.
// Objects move in the plane that faces the viewer through them, so that a
// drag never changes their depth; what follows the cursor is drawn in XOR
// and the objects are drawn for good at the release.
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_plane.h"
#include "ui/map/drawing/drawing_render.h"
#include "ui/map/drawing/drawing_tools.h"
#include "ui/common/module_state.h"
#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "render/scene/scene_extents.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/drawing_selection.h"
#include "ui/select/tools/drags.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr const char* kNotInPlane =
    "The object must be in the plane in which it was created to drag the vertices.  Switch to orthogonal plane "
    "view?";

void ewiShowDrawingPoint(const double p[3]) { ewShowCoordinates(p[0], p[1], p[2], nullptr, true, true, true); }

// Leaves XOR switched on. Whoever calls it has to go back with drSetDrawMode(0), or later drawing
// would be inverted too.
void ewiXorMode() {
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
}

// The selected objects of one kind drawn once in XOR: drawn again, they
// are gone.
void ewiXorSelectedMapLines() {
    BYTE abort = 0;
    ewiXorMode();
    mwDrawSelectedMapLines(&abort, 0, 0, 1);
    drSetDrawMode(0);
}

void ewiXorSelectedMapShapes() {
    ewiXorMode();
    mwDrawSelectedMapShapes(0, 0, 1);
    drSetDrawMode(0);
}

// A text follows as its box: its glyphs do not undo themselves.
void ewiXorSelectedMapTexts() {
    for (const MapText* t = mwTextList; t; t = t->next)
        if (t->selected) seToggleTextObjectMarker(t);
}

void ewiFinishDrawingDrag() {
    drSetDrawMode(0);
    drFlush();
    // What the erasing wiped under the objects comes back with the scene.
    tkRequestRedraw(0);
}

// These three keep hidden or empty kinds out of the picking in ewDragDrawingObjects.
bool ewiShapesShown() { return mwShapeList && (mwShowRectangles || mwShowOvals); }
bool ewiLinesShown() { return mwLineList && mwShowLines; }
bool ewiTextsShown() { return mwTextList && mwShowTexts; }

}  // namespace

// Works from the vertex's present coordinates, so a figure has to be taken off before the vertex
// is moved.
void ewiDrawMapLineVertexSegments(const MapLineVertex* vertex, const MapLine* line, bool erase, bool xorMode) {
    if (!vertex || !line) return;
    if (xorMode) {
        ewiXorMode();
        rdSetLineStyle(line->line.style, line->line.width);
    } else {
        // The line's own style and width are set for erasing as well, so that the background
        // colour covers the same strokes; only the colour is then replaced.
        mwApplyLineAttributes(line);
        if (erase) rdSetColor(backgroundColor);
    }
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(vertex->x, vertex->y, vertex->z, &sx, &sy);
    // An end vertex has one neighbour and draws one segment; a vertex inside the chain draws two.
    for (const MapLineVertex* other : {vertex->prev, vertex->next}) {
        if (!other) continue;
        double ox = 0.0, oy = 0.0;
        vwWorldToScreen(other->x, other->y, other->z, &ox, &oy);
        rdMoveTo(ox, oy);
        rdLineTo(sx, sy);
    }
    // A head points along the segment at its end of the chain: it changes
    // with either vertex of that segment.
    const MapLineVertex* first = line->vertices;
    const MapLineVertex* last = first;
    while (last && last->next) last = last->next;
    // The head called end sits at the first vertex of the chain and begin at the last. In a chain
    // of two vertices either one moves both heads; in a chain of five the middle vertex moves
    // neither.
    const bool endMoves = first && (vertex == first || vertex == first->next);
    const bool beginMoves = last && (vertex == last || vertex == last->prev);
    if (line->arrowType != 0 && line->vertexCount > 1 && (endMoves || beginMoves)) {
        MwArrowHead endRoom{}, beginRoom{};
        MwArrowHead* end = &endRoom;
        MwArrowHead* begin = &beginRoom;
        // The call gets the addresses of the two pointers and can change them, which is why each
        // is tested again before its head is drawn.
        mwComputeArrowHeads(first, line->vertexCount, &end, &begin, line->arrowType, line->arrowWidth,
                            line->arrowLength);
        if (endMoves && end) mwDrawArrowHead(end);
        if (beginMoves && begin) mwDrawArrowHead(begin);
    }
    if (xorMode) drSetDrawMode(0);
}

void ewiDragMapLineVertex(MapLineVertex* vertex, MapLine* line) {
    seClearAllDrawingObjectSelections(0);
    vertex->selected = 1;
    drSelectCanvas(0, -1);
    // The segments are first wiped in the background colour and then drawn in XOR, so that the
    // loop starts with a figure on the screen which its first step can take off.
    ewiDrawMapLineVertexSegments(vertex, line, true, false);
    ewiDrawMapLineVertexSegments(vertex, line, false, true);
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(vertex->x, vertex->y, vertex->z, &sx, &sy);
    DragCursor cursor{drPixel(sx), drPixel(sy)};
    bool moved = false;
    while (ewiNextDragPixel(&cursor, &moved)) {
        if (!moved) continue;
        // The plane is laid through the vertex's latest place at each step, so the vertex stays in
        // one plane facing the viewer however far it goes.
        const double through[3] = {vertex->x, vertex->y, vertex->z};
        double p[3];
        mwGetWorldPointOnPlaneThrough(cursor.x, cursor.y, through, p);
        ewiDrawMapLineVertexSegments(vertex, line, false, true);
        vertex->x = p[0];
        vertex->y = p[1];
        vertex->z = p[2];
        ewiDrawMapLineVertexSegments(vertex, line, false, true);
        ewiShowDrawingPoint(p);
        drFlush();
    }
    // Takes off the last XOR figure before the segments are drawn in the line's own attributes.
    // This also holds when the cursor never moved, as the figure was drawn before the loop.
    ewiDrawMapLineVertexSegments(vertex, line, false, true);
    ewiDrawMapLineVertexSegments(vertex, line, false, false);
    seDrawMapLineVertexMarker(vertex);
    ewiFinishDrawingDrag();
}

// Each place is drawn twice in XOR, once to show and once to remove it. The first step has no
// earlier figure, and drawing one would leave it behind; the figure of the last step is left for
// the caller to take off.
void ewiMoveSelectedMapLines(double dx, double dy, double dz, bool firstStep) {
    if (!firstStep) ewiXorSelectedMapLines();
    for (MapLine* l = mwLineList; l; l = l->next) {
        if (!l->selected) continue;
        for (MapLineVertex* v = l->vertices; v; v = v->next) {
            v->x += dx;
            v->y += dy;
            v->z += dz;
        }
    }
    ewiXorSelectedMapLines();
}

void ewiMoveSelectedMapShapes(double dx, double dy, double dz, bool firstStep) {
    if (!firstStep) ewiXorSelectedMapShapes();
    for (MapShape* s = mwShapeList; s; s = s->next) {
        if (!s->selected) continue;
        // All the corners take the same offset, so size and orientation do not change.
        for (MapPoint3& c : s->corners) {
            c.x += dx;
            c.y += dy;
            c.z += dz;
        }
    }
    ewiXorSelectedMapShapes();
}

void ewiMoveSelectedMapTexts(double dx, double dy, double dz, bool firstStep) {
    if (!firstStep) ewiXorSelectedMapTexts();
    for (MapText* t = mwTextList; t; t = t->next) {
        if (!t->selected) continue;
        t->x += dx;
        t->y += dy;
        t->z += dz;
    }
    ewiXorSelectedMapTexts();
}

// The shape becomes the only selected object first, because the drawing calls below work on the
// selected shapes and not on the one passed in.
bool ewiResizeMapShape(MapShape* shape, const double handle[3], int control, bool cornerHandle) {
    seClearAllDrawingObjectSelections(0);
    shape->selected = 1;
    drSelectCanvas(0, -1);
    seDrawShapeObjectMarkers(shape);
    // The angles are compared exactly, so any turn of the view since the shape was made brings up
    // the question.
    if (vwView.theta != shape->theta || vwView.alpha != shape->alpha) {
        unsigned char ok = 0;
        gnInquiry(mkWarning, kNotInPlane, &ok);
        if (!ok) return false;
        // The flags and the matrix are derived from the new angles, so the angles go first. The
        // handle was picked in the old view, which is why even a yes ends the press and the user
        // has to press again.
        vwView.theta = shape->theta;
        vwView.alpha = shape->alpha;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwFrameImage();
        fnMeshDisplayChanged(MODULE_3DMESH);
        tkRequestRedraw(0);
        return false;
    }
    mwDrawSelectedMapShapes(1, 1, 0);
    if (cornerHandle)
        mwResizeShapeByCorner(handle[0], handle[1], handle[2], shape, control ? 1 : 0);
    else
        mwResizeShapeByEdge(handle[0], handle[1], handle[2], shape);
    drSelectCanvas(0, -1);
    mwDrawSelectedMapShapes(0, 1, 0);
    ewiFinishDrawingDrag();
    return true;
}

// The order of the searches decides what a press means: a shape's handle wins over a line vertex,
// and both win over moving whole objects. With goOn false from the start, an early return uses up
// the press, even when the resize was declined.
void ewDragDrawingObjects(int x, int y, int control, bool* goOn) {
    *goOn = false;
    if (ewiShapesShown()) {
        MapShape* shape = nullptr;
        double handle[3] = {0.0, 0.0, 0.0};
        BYTE found = 0, corner = 0;
        seiFindClosestMapShapeHandle(x, y, &shape, handle, &found, &corner);
        if (found && shape) {
            ewiResizeMapShape(shape, handle, control, corner != 0);
            return;
        }
    }
    if (ewiLinesShown()) {
        MapLineVertex* vertex = nullptr;
        MapLine* line = nullptr;
        BYTE found = 0;
        seiFindClosestMapLineVertex(x, y, &vertex, &found, &line);
        if (found && vertex && line) {
            ewiDragMapLineVertex(vertex, line);
            return;
        }
    }
    // The object under the press joins the selection; then every selected
    // drawing object moves with the cursor.
    bool hit = false;
    // Lines are tried before texts and texts before shapes, and the first hit stops the search, so
    // a press where a line crosses a shape adds only the line.
    if (ewiLinesShown()) {
        MapLine* line = nullptr;
        BYTE found = 0;
        seiFindMapLineAtPoint(x, y, &line, &found);
        if (found && line) {
            hit = true;
            // An object that is already selected keeps its marker and the rest of the selection
            // stays, so pressing one of several selected objects moves them all.
            if (!line->selected) {
                line->selected = 1;
                seDrawLineObjectMarker(line);
            }
        }
    }
    if (!hit && ewiTextsShown()) {
        MapText* text = nullptr;
        BYTE found = 0;
        seiFindMapTextAtPoint(x, y, &text, &found);
        if (found && text) {
            hit = true;
            if (!text->selected) {
                text->selected = 1;
                seDrawTextObjectMarker(text);
            }
        }
    }
    if (!hit && ewiShapesShown()) {
        MapShape* shape = nullptr;
        BYTE found = 0;
        seiFindMapShapeAtPoint(x, y, &shape, &found);
        if (found && shape) {
            hit = true;
            if (!shape->selected) {
                shape->selected = 1;
                seDrawShapeObjectMarkers(shape);
            }
        }
    }
    if (!hit) {
        *goOn = true;
        return;
    }
    drSelectCanvas(0, -1);
    double reference[3];
    // The world point under the press is the reference for the whole selection; the objects keep
    // their distances to it and do not jump to the cursor.
    mwGetWorldPointAtDepth(x, y, reference, nullptr);
    BYTE abort = 0;
    // The selected objects are drawn in this mode while their coordinates are still the old ones;
    // the matching calls after the loop draw them at their final place.
    mwDrawSelectedMapLines(&abort, 1, 1, 0);
    mwDrawSelectedMapShapes(1, 1, 0);
    mwDrawSelectedMapTexts(1);
    DragCursor cursor{x, y};
    bool moved = false, first = true;
    while (ewiNextDragPixel(&cursor, &moved)) {
        if (!moved) continue;
        double p[3];
        mwGetWorldPointOnPlaneThrough(cursor.x, cursor.y, reference, p);
        // The offset is the step since the last position: a reference x going 10, 13, 15 gives 3
        // and then 2, in all 5. Without moving the reference along, the first 3 would be added
        // again.
        const double dx = p[0] - reference[0], dy = p[1] - reference[1], dz = p[2] - reference[2];
        ewiMoveSelectedMapLines(dx, dy, dz, first);
        ewiMoveSelectedMapShapes(dx, dy, dz, first);
        ewiMoveSelectedMapTexts(dx, dy, dz, first);
        // Cleared only after all three kinds have moved, since each needs to know whether its own
        // figure is already on the screen.
        first = false;
        reference[0] = p[0];
        reference[1] = p[1];
        reference[2] = p[2];
        ewiShowDrawingPoint(p);
        drFlush();
    }
    // With no movement no XOR figure was drawn, and drawing one now would add it instead of
    // removing it. After three steps the figures are drawn 1 + 2 + 2 times and once more here, an
    // even number, so nothing of them remains.
    if (!first) {
        ewiXorSelectedMapLines();
        ewiXorSelectedMapShapes();
        ewiXorSelectedMapTexts();
    }
    // Set back to 0 because the earlier call was given its address and may have changed it.
    abort = 0;
    mwDrawSelectedMapLines(&abort, 0, 1, 0);
    mwDrawSelectedMapShapes(0, 1, 0);
    mwDrawSelectedMapTexts(0);
    ewiFinishDrawingDrag();
}
