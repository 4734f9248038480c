// Tabular scatter point files imported into a new set of the 2D (module 8)
// or 3D (module 11) list: an optional non-detect line, a header of "id" or
// "x" and the data set names, then one line per point. True when a set was
// made.
#pragma once

bool scImportTabularScatteredData(const char* path, int module);
// One transient data set: a name line, a line of times, then per point
// [id] x y [z] and one value per time; ids are present unless the first
// data line holds exactly the coordinates and the values.
bool scImportTabularTransientData(const char* path, int module);
