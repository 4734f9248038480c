/*
 * Selects starting particles on screen by walking the list mpStartingParticles and keeping each
 * particle's selected flag in step with its drawn marker. A press is first told apart as drag or
 * click, then the old selection is cleared unless shift is held, and then the box test or the
 * nearest-particle search runs. Both work on the pixel from pixelOf, so a particle without
 * coordinates is passed over. Because the marker is XOR-drawn, flag and marker must change
 * together, one drawing per change.
 */
#include "ui/models/modpath/starting/starting_tool.h"

#include <cstdlib>

#include "data/models/modpath/modpath_data.h"
#include "ui/models/modpath/starting/release_times_dialog.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"

namespace {

// How far from a particle's symbol, in pixels along each axis, a click
// still picks it.
constexpr int kPickDistance = 8;

bool pixelOf(const StartingParticle* p, sesel::Pixel* at) {
    double x = 0.0, y = 0.0, z = 0.0;
    if (!mpGetStartingPointCoords(p, &x, &y, &z)) return false;
    *at = sesel::transformedPixel(x, y, z);
    return true;
}

void select(StartingParticle* p, bool toggle) {
    if (!p->selected) {
        p->selected = 1;
        seDrawStartingPointMarker(p);
    } else if (toggle) {
        // The marker is drawn in XOR: drawing it again takes it away.
        seDrawStartingPointMarker(p);
        p->selected = 0;
    }
}

}  // namespace

StartingParticle* mpiFindStartingParticleAt(int px, int py) {
    StartingParticle* best = nullptr;
    long bestDistance = 0;
    for (StartingParticle* p = mpStartingParticles; p; p = p->next) {
        sesel::Pixel at{};
        if (!pixelOf(p, &at)) continue;
        const long dx = std::labs(static_cast<long>(at.x) - px), dy = std::labs(static_cast<long>(at.y) - py);
        // The limit is a square but the ranking uses squared distance: for a click at (100, 100),
        // a symbol at (106, 108) passes with 36 + 64 = 100, while one at (109, 100) is dropped
        // although it scores 81.
        if (dx > kPickDistance || dy > kPickDistance) continue;
        const long d = dx * dx + dy * dy;
        // The strict comparison lets the particle met first in the list win a tie.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void mpiSelectStartingParticlesIn(const ScreenRect& r) {
    for (StartingParticle* p = mpStartingParticles; p; p = p->next) {
        sesel::Pixel at{};
        if (pixelOf(p, &at) && sesel::inBox(r, at)) select(p, false);
    }
}

void mpSelectAllStartingParticles() {
    for (StartingParticle* p = mpStartingParticles; p; p = p->next) {
        if (p->selected) continue;
        p->selected = 1;
        seDrawStartingPointMarker(p);
    }
}

void mpiClearSelectedStartingParticles() {
    for (StartingParticle* p = mpStartingParticles; p; p = p->next)
        if (p->selected) select(p, true);
}

void mpStartingParticleTool(int shift, int doubleClick, int x, int y) {
    if (!mpStartingParticles) {
        tkBeep();
        return;
    }
    const bool drag = iaIsDrag(0, -1, x, y);
    // This must precede the pick: without shift the toggle below then finds every particle
    // unselected, so a click on a selected particle keeps it selected.
    if (!shift) mpiClearSelectedStartingParticles();
    if (drag) {
        ScreenRect r{};
        if (sesel::dragBox(x, y, &r)) mpiSelectStartingParticlesIn(r);
        return;
    }
    StartingParticle* picked = mpiFindStartingParticleAt(x, y);
    if (!picked) {
        tkBeep();
        return;
    }
    select(picked, true);
    // Particles tracked backward all start at time 0: there are no release
    // times to edit then.
    if (doubleClick && picked->selected && mpGeneralOptions && mpGeneralOptions->trackBackward == 0)
        mpReleaseTimesDialog();
}
