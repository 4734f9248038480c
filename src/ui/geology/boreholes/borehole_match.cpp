// Matching contacts across holes, and the marks of holes passing TINs.
#include "ui/geology/boreholes/borehole_match.h"

#include <cmath>

#include "data/datasets/material.h"
#include "data/tin/tinlocate.h"
#include "data/geology/boreholes/borehole.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "foundation/numeric.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kBoreholeMatchDialog = 33;
// kMatchAbove and kAppend are also the ends of the range of controls unlinked on closing, so
// another bound control needs a number between them.
constexpr int kMatchAbove = 4, kMatchBelow = 5, kDirection = 12, kSample = 13,
              kAppend = 15;

// The contact at the end of the selection list serves as the pattern for the others; null when
// nothing is selected.
BoreholeContact* referenceContact() {
    const SelectionCell* last = seSelectedInterfaces.last;
    return last ? static_cast<BoreholeContact*>(last->item) : nullptr;
}

// Without a material the box takes colour 1 and pattern 0. The pattern is set back to 0 before the
// outline and stays so for the caller.
void fillBox(int left, int top, int right, int bottom, const Material* m) {
    drSetColor(m ? m->color : 1);
    drSetFillPattern(m ? m->pattern : 0);
    drDrawFilledRectangle(left, top, right - left, bottom - top);
    drSetFillPattern(0);
    drDrawRectangle(left, top, right - left, bottom - top);
}

// A contact carries the material below it, and the one above belongs to the previous contact. With
// contacts of sand, clay and a last one, the second has sand above and clay below. A null material
// asks for the end of a hole: no previous contact for above, no next one for below. An option that
// is off accepts anything.
bool matches(const BoreholeContact* k, bool matchAbove, const Material* above, bool matchBelow,
             const Material* below) {
    const bool aboveOk = !matchAbove || (!above && !k->prev) || (k->prev && k->prev->material == above);
    const bool belowOk = !matchBelow || (!below && !k->next) || (k->material == below);
    return aboveOk && belowOk;
}

// A pixel from a screen coordinate that may lie far off the window.
int pixel(double v) { return static_cast<int>(std::lround(gnHoldToPixelRange(v))); }

}  // namespace

// Besides drawing, this hands the reference's two materials back to the caller, null on a side
// where the hole ends.
void bhiDrawMatchSample(Material** above, Material** below) {
    const BoreholeContact* r = referenceContact();
    drSelectCanvas(kBoreholeMatchDialog, kSample);
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kBoreholeMatchDialog, kSample);
    drSetFillPattern(0);
    drSetColor(0);
    drDrawFilledRectangle(0, 0, w, h);
    *above = nullptr;
    *below = nullptr;
    // The first contact of a hole has no box above it and the last has none below.
    if (r && r->prev) {
        *above = r->prev->material;
        fillBox(w / 3, h / 5, 2 * w / 3, h / 2, *above);
    }
    if (r && r->next) {
        *below = r->material;
        fillBox(w / 3, h / 2, 2 * w / 3, 4 * h / 5, *below);
    }
    drSetColor(1);
    // Two bars mark the contact on both sides of the boxes. On a canvas of 90 by 100 the left one
    // runs from x = 20 to 30 and the right one from 60 to 70, both from y = 40 to 60. The widths
    // are differences of rounded edges, so the bars meet the boxes without a gap.
    drDrawFilledRectangle(2 * w / 9, 4 * h / 10, w / 3 - 2 * w / 9, 6 * h / 10 - 4 * h / 10);
    drDrawFilledRectangle(2 * w / 3, 4 * h / 10, 7 * w / 9 - 2 * w / 3, 6 * h / 10 - 4 * h / 10);
    drSelectCanvas(0, -1);
}

void bhMatchOptionsDialog(bool* matchAbove, Material** above, bool* matchBelow, Material** below, bool* append,
                          int* direction, bool* cancelled) {
    *cancelled = true;
    if (!seSelectedInterfaces.first) return;
    // The controls work on local copies, and the caller's options change only after the dialog is
    // accepted.
    std::int8_t aboveFlag = *matchAbove ? 1 : 0, belowFlag = *matchBelow ? 1 : 0, appendFlag = *append ? 1 : 0;
    std::int32_t from = *direction;
    tkFindWindow(kBoreholeMatchDialog, 1, 1);
    tkBindCheck(kBoreholeMatchDialog, kMatchAbove, &aboveFlag);
    tkBindCheck(kBoreholeMatchDialog, kMatchBelow, &belowFlag);
    tkBindCheck(kBoreholeMatchDialog, kAppend, &appendFlag);
    tkBindSelection(kBoreholeMatchDialog, kDirection, &from);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kBoreholeMatchDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) {
            bhiDrawMatchSample(above, below);
            continue;
        }
        if (code == EV_ENTER) {
            // With both options off matches() would accept any contact, and the search would
            // simply take the first one on each hole.
            if (!aboveFlag && !belowFlag) {
                tkBeep();
                gnMessage(mkWarning, "You must select at least one of the match options.");
                continue;
            }
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
    }
    if (!ok) tkRestoreBoundValues(kBoreholeMatchDialog);
    // The controls point at local variables, so they must be unlinked before this function
    // returns.
    tkUnlinkControls(kBoreholeMatchDialog, kMatchAbove, kAppend);
    tkCloseWindow(kBoreholeMatchDialog);
    drSelectCanvas(0, -1);
    if (!ok) return;
    *matchAbove = aboveFlag != 0;
    *matchBelow = belowFlag != 0;
    *append = appendFlag != 0;
    *direction = from == 1 ? 1 : 0;
    *cancelled = false;
}

