// The observation plot window (toolkit window 138) as the toolkit's
// printing and clipboard paths see it: whether it is open, and the drawing
// of every displayed plot. The plot module fills the hook when it is
// connected; until then the plots are not drawn, and that is said once on
// stderr.
#pragma once

#include "platform/types.h"

// Set while the plot window is open; the scene drawing then redraws the
// plots too.
extern BYTE obPlotWindowShown;

struct PlotWindowHooks {
    // Clears the plot window's canvas and draws every displayed plot; the
    // canvas current before is current again afterwards.
    void (*displayAllPlots)() = nullptr;
};

extern PlotWindowHooks obHooks;

void obDisplayAllPlots();
