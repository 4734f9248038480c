// The shared-edge links between the triangles of a triangle list.
#include <gtest/gtest.h>

#include <vector>

#include "../../render/trilist_builder.h"
#include "work/media/flow/trilist_neighbors.h"

namespace {

// Builds small triangle lists from vertex indices, runs flGetTrilistNeighbors on them and compares
// the links of each triangle with a table. The links are overwritten with 99 beforehand, so a slot
// expected to be 0 must really have been cleared.
struct Links {
    int triangle;
    // Slot k stands for the edge from corner k to the next, and holds the other triangle's index
    // plus one, 0 for none. Triangles (0, 1, 2) and (2, 1, 3) share edge 1-2: slot 1 of the first
    // holds 2, slot 0 of the second holds 1.
    std::vector<int> links;  // neighbor[0..2]
};

struct Case {
    const char* name;
    std::vector<TriListTriangle> tris;
    std::vector<Links> expected;
};

TEST(TrilistNeighbors, EdgesLinkTheTrianglesThatShareThem) {
    const std::vector<Mpoint3> verts(8, Mpoint3{0, 0, 0});
    const Case cases[] = {
        {"two triangles across one edge, either way round",
         {tri(0, 1, 2), tri(2, 1, 3)},
         {{0, {0, 2, 0}}, {1, {1, 0, 0}}}},
        {"a lone triangle",
         {tri(0, 1, 2)},
         {{0, {0, 0, 0}}}},
        {"three on one edge: the later ones to the first, the first to the last",
         {tri(0, 1, 2), tri(1, 0, 3), tri(0, 1, 4)},
         {{0, {3, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 0, 0}}}},
        {"segments and facets take no part",
         {tri(0, 1, 2), tri(1, 0, 3, 4), tri(1, 0, 5, -1)},
         {{0, {0, 0, 0}}, {1, {0, 0, 0}}, {2, {0, 0, 0}}}},
        {"the quad of kind 1 halves",
         {tri(0, 1, 2, 1), tri(2, 3, 0, 1)},
         {{0, {0, 0, 2}}, {1, {0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriList* l = makeList(verts, c.tris);
        for (int t = 0; t < l->ntris; ++t)
            for (int k = 0; k < 3; ++k) l->tris[t].neighbor[k] = 99;  // stale links go
        flGetTrilistNeighbors(l);
        for (const Links& e : c.expected)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(l->tris[e.triangle].neighbor[k], e.links[std::size_t(k)]) << e.triangle << "," << k;
        soFreeTriList(&l);
    }
    flGetTrilistNeighbors(nullptr);  // nothing
}

}  // namespace
