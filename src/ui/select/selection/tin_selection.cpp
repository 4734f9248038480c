/*
 * Keeps the selected vertices and triangles in two lists and flips a record's marker as it enters
 * or leaves one. Inserts go through the shared list helpers, which get a flip callback for the
 * record's type, and the totals in tinSelectionState are refreshed afterwards. Select All chooses
 * once between a plain append and a searching insert, then raises the all-selected flag if nothing
 * failed.
 */
#include "ui/select/selection/tin_selection.h"

#include "platform/types.h"
#include "data/interp/scatter_options.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_options.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

SelectionList seSelectedVertexList = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedTriangleList = {nullptr, nullptr, 0, nullptr};
BYTE allVerticesSelected = 0;
BYTE allTrianglesSelected = 0;

namespace {

// The list helpers handle untyped records, so each callback must go with the list of its own type:
// the cast is unchecked.
void flipVertex(const void* o) { seToggleVertexMarker(static_cast<const TinVertex*>(o)); }
void flipTriangle(const void* o) { seToggleTriangleMarker(static_cast<const TinTriangle*>(o)); }
void* nextTriangle(void* o) { return static_cast<TinTriangle*>(o)->next; }

// The counts the settings keep with the selection.
void syncState() {
    // These are copies, so they go stale unless this runs after every change to either list.
    tinSelectionState.selectedVertexCount = seSelectedVertexList.count;
    tinSelectionState.selectedTriangleCount = seSelectedTriangleList.count;
    tinSelectionState.verticesSelected = seSelectedVertexList.first ? 1 : 0;
    tinSelectionState.trianglesSelected = seSelectedTriangleList.first ? 1 : 0;
}

}  // namespace

bool seIsVertexSelectable(const TinVertex* vertex) {
    if (currentModule == MODULE_TIN || vertex->active) return true;
    if (currentModule == MODULE_2DSCAT) return scatter2DDisplay.inactivePoints.display != 0;
    if (currentModule == MODULE_3DSCAT) return scatter3DDisplay.inactivePoints.display != 0;
    // In the remaining modules an inactive vertex cannot be picked.
    return false;
}

bool seInsertVertexIntoSelectedVertices(TinVertex* vertex, std::uint8_t toggle) {
    // Null counts as success, so a loop that stops on false carries on past it.
    if (!vertex) return true;
    const SeInsertResult r =
        seInsertIntoSelection(&seSelectedVertexList, vertex, toggle, flipVertex, "seInsertVertexIntoSelectedVertices");
    // Taking one vertex out of a full selection makes the flag untrue; the other results leave it
    // as it was.
    if (r == seInsertRemoved) allVerticesSelected = 0;
    syncState();
    return r != seInsertFailed;
}

bool seiInsertTriangleIntoSelectedTriangles(TinTriangle* triangle, std::uint8_t toggle) {
    if (!triangle) return true;
    const SeInsertResult r = seInsertIntoSelection(&seSelectedTriangleList, triangle, toggle, flipTriangle,
                                                   "seiInsertTriangleIntoSelectedTriangles");
    if (r == seInsertRemoved) allTrianglesSelected = 0;
    syncState();
    return r != seInsertFailed;
}

bool seiAddVertexToSelection(TinVertex* vertex, bool fresh) {
    // Only this path filters out null and repeated vertices; with fresh set the caller must pass a
    // real vertex that is not yet listed.
    if (!fresh) return seInsertVertexIntoSelectedVertices(vertex, 0);
    const bool ok = seAppendNewToSelection(&seSelectedVertexList, vertex, flipVertex,
                                           "seInsertVertexIntoSelectedVertices") != seInsertFailed;
    syncState();
    return ok;
}

bool seiAddTriangleToSelection(TinTriangle* triangle, bool fresh) {
    if (!fresh) return seiInsertTriangleIntoSelectedTriangles(triangle, 0);
    const bool ok = seAppendNewToSelection(&seSelectedTriangleList, triangle, flipTriangle,
                                           "seiInsertTriangleIntoSelectedTriangles") != seInsertFailed;
    syncState();
    return ok;
}

void seClearSelectedVertices(int keepMarkers) {
    // The markers are flipped before the cells are freed, because the walk reads the vertices from
    // them.
    if (!keepMarkers)
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next) flipVertex(c->item);
    seFreeSelectionCells(&seSelectedVertexList);
    allVerticesSelected = 0;
    syncState();
}

void seClearSelectedTriangles() {
    for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) flipTriangle(c->item);
    seFreeSelectionCells(&seSelectedTriangleList);
    allTrianglesSelected = 0;
    syncState();
}

void seSelectAllVertices(VertexList* vertices) {
    if (!vertices) return;
    // Taken once before the loop: tested inside it, this would turn false after the first insert
    // and every later vertex would be searched for.
    const bool fresh = seSelectedVertexList.first == nullptr;
    for (TinVertex* v = vertices->first; v; v = v->next)
        if (seIsVertexSelectable(v) && !seiAddVertexToSelection(v, fresh)) return;
    // A failed insert returns before this line, and the vertices added so far stay selected.
    allVerticesSelected = 1;
}

void seSelectAllTriangles() {
    if (!tnActiveTin) {
        tkBeep();
        return;
    }
    const bool done = seSelectAllInto(&seSelectedTriangleList, tnActiveTin->triangles.first, nextTriangle, flipTriangle,
                                      "seSelectAllTriangles");
    // Done even after a failure, since some triangles may already have been added.
    syncState();
    if (done) allTrianglesSelected = 1;
}

bool seVerticesSelected() { return seSelectedVertexList.first != nullptr; }
bool seTrianglesSelected() { return seSelectedTriangleList.first != nullptr; }
