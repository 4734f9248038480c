// MODPATH's part of the scene: starting locations and particles in the
// scene pass, the particles in the extents walk, the zone and code symbol
// legends and the particles' colour legend.
#include "ui/models/modpath/modpath_scene.h"

#include "render/scene/legends.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "ui/display/contour/legend_sources.h"
#include "ui/models/modpath/display/starting_display.h"
#include "ui/models/modpath/display/zone_legend.h"
#include "ui/models/modpath/particles/pathline_display.h"

namespace {

bool drawParticles(DpScenePass*) {
    dpSetFullLayer("zuv_starting_particles", "", "");
    if (mpStartingParticlesShown()) mpDrawStartingParticles();
    // The code legend follows the set drawn in this scene.
    ptUpdateCodeLegendShown();
    dpSetFullLayer("zuv_particles", "", "");
    if (ptIsParticleDisplayOn()) ptDrawCurrentParticleSet();
    return true;
}

bool particleLegend(const DpLegendRequest&, ColorLegendBox* box) {
    return ptIsColorRampOn() &&
           cnGetParticleLegend(&box->minimum, &box->maximum, box->title, sizeof box->title, &box->exponent);
}

}  // namespace

void mpConnectScene() {
    dpSceneDrawers[DP_SLOT_PARTICLES].draw = drawParticles;
    vwExtentsSteps[VW_STEP_PARTICLES] = ptWalkParticleExtents;
    DpSymbolLegend& zones = dpSymbolLegends[DP_LEGEND_MODPATH_ZONES];
    zones.shown = mpZoneLegendShown;
    zones.texts = mpZoneLegendTexts;
    zones.draw = mpDrawZoneLegend;
    DpSymbolLegend& codes = dpSymbolLegends[DP_LEGEND_MODPATH_CODES];
    codes.shown = [] { return ptCodeLegendShown != 0; };
    codes.texts = ptCodeLegendTexts;
    codes.draw = ptDrawCodeLegend;
    dpColorLegendSources[DP_RAMP_PARTICLES] = particleLegend;
}
