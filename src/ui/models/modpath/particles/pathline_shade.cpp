/*
 * Plugs the current particle set's pathlines into the renderer by filling one entry of
 * sdSceneGroups with four callbacks. ptiPrepare brings the geometry up to date, while counting,
 * shading and hidden-line storage each fetch the triangle list afresh through ptiPathlines, so no
 * list pointer is kept here between calls.
 */
#include "ui/models/modpath/particles/pathline_shade.h"

#include "data/models/modpath/particles/particle_set.h"
#include "foundation/trilist.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "ui/models/modpath/particles/pathline_display.h"

namespace {

// Null when the display is off, no set is current or the set has no list; the callers then add
// nothing.
TriList* ptiPathlines() {
    if (!ptIsParticleDisplayOn()) return nullptr;
    const ParticleSet* set = ptGetParticleSet(-1);
    return set ? set->trilist : nullptr;
}

void ptiPrepare() {
    if (ptIsParticleDisplayOn()) ptUpdatePathlineGeometry();
}

void ptiCount(long long* count, bool*) {
    if (const TriList* list = ptiPathlines()) *count += list->ntris;
}

ShadeColor ptiValueColor(double cosine, double value, bool lit) {
    double c[3];
    ptGetPathlineShadeColor(c, cosine, value, lit ? 1 : 0);
    return ShadeColor{c[0], c[1], c[2]};
}

bool ptiShade(SdShadePass* pass) {
    TriList* list = ptiPathlines();
    if (!list) return true;
    const ParticleSet* set = ptGetParticleSet(-1);
    // Colour -1: each end by its value over the set's range.
    if (ptIsColorRampOn() && list->vertScalars) return sdiShadeTriListSegments(*pass, list, -1, ptiValueColor);
    // Also reached with the ramp on when the list carries no vertex values. The set cannot be null
    // here, because the list came from it.
    return sdiShadeTriListSegments(*pass, list, set->lineStyle.color, nullptr);
}

// Pathlines are stored as lines of colour -1, which draws black.
void ptiLines(SdHiddenLinePass* pass) {
    if (TriList* list = ptiPathlines()) sdiStoreHiddenLineSegments(*pass, list, -1);
}

}  // namespace

void ptConnectShading() {
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_PATHLINES];
    e.prepare = ptiPrepare;
    e.count = ptiCount;
    e.shade = ptiShade;
    e.hiddenLines = ptiLines;
}
