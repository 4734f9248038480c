// Triangle records taken in bulk, for a triangulation that makes millions
// at once and fills them on several threads.
#pragma once

#include <cstddef>

#include "foundation/large_pages.h"

struct TinTriangle;

// Appends `count` records taken from the triangle blocks, in no list and
// with no field set, for a caller that fills every field itself (on
// several threads, as the records are its own). False, after the
// out-of-memory report and with none taken, when memory ran out.
bool triTakeTriangleRecords(std::size_t count, UtLargeVector<TinTriangle*>* records);
