// Drawing the iso-surfaces and caps in the scene, and the rebuilds that the
// data set code and the film loops ask for.
#include "data/display/contour_options.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "data/display/isosurface_data.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "toolkit/drawing/draw.h"

namespace {

void isiBuildFor(int meshFlag) {
    if (meshFlag)
        isCreateIsoSurfaces();
    else
        isCreateGridIsoSurfaces();
}

}  // namespace

void isUpdateIsoSurfaces(int meshFlag) {
    IsoSurfaceData& d = isoSurfaceData;
    if (!d.initialised) return;
    // Unset values aren't marked, as they have no surface to build, whereas every cap record is.
    // The flags have to be set before isiBuildFor runs.
    for (IsoSurfaceValue* s : d.surfaces)
        if (s && isIsoValueSet(s->value)) s->rebuild = 1;
    for (IsoCapRange* c : d.caps)
        if (c) c->rebuild = 1;
    // The cap step may rebuild the grid's shell with every cell shown; what
    // the display thinks of its lists stays as it was.
    const BYTE shellCurrent = gd3DGridDisplayValid;
    isiBuildFor(meshFlag);
    gd3DGridDisplayValid = shellCurrent;
    isInvalidateIsoSurfaceVolumes();
}

void isSetSingleIsoSurface(double value, int meshFlag, BYTE capBelow, BYTE capAbove) {
    IsoSurfaceData& d = isoSurfaceData;
    if (!d.initialised || !d.surfaces[0] || !d.caps[0] || !d.caps[1]) return;
    IsoSurfaceValue& s = *d.surfaces[0];
    // The list of the previous frame is freed before the value changes, so the old surface can't
    // be shown with the new value.
    soFreeTriList(&s.list);
    s.value = value;
    s.rebuild = 1;
    const auto show = [](IsoCapRange& c, double lower, double upper) {
        c.shown = 1;
        c.rebuild = 1;
        c.lower = lower;
        c.upper = upper;
    };
    // kIsoUnset stands for the open end of a band: cap 0 has no lower limit and cap 1 no upper
    // one. A cap that isn't asked for keeps its present state.
    if (capBelow) show(*d.caps[0], kIsoUnset, value);
    if (capAbove) show(*d.caps[1], value, kIsoUnset);
    isiBuildFor(meshFlag);
}

bool isDisplayIsoSurfaces(int meshFlag) {
    rdSetLineStyle(0, 1);
    const IsoSurfaceData& d = isoSurfaceData;
    // There is one set of surfaces for both objects, so a request for the object that doesn't own
    // them draws nothing.
    if (!d.initialised || d.owner != (meshFlag ? ioMesh : ioGrid)) return false;
    const DataSetList& sets = meshFlag ? me3DMesh.nodes.scalarDataSets : gd3DGrid.scalarDataSets;
    const DataSet* set = sets.count > 0 ? sets.active : nullptr;
    if (!set) return false;
    double smallest = 0.0, largest = 0.0;
    // The ramp is stretched over the user's range if one is specified, otherwise over the range of
    // the active time step, which must then exist.
    if (fringeOptions.specifiedRange) {
        smallest = fringeOptions.minimum;
        largest = fringeOptions.maximum;
    } else {
        if (!set->activeTimeStep) return false;
        smallest = set->activeTimeStep->min;
        largest = set->activeTimeStep->max;
    }
    dpSelectColorRamp(1);
    const double angle = isoSurfaceOptions.interiorEdgeRemoval ? isoSurfaceOptions.featureAngle : 0.0;
    for (IsoSurfaceValue* s : d.surfaces) {
        if (!s || !s->list) continue;
        // Position of the iso value in the ramp: 25 in a range of 10 to 30 gives 0.75. Values
        // outside the range take the colour at its nearer end, and an empty range gives 0 instead
        // of a division by zero.
        double t = largest > smallest ? (s->value - smallest) / (largest - smallest) : 0.0;
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
        rdSetRampColor(t);
        // A list that wasn't drawn to the end stops everything, so the remaining surfaces and all
        // caps are left out.
        if (!dpDrawTriList(s->list, -1, angle)) return false;
        if (dxExporting) dxWrite3DFaces(s->list, -1);
    }
    for (IsoCapRange* c : d.caps) {
        if (!c || !c->list) continue;
        if (!dpDrawTriList(c->list, 0, angle)) return false;
        if (dxExporting) dxWrite3DFaces(c->list, 0);
    }
    return true;
}
