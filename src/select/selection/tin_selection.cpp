/*
 * Maintains the picked vertices, triangles and vertex strings of the active TIN together with
 * their markers on screen. An insertion changes the list, flips the marker and then recounts into
 * tinSelectionState, so list, screen and counts move together. Markers are drawn by inversion,
 * which makes drawing and erasing the same call; one flip too many or too few leaves a stray mark.
 * Clearing therefore flips markers while the cells still exist. Select All empties the list and
 * then uses the ordinary insertion for each object.
 */
#include "select/selection/tin_selection.h"

#include <cmath>
#include <new>

#include "render/style/display_style.h"
#include "render/view/view.h"
#include "select/selection/selection_options.h"
#include "tin/tin.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"

SelectionList seSelectedVertexList = {nullptr, nullptr};
SelectionList seSelectedTriangleList = {nullptr, nullptr};
SelectionList seSelectedVertexStrings = {nullptr, nullptr};
BYTE allVerticesSelected = 0;
BYTE allTrianglesSelected = 0;

namespace {

constexpr int kMarkerHalf = 4;

// Appending at last keeps picking order without walking the list. On failure the list is
// unchanged, and the caller must not draw a marker.
bool seiAppend(SelectionList* list, void* object, const char* caller) {
    auto* cell = new (std::nothrow) SelectionCell{object, nullptr};
    if (!cell) {
        gnOutOfMemory(caller);
        return false;
    }
    (list->last ? list->last->next : list->first) = cell;
    list->last = cell;
    return true;
}

void seiFreeCells(SelectionList* list) {
    for (SelectionCell* c = list->first; c;) {
        SelectionCell* next = c->next;
        delete c;
        c = next;
    }
    // Both ends are reset, because the next append tests last and would otherwise write into a
    // freed cell.
    list->first = list->last = nullptr;
}

// Must be paired with seiEndMarkers, which puts the draw mode back to 0; otherwise later drawing
// would invert too.
void seiBeginMarkers() {
    dpApplyDisplayStyle(&selectionMarkerStyle);
    drSetDrawMode(1);
}

void seiEndMarkers() {
    drSetDrawMode(0);
    drFlush();
}

int seiCount(const SelectionList* list) {
    int n = 0;
    for (const SelectionCell* c = list->first; c; c = c->next) ++n;
    return n;
}

// Recounts from the lists instead of adjusting by one, so the totals cannot drift. Vertex strings
// are not counted.
void seiSyncCounts() {
    tinSelectionState.selectedVertexCount = seiCount(&seSelectedVertexList);
    tinSelectionState.selectedTriangleCount = seiCount(&seSelectedTriangleList);
    tinSelectionState.verticesSelected = seSelectedVertexList.first ? 1 : 0;
    tinSelectionState.trianglesSelected = seSelectedTriangleList.first ? 1 : 0;
}

void seiToggleStringMarkers(const TinVertexCell* string) {
    for (const TinVertexCell* c = string; c; c = c->next) seToggleVertexMarker(c->vertex);
}

}  // namespace

bool seRemoveFromSelection(SelectionList* list, const void* object) {
    SelectionCell* before = nullptr;
    // Tracking the cell before lets both ends be repaired: removing B from A, B makes A the last
    // cell, and removing the only cell leaves both ends null. Counts are not updated here; the
    // insertion functions do that afterwards.
    for (SelectionCell* c = list ? list->first : nullptr; c; before = c, c = c->next) {
        if (c->object != object) continue;
        (before ? before->next : list->first) = c->next;
        if (list->last == c) list->last = before;
        delete c;
        return true;
    }
    return false;
}

void seDrawMarker(int x, int y) {
    // The square is 8 pixels wide and centred on the point: (100, 50) gives a corner at (96, 46).
    drDrawRectangle(x - kMarkerHalf, y - kMarkerHalf, 2 * kMarkerHalf, 2 * kMarkerHalf);
}

