// 2D meshes: sub-triangles, slots and adjacency, boundary walks, the plane
// tests, point location and node picking.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "data/mesh/element_topology.h"
#include "ui/mesh/mesh_locate.h"
#include "mesh_fixture.h"
#include "render/view/view.h"
#include "foundation/messages.h"

using meshtest::TestMesh;

namespace {

// A mesh of cells of every 2D kind on an n x n grid of unit squares:
// by (i + j) mod 4 a quadrilateral, two triangles, an 8-node quadrilateral
// or two 6-node triangles. Midside nodes are shared between quadratic
// neighbours; a linear neighbour leaves a hanging midside node.
struct MixedMesh {
    TestMesh m;
    std::map<std::pair<int, int>, MeshNode*> at;  // by coordinates x 2
    MeshNode* node(int x2, int y2) {
        MeshNode*& n = at[{x2, y2}];
        if (!n) {
            n = m.node(x2 / 2.0, y2 / 2.0, 0.1 * x2 - 0.05 * y2);
            n->value = static_cast<float>(x2 + y2);
            n->midside = (x2 % 2) || (y2 % 2);
        }
        return n;
    }
    explicit MixedMesh(int n) {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int x = 2 * i, y = 2 * j;
                MeshNode* a = node(x, y);
                MeshNode* b = node(x + 2, y);
                MeshNode* c = node(x + 2, y + 2);
                MeshNode* d = node(x, y + 2);
                switch ((i + j) % 4) {
                    case 0: m.element({a, b, c, d}); break;
                    case 1:
                        m.element({a, b, c});
                        m.element({a, c, d});
                        break;
                    case 2: m.element({a, node(x + 1, y), b, node(x + 2, y + 1), c, node(x + 1, y + 2), d, node(x, y + 1)}); break;
                    default:
                        m.element({a, node(x + 1, y), b, node(x + 2, y + 1), c, node(x + 1, y + 1)});
                        m.element({a, node(x + 1, y + 1), c, node(x + 1, y + 2), d, node(x, y + 1)});
                        break;
                }
            }
        elComputeAllCentroids(&m.elements);
    }
};

SubTriangle scan(const ElementList* list, double x, double y) {
    for (SubTriangle s = elFirstSubTriangle(list); s.element; s = elNextSubTriangle(s.element, s.index))
        if (elIsPointInSubTriangle(s, x, y)) return s;
    return SubTriangle{nullptr, 0};
}

}  // namespace

