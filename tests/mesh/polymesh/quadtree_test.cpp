// The first stage of the adaptive mesher: the foreground mesh, the cells of
// the quad-tree and the nodes they put in, the cell classifier, the test
// for points on polyline lines and the node search.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/parallel.h"
#include "polymesh_fixture.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace quadtree_test {
namespace {

using polymeshtest::addLoop;
using polymeshtest::addPolyline;
using P3 = std::array<double, 3>;
using Place = std::pair<double, double>;

class Quadtree : public polymeshtest::WithPolylines {
protected:
    void SetUp() override {
        polymeshtest::WithPolylines::SetUp();
        myConnectMeshGeneration();
        options_ = mesh2DOptions;
    }
    void TearDown() override {
        mesh2DOptions = options_;
        polymeshtest::WithPolylines::TearDown();
    }
    // Every point of every loop gets the same size.
    static void everySize(double size) {
        for (Polystruct* p = myLoopList; p; p = p->next)
            for (int i = 0; i < p->count; ++i) p->points[i].size = size;
        mySmallestSize = size;
        myiPointsChanged();
    }
    static std::set<Place> places() {
        std::set<Place> out;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) out.insert({n->x, n->y});
        return out;
    }
    Mesh2DEditOptions options_;
};

TEST_F(Quadtree, TheForegroundCoversTheLoopsAndATenthMore) {
    addLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    addPolyline(&myBreaklineList, {{-50, -50, 0}, {50, 50, 0}});  // breaklines do not count
    mesh2DOptions.defaultZ = 7.5;
    ASSERT_TRUE(myiMakeForegroundGrid());
    EXPECT_EQ((std::vector<double>{myXmin, myXmax, myYmin, myYmax}), (std::vector<double>{-1, 11, -1, 11}));
    EXPECT_EQ(places(), (std::set<Place>{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}));
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->z, 7.5);
    int triangles = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        ++triangles;
        EXPECT_EQ(e->nodeCount, 3);
        EXPECT_EQ(e->material, myiDefaultMaterial());
    }
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
    EXPECT_EQ(polymeshtest::meshFaults(), "");
}

