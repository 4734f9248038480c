#include "work/display/iso/triangle_normals.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/hash.h"
#include "foundation/large_pages.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

double dot(const Mpoint3& a, const Mpoint3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The unit normal of (A - B) x (C - B); false when the corners are in a line
// (no direction to give, and nothing for the user to be told about).
bool faceNormal(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, Mpoint3* n) {
    const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
    const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
    const Mpoint3 r{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const double length = std::sqrt(dot(r, r));
    if (!(length > 1e-300)) return false;
    *n = {r.x / length, r.y / length, r.z / length};
    return true;
}

}  // namespace

bool isComputeTriangleNormals(TriList* list) {
    if (!list || list->ntris <= 0 || !list->tris || !list->verts) return false;
    const int base = list->nnormals;
    if (static_cast<long long>(base) + list->ntris > 0x7FFFFFFF) {
        gnOutOfMemory("isComputeTriangleNormals");
        return false;
    }
    // Room for a distinct normal per triangle, so the table never grows and
    // each triangle takes its index as it goes; the list's normal array
    // grows once at the end, after its corner normals have been read where
    // they are.
    HashTable* table = utHashTableInitWithRoom(list->ntris, list->ntris);
    if (!table) return false;
    Mpoint3* found = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table->capacity)));
    if (!found) {
        utFreeHashTable(table);
        gnOutOfMemory("isComputeTriangleNormals");
        return false;
    }
    // No index may point past the normals kept.
    auto fail = [&](int looked) {
        for (int k = 0; k < looked; ++k) list->tris[k].fnormal = -1;
        std::free(found);
        utFreeHashTable(table);
        gnOutOfMemory("isComputeTriangleNormals");
        return false;
    };

    // The face normal of triangle t, turning the triangle over where its
    // corner normals all point away; it touches triangle t alone, so it may
    // run ahead of the lookups.
    auto faceOf = [&](int t) {
        TriListTriangle& tri = list->tris[t];
        const int* v = tri.vertex;
        Mpoint3 n{0.0, 0.0, 0.0};
        const bool repeated = v[0] == v[1] || v[1] == v[2] || v[0] == v[2];
        if (repeated || !faceNormal(list->verts[v[0]], list->verts[v[1]], list->verts[v[2]], &n)) {
            const int c = tri.vnormal[0];
            if (list->normals && c >= 0 && c < list->nnormals) n = list->normals[c];
        } else if (list->normals) {
            bool allAway = true;
            for (int k = 0; k < 3 && allAway; ++k) {
                const int c = tri.vnormal[k];
                allAway = c >= 0 && c < list->nnormals && dot(list->normals[c], n) < 0.0;
            }
            if (allAway) {
                // Turning over keeps the kind's outline edges where they were.
                const int a = 0, b = tri.kind == 1 ? 2 : 1;
                std::swap(tri.vertex[a], tri.vertex[b]);
                std::swap(tri.vnormal[a], tri.vnormal[b]);
                n = {-n.x, -n.y, -n.z};
            }
        }
        return n;
    };
    // Millions of lookups each wait on memory at random places of the
    // table: they go to it in runs, which it keeps under way together.
    constexpr int kRun = 1024;
    std::vector<Mpoint3> run(kRun);
    std::vector<int> at(kRun);
    for (int first = 0; first < list->ntris; first += kRun) {
        const int n = std::min(kRun, list->ntris - first);
        for (int k = 0; k < n; ++k) run[static_cast<std::size_t>(k)] = faceOf(first + k);
        const int looked = utFindOrAddNormals(table, &found, run.data(), n, at.data());
        for (int k = 0; k < looked; ++k) list->tris[first + k].fnormal = base + at[static_cast<std::size_t>(k)];
        if (looked < n) return fail(first + looked);
    }
    const int added = table->count;
    const std::size_t total = static_cast<std::size_t>(base) + static_cast<std::size_t>(added);
    Mpoint3* grown = static_cast<Mpoint3*>(std::realloc(list->normals, sizeof(Mpoint3) * total));
    if (!grown) return fail(list->ntris);
    list->normals = grown;
    utAdviseLargePages(grown, sizeof(Mpoint3) * total);
    std::copy(found, found + added, list->normals + base);
    list->nnormals = base + added;
    std::free(found);
    utFreeHashTable(table);
    return true;
}