TEST(SubTriangles, WalkCornersAndSameness) {
    TestMesh m;
    MeshNode* q[4] = {m.node(0, 0), m.node(2, 0), m.node(2, 2), m.node(0, 2)};
    Element* quad = m.element({q[0], q[1], q[2], q[3]});
    std::vector<std::pair<Element*, int>> walk;
    for (SubTriangle s = elFirstSubTriangle(&m.elements); !elIsEndOfSubTriangles(s.element, s.index);
         s = elNextSubTriangle(s.element, s.index))
        walk.push_back({s.element, s.index});
    EXPECT_EQ(walk, (std::vector<std::pair<Element*, int>>{{quad, 0}, {quad, 1}, {quad, 2}, {quad, 3}}));
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(elComputeSubTriangleArea(quad, i), 1.0);
    EXPECT_DOUBLE_EQ(elComputeElementArea(quad), 4.0);

    TestMesh t;
    MeshNode* n[6] = {t.node(0, 0), t.node(1, 0), t.node(2, 0), t.node(1, 1), t.node(0, 2), t.node(0, 1)};
    for (int i = 0; i < 6; ++i) n[i]->value = static_cast<float>(i);
    Element* six = t.element({n[0], n[1], n[2], n[3], n[4], n[5]});
    Element* tri = t.element({n[0], n[2], n[4]});
    int count = 0;
    for (SubTriangle s = elFirstSubTriangle(&t.elements); s.element; s = elNextSubTriangle(s.element, s.index)) ++count;
    EXPECT_EQ(count, 7);
    int centre = -1;
    EXPECT_EQ(elGetSubTriangleNode(six, 1, 0, &centre), n[1]);
    EXPECT_EQ(elGetSubTriangleNode(six, 1, 1, &centre), n[2]);
    EXPECT_EQ(elGetSubTriangleNode(six, 1, 2, &centre), nullptr);
    EXPECT_EQ(centre, 1);
    const SubTriangleCorner c = elGetSubTriangleCorner(six, 1, 2);
    EXPECT_DOUBLE_EQ(c.value, 15.0 / 6.0);
    EXPECT_DOUBLE_EQ(c.x, six->centroidX);
    int notFound = -1;
    EXPECT_EQ(elGetSubTriangleCornerIndex(six, 1, n[2], &notFound), 1);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(elGetSubTriangleCornerIndex(six, 1, n[4], &notFound), 3);
    EXPECT_EQ(notFound, 1);
    EXPECT_TRUE(elSameSubTriangle(tri, 0, tri, 2));
    EXPECT_FALSE(elSameSubTriangle(quad, 0, quad, 2));
    EXPECT_TRUE(elSameSubTriangle(quad, 2, quad, 2));
    EXPECT_FALSE(elSameSubTriangle(tri, 0, six, 0));
    EXPECT_EQ(elNextTriangleIndex(2), 0);
    EXPECT_EQ(elPreviousTriangleIndex(0), 2);
    // No element: a beep and the outputs untouched.
    Mpoint3 p[3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    elGetSubTriangleCoords(nullptr, 0, p);
    EXPECT_EQ(p[0].x, 7);
    EXPECT_EQ(elComputeSubTriangleArea(nullptr, 0), 0.0);
}

TEST(SubTriangles, NeighboursAcrossInnerAndOuterEdges) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    MeshNode* c = m.node(1, 1);
    MeshNode* d = m.node(0, 1);
    MeshNode* e = m.node(2, 0);
    MeshNode* f = m.node(2, 1);
    Element* left = m.element({a, b, c, d});
    Element* right = m.element({b, e, f, c});
    Element* tri = m.element({d, c, m.node(0.5, 2)});
    struct Case {
        Element* e;
        int index, edge;
        Element* neighbour;
        int neighbourIndex;
    };
    const Case cases[] = {
        {left, 3, 1, left, 0},   {left, 0, 2, left, 3},  {left, 1, 0, right, 3}, {right, 3, 0, left, 1},
        {left, 0, 0, nullptr, 0}, {left, 2, 0, tri, 1},  {tri, 0, 0, left, 2},   {left, 0, 5, nullptr, 0},
    };
    for (const Case& k : cases) {
        const SubTriangle s = elGetSubTriangleNeighbor(k.e, k.index, k.edge);
        EXPECT_EQ(s.element, k.neighbour) << k.index << " " << k.edge;
        if (k.neighbour && k.neighbour->nodeCount != 3) {
            EXPECT_EQ(s.index, k.neighbourIndex);
        }
    }
    SubTriangle n{};
    int corner = 9;
    elGetSubTriangleNeighborAfterCorner(left, 0, 0, &n, &corner);  // boundary edge
    EXPECT_EQ(corner, -1);
    elGetSubTriangleNeighborAfterCorner(left, 1, 0, &n, &corner);  // node b into the right element
    EXPECT_EQ(n.element, right);
    EXPECT_EQ(corner, 1);
    elGetSubTriangleNeighborAfterCorner(left, 1, 2, &n, &corner);  // from the centre
    EXPECT_EQ(n.element, left);
    EXPECT_EQ(corner, 2);
    elGetSubTriangleNeighborBeforeCorner(left, 1, 1, &n, &corner);  // edge 0 ends at c
    EXPECT_EQ(n.element, right);
    EXPECT_EQ(corner, 0);
}

TEST(SubTriangles, Circumcircle) {
    TestMesh m;
    Element* t = m.element({m.node(0, 0), m.node(2, 0), m.node(0, 2)});
    double cx = 9, cy = 9, r2 = 9;
    int degenerate = -1;
    elComputeCircumcircle(t, &cx, &cy, &r2, &degenerate);
    EXPECT_EQ(degenerate, 0);
    EXPECT_DOUBLE_EQ(cx, 1.0);
    EXPECT_DOUBLE_EQ(cy, 1.0);
    EXPECT_DOUBLE_EQ(r2, 2.0);
    Element* line = m.element({m.node(0, 0), m.node(1, 1), m.node(3, 3)});
    cx = cy = r2 = 9;
    elComputeCircumcircle(line, &cx, &cy, &r2, &degenerate);
    EXPECT_EQ(degenerate, 1);
    EXPECT_EQ(cx, 9);
    EXPECT_EQ(r2, 9);
}

