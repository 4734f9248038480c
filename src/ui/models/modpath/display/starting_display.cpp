/*
 * Draws the starting particles by walking their linked list with one shared symbol style. A
 * selected particle gets its marker first and then the ordinary symbol on top.
 */
#include "ui/models/modpath/display/starting_display.h"

#include "ui/models/modflow/display/bc_display.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "ui/select/marks/markers.h"
#include "render/style/draw_calls.h"

// False for an empty list even when the option is on. mpDrawStartingParticles does not test the
// option itself, so the caller must ask here first.
bool mpStartingParticlesShown() { return mpDisplay.startingLocations.display && mpStartingParticles; }

void mpDrawStartingParticles() {
    const DisplayStyle& style = mpDisplay.startingLocations;
    rdSetColor(style.color);
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (!mpGetStartingPointCoords(p, &x, &y, &z)) continue;
        if (p->selected) {
            seDrawStartingPointMarker(p);
            // The marker leaves its own pen behind.
            rdSetColor(style.color);
        }
        mfDrawBCSymbol(x, y, z, style.u.symbol.size, style.u.symbol.shape);
    }
}