void seToggleVertexMarker(const TinVertex* vertex) {
    if (!vertex) return;
    double sx = 0.0, sy = 0.0;
    // The position is projected anew on each call, so a marker is erased only if neither the view
    // nor the vertex has moved since it was drawn.
    vwProjectVertex(vertex, &sx, &sy);
    seiBeginMarkers();
    seDrawMarker(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    seiEndMarkers();
}

void seToggleTriangleMarker(const TinTriangle* triangle) {
    if (!triangle) return;
    double c[3] = {0.0, 0.0, 0.0};
    // Sums a third of each corner to get the centroid: x values 0, 3 and 6 give 3. A missing
    // corner returns before anything is drawn, so it does so alike when selecting and deselecting.
    for (const TinVertex* v : triangle->corners) {
        if (!v) return;
        c[0] += v->x / 3.0;
        c[1] += v->y / 3.0;
        c[2] += v->z / 3.0;
    }
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(c[0], c[1], c[2], &sx, &sy);
    seiBeginMarkers();
    seDrawMarker(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    seiEndMarkers();
}

bool seInsertVertexIntoSelectedVertices(TinVertex* vertex, std::uint8_t flag) {
    if (!vertex) return false;
    // Cleared even when the call then changes nothing, which is why Select All sets the flag after
    // its loop.
    allVerticesSelected = 0;
    if (seInSelection(&seSelectedVertexList, vertex)) {
        // The marker is flipped only if a cell was really removed. True is returned for a vertex
        // already listed, whether it was removed or left alone; false means a null vertex or a
        // failed allocation.
        if (flag && seRemoveFromSelection(&seSelectedVertexList, vertex)) seToggleVertexMarker(vertex);
        seiSyncCounts();
        return true;
    }
    if (!seiAppend(&seSelectedVertexList, vertex, "seInsertVertexIntoSelectedVertices")) return false;
    seToggleVertexMarker(vertex);
    seiSyncCounts();
    return true;
}

bool seInsertTriangleIntoSelectedTriangles(TinTriangle* triangle, std::uint8_t flag) {
    if (!triangle) return false;
    // Same protocol as for vertices, with the triangle list, flag and marker.
    allTrianglesSelected = 0;
    if (seInSelection(&seSelectedTriangleList, triangle)) {
        if (flag && seRemoveFromSelection(&seSelectedTriangleList, triangle)) seToggleTriangleMarker(triangle);
        seiSyncCounts();
        return true;
    }
    if (!seiAppend(&seSelectedTriangleList, triangle, "seInsertTriangleIntoSelectedTriangles")) return false;
    seToggleTriangleMarker(triangle);
    seiSyncCounts();
    return true;
}

bool seAddVertexString(TinVertexCell* string) {
    if (!string) return false;
    if (!seiAppend(&seSelectedVertexStrings, string, "seAddVertexString")) {
        // Ownership passes on entry, so the string is freed on failure as well and the caller must
        // not use it after a false return.
        vrFreeVertexCells(&string);
        return false;
    }
    return true;
}

void seClearSelectedVertices(int keepMarkers) {
    // Erasing needs the vertices, so it comes before the cells are freed and while the TIN still
    // holds them.
    if (!keepMarkers)
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
            seToggleVertexMarker(static_cast<const TinVertex*>(c->object));
    seiFreeCells(&seSelectedVertexList);
    allVerticesSelected = 0;
    seiSyncCounts();
}

void seClearSelectedTriangles(int keepMarkers) {
    if (!keepMarkers)
        for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next)
            seToggleTriangleMarker(static_cast<const TinTriangle*>(c->object));
    seiFreeCells(&seSelectedTriangleList);
    allTrianglesSelected = 0;
    seiSyncCounts();
}

void seClearSelectedVertexStrings(int keepMarkers) {
    for (SelectionCell* c = seSelectedVertexStrings.first; c; c = c->next) {
        auto* string = static_cast<TinVertexCell*>(c->object);
        if (!keepMarkers) seiToggleStringMarkers(string);
        // The cells of the string are freed here, after their markers were flipped; the list cells
        // that pointed to them go afterwards. Both levels are needed, as seiFreeCells does not
        // free the objects.
        vrFreeVertexCells(&string);
    }
    seiFreeCells(&seSelectedVertexStrings);
}

void seSelectAllVertices() {
    // Starting from an empty list puts the selection in TIN order and erases the old markers, so
    // each vertex is flipped on once. This also happens when there is no active TIN.
    seClearSelectedVertices(0);
    if (!tnActiveTin) return;
    for (TinVertex* v = tnActiveTin->vertices.first; v; v = v->next)
        if (!seInsertVertexIntoSelectedVertices(v, 0)) break;
    // Set last because each insertion clears it. A TIN without vertices leaves it 0.
    allVerticesSelected = seSelectedVertexList.first ? 1 : 0;
}

void seSelectAllTriangles() {
    seClearSelectedTriangles(0);
    if (!tnActiveTin) return;
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next)
        if (!seInsertTriangleIntoSelectedTriangles(t, 0)) break;
    // Set after the loop for the same reason as allVerticesSelected.
    allTrianglesSelected = seSelectedTriangleList.first ? 1 : 0;
}

bool seVerticesSelected() { return seSelectedVertexList.first != nullptr; }
bool seTrianglesSelected() { return seSelectedTriangleList.first != nullptr; }
bool seVertexStringsSelected() { return seSelectedVertexStrings.first != nullptr; }

// A second call with the same view and lists draws the markers again, since each call only flips
// them. A vertex both selected and part of a string is flipped once for each.
void seEraseSelectionMarkers() {
    for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
        seToggleVertexMarker(static_cast<const TinVertex*>(c->object));
    for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next)
        seToggleTriangleMarker(static_cast<const TinTriangle*>(c->object));
    for (const SelectionCell* c = seSelectedVertexStrings.first; c; c = c->next)
        seiToggleStringMarkers(static_cast<const TinVertexCell*>(c->object));
}
