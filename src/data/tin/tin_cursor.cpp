/*
 * Tests the point against the triangles chained to its nearest vertex, pass after pass, until one
 * holds it or the callback gives up.
 */
#include "data/tin/tin_cursor.h"

#include "data/tin/tinlocate.h"
#include "data/tin/tin.h"

void tnTrackCursorOutsideHull(const Tin* tin, double* x, double* y, const TnCursorFollow& follow,
                              TinTriangle** triangle, int* outside) {
    *outside = 1;
    if (!tin || !tin->triangles.first) return;
    for (;;) {
        TinVertex* nearest = nullptr;
        gmFindNearestListVertex(&tin->vertices, *x, *y, &nearest);
        if (nearest)
            for (const TriangleCornerLink* link = nearest->triangles; link; link = link->next)
                if (gmPointInTriangle2D(link->triangle, *x, *y)) {
                    *triangle = link->triangle;
                    *outside = 0;
                    return;
                }
        // An empty follow allows a single test; otherwise the next pass searches from whatever *x,
        // *y now hold.
        if (!follow || !follow(x, y)) return;
    }
}
