/*
 * Sums signed prisms between each triangle and the plane z = 0; over a closed surface the parts
 * outside it cancel.
 */
#include "geology/solid/solid_volume.h"

#include "render/geometry/trilist.h"

double soComputeVolume(const TriList* list) {
    if (!list || !list->tris || !list->verts) return 0.0;
    double volume = 0.0;
    for (int t = 0; t < list->ntris; ++t) {
        const TriListTriangle& tri = list->tris[t];
        const int* v = tri.vertex;
        // A triangle with a corner index outside the vertex array adds nothing.
        if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[0] >= list->nverts || v[1] >= list->nverts ||
            v[2] >= list->nverts)
            continue;
        const Mpoint3& a = list->verts[v[0]];
        const Mpoint3& b = list->verts[v[1]];
        const Mpoint3& c = list->verts[v[2]];
        // Corners (0,0), (1,0), (0,1) give 0.5, in reverse order -0.5.
        const double area = 0.5 * ((a.x * b.y - b.x * a.y) + (b.x * c.y - c.x * b.y) + (c.x * a.y - a.x * c.y));
        volume += area * (a.z + b.z + c.z) / 3.0;
    }
    return volume;
}
