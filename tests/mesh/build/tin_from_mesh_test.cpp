// The TIN through the 2D mesh: vertices from the corner nodes, triangles
// from the split elements (always clockwise), and elevations from data
// points by natural neighbour interpolation with the data points untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/interp/frame/interp_options.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/vertex_geometry.h"
#include "foundation/messages.h"
#include "work/interp/frame/interpolate.h"
#include "work/mesh/build/tin_from_mesh.h"

namespace tinfrommeshtest {
namespace {

// A mesh of its own, freed with its links.
struct LocalMesh {
    Mesh mesh{};
    LocalMesh() {
        noInitNodeList(&mesh.nodes);
        elInitElementList(&mesh.elements);
    }
    ~LocalMesh() {
        noClearNodeElementLinks(&mesh.nodes);
        elFreeElementList(&mesh.elements);
        noFreeNodeList(&mesh.nodes);
    }
    MeshNode* node(double x, double y, double z, bool midside = false) {
        MeshNode* n = nullptr;
        noNewNode(&mesh.nodes, &n);
        n->x = x, n->y = y, n->z = z, n->midside = midside;
        return n;
    }
    Element* element(const std::vector<MeshNode*>& slots) {
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, nullptr, static_cast<int>(slots.size()));
        for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
        noLinkElementToNodes(e);
        return e;
    }
};

struct LocalTin {
    Tin* tin = tnNewGenericTin();
    ~LocalTin() { tnDeleteTin(&tin); }
};

// Each triangle as the set of the mesh node ids at its corners (found by
// plan position), with its orientation.
std::vector<std::set<int>> cornerIds(const Tin* tin, const Mesh& mesh, bool* allClockwise) {
    std::vector<std::set<int>> out;
    *allClockwise = true;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        std::set<int> ids;
        for (const TinVertex* v : t->corners)
            for (const MeshNode* n = mesh.nodes.first; n; n = n->next)
                if (n->x == v->x && n->y == v->y) ids.insert(n->id);
        out.insert(out.begin(), ids);
        if (!(gmComputeTriangleArea2D(t) > 0.0)) *allClockwise = false;
    }
    return out;
}

}  // namespace

