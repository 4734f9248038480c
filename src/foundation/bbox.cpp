/*
 * Tests, merges and grows axis-aligned boxes. The overlap and containment tests allow gmTolerance,
 * while merging and growing are exact. A box is gathered by passing points one by one to
 * gmExtendBox with a first-point flag, as gmGetVertexArrayBox does.
 */
#include "foundation/bbox.h"

#include "foundation/geom2d.h"
#include "foundation/trilist.h"

bool gmBoxesOverlap(BoundingBox a, BoundingBox b) {
    // With a tolerance of 1, boxes ending at x = 10 and starting at 10.5 overlap there, since -0.5
    // > -1; a gap of exactly 1 does not.
    const double t = gmTolerance;
    return a.xmax - b.xmin > -t && b.xmax - a.xmin > -t && a.ymax - b.ymin > -t && b.ymax - a.ymin > -t &&
           a.zmax - b.zmin > -t && b.zmax - a.zmin > -t;
}

BoundingBox gmMergeBoxes(BoundingBox a, BoundingBox b) {
    return {a.xmin < b.xmin ? a.xmin : b.xmin, a.xmax > b.xmax ? a.xmax : b.xmax,
            a.ymin < b.ymin ? a.ymin : b.ymin, a.ymax > b.ymax ? a.ymax : b.ymax,
            a.zmin < b.zmin ? a.zmin : b.zmin, a.zmax > b.zmax ? a.zmax : b.zmax};
}

void gmExtendBox(std::uint8_t* firstPoint, double x, double y, double z, BoundingBox* box) {
    if (*firstPoint) {
        *box = {x, x, y, y, z, z};
        *firstPoint = 0;
        return;
    }
    // One else-if per axis is enough because the first point made minimum and maximum equal. A box
    // still at 1e40 and -1e40 needs the flag, or its first point would set the minimum alone.
    if (x < box->xmin)
        box->xmin = x;
    else if (x > box->xmax)
        box->xmax = x;
    if (y < box->ymin)
        box->ymin = y;
    else if (y > box->ymax)
        box->ymax = y;
    if (z < box->zmin)
        box->zmin = z;
    else if (z > box->zmax)
        box->zmax = z;
}

bool gmPointInBox2D(double x, double y, BoundingBox box) {
    const double t = gmTolerance;
    return x - box.xmax < t && box.xmin - x < t && y - box.ymax < t && box.ymin - y < t;
}

bool gmPointInBox3D(double x, double y, double z, BoundingBox box) {
    return gmPointInBox2D(x, y, box) && z - box.zmax < gmTolerance && box.zmin - z < gmTolerance;
}

BoundingBox gmGetVertexArrayBox(const TriList* list) {
    std::uint8_t first = 1;
    BoundingBox box = {1e40, -1e40, 1e40, -1e40, 1e40, -1e40};
    for (int i = 0; i < list->nverts; ++i) gmExtendBox(&first, list->verts[i].x, list->verts[i].y, list->verts[i].z, &box);
    return box;
}

