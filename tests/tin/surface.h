// A vertex list and a triangle list for the triangulation tests.
#pragma once

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "tin/tin.h"
#include "tin/tin_options.h"
#include "tin/triangulate.h"

namespace tintest {

// A vertex list and a triangle list that free themselves.
class Surface {
public:
    Surface() {
        vrInitVertexList(&vertices);
        trInitTriangleList(&triangles);
    }
    ~Surface() {
        vrClearTriangleLinks(&vertices);
        trFreeTriangleList(&triangles);
        vrFreeVertexList(&vertices);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Added so that the list runs in the order given.
    void add(const std::vector<std::array<double, 2>>& points) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            TinVertex* v = nullptr;
            vrNewVertex(&vertices, &v);
            v->x = (*it)[0];
            v->y = (*it)[1];
            v->z = (*it)[0] * 0.5 + (*it)[1];
        }
        vrRenumberVertices(&vertices);
    }
    bool triangulate(int method) {
        tinOptions.triangulationMethod = method;
        return tnTriangulate(&vertices, &triangles);
    }
    std::set<std::array<int, 3>> triangleSet() const {
        std::set<std::array<int, 3>> out;
        for (const TinTriangle* t = triangles.first; t; t = t->next) {
            std::array<int, 3> ids = {t->corners[0]->id, t->corners[1]->id, t->corners[2]->id};
            std::sort(ids.begin(), ids.end());
            out.insert(ids);
        }
        return out;
    }
    std::vector<int> order() const {
        std::vector<int> ids;
        for (const TinVertex* v = vertices.first; v; v = v->next) ids.push_back(v->id);
        return ids;
    }

    // A triangle of the given corners, linked to them.
    TinTriangle* triangle(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&triangles, &t);
        t->corners[0] = a;
        t->corners[1] = b;
        t->corners[2] = c;
        trAttachToVertices(t);
        return t;
    }
    TinVertex* vertex(int id) {
        for (TinVertex* v = vertices.first; v; v = v->next)
            if (v->id == id) return v;
        return nullptr;
    }

    VertexList vertices;
    TriangleList triangles;
};

}  // namespace tintest
