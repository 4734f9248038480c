// The 2D mesh extruded between two TINs into the 3D mesh: layers, element
// kinds, the volume between the surfaces, the refusals and what a failed
// run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "data/datasets/material.h"
#include "support/message_log.h"
#include "work/mesh/build/mesh_build.h"

namespace layered_mesh_test {
namespace {

using buildtest::solidVolume;

// Compared in full with the logged texts, so a reworded message, or a second one beside it, fails
// the tests that provoke a refusal.
constexpr const char* kPinchOut = "The selected area cannot be meshed, a pinch out zone has been detected.";
constexpr const char* kOutside = "Error in bmiCreateNodesFromTin. There shouldn't be nodes outside the TIN.";

// The tests work on the global meshes: each fills me2DMesh, makes two surfaces, extrudes between
// them and then walks the node and element lists of me3DMesh. Because the meshes outlive a single
// run, a test that loops over cases calls buildtest::resetProject before each one, while the tests
// on joining and on failed runs rely on me3DMesh keeping what an earlier run made.
class LayeredMesh : public buildtest::ProjectTest {};

// Takes the upper surface first. The 2D mesh is no argument, as the builder finds it in me2DMesh,
// so that must be filled before the call. The last argument is 1 for these TIN surfaces; the
// natural neighbour test calls the builder itself with 0.
bool run(Tin* top, Tin* bottom, int layers) {
    return bmiGenerate3DMesh(&top->vertices, &top->triangles, &bottom->vertices, &bottom->triangles, layers, 1);
}

// Groups the 3D nodes by their exact x and y. Nodes of one column must therefore have bitwise
// equal plan coordinates: a difference in the last digit would split the column in two and fail
// the callers' size checks. The z values keep the order of the node list, so callers that need top
// and bottom sort them first.
std::map<std::pair<double, double>, std::vector<double>> columns() {
    std::map<std::pair<double, double>, std::vector<double>> out;
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) out[{n->x, n->y}].push_back(n->z);
    return out;
}

TEST_F(LayeredMesh, LayersOfWedgesAndHexahedraFillTheSpaceBetweenPlanarTins) {
    struct Case {
        const char* name;
        bool quads;
        int layers;
    };
    // The flag picks the element kind: triangles give wedges of 6 nodes, quadrilaterals hexahedra
    // of 8.
    const Case cases[] = {{"triangles, 2 layers", false, 2}, {"triangles, 1 layer", false, 1},
                          {"quadrilaterals, 3 layers", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildtest::resetProject();
        buildtest::squareMesh(4, 0.0, 40.0, c.quads);
        // Two planes that are not parallel, so the layers vary in thickness. The gap is 20 + 0.12x
        // - 0.15y, which over the square runs from 14 at (0, 40) to 24.8 at (40, 0), so the
        // surfaces stay apart.
        auto top = [](double x, double y) { return 100.0 + 0.1 * x - 0.05 * y; };
        auto bottom = [](double x, double y) { return 80.0 - 0.02 * x + 0.1 * y; };
        // Linear interpolation in a triangle reproduces a plane, so lattices of different fineness
        // must still give the plane's z within rounding. Both TINs start at -1 and reach past 40,
        // which keeps the mesh border off their edges.
        Tin* t = buildtest::latticeTin(3, -1.0, 42.0, top, false);
        Tin* b = buildtest::latticeTin(5, -1.0, 42.0, bottom, false);
        ASSERT_TRUE(run(t, b, c.layers));
        // Every corner node has a column of layers + 1 nodes, evenly spaced
        // from the top surface to the bottom.
        const auto cols = columns();
        // The 4 x 4 squares have 5 x 5 corners.
        EXPECT_EQ(cols.size(), 25u);
        for (const auto& [xy, zs] : cols) {
            ASSERT_EQ(zs.size(), static_cast<std::size_t>(c.layers + 1));
            std::vector<double> sorted = zs;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_NEAR(sorted.back(), top(xy.first, xy.second), 1e-9);
            EXPECT_NEAR(sorted.front(), bottom(xy.first, xy.second), 1e-9);
        }
        // Each of the 16 squares is one quadrilateral or two triangles, so the three cases give
        // 64, 32 and 48 elements.
        const int perLayer = c.quads ? 16 : 32;
        EXPECT_EQ(me3DMesh.elements.count, perLayer * c.layers);
        double volume = 0.0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            EXPECT_EQ(e->nodeCount, c.quads ? 8 : 6);
            // The sign is checked on each element before summing, since in the total an inverted
            // element could be hidden by the others.
            const double v = solidVolume(e);
            EXPECT_GT(v, 0.0);
            volume += v;
        }
        // The integral of (top - bottom) over the square [0, 40]^2: both
        // planes' means at its centre (20, 20).
        const double expected = (top(20, 20) - bottom(20, 20)) * 1600.0;
        EXPECT_NEAR(volume, expected, 1e-6 * expected);
        // The highest id equals the count, so no ids are used up beyond the nodes that remain.
        EXPECT_EQ(me3DMesh.nodes.maxId, me3DMesh.nodes.count);
        EXPECT_EQ(me3DMesh.elements.maxId, me3DMesh.elements.count);
    }
}

TEST_F(LayeredMesh, QuadraticElementsStandOnTheirCornersOnly) {
    // One 8-node quadrilateral: corners in slots 0, 2, 4, 6.
    std::vector<MeshNode*> n;
    // The ring runs counter-clockwise from (0, 0), with the corners at even indices and the
    // middles of the sides at odd ones.
    const double xy[8][2] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}};
    for (const auto& p : xy) {
        MeshNode* m = nullptr;
        noNewNode(&me2DMesh.nodes, &m);
        m->x = p[0], m->y = p[1];
        n.push_back(m);
    }
    for (int k = 1; k < 8; k += 2) n[static_cast<std::size_t>(k)]->midside = 1;
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, nullptr, 8);
    for (int k = 0; k < 8; ++k) e->nodes[k] = n[static_cast<std::size_t>(k)];
    // Linking comes after all eight slots are filled, because the call is given only the element
    // and has to reach the nodes through it.
    noLinkElementToNodes(e);
    Tin* t = buildtest::latticeTin(1, -1.0, 12.0, [](double, double) { return 10.0; }, false);
    Tin* b = buildtest::latticeTin(1, -1.0, 12.0, [](double, double) { return 0.0; }, false);
    ASSERT_TRUE(run(t, b, 2));
    // Four corner columns of three levels make 12; columns under the midside nodes as well would
    // make 24.
    EXPECT_EQ(me3DMesh.nodes.count, 12);
    ASSERT_EQ(me3DMesh.elements.count, 2);
    for (const Element* h = me3DMesh.elements.first; h; h = h->next) {
        ASSERT_EQ(h->nodeCount, 8);
        // Each layer is 10 x 10 in plan and half of the height 10, hence 500.
        EXPECT_NEAR(solidVolume(h), 500.0, 1e-9);
        // Each midside node has 5 as its x or its y and no corner does, so this test tells the two
        // apart by position alone.
        for (int k = 0; k < 8; ++k) EXPECT_TRUE(h->nodes[k]->x != 5.0 && h->nodes[k]->y != 5.0) << "a midside column";
    }
}

