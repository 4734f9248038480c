/*
 * Each forwarder tests its own hook at call time, so a partly filled table works and later wiring
 * takes effect at once.
 */
#include "data/display/display_hooks.h"

DaDisplayHooks daDisplayHooks;

void daCreateArrows(int kind) {
    if (daDisplayHooks.arCreateArrows) daDisplayHooks.arCreateArrows(kind);
}

void daUpdateIsoSurfaces(int meshFlag) {
    if (daDisplayHooks.isUpdateIsoSurfaces) daDisplayHooks.isUpdateIsoSurfaces(meshFlag);
}

void daInitContourIntervals(double dataMax, double dataMin) {
    if (daDisplayHooks.cnInitContourIntervals) daDisplayHooks.cnInitContourIntervals(dataMax, dataMin);
}
