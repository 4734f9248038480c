// Arcs -> Cross Sections: each arc of the current coverage becomes the trace
// of a section through the solids, the 3D mesh or the 3D grid. The cutting
// works along screen polylines, so every arc is handed over as the screen
// points of its begin node, vertices and end node in the current view.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "data/grid/grid_display_options.h"
#include "ui/common/module_state.h"
#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "foundation/bbox.h"
#include "ui/geology/sections/section_cut.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "data/mesh/mesh.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/view_geometry.h"

namespace {

constexpr int kArcsToSectionsDialog = 225;
constexpr int kUse = 7, kSelectedOnly = 8;
constexpr int kSolids = 10, kMesh = 11, kGrid = 12;

bool solidsExist() { return solidList != nullptr; }
bool meshExists() { return me3DMesh.elements.first != nullptr; }
bool gridExists() { return gd3DGrid.cells != nullptr; }

// The arc's screen trace, 1-based as the cutting functions take it; null
// when out of memory.
InputPoint* screenTrace(const FeatureArc* arc, int* n) {
    // The points arrive in an array that is released here on both paths; the returned trace
    // belongs to the caller.
    Mpoint3* points = nullptr;
    int count = 0;
    feGetArcMpoints(arc, &points, &count);
    *n = 0;
    if (!points || count < 2) {
        std::free(points);
        return nullptr;
    }
    // One entry more than there are points, because slot 0 stays zero and unused: an arc of three
    // points gives four entries, filled from 1 to 3.
    auto* trace = new (std::nothrow) InputPoint[static_cast<std::size_t>(count) + 1]();
    if (trace) {
        for (int i = 0; i < count; ++i) {
            const double world[3] = {points[i].x, points[i].y, points[i].z};
            double sx = 0.0, sy = 0.0;
            vwProjectPoint(world, &sx, &sy);
            // The cast drops the fraction, so 10.7 becomes pixel 10.
            trace[i + 1] = InputPoint{static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)};
        }
        *n = count;
    }
    std::free(points);
    return trace;
}

BoundingBox solidsViewBox() {
    BoundingBox box{};
    bool any = false;
    for (Solid* s = solidList; s; s = s->next) {
        if (!s->visible) continue;
        const BoundingBox b = gmGetVertexArrayViewBox(s->trilist);
        // The first visible solid sets the box and the later ones are merged into it. Merging into
        // the zeroed box instead would stretch it to the origin. With no visible solid the box
        // stays zero.
        box = any ? gmMergeBoxes(box, b) : b;
        any = true;
    }
    return box;
}

}  // namespace

bool feArcsToCrossSections() {
    Coverage* coverage = currentCoverage;
    bool anySelected = false;
    if (coverage)
        for (const FeatureArc* a = coverage->arcs.head; a && !anySelected; a = a->next) anySelected = a->selected != 0;

    // 0 stands for the selected arcs only and 1 for all arcs; the dialog opens on 0 when at least
    // one arc is selected.
    std::int32_t use = anySelected ? 0 : 1;
    const bool exists[3] = {solidsExist(), meshExists(), gridExists()};
    const int kinds = (exists[0] ? 1 : 0) + (exists[1] ? 1 : 0) + (exists[2] ? 1 : 0);
    std::int8_t cut[3] = {};
    const int boxes[3] = {kSolids, kMesh, kGrid};
    tkFindWindow(kArcsToSectionsDialog, 1, 1);
    tkBindSelection(kArcsToSectionsDialog, kUse, &use);
    tkSetControlEnabled(kArcsToSectionsDialog, kSelectedOnly, anySelected);
    for (int k = 0; k < 3; ++k) {
        // When only one kind of model exists it is ticked beforehand, and this has to come before
        // the value is bound to its check box.
        if (kinds == 1 && exists[k]) cut[k] = 1;
        tkBindCheck(kArcsToSectionsDialog, boxes[k], &cut[k]);
        tkSetControlEnabled(kArcsToSectionsDialog, boxes[k], exists[k]);
    }
    const bool ok = tkRunDialog(kArcsToSectionsDialog, [](int) {});
    if (ok) {
        // The choices are read while the dialog window is still open, and only after OK.
        tkGetSelection(kArcsToSectionsDialog, kUse, &use);
        for (int k = 0; k < 3; ++k) tkGetCheck(kArcsToSectionsDialog, boxes[k], &cut[k]);
    }
    tkCloseWindow(kArcsToSectionsDialog);
    // Without a coverage the dialog still runs, but OK then cuts nothing.
    if (!ok || !coverage) return ok;

    BoundingBox solidBox{}, gridBox{};
    if (cut[0] && exists[0]) solidBox = solidsViewBox();
    // The view boxes are worked out once, before the loop, because they are the same for every
    // arc. The grid box is taken only after the elevation call.
    if (cut[2] && exists[2]) {
        noRefreshStaleGridElevations(&gd3DGrid, MODULE_3DGRID);
        gridBox = gmGet3DGridViewBox();
    }
    // Tests the selection again, so that a choice of 0 with nothing selected means all arcs and
    // not none.
    const bool selectedOnly = use == 0 && anySelected;
    for (const FeatureArc* a = coverage->arcs.head; a; a = a->next) {
        if (selectedOnly && !a->selected) continue;
        // Each cut takes its trace over and frees it.
        int n = 0;
        // Each kind gets a trace of its own, since one shared between two cuts would be freed
        // twice. A null trace, from an arc with fewer than two points or from lack of memory,
        // skips that cut and the loop goes on.
        if (cut[0] && exists[0])
            if (InputPoint* trace = screenTrace(a, &n)) xsComputeXSection(solidBox, trace, n);
        if (cut[1] && exists[1])
            if (InputPoint* trace = screenTrace(a, &n)) xsComputeMeshXSection(trace, n);
        if (cut[2] && exists[2])
            if (InputPoint* trace = screenTrace(a, &n)) xsComputeGridXSection(gridBox, trace, n);
    }
    // Reports that the dialog was accepted, even when some arcs gave no section.
    return true;
}
