// An exact corefinement of two closed triangle lists, by a library of its
// own (CGAL), where one is installed: the independent reference the solid
// set operations are tested and timed against. Compiled once, optimised, for
// the test that compares volumes and the bench that compares times.
#pragma once

#include "foundation/trilist.h"

struct CorefinementResult {
    bool ok = false;       // the library computed the operation
    int faces = 0;         // triangles of the result (0: empty)
    double volume = 0.0;   // of the result
    double area = 0.0;     // of the result's surface
    double seconds = 0.0;  // of the corefinement alone, without the copies in and out
};

// False where no corefinement library was found when this was built.
bool zuvHaveCorefinement();

// `operation` is sgUnion, sgIntersection or sgDifference (a minus b). The
// triangle lists are read, never changed.
CorefinementResult zuvCorefine(const TriList* a, const TriList* b, int operation);