TEST(Slots, ArithmeticByNodeCount) {
    TestMesh m;
    MeshNode* n = m.node(0, 0);
    auto make = [&](int count) { return m.element(std::vector<MeshNode*>(static_cast<std::size_t>(count), n)); };
    Element* e3 = make(3);
    Element* e4 = make(4);
    Element* e5 = make(5);
    Element* e6 = make(6);
    Element* e8 = make(8);
    EXPECT_EQ(elNextCornerIndex(e8, 7), 1);
    EXPECT_EQ(elNextCornerIndex(e3, 2), 0);
    EXPECT_EQ(elPreviousCornerIndex(e8, 0), 6);
    EXPECT_EQ(elPreviousCornerIndex(e4, 0), 3);
    EXPECT_EQ(elNextNodeIndex(e6, 5), 0);
    EXPECT_EQ(elPreviousNodeIndex(e6, 0), 5);
    EXPECT_EQ(elGetCornerCount(e5), 0);
    EXPECT_EQ(elGetCornerCount(e6), 3);
    EXPECT_EQ(elGetCornerCount(e8), 4);
    EXPECT_TRUE(elIsLinearElement(e4));
    EXPECT_FALSE(elIsLinearElement(e6));
    EXPECT_TRUE(elIsTriangle(e6));
    EXPECT_FALSE(elIsTriangle(e8));
    EXPECT_EQ(elFindElementById(&m.elements, e4->id), e4);
    EXPECT_EQ(elFindElementById(&m.elements, 99), nullptr);
}

TEST(Slots, AdjacencyAndBoundaryWalksOnAQuadraticMesh) {
    // Two 8-node quadrilaterals side by side, sharing the edge x = 2.
    MixedMesh unused(0);
    TestMesh m;
    std::map<std::pair<int, int>, MeshNode*> at;
    auto node = [&](int x, int y) {
        MeshNode*& p = at[{x, y}];
        if (!p) p = m.node(x, y);
        p->midside = (x % 2) || (y % 2);
        return p;
    };
    Element* left =
        m.element({node(0, 0), node(1, 0), node(2, 0), node(2, 1), node(2, 2), node(1, 2), node(0, 2), node(0, 1)});
    Element* right =
        m.element({node(2, 0), node(3, 0), node(4, 0), node(4, 1), node(4, 2), node(3, 2), node(2, 2), node(2, 1)});
    EXPECT_EQ(elGetEdgeNeighbor(left, 2), right);  // corner to midside
    EXPECT_EQ(elGetEdgeNeighbor(left, 3), right);  // midside to corner
    EXPECT_EQ(elGetEdgeNeighbor(left, 0), nullptr);
    EXPECT_EQ(elGetNeighborEdgeIndex(left, right), 2);
    EXPECT_EQ(elGetNeighborAfterNode(left, node(2, 0)), right);
    EXPECT_EQ(elGetNeighborBeforeNode(right, node(2, 2)), nullptr);
    EXPECT_EQ(elGetNeighborBeforeNode(right, node(2, 0)), left);
    EXPECT_TRUE(meAreNodesAdjacent(node(2, 0), node(2, 1)));
    EXPECT_FALSE(meAreNodesAdjacent(node(2, 0), node(2, 2)));
    EXPECT_TRUE(meAreCornersAdjacent(node(2, 0), node(2, 2)));
    EXPECT_FALSE(meAreCornersAdjacent(node(0, 0), node(2, 2)));
    EXPECT_EQ(meFindElementWithEdge(node(2, 2), node(2, 0)), left);
    MeshNode* midside = nullptr;
    int linear = -1;
    meFindMidsideNodeOnEdge(node(2, 2), node(2, 0), &midside, &linear);
    EXPECT_EQ(midside, node(2, 1));
    EXPECT_EQ(linear, 0);
    // Every node lies on the boundary of this strip; the walk keeps the
    // mesh on its left and stops at the midside node of the next edge.
    EXPECT_TRUE(meIsBoundaryNode(node(2, 0)));
    EXPECT_EQ(meGetNextBoundaryNode(node(2, 0)), node(3, 0));
    EXPECT_EQ(meGetNextBoundaryNode(node(0, 2)), node(0, 1));
    MeshNode* lone = m.node(9, 9);
    EXPECT_FALSE(meIsBoundaryNode(lone));
    EXPECT_EQ(meGetNextBoundaryNode(lone), nullptr);

    // A linear neighbour: the midside query says linear.
    MeshNode* below = m.node(1, -2);
    m.element({node(0, 0), below, node(2, 0)});
    midside = reinterpret_cast<MeshNode*>(1);
    meFindMidsideNodeOnEdge(below, node(2, 0), &midside, &linear);
    EXPECT_EQ(midside, nullptr);
    EXPECT_EQ(linear, 1);
}

