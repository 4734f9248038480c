/*
 * Selects borehole contacts, regions and whole holes by walking boreholeList and the contact chain
 * of each hole. Click functions ask a find function for one hit and toggle it, while box, polygon
 * and Select All share three templates that take a pixel test and only add. A region is
 * represented by its upper contact and a hole by its first contact, so the selection lists receive
 * contact pointers in all cases. Contacts and regions are judged by stored screen positions, which
 * must therefore be up to date with the display, but a click on a hole projects its end points
 * afresh.
 */
#include "ui/select/selection/borehole_selection.h"

#include <algorithm>

#include "foundation/geom2d.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "render/view/view.h"
#include "ui/select/selection/screen_tests.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"

namespace {

using sesel::Pixel;

// A hole is reached through its contacts: one without any has no place on
// the screen and is passed over.
BoreholeContact* lastContact(Borehole* b) {
    // A hole without contacts gives null, which callers must check before using the result.
    BoreholeContact* c = b->contacts;
    while (c && c->next) c = c->next;
    return c;
}

// The geometry helper takes top before left and bottom before right, unlike the member order of
// RECT, so the edges are passed by name here.
bool rectHolds(const RECT& r, int px, int py) { return gmPointInScreenRect(px, py, r.top, r.left, r.bottom, r.right); }

// The box of a segment from the upper point down to the lower one.
RECT segmentBox(int x1, int y1, int x2, int y2, int w) { return bhGetBoreholeScreenRect(x1, y1, x2, y2, w); }

Pixel contactPixel(const BoreholeContact* c) { return Pixel{c->screenX, c->screenY}; }

template <class Test>
void selectContacts(Test&& in) {
    for (Borehole* b = boreholeList; b; b = b->next)
        for (BoreholeContact* c = b->contacts; c; c = c->next)
            if (in(contactPixel(c))) seInsertInterfaceIntoSelectedInterfaces(c, 0);
}

// Both ends of a region must pass the test. With contacts A, B and C the regions are A-B and B-C,
// entered as A and B; a box around A and B alone adds just A, and C never stands for a region.
template <class Test>
void selectRegions(Test&& in) {
    for (Borehole* b = boreholeList; b; b = b->next)
        for (BoreholeContact* c = b->contacts; c && c->next; c = c->next)
            if (in(contactPixel(c)) && in(contactPixel(c->next))) seInsertBhRegionIntoSelectedBhRegions(c, 0);
}

template <class Test>
void selectBoreholes(Test&& in) {
    for (Borehole* b = boreholeList; b; b = b->next) {
        BoreholeContact* last = lastContact(b);
        // Only the first and last contacts are tested, so contacts between them may lie outside
        // the shape. A hole with a single contact has the same pixel tested twice and can still be
        // selected.
        if (last && in(contactPixel(b->contacts)) && in(contactPixel(last)))
            seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes, b->contacts, 0);
    }
}

}  // namespace

