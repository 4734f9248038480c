// The triangles the string tracer walks, from TINs and from meshes, against
// a brute-force reference: the same triangles in the same order with the
// same corners, and the triangle across each edge found by trying every
// other edge.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "random_surfaces.h"

namespace {

// One expected triangle: its corners by source object, where they are and
// their values, and whether it is flat.
struct Corner {
    const void* source;
    double x, y, z;
    float value;
};
struct Expected {
    Corner c[3];
    bool flat;
};

// Each edge not yet paired with the next edge, in triangle order, that
// joins the same two sources.
std::vector<int> bruteAcross(const std::vector<Expected>& t) {
    const std::size_t slots = t.size() * 3;
    std::vector<int> across(slots, -1);
    std::vector<bool> paired(slots, false);
    auto ends = [&](std::size_t s) {
        const void* a = t[s / 3].c[s % 3].source;
        const void* b = t[s / 3].c[(s % 3 + 1) % 3].source;
        return std::less<>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
    };
    for (std::size_t i = 0; i < slots; ++i) {
        if (paired[i]) continue;
        for (std::size_t j = i + 1; j < slots; ++j)
            if (!paired[j] && ends(i) == ends(j)) {
                across[i] = int(j / 3);
                across[j] = int(i / 3);
                paired[i] = paired[j] = true;
                break;
            }
    }
    return across;
}

void expectSame(const ContourTriangles& m, const std::vector<Expected>& want, const std::string& name) {
    ASSERT_EQ(m.count(), int(want.size())) << name;
    std::map<int, const void*> sourceOf;
    std::map<const void*, int> indexOf;
    for (std::size_t t = 0; t < want.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const Corner& c = want[t].c[k];
            const int v = m.corners[t * 3 + std::size_t(k)];
            ASSERT_GE(v, 0) << name;
            ASSERT_LT(std::size_t(v), m.vertices.size()) << name;
            // One vertex per source, and one source per vertex.
            auto [s, freshSource] = sourceOf.try_emplace(v, c.source);
            auto [i, freshIndex] = indexOf.try_emplace(c.source, v);
            ASSERT_EQ(s->second, c.source) << name << " triangle " << t;
            ASSERT_EQ(i->second, v) << name << " triangle " << t;
            const ContourVertex& cv = m.vertices[std::size_t(v)];
            EXPECT_EQ(cv.x, c.x);
            EXPECT_EQ(cv.y, c.y);
            EXPECT_EQ(cv.z, c.z);
            EXPECT_EQ(cv.value, c.value);
        }
    const std::vector<int> across = bruteAcross(want);
    std::vector<std::int32_t> open;
    for (std::size_t t = 0; t < want.size(); ++t) {
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(m.across[t * 3 + std::size_t(e)], across[t * 3 + std::size_t(e)])
                << name << " triangle " << t << " edge " << e;
        EXPECT_EQ(bool(m.flat[t]), want[t].flat) << name << " triangle " << t;
        EXPECT_EQ(m.low[t], std::min({want[t].c[0].value, want[t].c[1].value, want[t].c[2].value}));
        EXPECT_EQ(m.high[t], std::max({want[t].c[0].value, want[t].c[1].value, want[t].c[2].value}));
        if (across[t * 3] < 0 || across[t * 3 + 1] < 0 || across[t * 3 + 2] < 0) open.push_back(std::int32_t(t));
    }
    EXPECT_EQ(std::vector<std::int32_t>(m.open.begin(), m.open.end()), open) << name;
}

Corner cornerOf(const TinVertex* v) { return {v, v->x, v->y, v->z, v->value}; }

std::vector<Expected> expectedTin(const TinTriangle* first) {
    std::vector<Expected> out;
    for (const TinTriangle* t = first; t; t = t->next)
        if (t->corners[0] && t->corners[1] && t->corners[2])
            out.push_back({{cornerOf(t->corners[0]), cornerOf(t->corners[1]), cornerOf(t->corners[2])},
                           gmTriangleValuesEqual(t)});
    return out;
}

TEST(StringTriangles, TinsMatchTheBruteForceIndexWhateverTheirVertexIds) {
    struct Case {
        const char* name;
        SurfaceNoise noise;
        int (*id)(int position);  // the vertex's id from its place in the list
    } cases[] = {
        {"numbered 1..n", {}, [](int i) { return i + 1; }},
        {"holes, all ids 0", {0.2, 0, false}, [](int) { return 0; }},
        {"flat patch, repeated ids", {0.05, 0.3, true}, [](int i) { return i % 7; }},
        {"ids far out of range or negative", {0.1, 0, false}, [](int i) { return i % 2 ? -i : 1000000 + i; }},
        {"numbered backwards", {0.1, 0, false}, [](int i) { return 1000 - i; }},
    };
    for (const Case& c : cases) {
        RandomTin tin(14, 21, c.noise);
        int i = 0;
        for (TinVertex& v : tin.vertices()) v.id = c.id(i++);
        ContourTriangles m;
        cniTinTriangles(tin.tin()->triangles.first, std::size_t(tin.tin()->triangles.count), m);
        expectSame(m, expectedTin(tin.tin()->triangles.first), c.name);
    }
}

// Shapes a grid never has: edges shared by three and by four triangles,
// a triangle naming one vertex twice, a repeated triangle, one missing a
// corner, and a vertex with more than forty edges.
TEST(StringTriangles, OddTinShapesPairEdgesInTriangleOrder) {
    RandomTin tin(1, 3);
    auto vertex = [&](double x, double y, float value) {
        TinVertex& v = tin.vertices().emplace_back();
        v = TinVertex{};
        v.x = x;
        v.y = y;
        v.value = value;
        v.id = 5;  // all share one id: every one but the first is hashed
        return &v;
    };
    TinVertex* hub = vertex(500, 500, 1);
    std::vector<TinVertex*> rim;
    for (int k = 0; k < 45; ++k)
        rim.push_back(vertex(500 + 100 * std::cos(k * 0.1396), 500 + 100 * std::sin(k * 0.1396), float(k % 5)));
    for (int k = 0; k < 45; ++k) tin.triangle(hub, rim[std::size_t(k)], rim[std::size_t((k + 1) % 45)]);
    // Fins on edges hub-rim[3], hub-rim[5] and rim[10]-rim[11].
    TinVertex* far1 = vertex(900, 900, 2);
    TinVertex* far2 = vertex(950, 100, 3);
    tin.triangle(rim[3], hub, rim[5]);
    tin.triangle(rim[11], rim[10], far2);
    tin.triangle(rim[10], far1, rim[11]);
    tin.triangle(far1, far1, far2);  // one vertex twice
    tin.triangle(hub, rim[20], rim[21]);  // a second and a third copy
    tin.triangle(rim[20], rim[21], hub);
    tin.triangle(far2, nullptr, far1);
    ContourTriangles m;
    cniTinTriangles(tin.tin()->triangles.first, 4, m);  // far too few expected: the tables grow
    expectSame(m, expectedTin(tin.tin()->triangles.first), "odd shapes");
}

// The mesh's sub-triangles as the tracer is to see them: a 3-node element
// as itself, a fan of 4, 6 or 8 nodes about the element's centre.
std::vector<Expected> expectedMesh(const ElementList& list, double tolerance) {
    std::vector<Expected> out;
    auto node = [](const MeshNode* n) { return Corner{n, n->x, n->y, n->z, n->value}; };
    auto add = [&](Corner a, Corner b, Corner c) {
        const double hi = std::max({double(a.value), double(b.value), double(c.value)});
        const double lo = std::min({double(a.value), double(b.value), double(c.value)});
        out.push_back({{a, b, c}, hi - lo < tolerance});
    };
    for (const Element* e = list.first; e; e = e->next) {
        const int n = e->nodeCount;
        bool complete = e->nodes != nullptr;
        for (int k = 0; complete && k < n; ++k) complete = e->nodes[k] != nullptr;
        if (!complete) continue;
        if (n == 3) {
            add(node(e->nodes[0]), node(e->nodes[1]), node(e->nodes[2]));
        } else if (n == 4 || n == 6 || n == 8) {
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += e->nodes[k]->value;
            const Corner centre{e, e->centroidX, e->centroidY, e->centroidZ, float(sum / n)};
            for (int k = 0; k < n; ++k) add(node(e->nodes[k]), node(e->nodes[(k + 1) % n]), centre);
        }
    }
    return out;
}

TEST(StringTriangles, MeshesMatchTheBruteForceIndex) {
    struct Case {
        const char* name;
        unsigned seed;
        SurfaceNoise noise;
        bool conforming;
        bool numbered;  // nodes numbered 1..n, else all 0
    } cases[] = {
        {"mixed 3/4/6/8 nodes, holes, hidden, 5-node, missing node", 31, {}, false, true},
        {"conforming, unnumbered", 32, {0, 0.2, false}, true, false},
        {"flat patch", 33, {0, 0.3, true}, false, true},
    };
    for (const Case& c : cases) {
        RandomMesh mesh(10, c.seed, c.noise, c.conforming);
        int id = 0;
        for (Element* e = mesh.list.first; e; e = e->next)
            for (int k = 0; k < e->nodeCount; ++k) {
                MeshNode* n = e->nodes[k];
                if (n && c.numbered && n->id == 0) n->id = ++id;
            }
        ContourTriangles m;
        cniMeshTriangles(mesh.list.first, std::size_t(mesh.list.count), 1e-3, m);
        expectSame(m, expectedMesh(mesh.list, 1e-3), c.name);
    }
}

TEST(StringTriangles, ElementsNamingANodeTwiceOrSharingEdgesBothWays) {
    RandomMesh mesh(1, 5);
    MeshNode* a = mesh.at(0, 0);
    MeshNode* b = mesh.at(4, 0);
    MeshNode* c = mesh.at(4, 4);
    MeshNode* d = mesh.at(0, 4);
    MeshNode* f = mesh.at(8, 2);
    mesh.element({a, b, c, d});
    mesh.element({c, b, f});        // shares b-c the other way round
    mesh.element({b, f, c, f});     // names f twice
    mesh.element({a, b, a, d, c, d, b, d});  // and more than twice
    mesh.element({d, c, b, a});     // the first again, turned over
    ContourTriangles m;
    cniMeshTriangles(mesh.list.first, 1, 1e-6, m);
    expectSame(m, expectedMesh(mesh.list, 1e-6), "repeated nodes");
}

TEST(StringTriangles, BuildingAgainReusesNoStaleState) {
    // A large TIN, then a small mesh into the same buffers, then the TIN
    // again: each result as if built fresh.
    RandomTin big(20, 41, {0.1, 0, false});
    RandomMesh small(3, 42);
    ContourTrianglesLease lease;
    ContourTriangles& m = lease.get();
    for (int round = 0; round < 2; ++round) {
        cniTinTriangles(big.tin()->triangles.first, 1, m);
        expectSame(m, expectedTin(big.tin()->triangles.first), "big TIN");
        cniMeshTriangles(small.list.first, std::size_t(small.list.count), 1e-6, m);
        expectSame(m, expectedMesh(small.list, 1e-6), "small mesh");
        EXPECT_EQ(m.visited.size(), std::size_t(m.count()));
    }
    // While the shared buffers are out, another lease gets its own.
    ContourTrianglesLease inner;
    EXPECT_NE(&inner.get(), &m);
}

}  // namespace