// Takes the last selected contact as the pattern, asks for the options and adds at most one
// matching contact from each visible hole to the selection.
void bhAutoSelectMatchingContacts() {
    BoreholeContact* r = referenceContact();
    if (!r) return;
    // A side is offered for matching only where the reference has a neighbour there.
    bool matchAbove = r->prev != nullptr, matchBelow = r->next != nullptr, append = true;
    // 0 searches from the first contact of a hole onwards, 1 from the last one back. A reference
    // that is itself the last contact suggests searching from that end.
    int direction = r->next ? 0 : 1;
    Material* above = r->prev ? r->prev->material : nullptr;
    Material* below = r->next ? r->material : nullptr;
    bool cancelled = false;
    bhMatchOptionsDialog(&matchAbove, &above, &matchBelow, &below, &append, &direction, &cancelled);
    if (cancelled) return;
    // The sample may not have been drawn: take the reference's materials again.
    above = r->prev ? r->prev->material : nullptr;
    below = r->next ? r->material : nullptr;
    if (!append) {
        // The reference is put back after clearing, so it stays selected and remains last. r
        // points at the contact and not at its selection cell, so clearing the list does not
        // affect it.
        seClearSelectedInterfaces(0);
        seInsertInterfaceIntoSelectedInterfaces(r, 0);
    }
    for (Borehole* b = boreholeList; b; b = b->next) {
        if (!b->visible || !b->contacts) continue;
        BoreholeContact* k = b->contacts;
        if (direction == 1)
            while (k->next) k = k->next;
        for (; k; k = direction == 1 ? k->prev : k->next) {
            if (!matches(k, matchAbove, above, matchBelow, below)) continue;
            // A match that is already selected is not inserted twice, but it still ends the search
            // on this hole.
            if (!seInSelection(&seSelectedInterfaces, k)) seInsertInterfaceIntoSelectedInterfaces(k, 0);
            break;
        }
    }
}

void bhIntersectBoreholesWithTins() {
    if (!tnActiveTin || !tnActiveTin->triangles.first || !boreholeList) {
        gnMessage(mkWarning, "No TIN to intersect.");
        return;
    }
    gnBusyCursor(1);
    drSetLineStyle(0, 1);
    for (const Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible) continue;
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
            double a = 0, b = 0, c = 0, d = 0;
            gmComputeTrianglePlane(t, &a, &b, &c, &d);
            for (const Borehole* h = boreholeList; h; h = h->next) {
                const Mpoint3& B = h->bottomPoint;
                // The hole is treated as the straight segment B + s * D, with s = 0 at the bottom
                // and s = 1 at the top; bends between contacts are not followed.
                const Mpoint3 D{h->topPoint.x - B.x, h->topPoint.y - B.y, h->topPoint.z - B.z};
                const double denominator = a * D.x + b * D.y + c * D.z;
                // Putting the segment into the plane equation gives s. For a level plane at 10 (c
                // = 1, d = -10) and a hole from 0 up to 40, s = 10 / 40 = 0.25, which is elevation
                // 10. The test below allows 0.0001 beyond either end, so a hole that just touches
                // the TIN is still marked.
                const double s = -(a * B.x + b * B.y + c * B.z + d) / denominator;
                // Parallel (or degenerate) gives no number and no mark.
                if (!std::isfinite(s) || !(s - 0.0001 <= 1 && s + 0.0001 >= 0)) continue;
                const double px = B.x + s * D.x, py = B.y + s * D.y, pz = B.z + s * D.z;
                // The point already lies in the triangle's plane, so comparing x and y is enough
                // to tell whether it is inside.
                if (!gmPointInTriangle2D(t, px, py)) continue;
                double sx = 0, sy = 0;
                vwWorldToScreen(px, py, pz, &sx, &sy);
                const int x = pixel(sx), y = pixel(sy);
                drSetColor(1);
                // Both ellipses are centred on the crossing, the smaller one drawn second, which
                // leaves a ring 2 pixels wide around it.
                drDrawEllipse(x - 6, y - 6, 12, 12);
                drSetColor(9);
                drDrawEllipse(x - 4, y - 4, 8, 8);
            }
        }
    }
    drFlush();
    gnBusyCursor(0);
}
