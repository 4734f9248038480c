/*
 * Draws the starting particles in the style set for them, with an extra marker beneath each
 * selected one's symbol. Whether they should be shown is a separate test that the drawing does not
 * make itself.
 */
#include "models/modpath/display/starting_display.h"

#include "models/modflow/display/bc_display.h"
#include "models/modpath/modpath_data.h"
#include "models/modpath/modpath_options.h"
#include "models/modpath/starting/starting_positions.h"
#include "select/marks/markers.h"
#include "render/style/draw_calls.h"

bool mpStartingParticlesShown() { return mpDisplay.startingLocations.display && mpStartingParticles; }

void mpDrawStartingParticles() {
    const DisplayStyle& style = mpDisplay.startingLocations;
    rdSetColor(style.color);
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
        double x = 0.0, y = 0.0, z = 0.0;
        // Without coordinates the particle is skipped and the rest are still drawn.
        if (!mpGetStartingPointCoords(p, &x, &y, &z)) continue;
        if (p->selected) {
            seDrawStartingPointMarker(p);
            // The marker leaves its own pen behind.
            rdSetColor(style.color);
        }
        mfDrawBCSymbol(x, y, z, style.u.symbol.size, style.u.symbol.shape);
    }
}
