/*
 * Takes the cursor's position into world coordinates, shows it, finds the TIN vertex nearest to it
 * and tests the triangles linked to that vertex.
 */
#include "ui/interp/frame/pick_triangle.h"

#include "data/tin/tinlocate.h"
#include "render/view/view.h"
#include "toolkit/toolkit.h"
#include "ui/select/editwin/edit_window.h"

void inPickTriangleUnderCursor(VertexList points, TriangleList triangles, TinTriangle** triangle, double* x,
                               double* y, std::uint8_t* notFound) {
    *notFound = 1;
    // Without triangles *x and *y stay unwritten and *notFound is 1.
    if (!triangles.first || triangles.count == 0) return;
    int fx = 0, fy = 0, sx = 0, sy = 0;
    tkGetCursorPosition(0, -1, &fx, &fy, &sx, &sy);
    double world[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(sx, sy, world);
    *x = world[0];
    *y = world[1];
    ewShowCoordinates(world[0], world[1], 0.0, nullptr, true, true, false);
    TinVertex* nearest = nullptr;
    gmFindNearestVertex(&points, &triangles, *x, *y, &nearest);
    if (!nearest) return;
    // *triangle is written on a hit alone, so the caller must look at *notFound first.
    for (TriangleCornerLink* link = nearest->triangles; link; link = link->next) {
        if (gmPointInTriangle2D(link->triangle, *x, *y)) {
            *triangle = link->triangle;
            *notFound = 0;
            return;
        }
    }
}
