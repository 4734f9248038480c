// The 2D and 3D scatter point files: card files of one or more sets with
// their points and, optionally, steady-state scalar data sets.
#pragma once

#include <cstdio>

// Read the whole file into new sets of the 2D or 3D list. The caller opened
// the file and closes it; name is the path, used in messages. 0 when the
// file was read, 1 when reading stopped (after the message; the sets read
// before stay).
int scRead2DScatterPointFile(std::FILE* file, const char* name);
int scRead3DScatterPointFile(std::FILE* file, const char* name);

// Write every set of the 2D or 3D list to the file at path: names with
// their blanks turned into underscores (in memory too), ids, hidden and
// active marks, points with their own ids. True when the file was written.
bool daWrite2DScatterPointFile(const char* path);
bool daWrite3DScatterPointFile(const char* path);
