// Points matched within a tolerance that does not depend on the data's
// ranges: a tolerance hash table (foundation/hash.h) whose callers need
// points within a fixed distance to be one point, however small or large
// the scene.
#pragma once

#include "foundation/hash.h"

// 3D points within the table's tolerance as it stands (0.0001 for a
// fresh table, kept whatever the ranges): the hashing cells are never narrower
// than four tolerances, so a match is always in the value's own cell or
// the one neighbour it lies near.
int utFindOrAddMpoint3Within(HashTable* table, Mpoint3** values, double x, double y, double z, double rangeX,
                             double rangeY, double rangeZ, double originX, double originY, double originZ,
                             int* found);
