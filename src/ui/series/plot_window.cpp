/*
 * Passes plot drawing to the connected hook, or notes that none is set.
 */
#include "ui/series/plot_window.h"

#include "render/render_hooks.h"

BYTE obPlotWindowShown = 0;
PlotWindowHooks obHooks;

void obDisplayAllPlots() {
    if (obHooks.displayAllPlots) {
        obHooks.displayAllPlots();
        return;
    }
    rdNoteEmptyHook("obDisplayAllPlots");
}