// A size that splits each top cell once: the cells' four edge midpoints and
// centres tell how the extents were cut.
TEST_F(Quadtree, TheExtentsAreCutIntoARowOrAColumnOfCells) {
    struct Case {
        const char* what;
        double width, height;
        std::set<Place> added;
    };
    const Case cases[] = {
        {"square: one cell", 10, 10, {{-1, 5}, {5, 11}, {11, 5}, {5, -1}, {5, 5}}},
        {"twice as high: two cells stacked",
         10,
         20,
         {{-1, 4}, {5, 10}, {11, 4}, {5, -2}, {5, 4}, {-1, 16}, {5, 22}, {11, 16}, {5, 16}}},
        {"2.5 times as high: still two",
         10,
         25,
         {{-1, 5}, {5, 12.5}, {11, 5}, {5, -2.5}, {5, 5}, {-1, 20}, {5, 27.5}, {11, 20}, {5, 20}}},
        {"twice as wide: two cells side by side",
         20,
         10,
         {{-2, 5}, {4, 11}, {10, 5}, {4, -1}, {4, 5}, {16, 11}, {22, 5}, {16, -1}, {16, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polymeshtest::clearMesh();
        addLoop({{0, 0, 0}, {c.width, 0, 0}, {c.width, c.height, 0}, {0, c.height, 0}});
        ASSERT_TRUE(myiCheckPolygonNesting());
        everySize(6.0);  // 2.17 x 36 = 78: below a top cell's area, above a quadrant's
        ASSERT_TRUE(myiMakeForegroundGrid());
        const std::set<Place> corners = places();
        myiFillByQuadtree();
        std::set<Place> added;
        for (const Place& p : places())
            if (!corners.count(p)) added.insert(p);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
    }
}

// A loop with a notch whose vertical edge lies on x = 5 (or a little off
// it): points on that edge's line are not put in, whether inside the loop
// or outside it.
TEST_F(Quadtree, PointsOnTheLineOfAPolylineEdgeAreSkipped) {
    struct Case {
        const char* what;
        double notchX;
        std::set<Place> added;
    };
    const std::set<Place> all = {{-1, 5}, {5, 11}, {11, 5}, {5, -1}, {5, 5}};
    const Case cases[] = {
        {"on the line", 5.0, {{-1, 5}, {11, 5}}},
        {"within the tolerance", 5.0009, {{-1, 5}, {11, 5}}},
        {"beyond it", 5.002, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polymeshtest::clearMesh();
        addLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {c.notchX, 10, 0}, {c.notchX, 6, 0}, {0, 6, 0}});
        ASSERT_TRUE(myiCheckPolygonNesting());
        everySize(6.0);
        ASSERT_TRUE(myiMakeForegroundGrid());
        const std::set<Place> corners = places();
        myiFillByQuadtree();
        std::set<Place> added;
        for (const Place& p : places())
            if (!corners.count(p)) added.insert(p);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(myiIsOnPolystructLine(5.0, -1000.0), c.added != all) << "the line is unbounded";
    }
}

TEST_F(Quadtree, OutcodesAndCellClasses) {
    struct Code {
        double x, y;
        int code;
    };
    const Code codes[] = {{5, 5, 0}, {-1, 5, 8}, {11, 5, 4}, {5, -1, 2}, {5, 11, 1}, {-1, -1, 10}, {11, 11, 5}, {0, 10, 0}};
    for (const Code& c : codes) EXPECT_EQ(myiOutcode(c.x, c.y, 0, 10, 0, 10), c.code) << c.x << ", " << c.y;

    // An outer boundary with a hole, and a second outer boundary apart; the
    // hole first in the list, the far boundary last.
    addLoop({{200, 0, 0}, {300, 0, 0}, {300, 100, 0}, {200, 100, 0}});
    addLoop({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    addLoop({{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}});
    ASSERT_TRUE(myiCheckPolygonNesting());
    struct Cell {
        const char* what;
        double x0, x1, y0, y1;
        int kind;
    };
    const Cell cells[] = {
        {"across an edge", 90, 110, 10, 20, 2},
        {"a box round the whole hole", 30, 70, 30, 70, 2},
        {"inside the first boundary", 10, 20, 10, 20, 1},
        {"inside the hole: refined, its nodes go with the hole's elements", 45, 55, 45, 55, 1},
        {"inside the boundary apart", 250, 260, 50, 60, 1},
        {"between the boundaries", 150, 160, 50, 60, 0},
        {"beyond everything", -50, -40, -50, -40, 0},
    };
    for (const Cell& c : cells) EXPECT_EQ(myiClassifyCell(c.x0, c.x1, c.y0, c.y1), c.kind) << c.what;
}

TEST_F(Quadtree, FindOrCreateNode) {
    MeshNode* a = polymeshtest::node(0, 0);
    MeshNode* b = polymeshtest::node(10, 0);
    MeshNode* c = polymeshtest::node(0, 10);
    Element* t = polymeshtest::element({a, b, c});
    struct Case {
        const char* what;
        double x, y;
        MeshNode* existing;
        Element* containing;
    };
    const Case cases[] = {
        {"a corner", 10, 0, b, nullptr},
        {"a corner within the tolerance", 1e-10, 10, c, nullptr},
        {"inside", 2, 3, nullptr, t},
        {"outside", 20, 20, nullptr, nullptr},
        {"outside, at no node", -5, 0, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        bool existing = false;
        Element* containing = reinterpret_cast<Element*>(&existing);
        MeshNode* n = myiFindOrCreateNode(k.x, k.y, 4.0, &existing, &containing);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(existing, k.existing != nullptr);
        EXPECT_EQ(containing, k.containing);
        if (k.existing) {
            EXPECT_EQ(n, k.existing);
            continue;
        }
        EXPECT_EQ(n->x, k.x);
        EXPECT_EQ(n->y, k.y);
        EXPECT_EQ(n->z, 4.0);
        EXPECT_EQ(n->elementLinks, nullptr);
    }
}

// A square of side 10 with points every unit: the nodes fill it at about the
// points' spacing, none on the loop's lines, the triangulation sound.
TEST_F(Quadtree, ASquareFillsAtThePointSpacing) {
    std::vector<P3> corners;
    for (int k = 0; k < 10; ++k) corners.push_back({double(k), 0, 0});
    for (int k = 0; k < 10; ++k) corners.push_back({10, double(k), 0});
    for (int k = 0; k < 10; ++k) corners.push_back({10.0 - k, 10, 0});
    for (int k = 0; k < 10; ++k) corners.push_back({0, 10.0 - k, 0});
    addLoop(corners);
    ASSERT_TRUE(myiCheckPolygonNesting());
    myiComputePointSizes();
    ASSERT_TRUE(myiMakeForegroundGrid());
    myiFillByQuadtree();
    EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
    EXPECT_EQ(polymeshtest::meshFaults(), "");
    int inside = 0;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        EXPECT_FALSE(myiIsOnPolystructLine(n->x, n->y)) << n->x << ", " << n->y;
        if (n->x > 0 && n->x < 10 && n->y > 0 && n->y < 10) ++inside;
    }
    // Cells of 0.75 (the largest whose area 2.17 x 1 covers): 13 x 13 a side.
    EXPECT_GE(inside, 100);
    EXPECT_LE(inside, 400);
}

// The plain recursion, one cell at a time, inserting as it goes.
void refineOneByOne(int kind, double x0, double x1, double y0, double y1) {
    const double xm = (x0 + x1) / 2.0, ym = (y0 + y1) / 2.0;
    const double s = myiGetTargetSize(xm, ym);
    if (!(2.17 * s * s < (x1 - x0) * (y1 - y0))) return;
    for (const Place& t : {Place{x0, ym}, {xm, y1}, {x1, ym}, {xm, y0}, {xm, ym}}) {
        if (myiIsOnPolystructLine(t.first, t.second)) continue;
        bool existing = false;
        Element* containing = nullptr;
        MeshNode* n = myiFindOrCreateNode(t.first, t.second, 0.0, &existing, &containing);
        if (n && !existing && containing) mdInsertNodeIntoTriangulation(&me2DMesh.nodes, &me2DMesh.elements, &n, containing, 0);
    }
    const double q[4][4] = {{x0, xm, y0, ym}, {x0, xm, ym, y1}, {xm, x1, y0, ym}, {xm, x1, ym, y1}};
    for (const auto& c : q) {
        const int k = kind == 1 ? 1 : myiClassifyCell(c[0], c[1], c[2], c[3]);
        if (k) refineOneByOne(k, c[0], c[1], c[2], c[3]);
    }
}

// The tree is found (its deep subtrees on other cores) before any node goes
// in; the nodes must still go in in the plain recursion's order, which is
// the node list's order and so the order the relaxation moves them in. One
// side of the square is dense, so the tree runs seven levels deep there
// and two elsewhere.
TEST_F(Quadtree, NodesGoInInThePlainRecursionsOrderOnAnyNumberOfThreads) {
    std::vector<P3> corners;
    for (int k = 0; k < 100; ++k) corners.push_back({k * 0.1, 0, 0});
    for (int k = 0; k < 5; ++k) corners.push_back({10, k * 2.0, 0});
    for (int k = 0; k < 5; ++k) corners.push_back({10.0 - k * 2.0, 10, 0});
    for (int k = 0; k < 5; ++k) corners.push_back({0, 10.0 - k * 2.0, 0});
    mesh2DOptions.defaultZ = 0.0;
    auto fill = [&](int threads) {
        polymeshtest::clearMesh();
        addLoop(corners);
        EXPECT_TRUE(myiCheckPolygonNesting());
        myiComputePointSizes();
        EXPECT_TRUE(myiMakeForegroundGrid());
        if (threads == 0) {
            refineOneByOne(2, myXmin, myXmax, myYmin, myYmax);
        } else {
            gnSetThreadCount(threads);
            myiFillByQuadtree();
            gnSetThreadCount(0);
        }
        EXPECT_EQ(polymeshtest::meshFaults(), "");
        return polymeshtest::meshBits();
    };
    const std::vector<std::uint64_t> plain = fill(0);
    EXPECT_GT(plain.size(), 3u * 400) << "the tree is too shallow to split among threads";
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(fill(threads) == plain) << "the nodes went in in another order";
    }
}

}  // namespace
}  // namespace quadtree_test
