// Breaklines: the selected vertex strings forced into the active TIN as
// edges (work/tin/breaklines.h does the forcing), and the method dialog.
#include <new>

#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/tin/vertex_geometry.h"

namespace {

// Window number of the method dialog. It serves both as the dialog that is waited on and as the
// owner of the radio group below.
constexpr int kOptionsDialog = 3;
constexpr int kMethodGroup = 10;

// A vertex string as a chain of vertex cells; null after the report when
// memory runs out.
TinVertexCell* bkiCopyVertexString(const SelectionCell* first) {
    // The pointer at marks the link to fill next: head for the first cell, then the next field of
    // the cell just made. The chain keeps the order of the selection, and an empty string simply
    // leaves head null.
    TinVertexCell* head = nullptr;
    TinVertexCell** at = &head;
    for (const SelectionCell* c = first; c; c = c->next) {
        *at = new (std::nothrow) TinVertexCell{static_cast<TinVertex*>(c->item), nullptr};
        if (!*at) {
            // The part built so far is released first, so the caller gets either the whole chain
            // or nothing to free.
            vrFreeVertexCells(&head);
            gnOutOfMemory("bkAddBreaklines");
            return nullptr;
        }
        at = &(*at)->next;
    }
    return head;
}

}  // namespace

void bkBreaklineOptionsDialog() {
    // The dialog works on a local copy, so tinOptions changes on OK alone.
    std::int32_t method = bkiMethod();
    tkBindSelection(kOptionsDialog, kMethodGroup, &method);
    bool ok = false;
    for (;;) {
        int n = kOptionsDialog, x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
    }
    if (!ok) tkRestoreBoundValues(kOptionsDialog);
    tkCloseWindow(kOptionsDialog);
    if (ok) tinOptions.breaklineMethod = method;
}

void bkAddBreaklines() {
    Tin* tin = tnActiveTin;
    if (!tin) return;
    if (!seSelectedVertexStrings) {
        gnMessage(mkWarning, "You must select one or more vertex strings first.");
        return;
    }
    const int method = bkiMethod();
    // Methods 0 and 2 are the ones that put extra points on the TIN, which is why the question and
    // the elevation rebuild below depend on this flag.
    const bool adds = method == 0 || method == 2;
    bool go = true;
    // The question comes up from two data sets on, scalar and vector counted together: 1 scalar
    // and 1 vector ask, a single one does not.
    if (adds && tin->vertices.scalarDataSets.count + tin->vertices.vectorDataSets.count > 1) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "Process breakline option will add suplementary points.  This will delete all data sets.",
                  &answer);
        go = answer != 0;
    }
    seEraseSelectionMarkers();
    if (go) {
        // The strings are worked through one at a time on the same TIN, so a later breakline meets
        // the edges and vertices left by the earlier ones.
        for (const VertexString* s = seSelectedVertexStrings; s; s = s->next) {
            // Processing may add vertices to the line it works on: it gets a
            // chain of its own.
            TinVertexCell* line = bkiCopyVertexString(s->first);
            if (!line) break;
            std::uint8_t error = 0;
            bkProcessBreakline(&tin->vertices, &tin->triangles, line, &error);
            vrFreeVertexCells(&line);
        }
        tnInvalidateTinContours();
        // New vertices have no place in the old elevation values, so these are rebuilt before the
        // flags declare them current.
        if (adds) {
            vrBuildVertexElevationFunction(&tin->vertices);
            tin->vertices.elevationStale = 0;
            tin->vertices.dataSetsCurrent = 1;
        }
    }
    // Reached after a refusal as well: the markers were erased before the loop, so the selection
    // must not outlive them.
    seClearAllSelections(1);
    if (drawingGrid.shown) vwDrawSnapGrid();
    tkRequestRedraw(0);
}
