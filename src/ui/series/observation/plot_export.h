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
// The export of the plot options' "Export WKS": the file at the path
// created for writing and the plots written; false after the Stop "Error:
// Could not open the file for writing. Check permission." when it cannot
// be, nothing written.
bool obiExportPlotsToPath(const char* path, ObservationPlot* const* plots, int count);

// The list control filled with each name followed by " (on)" or " (off)"
// by its flag.
void obiFillOnOffList(int dialog, int control, int count, const char (*names)[255], const unsigned char* flags);
