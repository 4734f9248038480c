// The borehole file: a card file, first card "BHOLE", holding the display
// widths, the names of the sample data sets and, per hole, its name, id,
// visibility, water table, contacts and sample points with one value per
// data set. Save As writes it; File Open and the project file read it,
// adding its holes to those in memory.
#pragma once

#include <cstdio>

struct Borehole;

// Reads the open file (from its start) and adds its holes and samples to
// the module: all of the file or nothing. The file is read whole into
// holes of its own first; only then are the sample data sets rebuilt (once)
// and the holes joined to the list. 0 when the file was read, 1 when
// reading stopped (a Stop message naming the file and line said why, or
// the user cancelled). The caller closes the file.
int daiReadBoreholeData(std::FILE* file, const char* name);

// Writes every hole to path, sorted by id. *errorFlag is set to 1 when the
// file could not be written whole (after a message naming it).
void daiWriteBoreholeData(int* errorFlag, const char* path);

// Relinks the list in ascending id order, ids compared as unsigned 32-bit
// numbers (a negative id sorts after all others).
void daSortBoreholes(Borehole** head);
