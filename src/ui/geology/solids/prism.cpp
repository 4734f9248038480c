// Prisms: a polygon drawn in plan view extruded between two elevations,
// the caps triangulated by the kernel, two triangles per side.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

// Turns a polygon picked on screen into a closed vertical prism. spMakeAPrism collects the pixels,
// spPrismDialog asks for the elevations and the name, and spiMakePrismTriList cleans the outline,
// orients it and builds caps and sides. That builder works on plain coordinates and knows nothing
// of the view or the dialog, so it checks its input again. The picked points belong to the
// command, which frees them on every way out after the input.
constexpr int kPrismDialog = 40;
constexpr int kMaxInputPoints = 30;

}  // namespace

TriList* spiMakePrismTriList(const double* xy, int n, double bottom, double top) {
    // Written as !(bottom < top) so that a NaN elevation is refused as well.
    if (!xy || n < 3 || !(bottom < top)) return nullptr;
    // Corners repeating their predecessor (a double click) carry no edge.
    std::vector<double> corners;
    for (int k = 0; k < n; ++k) {
        const std::size_t m = corners.size();
        // Compares with the last corner kept, so a run of three equal points leaves one. The match
        // is exact; corners that are merely close both stay.
        if (m >= 2 && corners[m - 2] == xy[2 * k] && corners[m - 1] == xy[2 * k + 1]) continue;
        corners.push_back(xy[2 * k]);
        corners.push_back(xy[2 * k + 1]);
    }
    // Corners at the end that repeat the first go too, so a closed outline A B C A becomes A B C.
    // The size test leaves at least one corner standing.
    while (corners.size() >= 4 && corners[0] == corners[corners.size() - 2] && corners[1] == corners.back()) {
        corners.pop_back();
        corners.pop_back();
    }
    // From here on n counts the cleaned corners; every size and index below depends on that.
    n = static_cast<int>(corners.size() / 2);
    if (n < 3) return nullptr;
    // Counter-clockwise seen from above whichever way it was drawn, so the
    // caps and sides face outward.
    double twiceArea = 0.0;
    // The shoelace sum: positive for counter-clockwise, negative for clockwise. The unit square
    // (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, twice its area.
    for (int k = 0; k < n; ++k) {
        const int j = (k + 1) % n;
        twiceArea += corners[2 * k] * corners[2 * j + 1] - corners[2 * j] * corners[2 * k + 1];
    }
    // Corners on one line end here, and so does a figure of eight whose two halves cancel exactly.
    if (twiceArea == 0.0) {
        gnMessage(mkStop, "The prism's outline encloses no area. No prism was made.");
        return nullptr;
    }
    const bool reverse = twiceArea < 0.0;

    TriList* list = soInitTriList();
    if (!list) return nullptr;
    // Each cap of n corners takes n - 2 triangles and each side two, 4n - 4 in all; a square needs
    // 12. The array is allocated once at this size.
    const int capacity = 2 * (n - 2) + 2 * n;
    list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 2 * n));
    list->tris = static_cast<TriListTriangle*>(std::calloc(capacity, sizeof(TriListTriangle)));
    if (!list->verts || !list->tris) {
        gnOutOfMemory("spMakeAPrism");
        soFreeTriList(&list);
        return nullptr;
    }
    list->nverts = 2 * n;
    // Vertices 0 to n - 1 are the top ring and n to 2n - 1 the bottom ring, with n + k straight
    // below k. The caps and sides below rely on this layout. A clockwise outline is read backwards
    // here.
    for (int k = 0; k < n; ++k) {
        const int s = reverse ? n - 1 - k : k;
        list->verts[k] = {corners[2 * s], corners[2 * s + 1], top};
        list->verts[n + k] = {corners[2 * s], corners[2 * s + 1], bottom};
    }
    std::vector<std::int32_t> polygon(n);
    // The top ring in its own order runs counter-clockwise seen from above, so this cap faces up.
    for (int k = 0; k < n; ++k) polygon[k] = k;
    bool capped = spiAppendCap(list, polygon) >= 0;
    // The bottom ring backwards, 7, 6, 5, 4 for a square, so that this cap faces down.
    for (int k = 0; k < n; ++k) polygon[k] = 2 * n - 1 - k;
    capped = capped && spiAppendCap(list, polygon) >= 0;
    if (!capped) {
        // A prism without its top or bottom would be no solid at all.
        gnMessage(mkStop, "The prism's outline crosses or touches itself, so its top and bottom cannot be made. No "
                          "prism was made.");
        soFreeTriList(&list);
        return nullptr;
    }
    for (int i = 0; i < n; ++i) {
        // The last side wraps round to corner 0: for a square, i = 3 gives the triangles 3, 7, 4
        // and 4, 0, 3. Both run counter-clockwise seen from outside.
        const int j = (i + 1) % n;
        const int sides[2][3] = {{i, n + i, n + j}, {n + j, j, i}};
        for (const auto& s : sides) {
            TriListTriangle& out = list->tris[list->ntris++];
            for (int k = 0; k < 3; ++k) out.vertex[k] = s[k];
            out.kind = 1;
        }
    }
    // spPrismDialog reads the bounds of existing solids for its defaults, so a list must not leave
    // without them.
    soComputeTriListBounds(list);
    return list;
}

