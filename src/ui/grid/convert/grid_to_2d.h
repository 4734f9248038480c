// The 3D grid carried down to the 2D grid: its i-j geometry as a new 2D grid,
// and a scalar data set reduced column by column to a 2D grid data set.
#pragma once

#include <cstdint>

struct DataSet;

// How a column of values becomes one value; the radio group's order.
enum GridColumnMode : std::int32_t {
    gcmMaximum = 0,
    gcmMinimum = 1,
    gcmAverage = 2,
    gcmSum = 3,
    gcmHighestActive = 4,
    gcmLayer = 5,
};

// The dialog's mode, kept while the program runs, and its layer number
// (1..nk, set to 1 each time the dialog opens).
extern std::int32_t fdColumnConversionMode;
extern std::int32_t fdColumnConversionLayer;

// Grids > Grid -> 2D Grid: asks for the 2D grid's third coordinate and
// builds it; true when a 2D grid was built.
bool fdConvert3DGridTo2DGrid();
// A 2D grid of the 3D grid's type, i and j codes and grid lines, active and
// shown where any cell (or node) of the column is. Given the plane's
// coordinate it replaces the 2D grid there, which goes only once the new
// grid's lines and records were had (a build that cannot be made leaves it
// whole, after the message that says why).
bool fdiBuild2DGridFrom3DGrid(const double* plane = nullptr);
// Data > 3D data -> 2D data: the "3D Data Set -> 2D Data Set" dialog
// (window 146), starting on the 3D grid's active scalar data set with all
// its steps; "3D Data Set..." chooses another data set, or one step.
void fdConvert3DDataSetTo2D();
// The reduction itself, with the name asked first (the mode's prefix and
// the data set's name); every step of the data set or only its active one.
void fdiBuild2DGridDataSetFrom3DGridDataSet(DataSet* dataSet, bool allSteps);

// One column reduced: values and activity of the 3D entries in ascending k
// (inactive entries skipped by the caller); false when none contributed.
// For the layer mode, layers[n] is the k of values[n].
bool fdiReduceColumn(int mode, int layer, const float* values, const int* layers, int count, float* result);
