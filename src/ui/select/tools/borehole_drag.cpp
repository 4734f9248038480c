// Dragging borehole objects: a contact between its neighbours, a region
// with its two bounding contacts, and whole boreholes with their samples.
// A contact or region never reaches the depth of the contact beyond it;
// the whole scene is drawn again at the release.
#include <cmath>

#include "foundation/geom2d.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/tools/drags.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// The three drags ask this before they read the selection and return at once on true, so with
// locked boreholes the message is the only effect.
bool ewiBoreholesLocked() {
    if (!boreholesLocked) return false;
    gnMessage(mkStop, "Boreholes are locked.  Unlock boreholes to drag.");
    return true;
}

// Stands for "no neighbour on this side", so that ewiWithinZLimits needs no separate case for a
// contact at the end of its hole.
constexpr double kUnbounded = 1e37;

// The z limits the edit strip gives a contact (between its neighbours) or
// a region (from the contact above it to the one two below), set here as
// the strip takes the item up, so that a drag holds them whether the strip
// is open or not.
void ewiSetContactLimits(const BoreholeContact* c, const BoreholeContact* below) {
    // For a contact at z 80 between neighbours at 100 and 60 the range becomes 60 to 100; the
    // topmost contact of a hole gets 60 to 1e37. The saved pair takes the same values.
    editWindow.zMin = below ? below->z : -kUnbounded;
    editWindow.zMax = c->prev ? c->prev->z : kUnbounded;
    editWindow.savedZMin = editWindow.zMin;
    editWindow.savedZMax = editWindow.zMax;
}

// Within the edit strip's z limits, which these drags do not widen.
bool ewiWithinZLimits(double z) { return z >= editWindow.zMin && z <= editWindow.zMax; }

// Leaves zMin and zMax alone, unlike ewiSetDragCoordinates. For a region the z shown is the top
// contact's, which may lie outside the range its grab point was tested against; widening by it
// would loosen the test for the positions that follow.
void ewiStoreDragPoint(double x, double y, double z) {
    editWindow.x = x;
    editWindow.y = y;
    editWindow.z = z;
    ewBindEditFields();
    const bool plane = vwView.planView || vwView.frontView || vwView.sideView;
    ewShowCoordinates(x, y, z, nullptr, plane, plane, plane);
}

// Strictly between the contacts above and below, where they exist.
bool ewiBetweenNeighbours(const BoreholeContact* c, double z) {
    // Equality is refused here though ewiWithinZLimits accepts it: with neighbours at 100 and 60,
    // z 100 passes the limits but not this test, so two contacts never come to share a depth.
    return (!c->prev || z < c->prev->z) && (!c->next || z > c->next->z);
}

