#include "data/geology/solids/solid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "data/common/selection_hooks.h"
#include "data/datasets/material.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

Solid* solidList = nullptr;
std::int32_t solidCount = 0;

Solid* soNewSolid() {
    Solid* solid = new (std::nothrow) Solid{};
    if (!solid) {
        gnOutOfMemory("soNewSolid");
        return nullptr;
    }
    soSetSolidName(solid, "new solid");
    solid->visible = 1;
    solid->trilist = nullptr;
    solid->material = mlCurrentMaterial;
    solid->next = solidList;
    solidList = solid;
    ++solidCount;
    return solid;
}

void soDeleteSolid(Solid** solid) {
    if (!solid || !*solid) return;
    Solid* target = *solid;
    Solid** link = &solidList;
    while (*link && *link != target) link = &(*link)->next;
    // A solid that is not on the list is not ours to free.
    if (!*link) return;
    // No selection may outlive the solid it points at.
    daForgetSolid(target);
    *link = target->next;
    if (target->trilist) soFreeTriList(&target->trilist);
    delete target;
    *solid = nullptr;
    --solidCount;
}

void soDeleteAllSolids() {
    // The caller redraws: each solid leaves the selection as it goes, its
    // marker not flipped off.
    while (solidList) {
        Solid* solid = solidList;
        soDeleteSolid(&solid);
    }
}

void soSetSolidName(Solid* solid, const char* name) {
    if (!solid) return;
    const std::size_t n = name ? std::min<std::size_t>(std::strlen(name), sizeof solid->name - 1) : 0;
    if (n) std::memcpy(solid->name, name, n);
    solid->name[n] = '\0';
}

void soFinishSolid(Solid* solid, TriList* list) {
    if (!solid) return;
    solid->trilist = list;
    if (!list) return;
    soComputeTriListCentroid(solid->centroid, list);
    solid->volume = soComputeVolume(list);
    solid->surfaceArea = soComputeSurfaceArea(list);
    solid->material = mlCurrentMaterial;
}

namespace {

double distance(const Mpoint3& a, const Mpoint3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

bool validTriangle(const TriList* list, int i) {
    const TriListTriangle& t = list->tris[i];
    for (int k = 0; k < 3; ++k)
        if (t.vertex[k] < 0 || t.vertex[k] >= list->nverts) return false;
    return true;
}

}  // namespace

double soComputeTriangleArea(const TriList* list, int i) {
    if (!list || !list->tris || !list->verts || i < 0 || i >= list->ntris || !validTriangle(list, i)) return 0.0;
    const TriListTriangle& t = list->tris[i];
    const Mpoint3& p0 = list->verts[t.vertex[0]];
    const Mpoint3& p1 = list->verts[t.vertex[1]];
    const Mpoint3& p2 = list->verts[t.vertex[2]];
    double s[3] = {distance(p0, p1), distance(p1, p2), distance(p2, p0)};
    // Heron's product in the order that keeps every factor accurate for
    // needle-shaped triangles (a >= b >= c); a product that rounding makes
    // negative belongs to a degenerate triangle.
    std::sort(s, s + 3, [](double x, double y) { return x > y; });
    const double a = s[0], b = s[1], c = s[2];
    const double product = (a + (b + c)) * (c - (a - b)) * (c + (a - b)) * (a + (b - c));
    if (!(product > 0.0)) return 0.0;
    return 0.25 * std::sqrt(product);
}

double soComputeSurfaceArea(const TriList* list) {
    if (!list) return 0.0;
    double area = 0.0;
    for (int i = 0; i < list->ntris; ++i) area += soComputeTriangleArea(list, i);
    return area;
}

double soComputeVolume(const TriList* list) {
    if (!list || !list->tris || !list->verts) return 0.0;
    double volume = 0.0;
    for (int i = 0; i < list->ntris; ++i) {
        if (!validTriangle(list, i)) continue;
        const TriListTriangle& t = list->tris[i];
        const Mpoint3& p0 = list->verts[t.vertex[0]];
        const Mpoint3& p1 = list->verts[t.vertex[1]];
        const Mpoint3& p2 = list->verts[t.vertex[2]];
        // The shoelace sum of the three corners, taken about corner 0.
        const double area = 0.5 * ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
        volume += area * (p0.z + p1.z + p2.z) / 3.0;
    }
    return volume;
}
