// The observation plots' curves as a text table ("export.wks"): per plot
// its name, then per curve its name, the column titles and one row per
// point index with the label, x and y of every curve that has that point.
#pragma once

#include <cstdio>

struct ObservationPlot;

// One plot's curves as they are.
void obiWritePlotCurves(std::FILE* file, const ObservationPlot* plot);
// Each plot rebuilt and written in turn; the file is closed.
void obiExportPlots(std::FILE* file, ObservationPlot* const* plots, int count);