TEST_F(LayeredMesh, SurfacesThatCrossOrTouchUnderSeveralLayersAreRefused) {
    // The top TIN dips below the bottom one at x = 0 (crossing) or just
    // reaches it (touching).
    struct Case {
        const char* name;
        double topAtLeft;
        int layers;
        bool built;
    };
    // The top is topAtLeft + x over a flat bottom at 0. With -5 it lies below the bottom until x =
    // 5; with 0 it meets it along x = 0 only. That contact is accepted for a single layer and
    // refused for two.
    const Case cases[] = {{"crossing, 1 layer", -5.0, 1, false}, {"crossing, 3 layers", -5.0, 3, false},
                          {"touching, 2 layers", 0.0, 2, false}, {"touching, 1 layer", 0.0, 1, true},
                          {"apart, 2 layers", 5.0, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildtest::resetProject();
        buildtest::squareMesh(2, 0.0, 10.0, false);
        const double left = c.topAtLeft;
        Tin* t = buildtest::latticeTin(2, 0.0, 10.0, [left](double x, double) { return left + x; }, false);
        Tin* b = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 0.0; }, false);
        zuvtest::MessageLog log;
        EXPECT_EQ(run(t, b, c.layers), c.built);
        if (c.built) {
            EXPECT_TRUE(log.empty());
            EXPECT_GT(me3DMesh.elements.count, 0);
        } else {
            // Equality with a one-element list requires exactly one message. The mesh was empty
            // after the reset, so zero counts show that nothing half built stays behind.
            EXPECT_EQ(log.texts(), std::vector<std::string>{kPinchOut});
            EXPECT_EQ(me3DMesh.nodes.count, 0);
            EXPECT_EQ(me3DMesh.elements.count, 0);
        }
    }
}

