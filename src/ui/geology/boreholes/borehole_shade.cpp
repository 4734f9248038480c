/*
 * Hands the segments between contacts to the shaded picture, the hidden-line picture and the ray
 * tracer as tessellated cylinders. bhStratigraphyCylinder turns one pair of neighbouring contacts
 * into a cylinder, which is then framed and tessellated into a triangle list reused from segment
 * to segment and freed at the end. Shading and hidden lines share one walk over the holes; the ray
 * tracer has its own, since it also stores a named node for each segment. All of them read the
 * global hole list and display options, and they are reached through the tables that
 * bhConnectShading fills.
 */
#include "ui/geology/boreholes/borehole_shade.h"

#include "data/datasets/material.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include <string>

#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/geometry/primitives.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"

namespace {

// An exact comparison: only contacts at the very same point are skipped, as a cylinder between
// them would have no axis.
bool bhiSamePosition(const BoreholeContact* a, const BoreholeContact* b) {
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

// One less than the number of contacts, and 0 for a hole with one contact or none.
int bhiPairCount(const Borehole* hole) {
    int pairs = 0;
    for (const BoreholeContact* c = hole->contacts; c && c->next; c = c->next) ++pairs;
    return pairs;
}

// Adds to the running total an amount that grows with the contacts, not an exact number of
// triangles: a visible hole with 5 contacts adds 16 + 5 * 16 = 96.
void bhiCount(long long* count, bool*) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    if (o.displayType != 0 || !o.fillSegments) return;
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->visible) continue;
        *count += 16;
        for (const BoreholeContact* c = b->contacts; c; c = c->next) *count += 16;
    }
}

// Each stratigraphy cylinder of the shown boreholes, tessellated, with its
// pair's first contact's colour, until f returns false.
template <class F>
bool bhiEachCylinder(F f) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    // Having nothing to draw is a success, so the caller's pass goes on.
    if (o.displayType != 0 || !o.fillSegments || !o.displayStratigraphy) return true;
    TriList* list = nullptr;
    bool ok = true;
    for (const Borehole* b = boreholeList; b && ok; b = b->next) {
        if (!b->visible) continue;
        const int pairs = bhiPairCount(b);
        int index = 0;
        // The index also advances over skipped pairs, because bhStratigraphyCylinder counts every
        // pair when it looks up the contacts and chooses the caps.
        for (const BoreholeContact* c = b->contacts; c && c->next && ok; c = c->next, ++index) {
            if (bhiSamePosition(c, c->next)) continue;
            CylinderPrimitive cylinder{};
            bhStratigraphyCylinder(b, index, pairs, &cylinder);
            dpSetUpPrimitiveFrame(&cylinder, prCylinder);
            // A segment that cannot be tessellated is left out and the walk goes on; the ray
            // tracer's walk gives up instead.
            if (!prTesselatePrimitive(prCylinder, &cylinder, &list, 2, 1.0, 0.0, 0.0)) continue;
            ok = f(list, c->material ? c->material->color : 1);
        }
    }
    soFreeTriList(&list);
    return ok;
}

bool bhiShade(SdShadePass* pass) {
    return bhiEachCylinder(
        [&](TriList* list, int color) { return sdiShadeTriList(*pass, list, color, false, 0, nullptr, 0.0, false); });
}

// The same cylinders in the hidden-line picture; boreholes are never data
// coloured.
void bhiLines(SdHiddenLinePass* pass) {
    // The walk's result is not needed here, since a failure is recorded in the pass itself;
    // returning it only stops the walk early.
    bhiEachCylinder([&](TriList* list, int color) {
        sdiStoreHiddenLinePolygons(*pass, list, sdiHiddenLineColour(*pass, color, false), 0.0);
        return !pass->failed;
    });
}

// Each segment between two contacts of a shown borehole as a tessellated
// cylinder node "id_n", n counting the borehole's converted segments from
// 0; a segment whose ends coincide is skipped and not counted. One list is
// reused for every segment.
int bhiConvertForRayTracer() {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    if (!o.fillSegments) return 0;
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    TriList* list = nullptr;
    // 0 is success and 1 failure; both loops end at the first failure.
    int result = 0;
    for (const Borehole* b = boreholeList; b && result == 0; b = b->next) {
        if (!b->visible) continue;
        const int pairs = bhiPairCount(b);
        // index counts all pairs and n only the stored ones. If the middle one of three pairs in
        // hole 7 has coinciding ends, the nodes are "7_0" from index 0 and "7_1" from index 2.
        int index = 0, n = 0;
        for (const BoreholeContact* c = b->contacts; c && c->next && result == 0; c = c->next, ++index) {
            if (bhiSamePosition(c, c->next)) continue;
            CylinderPrimitive cylinder{};
            bhStratigraphyCylinder(b, index, pairs, &cylinder);
            dpSetUpPrimitiveFrame(&cylinder, prCylinder);
            if (!prTesselatePrimitive(prCylinder, &cylinder, &list, 2, 1.0, 0.0, 0.0)) {
                result = 1;
                break;
            }
            const Material* m = c->material;
            // Declared outside the branch below, so that its characters still exist when
            // vxStoreNode reads the attributes.
            const std::string scratch = "Borehole_" + std::to_string(b->id) + "_segment_" + std::to_string(n);
            RtNodeAttributes attributes;
            attributes.colorIndex = m ? m->color : 1;
            if (o.useMaterialOpacity && m) {
                attributes.name = m->name;
                attributes.opacity = m->opacity;
            } else {
                attributes.name = scratch.c_str();
                attributes.opacity = o.defaultOpacity;
            }
            const std::string name = std::to_string(b->id) + "_" + std::to_string(n);
            const int node = vxStoreNode(name.c_str(), 0, &attributes, nullptr, identity, 0);
            // A node that was not stored ends the test at once, so no triangles are converted for
            // a negative number.
            result = node < 0 || vxConvertTriangles(list, node, identity) != 0 ? 1 : 0;
            ++n;
        }
    }
    soFreeTriList(&list);
    return result;
}

}  // namespace

void bhStratigraphyCylinder(const Borehole* hole, int index, int pairs, CylinderPrimitive* out) {
    const BoreholeContact* c = hole->contacts;
    for (int i = 0; i < index && c && c->next; ++i) c = c->next;
    *out = CylinderPrimitive{};
    // An index past the last pair leaves the cylinder zeroed, with radius 0.
    if (!c || !c->next) return;
    const BoreholeContact* d = c->next;
    // Half the mean of the two widths: for 2 and 6 the mean width is 4 and the radius (2 + 6) / 4
    // = 2.
    out->radius = (boreholeDisplay.minWidth + boreholeDisplay.maxWidth) / 4.0;
    const double start[3] = {c->x, c->y, c->z};
    const double end[3] = {d->x, d->y, d->z};
    for (int k = 0; k < 3; ++k) {
        out->secondEnd[k] = start[k];
        out->firstEnd[k] = end[k];
    }
    // Only the outer ends of the column are capped, as neighbouring segments cover each other's
    // ends. Of three pairs the first gets the start cap, the second none and the third the end
    // cap; a single pair gets both.
    const bool first = index == 0, last = index == pairs - 1;
    out->caps = first && last ? prCapBoth : first ? prCapStart : last ? prCapEnd : prCapNone;
}

void bhConnectShading() {
    rtConvertGroups[RT_GROUP_BOREHOLES] = bhiConvertForRayTracer;
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_BOREHOLES];
    e.count = bhiCount;
    e.shade = bhiShade;
    e.hiddenLines = bhiLines;
}
