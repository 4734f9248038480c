/*
 * Turns starting particles into world coordinates and uses these to find or remove the particle
 * paths that begin there. Position is the only link used between the two: each selected particle
 * in the list is located, and its point goes to the path search, which matches within a tolerance.
 * A particle outside the present grid has no point, so its paths are neither found nor removed,
 * though the particle itself can still be deleted.
 */
#include "data/models/modpath/starting/starting_positions.h"

#include <cmath>

#include "platform/types.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/particles/particle_set.h"
#include "foundation/messages.h"

bool mpiStartingParticleInGrid(const StartingParticle* particle) {
    if (!particle || !gd3DGrid.cells) return false;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return particle->i >= 1 && particle->i <= ni && particle->j >= 1 && particle->j <= nj && particle->k >= 1 &&
           particle->k <= nk;
}

bool mpGetStartingPointCoords(const StartingParticle* particle, double* x, double* y, double* z) {
    if (!mpiStartingParticleInGrid(particle)) return false;
    const StartingParticle& p = *particle;
    double a[3], b[3], wa[3], wb[3];
    gdGet3DGridNodeXYZFromIJK(&wa[0], &wa[1], &wa[2], p.i + 1, p.j + 1, p.k + 1);
    gdGet3DGridNodeXYZFromIJK(&wb[0], &wb[1], &wb[2], p.i, p.j, p.k);
    gdWorldToGridFrame(wa[0], wa[1], wa[2], &a[0], &a[1], &a[2], 1);
    gdWorldToGridFrame(wb[0], wb[1], wb[2], &b[0], &b[1], &b[2], 1);
    // x is measured from node i, but y and z from node j + 1 and k + 1. With b[0] = 100, a[0] =
    // 150 and localX = 0.25, gx is 112.5.
    const double gx = b[0] + std::fabs(b[0] - a[0]) * p.localX;
    const double gy = a[1] + std::fabs(b[1] - a[1]) * p.localY;
    if (p.zIsElevation) {
        double unused = 0.0;
        // localZ is already a world z here, so only x and y are transformed.
        gdGridFrameToWorld(gx, gy, 0.0, x, y, &unused, 1);
        *z = p.localZ;
        return true;
    }
    const double gz = p.localZ > 0.0 ? a[2] + std::fabs(b[2] - a[2]) * p.localZ : a[2];
    gdGridFrameToWorld(gx, gy, gz, x, y, z, 1);
    return true;
}

bool mpAnyStartingParticleSelected() {
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next)
        if (p->selected) return true;
    return false;
}

bool mpHasSelectedStartingParticle() { return mpAnyStartingParticleSelected(); }

bool mpiSelectedParticlesHavePaths() {
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (p->selected && mpGetStartingPointCoords(p, &x, &y, &z) && ptHasPathStartingAt(x, y, z)) return true;
    }
    return false;
}

void mpiDeletePathsOfSelectedParticles() {
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (p->selected && mpGetStartingPointCoords(p, &x, &y, &z)) ptDeletePathsStartingAt(x, y, z);
    }
}

void mpDeleteSelectedStartingParticles() {
    if (mpiSelectedParticlesHavePaths()) {
        unsigned char ok = 0;
        gnInquiry(mkWarning, "Do you want to delete the MODPATH solutions associated with the selected starting particles?",
                  &ok);
        // Paths go first, since finding them needs the particles' positions. Declining keeps the
        // paths but still deletes the particles.
        if (ok) mpiDeletePathsOfSelectedParticles();
    }
    StartingParticle* p = mpStartingParticles;
    while (p) {
        // Read before the deletion, which frees p.
        StartingParticle* next = p->next;
        if (p->selected) mpDeleteStartingParticle(&p);
        p = next;
    }
}

