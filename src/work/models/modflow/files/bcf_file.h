// The block-centred flow package file in its three forms (told by the
// IUNIT slot in use: the first form without wetting, the second and third
// with wetting, the third with the interblock transmissivity code in the
// layer types): the steady-state switch, the budget unit, the layer types,
// the row and column spacings and the layers' arrays.
#pragma once

#include <cstdio>

struct BCFPackage;

// Reads the file into the record, its layers, the cells' values (through
// the global record: callers pass mfBCF) and the 3D grid's lines (the grid
// must have the file's rows, columns and layers, as the basic file makes
// it). Without `fromSuperFile` the layers all get the thickness (DELR(1) +
// DELC(1)) / 2. 1 on success; 0 after a failure, which has been reported
// (Escape fails without a message): the file is refused whole, and the
// record, the cells and the grid's lines are as they were.
int mfImportBCF(const char* path, BCFPackage* bcf, int fromSuperFile);
// 0 after the Stop message when the file cannot be made or written, or the
// basic package names no unit for the package.
int mfExportBCF(const char* path, BCFPackage* bcf);
// One 1D real array: a constant line (LOCAT 0) when every value lies within
// a relative 1e-6 of the first, else the control line with LOCAT `unit`
// and the values in (nG15.6), n the smaller of the count and 10.
void mfiWrite1DFloatArray(std::FILE* file, const double* values, int count, int unit);