TEST(Slots, InteriorNodesAndTheClockwiseBoundaryStep) {
    TestMesh m;
    MeshNode* g[3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) g[j][i] = m.node(i, j);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) m.element({g[j][i], g[j][i + 1], g[j + 1][i + 1], g[j + 1][i]});
    EXPECT_FALSE(meIsBoundaryNode(g[1][1]));
    EXPECT_EQ(meGetNextBoundaryNode(g[1][1]), nullptr);
    EXPECT_TRUE(meIsBoundaryNode(g[0][1]));
    EXPECT_EQ(meGetNextBoundaryNode(g[0][1]), g[0][2]);
    EXPECT_EQ(meGetNextBoundaryNode(g[2][2]), g[2][1]);
    // Stepping back along the boundary from the bottom edge of the first
    // element (its sub-triangle 0, edge 0 from (0,0) to (1,0)) reaches the
    // edge that ends at (0,0): the left side, from (0,1).
    Element* first = g[0][0]->elementLinks->element;
    SubTriangle s{first, 0};
    int edge = 0;
    meStepToPreviousBoundaryEdge(&s, &edge);
    int centre = 0;
    EXPECT_EQ(elGetSubTriangleNode(s.element, s.index, edge, &centre), g[1][0]);
    EXPECT_EQ(elGetSubTriangleNode(s.element, s.index, (edge + 1) % 3, &centre), g[0][0]);
    // Four steps walk the boundary clockwise round one corner after another.
    for (int k = 0; k < 3; ++k) meStepToPreviousBoundaryEdge(&s, &edge);
    EXPECT_EQ(elGetSubTriangleNode(s.element, s.index, edge, &centre), g[2][2]);
}

TEST(PlaneTests, ToleranceOfAThousandth) {
    const Mpoint3 a{0, 0, 0}, b{10, 0, 0}, c{5, 5, 0};
    struct Case {
        Mpoint3 p;
        bool onLine, sameSide;
    };
    const Case cases[] = {
        {{5, 0.0009, 0}, true, true},  {{5, -0.0009, 0}, true, true},  {{5, -0.002, 0}, false, false},
        {{5, 3, 0}, false, true},      {{20, 0, 0}, true, true},       {{5, -3, 0}, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(meIsPointOnLine(a, b, k.p), k.onLine) << k.p.x << " " << k.p.y;
        EXPECT_EQ(meIsOnSameSide(a, b, c, k.p), k.sameSide) << k.p.x << " " << k.p.y;
    }
    // a and b closer than the tolerance: the test is whether p equals a.
    EXPECT_TRUE(meIsOnSameSide(a, Mpoint3{0.0005, 0, 0}, c, a));
    EXPECT_FALSE(meIsOnSameSide(a, Mpoint3{0.0005, 0, 0}, c, Mpoint3{0, 1, 0}));
    EXPECT_TRUE(meArePointsCollinear(a, Mpoint3{4, 0.0005, 0}, b));
    EXPECT_TRUE(meIsLeftTurn(a, Mpoint3{2, 0, 0}, Mpoint3{3, 0, 0}));   // beyond p2
    EXPECT_FALSE(meIsLeftTurn(a, Mpoint3{2, 0, 0}, Mpoint3{1, 0, 0}));  // between
    EXPECT_TRUE(meIsLeftTurn(a, b, c));
    EXPECT_FALSE(meIsLeftTurn(a, c, b));
    const Mpoint3 m = meComputeMidpoint(a, Mpoint3{2, 4, 6});
    EXPECT_EQ(m.z, 3);

    struct Segments {
        Mpoint3 p1, p2, p3, p4;
        bool hit;
    };
    const Segments segs[] = {
        {{0, 0, 0}, {2, 2, 2}, {0, 2, 0}, {2, 0, 4}, true},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, true},          // touching at an end
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0.00005, 0}, false},  // nearly parallel, overlapping
        {{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false},
    };
    for (const Segments& s : segs) {
        double x = 0, y = 0, z1 = 0, z2 = 0;
        int hit = -1;
        meIntersectSegments(s.p1, s.p2, s.p3, s.p4, &x, &y, &z1, &z2, &hit);
        EXPECT_EQ(hit != 0, s.hit);
    }
    double x = 0, y = 0, z1 = 0, z2 = 0;
    int hit = 0;
    meIntersectSegments(segs[0].p1, segs[0].p2, segs[0].p3, segs[0].p4, &x, &y, &z1, &z2, &hit);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(z1, 1.0);
    EXPECT_DOUBLE_EQ(z2, 2.0);
}

