#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "foundation/predicates.h"
#include "mesh/tetra/tetrahedralize.h"
#include "toolkit/services/messages.h"

namespace {

Mpoint3 point(const TinVertex* v) { return Mpoint3{v->x, v->y, v->z}; }

int idOf(const TinVertex* v) { return v ? static_cast<int>(v->id) : 0; }

// Face f's corners as a rotation starting at its lowest address, so two
// listings of one face compare equal exactly when they run the same way.
std::array<const TinVertex*, 3> canonicalFace(const Tetra* t, int f) {
    TinVertex *a, *b, *c;
    taGetFaceVertices(t, f, &a, &b, &c);
    std::array<const TinVertex*, 3> r = {a, b, c};
    std::rotate(r.begin(), std::min_element(r.begin(), r.end()), r.end());
    return r;
}

}  // namespace

std::string ttCheckTetrahedralization(const VertexList* vertices, const TetraList* tetras) {
    const long count = tetras->count;
    long seen = 0;
    std::vector<std::pair<const TinVertex*, const TinVertex*>> hullEdges;
    std::vector<std::array<const TinVertex*, 3>> hullFaces;
    for (const Tetra* t = tetras->first; t; t = t->next) {
        if (++seen > count) return "the tetrahedron list is longer than its count";
        const TinVertex* const* v = t->vertices;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (!v[i] || !v[j] || v[i] == v[j])
                    return gnFormatText("tetrahedron %d does not have four distinct corners", t->id);
        // Well oriented: a positive volume, a negative orientation determinant.
        if (gmOrient3D(point(v[0]), point(v[1]), point(v[2]), point(v[3])) >= 0)
            return gnFormatText("tetrahedron %d (vertices %d, %d, %d, %d) is flat or turned over", t->id, idOf(v[0]),
                                idOf(v[1]), idOf(v[2]), idOf(v[3]));
        for (int f = 0; f < 4; ++f) {
            const Tetra* n = t->neighbors[f];
            if (!n) {
                TinVertex *a, *b, *c;
                taGetFaceVertices(t, f, &a, &b, &c);
                hullEdges.emplace_back(a, b);
                hullEdges.emplace_back(b, c);
                hullEdges.emplace_back(c, a);
                std::array<const TinVertex*, 3> face = {a, b, c};
                std::sort(face.begin(), face.end());
                hullFaces.push_back(face);
                continue;
            }
            int back = -1;
            for (int g = 0; g < 4; ++g)
                if (n->neighbors[g] == t) back = g;
            if (back < 0) return gnFormatText("tetrahedron %d is not a neighbour of its neighbour %d", t->id, n->id);
            // The shared face, listed from each side, runs opposite ways.
            std::array<const TinVertex*, 3> mine = canonicalFace(t, f), theirs = canonicalFace(n, back);
            std::swap(theirs[1], theirs[2]);
            if (mine != theirs)
                return gnFormatText("tetrahedra %d and %d do not meet face to face", t->id, n->id);
        }
    }
    if (seen != count) return "the tetrahedron list is shorter than its count";
    // Two tetrahedra on either side of one face that do not name each
    // other leave that face twice on the hull.
    std::sort(hullFaces.begin(), hullFaces.end());
    if (std::adjacent_find(hullFaces.begin(), hullFaces.end()) != hullFaces.end())
        return "a face inside lies on the hull twice: its tetrahedra do not name each other";
    // The hull closes: every hull edge is met once each way.
    std::sort(hullEdges.begin(), hullEdges.end());
    if (std::adjacent_find(hullEdges.begin(), hullEdges.end()) != hullEdges.end())
        return "an edge of the hull belongs to more than two hull faces";
    for (const auto& e : hullEdges)
        if (!std::binary_search(hullEdges.begin(), hullEdges.end(), std::make_pair(e.second, e.first)))
            return gnFormatText("the hull is open at the edge from vertex %d to vertex %d", idOf(e.first),
                                idOf(e.second));
    long links = 0, listed = 0;
    for (const TinVertex* v = vertices->first; v; v = v->next) {
        if (++listed > vertices->count) return "the vertex list is longer than its count";
        if (!v->tetrahedra) return gnFormatText("vertex %d is in no tetrahedron", idOf(v));
        for (const TetraVertexLink* l = v->tetrahedra; l; l = l->next) {
            if (++links > 4 * count) return gnFormatText("the tetrahedron chain of vertex %d does not end", idOf(v));
            const Tetra* t = l->tetra;
            int k = -1;
            for (int i = 0; t && i < 4 && k < 0; ++i)
                if (l == &t->vertexLinks[i]) k = i;
            if (k < 0 || t->vertices[k] != v)
                return gnFormatText("the tetrahedron chain of vertex %d holds a tetrahedron it is no corner of",
                                    idOf(v));
        }
    }
    if (listed != vertices->count) return "the vertex list is shorter than its count";
    if (links != 4 * count) return "a tetrahedron has a corner outside the vertex list or outside its chain";
    return std::string();
}
