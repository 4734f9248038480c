// The observation plots of the plot window: a new plot sized to the window,
// copies with their frames, and Delete All closing the window. The records
// are the data tier's (data/series/observation/plot_records.h).
#pragma once

#include "data/series/observation/plot_records.h"

// Every field of a new plot; n is its 1-based position at creation.
void obiInitPlot(ObservationPlot* plot, int n);
// Copies the plot's settings, frame and curves into another; the curves
// copied own copies of all their arrays. The destination's symbol fields and
// link stay. False after the out-of-memory report (the destination then has
// the curves copied so far).
bool obiCopyPlot(ObservationPlot* to, const ObservationPlot* from);
// The Map module's Delete All: every plot goes, and an open plot window is
// closed.
void obFreeAllPlots();