TEST_F(LayeredMesh, AFailedRunLeavesTheMeshThatWasThere) {
    buildtest::squareMesh(2, 0.0, 10.0, false);
    Tin* t = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 10.0; }, false);
    Tin* b = buildtest::latticeTin(2, 0.0, 10.0, [](double, double) { return 0.0; }, false);
    ASSERT_TRUE(run(t, b, 2));
    const int nodes = me3DMesh.nodes.count, elements = me3DMesh.elements.count;
    // Addresses are kept rather than coordinates, so the later check shows that the very same node
    // objects survive and not an equal rebuilt set.
    std::set<const MeshNode*> before;
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) before.insert(n);

    // A 2D mesh now reaching beyond the TINs.
    daDelete2DMesh();
    buildtest::squareMesh(2, 5.0, 10.0, false);
    // These TINs start where the new 2D mesh starts but end short of its far side, so some 2D
    // nodes have no triangle above or below them.
    Tin* t2 = buildtest::latticeTin(2, 5.0, 8.0, [](double, double) { return 20.0; }, false);
    Tin* b2 = buildtest::latticeTin(2, 5.0, 8.0, [](double, double) { return 10.0; }, false);
    zuvtest::MessageLog log;
    EXPECT_FALSE(run(t2, b2, 2));
    EXPECT_EQ(log.texts(), std::vector<std::string>{kOutside});
    EXPECT_EQ(me3DMesh.nodes.count, nodes);
    EXPECT_EQ(me3DMesh.elements.count, elements);
    // Together with the unchanged count, finding every listed node in the old set means that none
    // was lost and none added.
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) EXPECT_TRUE(before.count(n));
    // Elements are checked through their node pointers too, so none may have been turned to a node
    // of the failed run.
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        for (int k = 0; k < e->nodeCount; ++k) EXPECT_TRUE(before.count(e->nodes[k]));
}

TEST_F(LayeredMesh, ASecondRunOnTheSharedSurfaceSharesItsNodes) {
    buildtest::squareMesh(3, 0.0, 30.0, true);
    Tin* upper = buildtest::latticeTin(2, 0.0, 30.0, [](double x, double) { return 50.0 + 0.1 * x; }, false);
    Tin* middle = buildtest::latticeTin(3, 0.0, 30.0, [](double, double y) { return 30.0 + 0.2 * y; }, false);
    Tin* lower = buildtest::latticeTin(2, 0.0, 30.0, [](double, double) { return 0.0; }, false);
    // The middle TIN is the bottom of this run and the top of the next. Both interpolate it at the
    // same x and y, so the second run arrives at the places where nodes already stand.
    ASSERT_TRUE(run(upper, middle, 2));
    ASSERT_TRUE(run(middle, lower, 1));
    // 16 corner columns of 2 + 1 + 1 distinct nodes.
    EXPECT_EQ(me3DMesh.nodes.count, 16 * 4);
    for (const auto& [xy, zs] : columns()) EXPECT_EQ(zs.size(), 4u);
    EXPECT_EQ(me3DMesh.elements.count, 9 * 3);
}

