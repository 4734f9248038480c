// Boreholes in a DXF export: each interval a cylinder of 3DFACEs in its
// material's colour, closed at the hole's two ends.
#include <cstdlib>

#include "data/datasets/material.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/solid_options.h"
#include "ui/media/dxf_export.h"
#include "render/geometry/primitives.h"
#include "foundation/trilist.h"

void dxWriteBoreholeCylinders(const Borehole* borehole) {
    if (!borehole || !dxExportOpen()) return;
    const double radius = (boreholeDisplay.minWidth + boreholeDisplay.maxWidth) / 4.0;
    for (const BoreholeContact* c = borehole->contacts; c && c->next; c = c->next) {
        const BoreholeContact* d = c->next;
        if (c->x == d->x && c->y == d->y && c->z == d->z) continue;
        CylinderPrimitive cylinder{};
        cylinder.caps = prCapBoth;
        cylinder.radius = radius;
        cylinder.firstEnd[0] = c->x;
        cylinder.firstEnd[1] = c->y;
        cylinder.firstEnd[2] = c->z;
        cylinder.secondEnd[0] = d->x;
        cylinder.secondEnd[1] = d->y;
        cylinder.secondEnd[2] = d->z;
        dpSetUpPrimitiveFrame(&cylinder, prCylinder);
        prSetTesselationCounts(2, solidOptions.numDivisionsCylinder, 0.0, 0.0);
        // Four side panels, then the disc at the first end and the one at
        // the second: the hole is closed only at its top and bottom.
        TriList* chain = priCylinderTesselate(&cylinder);
        const bool startCap = c == borehole->contacts;
        const bool endCap = d->next == nullptr;
        const int color = c->material ? c->material->color : -1;
        int patch = 0;
        for (TriList* list = chain; list; ++patch) {
            TriList* next = list->next;
            if (patch < 4 || (patch == 4 && startCap) || (patch == 5 && endCap)) dxWrite3DFaces(list, color);
            soFreeTriList(&list);
            list = next;
        }
    }
}