TEST(Location, EdgesTheBoundaryBandAndTheRememberedHit) {
    TestMesh m;
    MeshNode* a = m.node(0, 0, 0);
    MeshNode* b = m.node(1, 0, 1);
    MeshNode* c = m.node(1, 1, 2);
    MeshNode* d = m.node(0, 1, 1);
    Element* lower = m.element({a, b, c});
    Element* upper = m.element({a, c, d});
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    struct Case {
        double x, y;
        bool found;
    };
    const Case cases[] = {{0.5, 0.5, true},  {0.3, 0.1, true},   {0.5, -0.0009, true}, {0.5, -0.002, false},
                          {1.0009, 0.5, true}, {5, 5, false},     {0.2, 0.9, true}};
    for (const Case& k : cases) {
        SubTriangle s{};
        int notFound = -1;
        meFindElementContainingPoint(&m.elements, &s, k.x, k.y, &notFound);
        EXPECT_EQ(notFound == 0, k.found) << k.x << " " << k.y;
        if (k.found) {
            EXPECT_TRUE(elIsPointInSubTriangle(s, k.x, k.y));
        }
    }
    // The diagonal is in both; the walk's first reach answers.
    SubTriangle s{};
    int notFound = 1;
    meFindElementContainingPoint(&m.elements, &s, 0.5, 0.5, &notFound);
    EXPECT_TRUE(s.element == lower || s.element == upper);
    // Outside with nothing remembered: the scan finds nothing and remembers
    // nothing.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    meFindElementContainingPoint(&m.elements, &s, 7, 7, &notFound);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(meLastHitSubTriangle.element, nullptr);
    // Interpolation planes through the corners.
    EXPECT_NEAR(elEvaluateZInSubTriangle(SubTriangle{lower, 0}, 0.75, 0.25), 0.75 + 0.25, 1e-12);
    double A, B, C, D;
    a->value = 0;
    b->value = 10;
    c->value = 20;
    elInterpolateScalarInSubTriangle(SubTriangle{lower, 0}, &A, &B, &C, &D);
    EXPECT_NEAR(-(A / C) * 1 - (B / C) * 0.5 - D / C, 15.0, 1e-12);
    int nearest = -1;
    elFindNearestElementNode(0.9, 0.8, upper, &nearest);
    EXPECT_EQ(nearest, 1);
    // An empty list answers at once.
    TestMesh empty;
    int outside = 0;
    meWalkToPoint(&empty.elements, &s, 0, 0, &outside);
    EXPECT_EQ(outside, 1);
    meFindElementContainingPoint(&empty.elements, &s, 0, 0, &notFound);
    EXPECT_EQ(notFound, 1);
}

TEST(Location, WalkThenScanFindsWhatTheScanFindsOnAMixedMesh) {
    MixedMesh mesh(12);
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> coordinate(-1.0, 13.0);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    int inside = 0, walked = 0;
    for (int i = 0; i < 10000; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        const SubTriangle expected = scan(&mesh.m.elements, x, y);
        SubTriangle walk = meLastHitSubTriangle;
        int outside = 0;
        meWalkToPoint(&mesh.m.elements, &walk, x, y, &outside);
        if (!outside) {
            ++walked;
            ASSERT_TRUE(elIsPointInSubTriangle(walk, x, y)) << x << " " << y;
        }
        SubTriangle found{};
        int notFound = -1;
        meFindElementContainingPoint(&mesh.m.elements, &found, x, y, &notFound);
        ASSERT_EQ(notFound == 0, expected.element != nullptr) << x << " " << y;
        if (!notFound) {
            ++inside;
            ASSERT_TRUE(elIsPointInSubTriangle(found, x, y));
            meLastHitSubTriangle = found;  // as the cursor read-out does
        }
    }
    // Points fall inside and outside, and walks arrive as well as stop at
    // the edges where linear and quadratic elements do not conform.
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, 10000);
    EXPECT_GT(walked, 0);
    EXPECT_LT(walked, inside);
}