// The world point of the segment from a to b whose projection is nearest
// to the press point.
Mpoint3 ewiGrabPoint(const Mpoint3& a, const Mpoint3& b, int px, int py) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    vwWorldToScreen(a.x, a.y, a.z, &ax, &ay);
    vwWorldToScreen(b.x, b.y, b.z, &bx, &by);
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    // The press is projected onto the segment on the screen and the same fraction is applied in
    // the world. From pixel (0, 0) to (0, 100) a press at (5, 25) gives t = 2500 / 10000 = 0.25. A
    // segment seen end-on has length 0 and yields a; a press beyond an end is clamped to that end.
    double t = length2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    return Mpoint3{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// A drag starts from the pixel of the dragged point, not of the press, so a press a few pixels off
// already counts as a move at the first read.
DragCursor ewiCursorAt(const Mpoint3& p) {
    double sx = 0, sy = 0;
    vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
    return DragCursor{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
}

void ewiFinishBoreholeDrag() {
    if (drawingGrid.shown) vwDrawSnapGrid();
    drFlush();
    tkRequestRedraw(0);
}

void ewiShift(Mpoint3& p, double dx, double dy, double dz) {
    p.x += dx;
    p.y += dy;
    p.z += dz;
}

}  // namespace

void ewiPlaceContact(BoreholeContact* c, double x, double y, double z) {
    c->x = x;
    c->y = y;
    c->z = z;
    // The hole keeps its own copies of its end points, and they must follow an end contact. A
    // contact that is alone in its hole sets both.
    Borehole* b = c->borehole;
    if (b && !c->prev) b->topPoint = Mpoint3{x, y, z};
    if (b && !c->next) b->bottomPoint = Mpoint3{x, y, z};
    bhiProjectContact(c);
}

void ewiShiftBorehole(Borehole* b, double dx, double dy, double dz) {
    // The hole has to be erased while its coordinates are still the old ones; after the shift the
    // erasing would miss what is on the screen.
    bhRedrawBorehole(b, true);
    for (BoreholeContact* k = b->contacts; k; k = k->next) {
        k->x += dx;
        k->y += dy;
        k->z += dz;
    }
    ewiShift(b->topPoint, dx, dy, dz);
    ewiShift(b->bottomPoint, dx, dy, dz);
    for (Mpoint3& s : b->samplePoints) ewiShift(s, dx, dy, dz);
    bhRedrawBorehole(b, false);
}

void ewDragInterface(int control) {
    if (ewiBoreholesLocked()) return;
    if (!seSelectedInterfaces.first) return;
    auto* contact = static_cast<BoreholeContact*>(seSelectedInterfaces.first->item);
    ewUpdateEditWindow(0, 0, false);
    // Set before the loop and not changed in it: the neighbours stay put while the contact moves,
    // so their depths hold for the whole drag.
    ewiSetContactLimits(contact, contact->next);
    seDrawInterfaceMarker(contact);
    double at[3] = {contact->x, contact->y, contact->z};
    DragCursor cursor = ewiCursorAt(Mpoint3{at[0], at[1], at[2]});
    DragPosition p{};
    while (ewiNextDragPosition(&cursor, at, control, control != 0, &p)) {
        if (!ewiWithinZLimits(p.z)) continue;
        ewiStoreDragPoint(p.x, p.y, p.z);
        // The erasing comes before the test and the drawing after it in either case, so a refused
        // contact reappears at its old place.
        bhRedrawContact(contact, true);
        if (ewiBetweenNeighbours(contact, p.z)) {
            ewiPlaceContact(contact, p.x, p.y, p.z);
            // Only an accepted place becomes the point that the next position is computed from.
            at[0] = p.x;
            at[1] = p.y;
            at[2] = p.z;
        }
        bhRedrawContact(contact, false);
        drFlush();
    }
    seDrawInterfaceMarker(contact);
    ewiFinishBoreholeDrag();
}

void ewDragBhRegion(int x, int y, int control) {
    if (ewiBoreholesLocked()) return;
    if (!seSelectedBhRegions.first) return;
    auto* top = static_cast<BoreholeContact*>(seSelectedBhRegions.first->item);
    // A region is selected through its upper contact and reaches down to the next one; the last
    // contact of a hole has no region under it.
    BoreholeContact* lower = top->next;
    if (!lower) return;
    ewUpdateEditWindow(0, 0, false);
    ewiSetContactLimits(top, lower->next);
    seDrawBhRegionMarker(top, lower);
    const Mpoint3 a{top->x, top->y, top->z}, b{lower->x, lower->y, lower->z};
    const Mpoint3 g = ewiGrabPoint(a, b, x, y);
    // Both contacts keep their offset from the grab point, so thickness and tilt do not change.
    // With contacts at 100 and 80 grabbed at 90 the offsets are +10 and -10, and a cursor at z 95
    // puts them at 105 and 85.
    const Mpoint3 upOffset{a.x - g.x, a.y - g.y, a.z - g.z}, downOffset{b.x - g.x, b.y - g.y, b.z - g.z};
    double at[3] = {g.x, g.y, g.z};
    DragCursor cursor = ewiCursorAt(g);
    DragPosition p{};
    while (ewiNextDragPosition(&cursor, at, control, control != 0, &p)) {
        if (!ewiWithinZLimits(p.z)) continue;
        ewiStoreDragPoint(p.x + upOffset.x, p.y + upOffset.y, p.z + upOffset.z);
        bhRedrawRegion(top, true);
        const double upZ = p.z + upOffset.z, downZ = p.z + downOffset.z;
        // Only the outer neighbours need a test, because the two contacts move together and cannot
        // cross. Either both are placed or neither is.
        if ((!top->prev || upZ < top->prev->z) && (!lower->next || downZ > lower->next->z)) {
            ewiPlaceContact(top, p.x + upOffset.x, p.y + upOffset.y, upZ);
            ewiPlaceContact(lower, p.x + downOffset.x, p.y + downOffset.y, downZ);
            at[0] = p.x;
            at[1] = p.y;
            at[2] = p.z;
        }
        bhRedrawRegion(top, false);
        drFlush();
    }
    seDrawBhRegionMarker(top, lower);
    ewiFinishBoreholeDrag();
}

void ewDragBoreholes(int x, int y, int control) {
    if (ewiBoreholesLocked()) return;
    if (!seSelectedBoreholes.last) return;
    ewUpdateEditWindow(0, 0, false);
    const Borehole* last = static_cast<const BoreholeContact*>(seSelectedBoreholes.last->item)->borehole;
    if (!last) return;
    // The last selected hole supplies the point that follows the cursor; the others take the same
    // offsets.
    const Mpoint3 g = ewiGrabPoint(last->topPoint, last->bottomPoint, x, y);
    for (const SelectionCell* c = seSelectedBoreholes.first; c; c = c->next)
        seToggleBoreholeMarker(static_cast<const BoreholeContact*>(c->item)->borehole);
    double at[3] = {g.x, g.y, g.z};
    DragCursor cursor = ewiCursorAt(g);
    DragPosition p{};
    while (ewiNextDragPosition(&cursor, at, control, control != 0, &p)) {
        // The offset is counted from the previous position, not from the press, since each step
        // has already moved the holes: x going 10, 12, 15 shifts them by 2 and then 3.
        const double dx = p.x - at[0], dy = p.y - at[1], dz = p.z - at[2];
        for (const SelectionCell* c = seSelectedBoreholes.first; c; c = c->next) {
            Borehole* b = static_cast<BoreholeContact*>(c->item)->borehole;
            if (b) ewiShiftBorehole(b, dx, dy, dz);
        }
        at[0] = p.x;
        at[1] = p.y;
        at[2] = p.z;
        const Borehole* first = static_cast<const BoreholeContact*>(seSelectedBoreholes.first->item)->borehole;
        // No depth test is made here, because a hole shifted as a whole keeps the order of its
        // contacts. The strip's limits widen to the cursor's z instead, and the coordinates shown
        // last are the top of the first selected hole.
        ewiSetDragCoordinates(p.x, p.y, p.z);
        if (first) {
            const bool plane = vwView.planView || vwView.frontView || vwView.sideView;
            ewShowCoordinates(first->topPoint.x, first->topPoint.y, first->topPoint.z, nullptr, plane, plane, plane);
        }
        drFlush();
    }
    for (const SelectionCell* c = seSelectedBoreholes.first; c; c = c->next)
        seDrawBoreholeMarker(static_cast<const BoreholeContact*>(c->item)->borehole);
    ewiFinishBoreholeDrag();
}
