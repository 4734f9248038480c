#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "datasetfile.h"
#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "gridbuilder.h"
#include "tinbuilder.h"
#include "viewsetup.h"
#include "ui/common/cell_picking.h"
#include "data/tin/vertex_geometry.h"

namespace {

// A 2 x 2 grid of unit squares, each split into two clockwise triangles;
// z = x + 2 y and value = x y at the vertices.
class SmallTin : public ::testing::Test {
protected:
    SmallTin() {
        gmTolerance = 1e-9;
        gmLastTriangle = nullptr;
        tin_.grid(2);
    }
    ~SmallTin() override { gmLastTriangle = nullptr; }
    TriangleList* triangles() { return tin_.triangles(); }
    VertexList* vertices() { return tin_.vertices(); }
    TinTriangle* at(int index) {
        TinTriangle* t = triangles()->first;
        while (index-- > 0) t = t->next;
        return t;
    }
    TinBuilder tin_;
};

TEST_F(SmallTin, TrianglesAreClockwise) {
    for (TinTriangle* t = triangles()->first; t; t = t->next) EXPECT_GT(gmComputeTriangleArea2D(t), 0);
    EXPECT_EQ(triangles()->count, 8);
}

TEST_F(SmallTin, WalkAndLinearSearchFindATriangleHoldingThePoint) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(0.0, 2.0);
    for (int n = 0; n < 300; ++n) {
        // Every tenth point on a grid line, where two triangles hold it.
        const double px = n % 10 == 0 ? 1.0 : coordinate(random), py = coordinate(random);
        for (int start = 0; start < 8; ++start) {
            TinTriangle* t = at(start);
            std::uint8_t failed = 9;
            gmWalkToTriangleContainingPoint(triangles(), &t, px, py, &failed);
            ASSERT_EQ(failed, 0) << px << "," << py;
            ASSERT_TRUE(gmPointInTriangle2D(t, px, py));
            TinTriangle* located = at(start);
            gmLocateTriangle2D(triangles(), &located, px, py, &failed);
            EXPECT_EQ(located, t);
        }
        TinTriangle* found = nullptr;
        std::uint8_t notFound = 9;
        gmFindTriangleContainingPoint(triangles(), &found, px, py, &notFound);
        ASSERT_EQ(notFound, 0);
        EXPECT_TRUE(gmPointInTriangle2D(found, px, py));
    }
}

