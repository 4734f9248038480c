// The command side of the TIN through the 2D mesh: the data points from
// the boreholes, the new TIN from its attributes dialog, and what the TIN
// needs once filled.
#include "ui/mesh/build/tin_from_mesh_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/types.h"
#include "ui/geology/boreholes/borehole_tins.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/selection_lists.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/mesh/build/tin_from_mesh.h"
#include "ui/tin/tin_dialogs.h"

namespace {

// The selected contacts in selection order, x, y and z.
bool bmiContactPoints(std::vector<Mpoint3>* points) {
    for (const SelectionCell* c = seSelectedInterfaces.first; c; c = c->next) {
        const auto* contact = static_cast<const BoreholeContact*>(c->item);
        if (!contact) continue;
        if (!std::isfinite(contact->x) || !std::isfinite(contact->y) || !std::isfinite(contact->z)) {
            gnMessage(mkStop, gnFormatText("A selected contact of \"%s\" has a coordinate that is not a number.",
                                           contact->borehole ? contact->borehole->name : "")
                                  .c_str());
            return false;
        }
        points->push_back({contact->x, contact->y, contact->z});
    }
    return true;
}

// Where each hole with a water table reaches it; a hole without one has no
// elevation to give.
bool bmiWaterTablePoints(std::vector<Mpoint3>* points) {
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->hasWaterTable) continue;
        double x = 0.0, y = 0.0;
        if (!bhiWaterTablePoint(b, &x, &y)) return false;
        points->push_back({x, y, b->waterTableElevation});
    }
    if (points->size() >= 3) return true;
    gnMessage(mkWarning,
              "Less than three boreholes have a watertable defined.  Cannot create a tin with less than three "
              "vertices");
    return false;
}

// A failed run takes its TIN away and gives the former one its place.
bool bmiDiscard(Tin* tin, Tin* former) {
    tnDeleteTin(&tin);
    Tin* still = nullptr;
    for (Tin* t = tnFirstTin; t; t = t->next)
        if (t == former) still = t;
    tnSetActiveTin(still);
    return true;
}

}  // namespace

bool bmMakeTinFrom2DMesh(bool waterTable) {
    std::vector<Mpoint3> points;
    if (!waterTable) {
        const int selected = seCountSelection(&seSelectedInterfaces);
        if (bhCheckDuplicateContactLocations(selected)) return true;
        if (seSelectedInterfaces.first)
            mlCurrentMaterial = static_cast<BoreholeContact*>(seSelectedInterfaces.first->item)->material;
        if (!bmiContactPoints(&points)) return true;
    } else if (!bmiWaterTablePoints(&points)) {
        return true;
    }
    // With a TIN selected the attributes dialog would edit it: the mesh's
    // vertices go into a TIN of their own.
    seClearSelectedTins(0);
    Tin* former = tnActiveTin;
    std::uint8_t cancelled = 0;
    tnEditTinAttributes(&cancelled);
    if (cancelled || !tnActiveTin || tnActiveTin == former) return true;
    Tin* tin = tnActiveTin;
    if (!bmiFillTinFromMesh(tin, me2DMesh)) return bmiDiscard(tin, former);
    if (!bmiInterpolateTinFromPoints(tin, points)) return bmiDiscard(tin, former);
    bhAddContactsToTin(waterTable);
    seComputeTinIconPoints();
    if (tnActiveTin) {
        vrBuildVertexElevationFunction(&tnActiveTin->vertices);
        double lowest = 1e37, highest = -1e37;
        for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) {
            lowest = std::min(lowest, v->z);
            highest = std::max(highest, v->z);
        }
        if (lowest <= highest) cnInitContourIntervals(highest, lowest);
    }
    return false;
}
