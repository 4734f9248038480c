// Tabular scatter point files imported into a new set of the 2D (module 8)
// or 3D (module 11) list: an optional non-detect line, a header of "id" or
// "x" and the data set names, then one line per point. True when a set was
// made.
#pragma once

bool scImportTabularScatteredData(const char* path, int module);