// The walk finds each neighbour through the element chains of the edge's
// nodes: short chains on the rim, one of every element at a wide fan's
// centre. Every walk inside a conforming fan arrives.
TEST(Location, WalksAcrossFansOfFewAndOfManyTriangles) {
    for (const int spokes : {6, 23, 64}) {
        SCOPED_TRACE(spokes);
        TestMesh m;
        MeshNode* centre = m.node(0, 0);
        std::vector<MeshNode*> rim;
        for (int k = 0; k < spokes; ++k) {
            const double angle = 2 * M_PI * k / spokes;
            rim.push_back(m.node(10 * std::cos(angle), 10 * std::sin(angle)));
        }
        for (int k = 0; k < spokes; ++k) m.element({centre, rim[k], rim[(k + 1) % spokes]});
        std::mt19937 random(7);
        std::uniform_real_distribution<double> radius(0.5, 8.5), turn(0.0, 2 * M_PI);
        SubTriangle walk{nullptr, 0};
        for (int i = 0; i < 200; ++i) {
            const double r = radius(random), a = turn(random);
            const double x = r * std::cos(a), y = r * std::sin(a);
            int outside = -1;
            meWalkToPoint(&m.elements, &walk, x, y, &outside);
            ASSERT_EQ(outside, 0) << x << " " << y;
            ASSERT_TRUE(elIsPointInSubTriangle(walk, x, y)) << x << " " << y;
        }
    }
}

TEST(Location, AWalkThatNeverArrivesFallsBackToTheScan) {
    // A fold: two triangles hold the edge a-b in opposite directions with
    // their third corners on the same side, so a point below the edge sends
    // the walk from each to the other for ever.
    TestMesh m;
    Element* far = m.element({m.node(5, -6), m.node(6, -6), m.node(5, -5)});
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    m.element({a, b, m.node(0, 1)});
    m.element({b, a, m.node(0.5, 0.2)});
    SubTriangle walk{nullptr, 0};
    int outside = 0;
    meWalkToPoint(&m.elements, &walk, 5.2, -5.8, &outside);
    EXPECT_EQ(outside, 1);
    SubTriangle s{nullptr, 0};
    int notFound = 1;
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    meFindElementContainingPoint(&m.elements, &s, 5.2, -5.8, &notFound);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(s.element, far);
    EXPECT_EQ(meLastHitSubTriangle.element, far);
}

TEST(Picking, TheNearestWithinEightPixelsUnlessAnotherIsInFront) {
    struct Case {
        double firstX, firstZ;    // created first (later in chain order)
        double secondX, secondZ;  // created second (met first)
        int expected;             // 1 first, 2 second
    };
    // Screen: 10 pixels a unit, picked at world (1, 1).
    const Case cases[] = {
        {1.0, 5.0, 1.2, 0.0, 1},   // nearer and in front replaces
        {1.0, 0.0, 1.2, 5.0, 2},   // nearer but behind: the front one stays
        {1.05, 5.0, 1.0, 0.0, 1},  // within the slack and in front
        {1.5, 9.0, 1.0, 0.0, 2},   // in front but farther than the slack allows
        {1.9, 9.0, 1.0, 0.0, 2},   // outside the box
    };
    vwView.xScale = 10.0;
    vwView.xOffset = 0.0;
    vwView.yScale = -10.0;
    vwView.yOffset = 100.0;
    vwView.planView = 1;
    for (const Case& k : cases) {
        TestMesh m;
        MeshNode* first = m.node(k.firstX, 1.0, k.firstZ);
        MeshNode* second = m.node(k.secondX, 1.0, k.secondZ);
        Element* e = m.element({first, second, m.node(0, 0, 0)});
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        MeshNode* picked = nullptr;
        int found = 0;
        meFindNodeNearScreenPoint(10.0, 90.0, &picked, &m.nodes, &found);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(picked, k.expected == 1 ? first : second) << k.firstX << " " << k.secondX;
        EXPECT_EQ(meLastHitSubTriangle.element, e);
    }
    TestMesh m;
    MeshNode* hidden = m.node(1, 1, 0);
    hidden->visible = 0;
    MeshNode* picked = reinterpret_cast<MeshNode*>(1);
    int found = 1;
    meFindNodeNearScreenPoint(10.0, 90.0, &picked, &m.nodes, &found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(picked, nullptr);
}