// Overwrites the caller's elevations with defaults reaching a tenth of the total height beyond all
// existing solids: solids between 0 and 100 give a top of 110 and a bottom of -10. Without solids
// both are 0, and OK is refused until one is changed.
void spPrismDialog(double* bottom, double* top, std::uint8_t* cancelled) {
    bool any = false;
    double highest = 0.0, lowest = 0.0;
    for (const Solid* s = solidList; s; s = s->next) {
        // A solid without vertices has no usable bounds and would distort the range.
        if (!s->trilist || s->trilist->nverts <= 0) continue;
        if (!any || s->trilist->bmax[2] > highest) highest = s->trilist->bmax[2];
        if (!any || s->trilist->bmin[2] < lowest) lowest = s->trilist->bmin[2];
        any = true;
    }
    char text[64];
    if (any) std::snprintf(text, sizeof text, "%lf", highest);
    tkSetText(kPrismDialog, 4, any ? text : "0.00");
    if (any) std::snprintf(text, sizeof text, "%lf", lowest);
    tkSetText(kPrismDialog, 5, any ? text : "0.00");
    *top = any ? highest + 0.1 * (highest - lowest) : 0.0;
    *bottom = any ? lowest - 0.1 * (highest - lowest) : 0.0;

    std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%s", "New Prism");
    tkBindString(kPrismDialog, 10, solidNameBuffer, sizeof solidNameBuffer);
    tkBindReal(kPrismDialog, 14, top, 2);
    tkBindReal(kPrismDialog, 15, bottom, 2);
    tkSetLabel(kPrismDialog, 16, mlCurrentMaterial ? mlCurrentMaterial->name : "");
    *cancelled = 0;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int d = kPrismDialog;
        const int code = tkWaitEvent(0, &d, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            if (*bottom < *top) break;
            gnMessage(mkWarning, "Solids with zero or negative height are not supported.");
            continue;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kPrismDialog);
            *cancelled = 1;
            break;
        }
        if (code == 17) {
            if (mlMaterialsEditorDialog()) tkSetLabel(kPrismDialog, 2, "Close");
            tkSetLabel(kPrismDialog, 16, mlCurrentMaterial ? mlCurrentMaterial->name : "");
        }
    }
    tkSetLabel(kPrismDialog, 2, "Cancel");
    tkCloseWindow(kPrismDialog);
}

void spMakeAPrism(std::uint8_t* cancelled) {
    *cancelled = 0;
    // The picked pixels are converted to x and y alone, which is meaningful only when looking
    // straight down.
    if (!vwView.planView) {
        gnMessage(mkWarning, "You must be in planview to create a prism.");
        return;
    }
    int m = 0;
    InputPoint* points = iaGetPolygon(kMaxInputPoints, false, &m, false, InputPoint{0, 0});
    // The count includes the closing point, so 4 is a triangle and anything less has no area.
    if (!points || m < 4) {
        if (points) {
            // Drawing an XOR line a second time over itself removes it from the screen.
            iaDrawXorPolyline(points, m);
            iaFreePoints(&points);
        }
        *cancelled = 1;
        return;
    }
    double bottom = 0.0, top = 0.0;
    spPrismDialog(&bottom, &top, cancelled);
    if (*cancelled) {
        iaDrawXorPolyline(points, m);
        iaFreePoints(&points);
        return;
    }
    gnBusyCursor(1);
    // The last point repeats the first; the builder orients the corners.
    std::vector<double> xy;
    // Starts at 1 because point 0 and the last point are the same corner; m = 4 yields three
    // corners.
    for (int k = 1; k < m; ++k) {
        xy.push_back(vwPixelToWorldX(points[k].x));
        xy.push_back(vwPixelToWorldY(points[k].y));
    }
    TriList* list = spiMakePrismTriList(xy.data(), m - 1, bottom, top);
    // No list to free here: the builder returns null or a finished list, and spiSolidFromList
    // frees that list if it fails.
    if (!list || !spiSolidFromList(list)) {
        iaDrawXorPolyline(points, m);
        *cancelled = 1;
    }
    iaFreePoints(&points);
    gnBusyCursor(0);
}
