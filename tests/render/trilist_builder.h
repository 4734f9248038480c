// Small triangle lists by hand: vertices and triangles copied into
// malloc'd arrays as the builders of the modules make them.
#pragma once

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "foundation/trilist.h"

template <typename T>
T* copyOf(const std::vector<T>& v) {
    if (v.empty()) return nullptr;
    T* p = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
    for (std::size_t i = 0; i < v.size(); ++i) p[i] = v[i];
    return p;
}

inline TriListTriangle tri(int a, int b, int c, int kind = 0) {
    TriListTriangle t{};
    t.vertex[0] = a;
    t.vertex[1] = b;
    t.vertex[2] = c;
    t.kind = kind;
    return t;
}

// Neighbours of a consistently wound surface: the triangle holding the
// reversed edge.
inline void linkNeighbours(TriList* l) {
    std::map<std::pair<int, int>, int> owner;
    for (int t = 0; t < l->ntris; ++t)
        for (int e = 0; e < 3; ++e) owner[{l->tris[t].vertex[e], l->tris[t].vertex[(e + 1) % 3]}] = t;
    for (int t = 0; t < l->ntris; ++t)
        for (int e = 0; e < 3; ++e) {
            auto it = owner.find({l->tris[t].vertex[(e + 1) % 3], l->tris[t].vertex[e]});
            l->tris[t].neighbor[e] = it == owner.end() ? 0 : it->second + 1;
        }
}

// A list with its box; with `finish`, also its neighbours and normals.
inline TriList* makeList(const std::vector<Mpoint3>& verts, const std::vector<TriListTriangle>& tris,
                         bool finish = false) {
    TriList* l = soInitTriList();
    l->nverts = static_cast<int>(verts.size());
    l->ntris = static_cast<int>(tris.size());
    l->verts = copyOf(verts);
    l->tris = copyOf(tris);
    soComputeTriListBounds(l);
    if (finish) {
        linkNeighbours(l);
        l->normals = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &l->nnormals);
    }
    return l;
}

// A flat sheet of n x n squares of the given side at height z, each vertex
// carrying the same flow vector: the surface a flow trace runs over.
inline TriList* makeFlowSheet(int n, double side, double z, Mpoint3 flow) {
    std::vector<Mpoint3> verts;
    std::vector<TriListTriangle> tris;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) verts.push_back({side * i, side * j, z});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            tris.push_back(tri(a, a + 1, a + n + 2));
            tris.push_back(tri(a, a + n + 2, a + n + 1));
        }
    TriList* l = makeList(verts, tris, true);
    l->vertVectors = copyOf(std::vector<Mpoint3>(verts.size(), flow));
    return l;
}