// A 2D mesh of n x n quadrilaterals of the given size from (x0, 0), in
// place of the one there.
void blockOf2DMesh(int n, double x0, double size) {
    // Only the 2D mesh goes; the 3D elements made from the former block stay, which lets the next
    // fill meet them.
    daDelete2DMesh();
    std::vector<MeshNode*> at(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            MeshNode* m = nullptr;
            noNewNode(&me2DMesh.nodes, &m);
            m->x = x0 + size * i, m->y = size * j;
            at[static_cast<std::size_t>(i * (n + 1) + j)] = m;
        }
    // Nodes are stored with j running fastest, n + 1 to a row: for n = 2, node (1, 2) is at index
    // 5.
    auto node = [&](int i, int j) { return at[static_cast<std::size_t>(i * (n + 1) + j)]; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 4);
            // i runs along x and j along y, so this order goes round the square counter-clockwise.
            MeshNode* q[4] = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
            for (int k = 0; k < 4; ++k) e->nodes[k] = q[k];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
}

// The faces of the 3D mesh's elements that no other element shares, and
// the nodes that stand where another node stands.
std::pair<int, int> openFacesAndTwins() {
    // A face is keyed by its four node addresses in sorted order. Two neighbours list their common
    // face from different corners and in opposite directions, and sorting gives both the same key.
    std::map<std::vector<const MeshNode*>, int> faces;
    // Slots 0 to 3 form one end of the hexahedron and 4 to 7 the other, with slot k + 4 opposite
    // slot k. The last four rows are the sides between them.
    static constexpr int kHexFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                            {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        if (e->nodeCount != 8) continue;
        for (const auto& f : kHexFaces) {
            std::vector<const MeshNode*> key{e->nodes[f[0]], e->nodes[f[1]], e->nodes[f[2]], e->nodes[f[3]]};
            std::sort(key.begin(), key.end());
            ++faces[key];
        }
    }
    int open = 0;
    // The comparison adds 1 for a face seen once; a face between two elements is seen twice and
    // adds nothing.
    for (const auto& [key, count] : faces) open += count == 1;
    std::set<std::array<double, 3>> places;
    int twins = 0;
    // insert reports false when the place is taken, so three nodes at one place count as two
    // twins. The match is exact: nodes a rounding error apart are no twins, but the faces they
    // leave unshared still raise the open count.
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) twins += !places.insert({n->x, n->y, n->z}).second;
    return {open, twins};
}