TEST(TinFromMesh, ElementsSplitOnTheirCornersClockwise) {
    struct Case {
        const char* what;
        int nodeCount;
        bool counterClockwise;
        std::vector<std::set<int>> triangles;  // by slot + 1
    };
    const Case cases[] = {
        {"linear triangle", 3, true, {{1, 2, 3}}},
        {"linear triangle stored clockwise", 3, false, {{1, 2, 3}}},
        {"quadratic triangle", 6, true, {{1, 3, 5}}},
        {"linear quadrilateral", 4, true, {{1, 2, 3}, {1, 3, 4}}},
        {"quadratic quadrilateral", 8, true, {{1, 3, 5}, {1, 5, 7}}},
        {"quadratic quadrilateral stored clockwise", 8, false, {{1, 3, 5}, {1, 5, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalMesh m;
        const bool quadratic = c.nodeCount == 6 || c.nodeCount == 8;
        const int corners = quadratic ? c.nodeCount / 2 : c.nodeCount;
        std::vector<std::array<double, 2>> at = corners == 3 ? std::vector<std::array<double, 2>>{{0, 0}, {4, 0}, {1, 3}}
                                                             : std::vector<std::array<double, 2>>{{0, 0}, {4, 0}, {5, 3}, {-1, 4}};
        if (!c.counterClockwise) std::reverse(at.begin() + 1, at.end());
        std::vector<MeshNode*> slots;
        for (int k = 0; k < corners; ++k) {
            slots.push_back(m.node(at[k][0], at[k][1], k));
            if (quadratic) {
                // Midside nodes anywhere near their edge: they play no part.
                const auto& b = at[(k + 1) % corners];
                slots.push_back(m.node((at[k][0] + b[0]) / 2 + 0.3, (at[k][1] + b[1]) / 2 - 0.2, 9, true));
            }
        }
        m.element(slots);
        LocalTin t;
        ASSERT_TRUE(bmiFillTinFromMesh(t.tin, m.mesh));
        EXPECT_EQ(t.tin->vertices.count, corners);
        bool clockwise = false;
        std::vector<std::set<int>> got = cornerIds(t.tin, m.mesh, &clockwise);
        // Node ids are slot + 1: the nodes were made in slot order.
        EXPECT_EQ(got, c.triangles);
        EXPECT_TRUE(clockwise);
        for (const TinVertex* v = t.tin->vertices.first; v; v = v->next) {
            EXPECT_FALSE(v->locked);
            int links = 0;
            for (const TriangleCornerLink* l = v->triangles; l; l = l->next) ++links;
            EXPECT_GT(links, 0);
        }
    }
}

TEST(TinFromMesh, AnElementOnANodeOfNoKindFails) {
    LocalMesh m;
    MeshNode* a = m.node(0, 0, 0);
    MeshNode* b = m.node(1, 0, 0);
    Element* e = m.element({a, b, m.node(0, 1, 0)});
    // A corner slot naming a midside node has no vertex to stand on.
    e->nodes[2]->midside = 1;
    LocalTin t;
    EXPECT_FALSE(bmiFillTinFromMesh(t.tin, m.mesh));
}

TEST(TinFromMesh, VerticesTakeNaturalNeighbourValuesAndSettingsComeBack) {
    LocalMesh m;
    // A 4 x 4 lattice of nodes over [0, 8]^2 in quadrilaterals.
    MeshNode* at[5][5];
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) at[i][j] = m.node(2.0 * i, 2.0 * j, -99);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) m.element({at[i][j], at[i + 1][j], at[i + 1][j + 1], at[i][j + 1]});
    LocalTin t;
    ASSERT_TRUE(bmiFillTinFromMesh(t.tin, m.mesh));
    // Data points on the plane z = 2x - y + 3 around the lattice, all
    // values exact in single precision.
    auto plane = [](double x, double y) { return 2 * x - y + 3; };
    std::vector<Mpoint3> points;
    for (auto [x, y] : std::vector<std::array<double, 2>>{{-1, -1}, {9, -1}, {9, 9}, {-1, 9}, {3, 4}, {6, 1}, {1, 7}})
        points.push_back({x, y, plane(x, y)});
    inOptions2D.method = 1;
    nbOptions.nodalFunction = 2;
    tinOptions.triangulationMethod = 2;
    // A locked vertex keeps its z.
    t.tin->vertices.first->locked = 1;
    const double lockedZ = t.tin->vertices.first->z;
    ASSERT_TRUE(bmiInterpolateTinFromPoints(t.tin, points));
    EXPECT_EQ(inOptions2D.method, 1);
    EXPECT_EQ(nbOptions.nodalFunction, 2);
    EXPECT_EQ(tinOptions.triangulationMethod, 2);
    double lowest = 1e300, highest = -1e300;
    for (const Mpoint3& p : points) lowest = std::min(lowest, p.z), highest = std::max(highest, p.z);
    for (const TinVertex* v = t.tin->vertices.first; v; v = v->next) {
        if (v->locked) {
            EXPECT_EQ(v->z, lockedZ);
            continue;
        }
        // A weighted mean of the data values with constant nodal functions
        // (the smoothed weights do not reproduce the plane itself).
        EXPECT_GE(v->z, lowest);
        EXPECT_LE(v->z, highest);
        EXPECT_LT(std::fabs(v->z - plane(v->x, v->y)), 0.1 * (highest - lowest));
    }
    inOptions2D = Interpolation2DOptions{};
    nbOptions = NaturalNeighborOptions{};
    tinOptions.triangulationMethod = TinEditOptions{}.triangulationMethod;
}

TEST(TinFromMesh, PointsInALineCannotBeSetUpAndTheSettingsComeBack) {
    LocalMesh m;
    m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(0, 1, 0)});
    LocalTin t;
    ASSERT_TRUE(bmiFillTinFromMesh(t.tin, m.mesh));
    static std::vector<std::string> said;
    said.clear();
    const GnMessagePresenter saved = gnSetMessagePresenter([](int, const char* text) { said.push_back(text); });
    inOptions2D.method = 0;
    nbOptions.nodalFunction = 1;
    EXPECT_FALSE(bmiInterpolateTinFromPoints(t.tin, {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}));
    EXPECT_EQ(inOptions2D.method, 0);
    EXPECT_EQ(nbOptions.nodalFunction, 1);
    EXPECT_FALSE(said.empty());
    gnSetMessagePresenter(saved);
    inOptions2D = Interpolation2DOptions{};
    nbOptions = NaturalNeighborOptions{};
}

}  // namespace tinfrommeshtest
