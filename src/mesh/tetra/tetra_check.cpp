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
    // Neighbour links seen, and those confirmed from the pair's lower
    // address: every link is confirmed exactly when all of them are mutual.
    long neighbourLinks = 0, confirmed = 0;
    std::vector<std::pair<const TinVertex*, const TinVertex*>> hullEdges;
    std::vector<std::array<const TinVertex*, 3>> hullFaces;
    // The corners of the tetrahedron some way down the list are asked for
    // early: vertices lie all over memory.
    const Tetra* ahead = tetras->first;
    for (int i = 0; i < 8 && ahead; ++i) ahead = ahead->next;
    for (const Tetra* t = tetras->first; t; t = t->next) {
        if (++seen > count) return "the tetrahedron list is longer than its count";
        if (ahead) {
            for (const TinVertex* c : ahead->vertices) __builtin_prefetch(c);
            for (const Tetra* n : ahead->neighbors) __builtin_prefetch(n);
            ahead = ahead->next;
        }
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
            ++neighbourLinks;
            if (n < t) continue;
            int back = -1;
            for (int g = 0; g < 4; ++g)
                if (n->neighbors[g] == t) back = g;
            if (back < 0) return gnFormatText("tetrahedron %d is not a neighbour of its neighbour %d", t->id, n->id);
            // The shared face, listed from each side, runs opposite ways.
            std::array<const TinVertex*, 3> mine = canonicalFace(t, f), theirs = canonicalFace(n, back);
            std::swap(theirs[1], theirs[2]);
            if (mine != theirs)
                return gnFormatText("tetrahedra %d and %d do not meet face to face", t->id, n->id);
            confirmed += 2;
        }
    }
    if (seen != count) return "the tetrahedron list is shorter than its count";
    if (confirmed != neighbourLinks) return "a tetrahedron names a neighbour that does not name it back";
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
    // Each vertex's chain, several chains walked side by side: their links
    // lie all over memory, and fetching them together overlaps the waits.
    constexpr int kBatch = 16;
    const TinVertex* batchVertex[kBatch];
    const TetraVertexLink* batchLink[kBatch];
    long links = 0, listed = 0;
    for (const TinVertex* next = vertices->first; next;) {
        int batch = 0;
        for (; batch < kBatch && next; ++batch, next = next->next) {
            if (++listed > vertices->count) return "the vertex list is longer than its count";
            if (!next->tetrahedra) return gnFormatText("vertex %d is in no tetrahedron", idOf(next));
            batchVertex[batch] = next;
            batchLink[batch] = next->tetrahedra;
            __builtin_prefetch(next->tetrahedra);
        }
        for (bool more = true; more;) {
            more = false;
            for (int i = 0; i < batch; ++i) {
                const TetraVertexLink* l = batchLink[i];
                if (!l) continue;
                const TinVertex* v = batchVertex[i];
                if (++links > 4 * count)
                    return gnFormatText("the tetrahedron chain of vertex %d does not end", idOf(v));
                const Tetra* t = l->tetra;
                int k = -1;
                for (int j = 0; t && j < 4 && k < 0; ++j)
                    if (l == &t->vertexLinks[j]) k = j;
                if (k < 0 || t->vertices[k] != v)
                    return gnFormatText("the tetrahedron chain of vertex %d holds a tetrahedron it is no corner of",
                                        idOf(v));
                batchLink[i] = l->next;
                if (l->next) {
                    __builtin_prefetch(l->next);
                    more = true;
                }
            }
        }
    }
    if (listed != vertices->count) return "the vertex list is shorter than its count";
    if (links != 4 * count) return "a tetrahedron has a corner outside the vertex list or outside its chain";
    return std::string();
}