// Finds the nearest contact over all holes first and tests only that one against its enlarged box.
// If the press misses this box the result is null, even if a more distant contact has a larger box
// around the press.
BoreholeContact* seiFindInterfaceAtPoint(int px, int py, bool* anyContact) {
    BoreholeContact* best = nullptr;
    long long bestDistance = 0;
    for (Borehole* b = boreholeList; b; b = b->next)
        for (BoreholeContact* c = b->contacts; c; c = c->next) {
            // Squares are formed in 64 bits: an offset of 50000 pixels gives 2500000000, more than
            // a 32-bit signed integer holds.
            const long long dx = c->screenX - px, dy = c->screenY - py;
            const long long d = dx * dx + dy * dy;
            // The strict comparison keeps the earlier contact in list order when two are equally
            // near.
            if (!best || d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
    // Set before the early return, so a caller can tell an empty display from a press that missed.
    // The pointer may be null.
    if (anyContact) *anyContact = best != nullptr;
    if (!best) return nullptr;
    RECT r = bhGetContactEllipseRect(best->screenX, best->screenY, best->drawWidth);
    r.top -= 10;
    r.left -= 10;
    r.bottom += 10;
    r.right += 10;
    return rectHolds(r, px, py) ? best : nullptr;
}

BoreholeContact* seiFindBhRegionAtPoint(int px, int py) {
    for (Borehole* b = boreholeList; b; b = b->next)
        for (BoreholeContact* c = b->contacts; c && c->next; c = c->next) {
            const RECT r = segmentBox(c->screenX, c->screenY, c->next->screenX, c->next->screenY, 2 * c->drawWidth);
            if (rectHolds(r, px, py)) return c;
        }
    return nullptr;
}

Borehole* seiFindBoreholeAtPoint(int px, int py) {
    for (Borehole* b = boreholeList; b; b = b->next) {
        // The box width comes from the first contact, so a hole without contacts has to be passed
        // over before it is read.
        if (!b->contacts) continue;
        double tx = 0, ty = 0, bx = 0, by = 0;
        vwWorldToScreen(b->topPoint.x, b->topPoint.y, b->topPoint.z, &tx, &ty);
        vwWorldToScreen(b->bottomPoint.x, b->bottomPoint.y, b->bottomPoint.z, &bx, &by);
        const RECT r = segmentBox(drPixel(tx), drPixel(ty), drPixel(bx), drPixel(by), 2 * b->contacts->drawWidth);
        if (rectHolds(r, px, py)) return b;
    }
    return nullptr;
}

bool seClickSelectInterface(int px, int py) {
    bool any = false;
    BoreholeContact* hit = seiFindInterfaceAtPoint(px, py, &any);
    if (!any) tkBeep();
    if (!hit) return false;
    seInsertInterfaceIntoSelectedInterfaces(hit, 1);
    return true;
}

bool seClickSelectBhRegion(int px, int py) {
    BoreholeContact* hit = seiFindBhRegionAtPoint(px, py);
    if (!hit) return false;
    seInsertBhRegionIntoSelectedBhRegions(hit, 1);
    return true;
}

bool seClickSelectBorehole(int px, int py) {
    Borehole* hit = seiFindBoreholeAtPoint(px, py);
    if (!hit) return false;
    seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes, hit->contacts, 1);
    return true;
}

void seBoxSelectInterfaces(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    selectContacts([&](Pixel p) { return sesel::inBox(r, p); });
}

void seBoxSelectBhRegions(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    selectRegions([&](Pixel p) { return sesel::inBox(r, p); });
}

void seBoxSelectBoreholes(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    selectBoreholes([&](Pixel p) { return sesel::inBox(r, p); });
}

void sePolySelectInterfaces(InputPoint* points, int count) {
    // The polygon is built before any early return because nothing else in this function releases
    // the points it is given.
    sesel::SelectionPolygon poly(points, count, __func__);
    if (poly.empty() || !boreholeList) return;
    selectContacts([&](Pixel p) { return poly.inside(p); });
}

void sePolySelectBhRegions(InputPoint* points, int count) {
    sesel::SelectionPolygon poly(points, count, __func__);
    if (poly.empty() || !boreholeList) return;
    selectRegions([&](Pixel p) { return poly.inside(p); });
}

void sePolySelectBoreholes(InputPoint* points, int count) {
    sesel::SelectionPolygon poly(points, count, __func__);
    if (poly.empty() || !boreholeList) return;
    selectBoreholes([&](Pixel p) { return poly.inside(p); });
}

void seSelectAllInterfaces() {
    selectContacts([](Pixel) { return true; });
}

void seSelectAllBhRegions() {
    selectRegions([](Pixel) { return true; });
}

void seSelectAllBoreholes() {
    selectBoreholes([](Pixel) { return true; });
}

bool seSelectSimilarBhRegions(std::uint8_t quiet) {
    if (!seSelectedBhRegions.first) return false;
    // Taken once before the loop, since the insertions below change the list it comes from.
    const auto* chosen = static_cast<const BoreholeContact*>(seSelectedBhRegions.first->item);
    const Material* material = chosen->material;
    // Counts the chosen contact and those of the same material above it. For sand, clay, sand with
    // the lower sand chosen, occurrence is 2, so every other hole must supply its second sand
    // region.
    int occurrence = 1;
    for (const BoreholeContact* c = chosen->prev; c; c = c->prev)
        if (c->material == material) ++occurrence;
    for (Borehole* b = boreholeList; b; b = b->next) {
        // The chosen hole is left alone, as toggling there could deselect the region the search
        // began with. Holes without contacts are skipped without a warning, even when quiet is
        // off.
        if (!b->contacts || b->contacts->borehole == chosen->borehole) continue;
        int seen = 0;
        BoreholeContact* found = nullptr;
        // Stops before the last contact, which has nothing below it and so forms no region, even
        // if its material matches.
        for (BoreholeContact* c = b->contacts; c && c->next && !found; c = c->next)
            if (c->material == material && ++seen == occurrence) found = c;
        if (found) {
            seInsertBhRegionIntoSelectedBhRegions(found, 1);
        } else if (!quiet) {
            gnMessage(mkWarning, "There must be a similar borehole region on every borehole in order to mesh.");
            // Holes earlier in the list have already been toggled by now and stay that way.
            return false;
        }
    }
    return true;
}
