/*
 * Checks the bounding box helpers: overlap, merging, growing by points, point tests, and boxes of
 * triangle lists, mesh nodes, elements and grid cells, in world or view coordinates. Two pieces of
 * shared state steer the results. gmTolerance, set by the fixture, decides the overlap and point
 * tests, and the current view, set by building a ViewSetup before the call, decides the view
 * boxes. Box literals run xmin, xmax, ymin, ymax, zmin, zmax.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/bbox.h"
#include "foundation/geom2d.h"
#include "gridbuilder.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "viewsetup.h"
#include "ui/common/view_geometry.h"

namespace {

// Sets the global tolerance to 0.5, wide enough for the edge cases to use plain numbers, and puts
// 1e-9 back for the tests that follow.
class Boxes : public ::testing::Test {
protected:
    Boxes() { gmTolerance = 0.5; }
    ~Boxes() override { gmTolerance = 1e-9; }
};

// With the default tolerance of 0 the bounds must match exactly; the view boxes pass a small one.
void expectBox(const BoundingBox& box, const BoundingBox& expected, double tolerance = 0.0) {
    EXPECT_NEAR(box.xmin, expected.xmin, tolerance);
    EXPECT_NEAR(box.xmax, expected.xmax, tolerance);
    EXPECT_NEAR(box.ymin, expected.ymin, tolerance);
    EXPECT_NEAR(box.ymax, expected.ymax, tolerance);
    EXPECT_NEAR(box.zmin, expected.zmin, tolerance);
    EXPECT_NEAR(box.zmax, expected.zmax, tolerance);
}

// The comparison is strict: a gap of 0.4 (1 to 1.4) still overlaps, a gap of exactly 0.5 does not.
// One axis too far apart is enough to separate the boxes, as in the last case with 0.6 in z.
TEST_F(Boxes, OverlapAllowsLessThanTheToleranceOfGap) {
    const BoundingBox a = {0, 1, 0, 1, 0, 1};
    const struct {
        BoundingBox b;
        bool overlap;
    } cases[] = {
        {{1, 2, 0, 1, 0, 1}, true},        {{1.4, 2, 0, 1, 0, 1}, true},   {{1.5, 2, 0, 1, 0, 1}, false},
        {{0, 1, -3, -0.4, 0, 1}, true},    {{0, 1, 0, 1, -3, -0.5}, false}, {{0.2, 0.3, 0.2, 0.3, 0.2, 0.3}, true},
        {{-5, 5, -5, 5, 1.6, 2}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmBoxesOverlap(a, c.b), c.overlap) << c.b.xmin << " " << c.b.ymax << " " << c.b.zmin;
        // Swapping the boxes must not change the answer.
        EXPECT_EQ(gmBoxesOverlap(c.b, a), c.overlap);
    }
}

TEST_F(Boxes, MergeTakesTheOuterBoundsOnEachAxis) {
    const BoundingBox a = {0, 1, -2, 3, 5, 6}, b = {-1, 0.5, 0, 4, 5.5, 9};
    expectBox(gmMergeBoxes(a, a), a);
    expectBox(gmMergeBoxes(a, b), {-1, 1, -2, 4, 5, 9});
}

TEST_F(Boxes, ExtendStartsAtThePointThenGrowsAxisByAxis) {
    std::uint8_t first = 1;
    // The nines must vanish: while first is set the old contents are ignored, the box becomes the
    // point itself and the flag is cleared for the next call.
    BoundingBox box = {9, 9, 9, 9, 9, 9};
    gmExtendBox(&first, 1, 2, 3, &box);
    EXPECT_EQ(first, 0);
    expectBox(box, {1, 1, 2, 2, 3, 3});
    gmExtendBox(&first, 0, 5, 3, &box);
    expectBox(box, {0, 1, 2, 5, 3, 3});
    gmExtendBox(&first, 0.5, 3, -1, &box);
    expectBox(box, {0, 1, 2, 5, -1, 3});
}

// A point exactly 0.5 outside is out, one 0.49 outside is in. The 2D test takes no z, so z = 100
// fails only in 3D.
TEST_F(Boxes, PointsWithinTheToleranceOutsideAreInside) {
    const BoundingBox box = {0, 1, 0, 1, 0, 1};
    const struct {
        double x, y, z;
        bool in2D, in3D;
    } cases[] = {
        {0.5, 0.5, 0.5, true, true}, {1.4, 0.5, 0.5, true, true},  {1.5, 0.5, 0.5, false, false},
        {0.5, -0.5, 0.5, false, false}, {0.5, 0.5, 1.49, true, true}, {0.5, 0.5, -0.5, true, false},
        {0.5, 0.5, 100, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmPointInBox2D(c.x, c.y, box), c.in2D) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(gmPointInBox3D(c.x, c.y, c.z, box), c.in3D) << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(Boxes, BoxesOfTriangleListsInTheWorldAndInTheView) {
    std::vector<Mpoint3> verts = {{1, 2, 3}, {-4, 5, 0.5}, {2, -1, 6}};
    TriList list{};
    list.verts = verts.data();
    list.nverts = 1;
    expectBox(gmGetVertexArrayBox(&list), {1, 1, 2, 2, 3, 3});
    list.nverts = 3;
    expectBox(gmGetVertexArrayBox(&list), {-4, 2, -1, 5, 0.5, 6});
    list.nverts = 0;
    // With no points the minima stay above the maxima, an inside-out box that callers can tell
    // from a real one.
    expectBox(gmGetVertexArrayBox(&list), {1e40, -1e40, 1e40, -1e40, 1e40, -1e40});
    list.nverts = 3;
    // Front view with z magnified by 2: view x = x, view y = 2 z, depth -y.
    ViewSetup front(0, 0, 2.0);
    // The three points become (1, 6, -2), (-4, 1, -5) and (2, 12, 1) in the view, and the box
    // spans these.
    expectBox(gmGetVertexArrayViewBox(&list), {-4, 2, 1, 12, -5, 1}, 1e-6);
    EXPECT_EQ(verts[1].x, -4);  // the list's own points are not touched
    EXPECT_EQ(verts[2].z, 6);
}

TEST_F(Boxes, ViewBoxesOfMeshNodesAndElements) {
    MeshNode nodes[3] = {};
    const double xyz[3][3] = {{0, 0, 0}, {10, 2, -1}, {3, 8, 4}};
    for (int i = 0; i < 3; ++i) {
        nodes[i].x = xyz[i][0];
        nodes[i].y = xyz[i][1];
        nodes[i].z = xyz[i][2];
        nodes[i].next = i < 2 ? &nodes[i + 1] : nullptr;
    }
    NodeList list{};
    list.first = &nodes[0];
    list.count = 3;
    // The element reaches its nodes through this array, not along next, so node 0 stays out of its
    // box and x starts at 3 instead of 0.
    MeshNode* slots[2] = {&nodes[2], &nodes[1]};
    Element element{};
    element.nodeCount = 2;
    element.nodes = slots;
    ViewSetup plan(0, 90, 3.0);  // plan view: only z is scaled
    // With z times 3, the heights -1 and 4 become -3 and 12.
    expectBox(gmGet3DMeshViewBox(&list), {0, 10, 0, 8, -3, 12}, 1e-9);
    expectBox(gmGetElementViewBox(&element), {3, 10, 2, 8, -3, 12}, 1e-9);
}

TEST_F(Boxes, ViewBoxesOfThe3DGridAndItsCells) {
    // Default codes: i counts down y, j along x, k down z.
    GridBuilder grid(true, -2, 1, -3, {0, 10, 30}, {0, 5}, {0, 2, 3}, 100, 200, 50);
    ViewSetup plan(0, 90);
    // The edges are shifted by the origin: x 0 to 30 from 100, y 0 to 5 from 200, z 0 to 3 from
    // 50.
    expectBox(gmGet3DGridViewBox(), {100, 130, 200, 205, 50, 53}, 1e-9);
    // Cell (1, 1, 1): the top layer at the largest y and the smallest x.
    const int id = gdGet3DGridCellId(1, 1, 1, -2, 1, -3);
    EXPECT_EQ(id, 1);
    // As k counts down, k = 1 is the layer from 2 to 3, so z runs from 52 to 53; j = 1 is the
    // first column, 100 to 110.
    expectBox(gmGet3DGridCellViewBox(grid.cell(id)), {100, 110, 200, 205, 52, 53}, 1e-9);
}

}  // namespace
