// The boreholes' answers to the scene: drawing, extents, sample data,
// legend.
#include "ui/geology/boreholes/borehole_scene.h"

#include <cstdio>

#include "data/datasets/dataset.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "render/scene/legends.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "ui/geology/boreholes/borehole_draw.h"

bool bhSampleDataExist() { return boreholeDataSets.first != nullptr; }

// The result tells whether boreholes take part in the scene, not whether points were added: with
// only names shown it is true although the walk receives nothing.
bool bhWalkBoreholeExtents(VwExtentsWalk* walk) {
    if (!boreholeList) return false;
    const BoreholeDisplayOptions& o = boreholeDisplay;
    const bool sampleShown = o.samplePoints.display || o.sampleLines.display || o.samplePlotCurve.display;
    // The sample displays count only while sample data exist; the other three count by themselves.
    if (!o.displayStratigraphy && !(sampleShown && bhSampleDataExist()) && !o.holeNames.display &&
        !o.waterTable.display)
        return false;
    // A largest width of 4 puts the points 4 / 2 * 5 = 10 away from the contact, which leaves room
    // around the drawn column.
    const double d = o.maxWidth / 2.0 * 5.0;
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->visible) continue;
        if (o.displayStratigraphy)
            for (const BoreholeContact* c = b->contacts; c; c = c->next) {
                vwWalkPoint(walk, c->x - d, c->y, c->z);
                vwWalkPoint(walk, c->x + d, c->y, c->z);
                vwWalkPoint(walk, c->x, c->y - d, c->z);
                vwWalkPoint(walk, c->x, c->y + d, c->z);
            }
        if (o.samplePoints.display || o.sampleLines.display)
            for (const Mpoint3& p : b->samplePoints) vwWalkPoint(walk, p.x, p.y, p.z);
    }
    return true;
}

bool bhSampleLegendData(double* minimum, double* maximum, char* title, int titleSize) {
    // A single data set is used even when it is not marked active; with several, one must be
    // active.
    const DataSet* d = boreholeDataSets.count == 1 ? boreholeDataSets.first : boreholeDataSets.active;
    if (!d) return false;
    // Without an active time step the first one gives the range.
    const DataSetTimeStep* step = d->activeTimeStep ? d->activeTimeStep : d->timeSteps;
    if (!step) return false;
    *minimum = step->min;
    *maximum = step->max;
    // A long name is cut to the buffer and still terminated, and a null title is allowed when only
    // the range is wanted.
    if (title && titleSize > 0) std::snprintf(title, static_cast<std::size_t>(titleSize), "%s", d->name.c_str());
    return true;
}

namespace {

// The holes, and whether the samples' colours need their legend.
bool drawBoreholes(DpScenePass* p) {
    dpSetFullLayer("zuv_boreholes", "", "");
    bhDrawBoreholes();
    const BoreholeDisplayOptions& b = boreholeDisplay;
    // The legend is requested only when points or lines are shown and coloured by the ramp; in one
    // fixed colour it would explain nothing.
    if (bhSampleDataExist() &&
        ((b.samplePoints.display && b.samplePointsUseRamp) || (b.sampleLines.display && b.sampleLinesUseRamp)))
        p->legends.sampleRamp = 1;
    return true;
}

// The samples' colour legend, in the user's range while that is on.
bool sampleLegend(const DpLegendRequest& r, ColorLegendBox* box) {
    if (r.rendered || !r.sampleRamp) return false;
    box->title[0] = '\0';
    // Needed even when the user's range replaces the limits, because the title comes from the data
    // set.
    if (!bhSampleLegendData(&box->minimum, &box->maximum, box->title, sizeof box->title)) return false;
    if (boreholeDisplay.useSpecifiedRange) {
        box->minimum = boreholeDisplay.colorRangeMin;
        box->maximum = boreholeDisplay.colorRangeMax;
    }
    // Decided last, so that it fits the range really shown, including the user's.
    box->exponent = dpiLegendNeedsExponent(box->minimum, box->maximum) ? 1 : 0;
    return true;
}

}  // namespace

// Until this has run, the scene's tables hold none of these functions.
void bhConnectScene() {
    dpSceneDrawers[DP_SLOT_BOREHOLES].draw = drawBoreholes;
    vwExtentsSteps[VW_STEP_BOREHOLES] = bhWalkBoreholeExtents;
    dpColorLegendSources[DP_RAMP_SAMPLES] = sampleLegend;
}