// Two areas side by side filled one after the other, three layers each:
// every layer of the second joins the first on their shared nodes, so the
// block is one, its only open faces its outside; filling an area again is
// refused, naming an element it would lie over, and changes nothing.
TEST_F(LayeredMesh, BlocksOfSeveralLayersJoinAndAFillOverElementsIsRefused) {
    Tin* top = buildtest::latticeTin(4, 0.0, 20.0, [](double x, double) { return 10.0 + 0.1 * x; }, false);
    Tin* bottom = buildtest::latticeTin(4, 0.0, 20.0, [](double, double y) { return 0.05 * y; }, false);
    blockOf2DMesh(2, 0.0, 5.0);
    ASSERT_TRUE(run(top, bottom, 3));
    blockOf2DMesh(2, 10.0, 5.0);
    // The blocks meet at x = 10 in three columns of four nodes, so 36 + 36 - 12 = 60 nodes. Had
    // they only touched, there would be 12 twins and 32 open faces on each block, 64 in all;
    // joining removes both sides of the 6 common faces and leaves 52.
    ASSERT_TRUE(run(top, bottom, 3));
    // 5 x 3 columns of 4 nodes; 2 x 4 quadrilaterals in 3 layers.
    EXPECT_EQ(me3DMesh.nodes.count, 60);
    EXPECT_EQ(me3DMesh.elements.count, 24);
    // Top and bottom 8 each, the long sides 12 each, the short ones 6 each.
    EXPECT_EQ(openFacesAndTwins(), std::make_pair(52, 0));

    const int nodes = me3DMesh.nodes.count, elements = me3DMesh.elements.count;
    zuvtest::MessageLog log;
    // The 2D mesh is still the second block, so this run covers exactly the elements just made.
    EXPECT_FALSE(run(top, bottom, 3));
    ASSERT_EQ(log.texts().size(), 1u);
    // rfind with position 0 tests for a prefix. The element's number is left open, and the rest of
    // the text is looked for separately.
    EXPECT_EQ(log.texts()[0].rfind("The fill would lie over element ", 0), 0u) << log.texts()[0];
    EXPECT_NE(log.texts()[0].find("a fill may join the elements there, not overlap them.  Nothing was added."),
              std::string::npos);
    EXPECT_EQ(me3DMesh.nodes.count, nodes);
    EXPECT_EQ(me3DMesh.elements.count, elements);
}

// Borehole regions give surfaces of scattered points whose values are the
// contact elevations; the nodes take natural neighbour values of them.
TEST_F(LayeredMesh, ScatteredSurfacesAreInterpolatedByNaturalNeighbours) {
    buildtest::squareMesh(3, 0.0, 30.0, true);
    VertexList tops{}, bottoms{};
    TriangleList topTriangles{}, bottomTriangles{};
    vrInitVertexListWithElevation(&tops);
    vrInitVertexListWithElevation(&bottoms);
    // Four corners of a square wider than the mesh and one point inside it, so all mesh nodes lie
    // within the triangulated area.
    const double xy[5][2] = {{-5, -5}, {35, -5}, {35, 35}, {-5, 35}, {12, 17}};
    for (const auto& p : xy) {
        for (VertexList* list : {&tops, &bottoms}) {
            TinVertex* v = nullptr;
            vrNewVertex(list, &v);
            v->x = p[0], v->y = p[1];
            v->z = list == &tops ? 40.0 : 10.0;
            // The interpolation takes value, so the elevation has to be stored there as well as in
            // z.
            v->value = static_cast<float>(v->z);
            v->locked = 1;
        }
    }
    tnTriangulate(&tops, &topTriangles);
    tnTriangulate(&bottoms, &bottomTriangles);
    ASSERT_TRUE(bmiGenerate3DMesh(&tops, &topTriangles, &bottoms, &bottomTriangles, 3, 0));
    EXPECT_EQ(me3DMesh.elements.count, 9 * 3);
    // Natural neighbour weights add up to 1, so a surface whose points all hold one value gives
    // that value everywhere. The gap of 30 over three layers puts the levels at 10, 20, 30 and 40.
    for (const auto& [xy2, zs] : columns()) {
        ASSERT_EQ(zs.size(), 4u);
        std::vector<double> sorted = zs;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_NEAR(sorted.front(), 10.0, 1e-6);
        EXPECT_NEAR(sorted[1], 20.0, 1e-6);
        EXPECT_NEAR(sorted.back(), 40.0, 1e-6);
    }
    // These lists are local, so the test releases them itself. The triangles go first, then the
    // vertices' links to them are cleared before the vertices are freed.
    for (TriangleList* t : {&topTriangles, &bottomTriangles}) trFreeTriangleList(t);
    vrClearTriangleLinks(&tops);
    vrClearTriangleLinks(&bottoms);
    vrFreeVertexList(&tops);
    vrFreeVertexList(&bottoms);
}

}  // namespace
}  // namespace layered_mesh_test
