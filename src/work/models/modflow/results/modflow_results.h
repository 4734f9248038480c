// The flow model's binary result files read into data sets of the 3D grid:
// a head or drawdown file becomes one transient scalar data set, a
// cell-by-cell flow file a transient vector data set of cell flow vectors
// with a scalar data set of their magnitudes.
//
// The files are unformatted FORTRAN output of whatever machine ran the
// model: either byte order, with or without record markers, long data
// records possibly split into pieces.
#pragma once

#include <cstdint>
#include <cstdio>

// Reads the open file (binary) named `name` (with or without directory);
// the new data set becomes the 3D grid's active scalar data set. Every
// refusal is told to the user and leaves the data set lists as they were.
void mfReadModflowScalarFile(std::FILE* file, const char* name);
// The same for a cell-by-cell flow file: a vector data set "<name>_Vel"
// and its magnitudes "<name>_Mag", both made active. Step times are coded
// stress period x 100000 + time step.
void mfReadModflowCelltoCellFlowFile(std::FILE* file, const char* name);

std::int32_t mfiSwapInt(std::int32_t value);
float mfiSwapFloat(float value);

// Fills vectors (3 floats per cell, by cell id - 1) of the 3D grid's n
// cells from the three face-flow arrays (one float per cell): a cell's
// component along each index direction is the sum of the flows through its
// two faces on that direction, signed by the direction's axis code, and the
// vector is turned by the grid's rotation (its translation left out).
void mfiComputeCellFlowVectors(float* vectors, const float* frontFace, const float* rightFace,
                               const float* lowerFace, int n);