TEST_F(SmallTin, APointOutsideTheHullIsNotFound) {
    TinTriangle* t = nullptr;
    std::uint8_t failed = 0;
    gmWalkToTriangleContainingPoint(triangles(), &t, 3, 1, &failed);
    EXPECT_EQ(failed, 1);
    ASSERT_NE(t, nullptr);  // the hull triangle where the walk left
    int edge = -1;
    for (int k = 0; k < 3; ++k)
        if (!trGetAdjacentTriangle(t, k)) edge = k;
    EXPECT_GE(edge, 0);
    t = nullptr;
    gmLocateTriangle2D(triangles(), &t, 3, 1, &failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(t, nullptr);
    TinVertex* nearest = nullptr;
    gmFindNearestVertex(vertices(), triangles(), 3, 1.2, &nearest);
    EXPECT_EQ(nearest->x, 2);
    EXPECT_EQ(nearest->y, 1);
    EXPECT_EQ(gmLastTriangle, nullptr);
}

TEST_F(SmallTin, EmptyListsFailAtOnce) {
    TriangleList empty = {0, nullptr};
    TinTriangle* t = at(0);
    std::uint8_t failed = 0;
    gmWalkToTriangleContainingPoint(&empty, &t, 0.5, 0.5, &failed);
    EXPECT_EQ(failed, 1);
    failed = 0;
    gmLocateTriangle2D(&empty, &t, 0.5, 0.5, &failed);
    EXPECT_EQ(failed, 1);
}

TEST_F(SmallTin, NearestVertexWalksFromTheSharedHintAndUpdatesIt) {
    TinVertex* nearest = nullptr;
    gmFindNearestVertex(vertices(), triangles(), 1.9, 0.2, &nearest);
    EXPECT_EQ(nearest->x, 2);
    EXPECT_EQ(nearest->y, 0);
    ASSERT_NE(gmLastTriangle, nullptr);
    EXPECT_TRUE(gmPointInTriangle2D(gmLastTriangle, 1.9, 0.2));
    gmFindNearestVertex(vertices(), triangles(), 0.3, 1.6, &nearest);
    EXPECT_EQ(nearest->x, 0);
    EXPECT_EQ(nearest->y, 2);
    EXPECT_TRUE(gmPointInTriangle2D(gmLastTriangle, 0.3, 1.6));
    // Deleting the hinted triangle clears the hint.
    TinTriangle* hinted = gmLastTriangle;
    for (int k = 0; k < 3; ++k) vrRemoveTriangleFromVertex(hinted->corners[k], hinted, k);
    trDeleteTriangle(triangles(), &hinted);
    EXPECT_EQ(gmLastTriangle, nullptr);
}

TEST_F(SmallTin, TiesGoToTheFirstVertexOrTheLowerCorner) {
    TinVertex* nearest = nullptr;
    // Half-way between (0, 0) and (1, 0): the first in list order.
    gmFindNearestListVertex(vertices(), 0.5, -5, &nearest);
    EXPECT_EQ(nearest, vertices()->first);
    TinTriangle* t = at(0);
    const double mx = (t->corners[0]->x + t->corners[1]->x) / 2, my = (t->corners[0]->y + t->corners[1]->y) / 2;
    EXPECT_EQ(gmFindNearestCorner(t, mx, my), t->corners[0]);
    EXPECT_EQ(gmFindNearestCorner(nullptr, 0, 0), nullptr);
    VertexList empty{};
    gmFindNearestListVertex(&empty, 0, 0, &nearest);
    EXPECT_EQ(nearest, nullptr);
}

TEST_F(SmallTin, HullEdgesAreWalkedRoundInBothDirections) {
    int edge = -1;
    TinTriangle* start = gmFindBoundaryTriangle(triangles(), &edge);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(trGetAdjacentTriangle(start, edge), nullptr);
    TinTriangle* t = start;
    int k = edge;
    std::set<TinVertex*> hull;
    for (int step = 0; step < 8; ++step) {
        TinTriangle* before = t;
        const int beforeEdge = k;
        TinVertex* end = t->corners[trNextIndex(k)];
        ASSERT_TRUE(gmGetNextBoundaryEdge(&t, &k));
        EXPECT_EQ(trGetAdjacentTriangle(t, k), nullptr);
        EXPECT_EQ(t->corners[k], end);  // starts where the last one ended
        hull.insert(end);
        TinTriangle* back = t;
        int backEdge = k;
        ASSERT_TRUE(gmGetPreviousBoundaryEdge(&back, &backEdge));
        EXPECT_EQ(back, before);
        EXPECT_EQ(backEdge, beforeEdge);
    }
    EXPECT_EQ(t, start);
    EXPECT_EQ(k, edge);
    EXPECT_EQ(hull.size(), 8u);
}

TEST_F(SmallTin, NearestHullEdgeFacingAnOutsidePoint) {
    TinTriangle* t = nullptr;
    int edge = -1;
    gmFindNearestBoundaryEdge(triangles(), 0.5, -1, &t, &edge);
    ASSERT_NE(t, nullptr);
    const TinVertex* a = t->corners[edge];
    const TinVertex* b = t->corners[trNextIndex(edge)];
    EXPECT_EQ(a->y, 0);
    EXPECT_EQ(b->y, 0);
    EXPECT_EQ(std::fmin(a->x, b->x), 0);
    EXPECT_EQ(std::fmax(a->x, b->x), 1);
    TinTriangle* untouched = reinterpret_cast<TinTriangle*>(this);
    int untouchedEdge = 7;
    gmFindNearestBoundaryEdge(triangles(), 1, 1, &untouched, &untouchedEdge);
    EXPECT_EQ(untouchedEdge, 7);
}

TEST_F(SmallTin, PlanesThroughTheCorners) {
    for (TinTriangle* t = triangles()->first; t; t = t->next) {
        double a, b, c, d;
        gmComputeTrianglePlane(t, &a, &b, &c, &d);
        EXPECT_GT(c, 0);  // clockwise triangles
        for (double px : {0.3, 1.7})
            for (double py : {0.2, 1.1}) EXPECT_NEAR(-(a * px + b * py + d) / c, px + 2 * py, 1e-12);
        gmComputeTriangleValuePlane(t, &a, &b, &c, &d);
        for (int k = 0; k < 3; ++k) {
            const TinVertex* v = t->corners[k];
            EXPECT_NEAR(a * v->x + b * v->y + c * v->value + d, 0.0, 1e-12);
        }
    }
}

TEST_F(SmallTin, ZRangeAndFlatValues) {
    double largest = -1, smallest = -1;
    gmGetVertexListZRange(vertices(), &largest, &smallest);
    EXPECT_EQ(largest, 6);
    EXPECT_EQ(smallest, 0);
    VertexList empty{};
    gmGetVertexListZRange(&empty, &largest, &smallest);
    EXPECT_EQ(largest, 0);
    EXPECT_EQ(smallest, 0);

    gmZTolerance = 0.5;
    EXPECT_TRUE(gmTriangleValuesEqual(nullptr));
    TinTriangle* t = at(0);
    t->corners[0]->value = 1.0f;
    t->corners[1]->value = 1.25f;
    t->corners[2]->value = 1.4f;
    EXPECT_TRUE(gmTriangleValuesEqual(t));
    t->corners[2]->value = 1.5f;
    EXPECT_FALSE(gmTriangleValuesEqual(t));
    gmZTolerance = 1e-10;
}

TEST(TinSwap, TheDiagonalOfAConvexQuadrilateralSwaps) {
    TinBuilder tin;
    TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(1, 0), *c = tin.vertex(1, 1), *d = tin.vertex(0, 1);
    TinTriangle* lower = tin.triangle(a, c, b);
    TinTriangle* upper = tin.triangle(a, d, c);
    std::uint8_t notSwapped = 9;
    gmSwapTriangleEdge(lower, upper, &notSwapped);
    EXPECT_EQ(notSwapped, 0);
    // Both now hold the diagonal b-d, keep clockwise corners and see each other.
    for (TinTriangle* t : {lower, upper}) {
        EXPECT_GT(gmComputeTriangleArea2D(t), 0);
        EXPECT_GE(trGetVertexIndex(t, b), 0);
        EXPECT_GE(trGetVertexIndex(t, d), 0);
    }
    EXPECT_EQ(trGetEdgeIndexToNeighbor(lower, upper) >= 0, true);
    EXPECT_EQ(trGetEdgeIndexToNeighbor(upper, lower) >= 0, true);
    // Every corner's chain lists exactly the triangles that have it.
    for (TinVertex* v : {a, b, c, d}) {
        int listed = 0;
        for (TriangleCornerLink* link = v->triangles; link; link = link->next) {
            EXPECT_GE(trGetVertexIndex(link->triangle, v), 0);
            ++listed;
        }
        EXPECT_EQ(listed, (trGetVertexIndex(lower, v) >= 0) + (trGetVertexIndex(upper, v) >= 0));
    }
    // And back again.
    gmSwapTriangleEdge(lower, upper, &notSwapped);
    EXPECT_EQ(notSwapped, 0);
    EXPECT_GE(trGetVertexIndex(lower, a), 0);
    EXPECT_GE(trGetVertexIndex(lower, c), 0);
}

TEST(TinSwap, NonConvexOrFlatQuadrilateralsStay) {
    gmTolerance = 1e-6;
    const struct {
        const char* name;
        double dx, dy;  // position of the fourth corner
    } cases[] = {{"non-convex", -1, -0.5}, {"three corners collinear", -1, 0}, {"nearly collinear", -1, 5e-7}};
    for (const auto& c : cases) {
        TinBuilder tin;
        TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(1, 0), *top = tin.vertex(1, 1), *d = tin.vertex(c.dx, c.dy);
        TinTriangle* first = tin.triangle(a, top, b);
        TinTriangle* second = tin.triangle(a, d, top);
        std::uint8_t notSwapped = 0;
        gmSwapTriangleEdge(first, second, &notSwapped);
        EXPECT_EQ(notSwapped, 1) << c.name;
        EXPECT_EQ(first->corners[1], top);
        EXPECT_EQ(second->corners[1], d);
    }
    gmTolerance = 1e-9;
}

// Two triangles folded onto each other: each sends the walk back to the
// other. The walk gives up and the linear search finds the point elsewhere.
TEST(TinWalk, ACorruptTriangulationDoesNotTrapTheWalk) {
    TinBuilder tin;
    TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(1, 0), *c = tin.vertex(0.5, 1), *d = tin.vertex(0.5, 2);
    TinVertex *e = tin.vertex(0.4, -0.6), *f = tin.vertex(0.5, -0.4), *g = tin.vertex(0.6, -0.6);
    TinTriangle* elsewhere = tin.triangle(e, f, g);
    TinTriangle* inverted = tin.triangle(a, b, d);  // counter-clockwise: corrupt
    TinTriangle* t1 = tin.triangle(a, c, b);
    ASSERT_EQ(trGetAdjacentTriangle(t1, 2), inverted);
    ASSERT_EQ(trGetAdjacentTriangle(inverted, 0), t1);
    TinTriangle* t = t1;
    std::uint8_t failed = 0;
    gmWalkToTriangleContainingPoint(tin.triangles(), &t, 0.5, -0.5, &failed);
    EXPECT_EQ(failed, 1);
    t = t1;
    gmLocateTriangle2D(tin.triangles(), &t, 0.5, -0.5, &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(t, elsewhere);
}

// Asked to walk the hull from an edge that is no hull edge, round an
// interior vertex whose fan closes, the hull walks report it instead of
// turning for ever.
TEST_F(SmallTin, HullWalksRoundAClosedFanGiveUp) {
    for (TinTriangle* t = triangles()->first; t; t = t->next) {
        const int centre = [&] {
            for (int k = 0; k < 3; ++k)
                if (t->corners[k]->x == 1 && t->corners[k]->y == 1) return k;
            return -1;
        }();
        if (centre < 0) continue;
        TinTriangle* walked = t;
        int edge = trPrevIndex(centre);  // ends at the centre
        EXPECT_FALSE(gmGetNextBoundaryEdge(&walked, &edge));
        EXPECT_EQ(walked, t);
        EXPECT_EQ(edge, trPrevIndex(centre));
        edge = centre;  // starts at the centre
        EXPECT_FALSE(gmGetPreviousBoundaryEdge(&walked, &edge));
        EXPECT_EQ(walked, t);
        EXPECT_EQ(edge, centre);
    }
}

// One 10 x 10 cell of the 2D grid in plan, split into four triangles about
// its centre; screen y = 100 - world y.
class CellPlanes : public ::testing::Test {
protected:
    CellPlanes() : grid_(false, -2, 1, 0, {0, 10}, {0, 10}, {}), view_(0, 90) {
        view_.mapping(1, 0, -1, 100);
        // Corners (i, j), (i+1, j), (i+1, j+1), (i, j+1) lie at (0, 10),
        // (0, 0), (10, 0), (10, 10).
        int ids[4];
        gdGet2DGridCellNodeIds(1, ids);
        for (int k = 0; k < 4; ++k) corner_[k] = ids[k];
    }
    double height(double a, double b, double c, double d, double x, double y) { return -(a * x + b * y + d) / c; }
    GridBuilder grid_;
    ViewSetup view_;
    int corner_[4];
};

TEST_F(CellPlanes, TheCentreTriangleUnderTheCursorGivesThePlane) {
    std::vector<double> elevations(4, 0.0);
    elevations[static_cast<std::size_t>(corner_[0] - 1)] = 4.0;  // centre: 1
    grid_.elevations(elevations);
    double a, b, c, d;
    const struct {
        double x, y;
        double atCorner0;  // the plane's height at corner (0, 10)
    } cases[] = {
        {1, 5, 4},   // left triangle: holds corner 0
        {2, 2, 4},   // on the line between the left and the bottom triangle: the left one
        {5, 1, 2},   // bottom triangle: through (0, 0, 0), (10, 0, 0) and the centre (5, 5, 1)
        {5, 9, 4},   // top triangle: holds corner 0
    };
    for (const auto& cs : cases) {
        ASSERT_EQ(gmGetCellTrianglePlane(grid_.cell(1), &a, &b, &c, &d, static_cast<int>(cs.x),
                                         static_cast<int>(100 - cs.y)),
                  1);
        EXPECT_NEAR(height(a, b, c, d, 0, 10), cs.atCorner0, 1e-12) << cs.x << "," << cs.y;
        EXPECT_NEAR(height(a, b, c, d, 5, 5), 1.0, 1e-12);
    }
    a = b = c = d = 123;
    EXPECT_EQ(gmGetCellTrianglePlane(grid_.cell(1), &a, &b, &c, &d, 50, 50), 0);
    EXPECT_EQ(a, 123);
}

TEST_F(CellPlanes, DataPlanesTakeNodeValuesOrTheCellsOwnValue) {
    grid_.node(corner_[2])->value = 8.0f;  // corner (10, 0)
    double a, b, c, d;
    // Mesh-centred: the centre takes the mean of the corners, 2.
    ASSERT_EQ(gmGetCellTriangleDataPlane(grid_.cell(1), &a, &b, &c, &d, 5, 99), 1);
    EXPECT_NEAR(height(a, b, c, d, 10, 0), 8.0, 1e-12);
    EXPECT_NEAR(height(a, b, c, d, 5, 5), 2.0, 1e-12);

    // Cell-centred: the centre value is the cell's own, read from its data set.
    grid_.header().type = 1;
    EXPECT_EQ(gmGetCellTriangleDataPlane(grid_.cell(1), &a, &b, &c, &d, 5, 99), 0);  // no data set yet
    DataSetFileWriter writer;
    writer.header3000(4);
    const long offset = writer.step3000(0.0f, {7.0f}, {});
    const std::string path = scratchPath("cellplane.bin");
    ASSERT_TRUE(writer.save(path));
    DataSetTimeStep step{};
    step.fileOffset = offset;
    DataSet dataSet{};
    dataSet.fileName = path;
    dataSet.activeTimeStep = &step;
    grid_.header().scalarDataSets.active = &dataSet;
    ASSERT_EQ(gmGetCellTriangleDataPlane(grid_.cell(1), &a, &b, &c, &d, 5, 99), 1);
    EXPECT_NEAR(height(a, b, c, d, 5, 5), 7.0, 1e-12);
    EXPECT_NEAR(height(a, b, c, d, 0, 0), 0.0, 1e-12);
    std::remove(path.c_str());
}

}  // namespace
