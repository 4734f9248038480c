// What the colour legends show: for the contour or fringe legend, the
// vector legend and the particle legend, the value range, the title naming
// the data set whose colours they explain, and whether the numbers need
// exponent form.
#pragma once

#include "platform/types.h"

struct DataSet;

// Always answers true; a title of "__NONE__" means nothing is contoured or
// fringed and no legend is drawn. fringe picks the fringe legend's range.
bool cnGetScalarLegend(double* minimum, double* maximum, char* title, int titleSize, BYTE* exponent, BYTE fringe);
// False when there is no vector range or it is empty.
bool cnGetVectorLegend(double* minimum, double* maximum, char* title, int titleSize, BYTE* exponent);
// False when the colouring scalar's range is empty or unknown.
bool cnGetParticleLegend(double* minimum, double* maximum, char* title, int titleSize, BYTE* exponent);

// The data set that titles the legend, or null with the title already
// written ("__NONE__", "SCALAR", a common name or a fixed layer title).
// The flags tell which model's layer array titled it: it does while some
// grid cell takes part in that array's layer contours, and the legend then
// spans the array's range over those cells.
DataSet* cnGetScalarLegendSource(char* title, int titleSize, BYTE* modflowLayer, BYTE* modpathLayer,
                                 BYTE* mt3dLayer);
DataSet* cnGetVectorLegendSource(char* title, int titleSize);
// A data set's legend title: its name, with the current time when it has
// more than one time step.
void cnDataSetLegendTitle(const DataSet* dataSet, char* title, int titleSize);
