/*
 * Checks the plan, screen and view geometry functions against hand-computed cases, mostly tables
 * that a loop runs through. The fixture sets the global tolerance that the plan predicates compare
 * with and supplies vertices through a TinBuilder. Where a function exists for points and for
 * vertices, the same row often goes to both, so that they must agree. Results in the tables sit
 * just inside or just outside the tolerance, so changing it in the fixture means changing the rows
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/geom2d.h"
#include "tinbuilder.h"
#include "viewsetup.h"
#include "data/tin/vertex_geometry.h"
#include "ui/common/view_geometry.h"

namespace {

// Predicates with a tolerance of 1e-3 and their own vertices.
class Geom2D : public ::testing::Test {
protected:
    // gmTolerance is a global shared with other tests of the process. The destructor sets it to
    // 1e-9, so a test outside this fixture does not inherit the coarse value.
    Geom2D() { gmTolerance = 1e-3; }
    ~Geom2D() override { gmTolerance = 1e-9; }
    TinVertex* v(double x, double y, double z = 0.0) { return tin_.vertex(x, y, z); }
    TinBuilder tin_;
};

// The offset (0.0009, 0.0009) is about 0.00127 long, more than the tolerance, and still counts as
// equal: each axis is compared by itself. One axis beyond the bound is enough to fail, as in
// (0.0005, 0.002).
TEST_F(Geom2D, PointsEqualIsASquareTestIncludingItsBound) {
    const struct {
        double dx, dy;
        bool equal;
    } cases[] = {{0.0009, 0.0009, true}, {0.0009, -0.0009, true}, {0.001, 0, true},
                 {0.0011, 0, false}, {0, -0.0011, false}, {0.0005, 0.002, false}};
    for (const auto& c : cases) EXPECT_EQ(gmPointsEqual2D(3, 4, 3 + c.dx, 4 + c.dy), c.equal) << c.dx << "," << c.dy;
}

// The points at x = 100 and x = -50 lie far beyond the segment and still count. When a and near
// coincide there is no direction to follow, so (0.002, 0) fails although it lies on the x axis.
TEST_F(Geom2D, PointOnLineWithinTheToleranceOfTheInfiniteLine) {
    TinVertex *a = v(0, 0), *b = v(10, 0), *near = v(0.0005, 0);
    const struct {
        TinVertex *a, *b;
        double px, py;
        bool on;
    } cases[] = {
        {a, b, 5, 0.0009, true}, {a, b, 5, -0.0011, false}, {a, b, 100, 0, true}, {a, b, -50, 0.0005, true},
        // A and B within the tolerance: equality with A.
        {a, near, 0.0009, 0, true}, {a, near, 0.002, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmPointOnVertexLine2D(c.a, c.b, c.px, c.py), c.on) << c.px << "," << c.py;
        // The point version must give the same answer, and the height of 7 must play no part.
        EXPECT_EQ(gmPointOnLine2D(gmVertexToPoint(c.a), gmVertexToPoint(c.b), {c.px, c.py, 7}), c.on);
    }
}

// A reference on the line has no side, so with onLine neither (3, 2) nor (3, -2) matches and only
// a point on the line does. A point within the tolerance of the line, such as (3, -0.0009), counts
// for the side across it too. When a and near coincide, only points equal to a pass.
TEST_F(Geom2D, SameSideCountsTheLineItselfAndNeedsAReferenceOffIt) {
    TinVertex *a = v(0, 0), *b = v(10, 0), *above = v(5, 5), *onLine = v(20, 0), *near = v(0.0005, 0.0005);
    const struct {
        TinVertex *a, *b, *reference;
        double px, py;
        bool same;
    } cases[] = {
        {a, b, above, 3, 2, true},       {a, b, above, 3, -2, false},       {a, b, above, 3, -0.0009, true},
        {a, b, onLine, 3, 2, false},     {a, b, onLine, 3, -2, false},      {a, b, onLine, 3, 0, true},
        {a, near, above, 0.0009, 0, true}, {a, near, above, 1, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(gmPointsOnSameSide2D(c.a, c.b, c.reference, c.px, c.py), c.same) << c.px << "," << c.py;
}

// One pairing is not enough: the line from (0, 0) through (5, 0.0009) is at y = 0.0018 when x
// reaches 10, outside the tolerance, while (5, 0.0009) is within it of the line between the outer
// two. The second call moves the middle vertex to the front to show that the order does not
// matter. Two equal vertices count as collinear with any third.
TEST_F(Geom2D, CollinearWhenAnyVertexLiesOnTheLineOfTheOtherTwo) {
    EXPECT_TRUE(gmVerticesCollinear2D(v(0, 0), v(5, 0.0009), v(10, 0)));
    EXPECT_TRUE(gmVerticesCollinear2D(v(5, 0.0009), v(0, 0), v(10, 0)));
    EXPECT_FALSE(gmVerticesCollinear2D(v(0, 0), v(5, 1), v(10, 0)));
    EXPECT_TRUE(gmVerticesCollinear2D(v(1, 1), v(1, 1), v(7, -3)));
}

// Beyond an end the distance runs to that end, so (-3, 4) and (13, 4) both give a 3-4-5 triangle.
// A segment that is a single point in plan is measured as a point, even if its ends differ in
// height. The screen function returns an int, hence 2 for the square root of 5, about 2.236.
TEST_F(Geom2D, DistancesToSegments) {
    const struct {
        Mpoint3 a, b, p;
        double plan;
        int screen;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, 3, 9}, 3, 3},   {{0, 0, 0}, {10, 0, 0}, {-3, 4, 0}, 5, 5},
        {{0, 0, 0}, {10, 0, 0}, {13, 4, 0}, 5, 5},  {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 0, 0},
        {{1, 1, 0}, {1, 1, 5}, {4, 5, 0}, 5, 5},    {{0, 0, 0}, {10, 0, 0}, {12, 1, 0}, std::sqrt(5.0), 2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(gmDistancePointToSegment2D(c.a, c.b, c.p), c.plan);
        TinVertex *a = v(c.a.x, c.a.y), *b = v(c.b.x, c.b.y), *p = v(c.p.x, c.p.y);
        EXPECT_DOUBLE_EQ(gmDistanceVertexToSegment2D(a, b, p), c.plan);
        EXPECT_DOUBLE_EQ(gmDistancePointToVertexSegment2D(a, b, c.p), c.plan);
        EXPECT_EQ(gmScreenDistancePointToSegment(static_cast<int>(c.a.x), static_cast<int>(c.a.y),
                                                 static_cast<int>(c.b.x), static_cast<int>(c.b.y),
                                                 static_cast<int>(c.p.x), static_cast<int>(c.p.y)),
                  c.screen);
    }
    // Heights of 5 and -5 are ignored; only the plan offset (3, 4) counts.
    EXPECT_DOUBLE_EQ(gmDistanceVertices2D(v(0, 0, 5), v(3, 4, -5)), 5.0);
}

// The closest point is held within the segment: (0, 4, -3) lies below the start, so the start is
// closest, at distance 5. A segment of zero length returns its one point.
TEST_F(Geom2D, DistanceToA3DSegmentAndItsClosestPoint) {
    const struct {
        Mpoint3 a, b, p, closest;
        double distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 10}, {3, 0, 5}, {0, 0, 5}, 3},   {{0, 0, 0}, {0, 0, 10}, {0, 4, -3}, {0, 0, 0}, 5},
        {{0, 0, 0}, {0, 0, 10}, {0, 0, 12}, {0, 0, 10}, 2}, {{2, 2, 2}, {2, 2, 2}, {2, 2, 5}, {2, 2, 2}, 3},
    };
    for (const auto& c : cases) {
        Mpoint3 closest;
        EXPECT_DOUBLE_EQ(gmDistancePointToSegment3D(c.a, c.b, c.p, &closest), c.distance);
        EXPECT_EQ(closest.x, c.closest.x);
        EXPECT_EQ(closest.y, c.closest.y);
        EXPECT_EQ(closest.z, c.closest.z);
    }
}

// Result 1 is a single common point, ends included, and 0 is none. Result 2 means collinear,
// whether the segments overlap or lie apart, so a caller cannot read it as contact.
TEST_F(Geom2D, SegmentIntersections) {
    const struct {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int result;
        double x, y;
    } cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},      // crossing
        {0, 0, 1, 1, 1, 1, 2, 0, 1, 1, 1},      // touching at an end
        {0, 0, 1, 0, 0.5, 1, 0.5, 2, 0, 0, 0},  // both ends of the second on one side
        {0, 0, 1, 0, 2, -1, 2, 1, 0, 0, 0},     // the lines cross beyond the first
        {0, 0, 1, 0, 0.5, 0, 3, 0, 2, 0, 0},    // collinear and overlapping
        {0, 0, 1, 0, 2, 0, 3, 0, 2, 0, 0},      // collinear and apart
    };
    for (const auto& c : cases) {
        // Values no case expects, so an output left unwritten fails. The coordinates are compared
        // for result 1 only; the zeros in the other rows are fillers.
        double x = -99, y = -99;
        EXPECT_EQ(gmIntersectSegments2D(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y), c.result);
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(x, c.x);
            EXPECT_DOUBLE_EQ(y, c.y);
        }
    }
}

TEST_F(Geom2D, VertexSegmentsCrossInPlanOrInTheView) {
    double x, y, z1, z2;
    std::uint8_t crossed = 9;
    // The argument before the flag selects plan (0) or view (1). The segments cross at their
    // midpoints, so z1 is midway between 0 and 2, and z2 midway between 10 and 20: each height is
    // interpolated along its own segment.
    gmIntersectVertexSegments(v(0, 0, 0), v(2, 2, 2), v(0, 2, 10), v(2, 0, 20), &x, &y, &z1, &z2, 0, &crossed);
    EXPECT_EQ(crossed, 1);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    EXPECT_DOUBLE_EQ(z1, 1);
    EXPECT_DOUBLE_EQ(z2, 15);
    gmIntersectVertexSegments(v(0, 0, 0), v(2, 2, 2), v(0, 1, 0), v(2, 3, 0), &x, &y, &z1, &z2, 0, &crossed);
    EXPECT_EQ(crossed, 0);  // parallel
    // The lines meet at (1.5, 1.5), inside the first segment but before the second begins at x =
    // 3, so both segments have to be checked.
    gmIntersectVertexSegments(v(0, 0, 0), v(2, 2, 2), v(3, 0, 0), v(5, -2, 0), &x, &y, &z1, &z2, 0, &crossed);
    EXPECT_EQ(crossed, 0);  // beyond the ends
    // Front view: the screen shows x and z; these segments cross there only.
    ViewSetup front(0, 0);
    // On screen these run from (0, 0) to (2, 2) and from (0, 2) to (2, 0), so they meet at (1, 1),
    // halfway along each.
    gmIntersectVertexSegments(v(0, 5, 0), v(2, -3, 2), v(0, 1, 2), v(2, 7, 0), &x, &y, &z1, &z2, 1, &crossed);
    EXPECT_EQ(crossed, 1);
    // Angles go through pi taken as 3.141592654.
    EXPECT_NEAR(x, 1, 1e-6);
    // y is the vertical screen coordinate here, which is the height z and not the plan y.
    EXPECT_NEAR(y, 1, 1e-6);
    // Halfway along, the first segment has y = (5 - 3) / 2 = 1 and the second y = (1 + 7) / 2 = 4,
    // which gives the depths -1 and -4.
    EXPECT_NEAR(z1, -1, 1e-6);  // view depth is -y in front view
    EXPECT_NEAR(z2, -4, 1e-6);
}

TEST_F(Geom2D, AreasAndOrientation) {
    std::vector<Mpoint3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_DOUBLE_EQ(gmComputeSignedArea2D(triangle.data(), 3), 0.5);
    gmMakePolygonCounterClockwise(triangle.data(), 3);
    EXPECT_EQ(triangle[1].x, 1);  // already counter-clockwise
    // The whole array is reversed in place, first point included: (0,0), (1,0), (0,1) becomes
    // (0,1), (1,0), (0,0).
    gmMakePolygonClockwise(triangle.data(), 3);
    EXPECT_EQ(triangle[0].y, 1);
    EXPECT_EQ(triangle[2].x, 0);
    EXPECT_DOUBLE_EQ(gmComputeSignedArea2D(triangle.data(), 3), -0.5);
    std::vector<Mpoint3> flat = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {5, 5, 0}};
    // Collinear points have area zero and no orientation, so the order stays; a reversal would put
    // x = 5 first.
    gmMakePolygonClockwise(flat.data(), 4);
    EXPECT_EQ(flat[0].x, 0);

    // The sign follows the same formula as in plan, with y counted upwards, so this order is
    // clockwise although on a screen whose y grows downwards it looks the other way round.
    std::vector<POINT> screen = {{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}};
    EXPECT_DOUBLE_EQ(gmComputeScreenPolygonArea(screen.data(), 4), -1e10);  // beyond 32 bits, still exact
    gmMakeScreenPolygonCounterClockwise(screen.data(), 4);
    EXPECT_EQ(screen[0].x, 100000);
    EXPECT_DOUBLE_EQ(gmComputeScreenPolygonArea(screen.data(), 4), 1e10);
    gmMakeScreenPolygonClockwise(screen.data(), 4);
    EXPECT_EQ(screen[0].x, 0);

    TinTriangle t{};
    t.corners[0] = v(0, 0);
    t.corners[1] = v(1, 0);
    t.corners[2] = v(0, 1);
    // The sign is opposite to that of gmComputeSignedArea2D, which gives +0.5 for the same three
    // corners in the same order.
    EXPECT_DOUBLE_EQ(gmComputeTriangleArea2D(&t), -0.5);
}

// Result 1 is inside, 0 on the boundary within the tolerance and -1 outside. Hence (0.5, 1.0005)
// is on the square's top edge and (0.5, 1.002) is outside. Several points share their y with a
// vertex, where counting that vertex wrongly would swap inside and outside: the triangle's apex is
// level with (0.5, 1) and (3, 1), both outside.
TEST_F(Geom2D, PointInPolygonCountsBoundaryAndVerticesOnTheRay) {
    const std::vector<Mpoint3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Mpoint3> triangle = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    // A collinear vertex on the left edge: the boundary passes through it.
    const std::vector<Mpoint3> squareWithMidpoint = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5, 0}};
    // A notch whose lowest vertex lies on the ray: touched, counted twice.
    const std::vector<Mpoint3> notched = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}};
    const struct {
        const std::vector<Mpoint3>* polygon;
        double px, py;
        int result;
    } cases[] = {
        {&square, 0.5, 0.5, 1},   {&square, 1, 0.5, 0},       {&square, 2, 0.5, -1},      {&square, 0, 0, 0},
        {&square, 0.5, 1.0005, 0}, {&square, 0.5, 1.002, -1}, {&square, -0.0009, 0.3, 0}, {&square, 0.5, -0.5, -1},
        {&triangle, 3, 1, -1},    {&triangle, 0.5, 1, -1},    {&triangle, 1, 1, 0},       {&triangle, 1, 0.5, 1},
        {&squareWithMidpoint, 0.5, 0.5, 1}, {&squareWithMidpoint, -0.5, 0.5, -1},
        {&notched, 0.5, 1, 1},    {&notched, 1.5, 1, 1},      {&notched, 1, 1.5, -1},     {&notched, 3, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gmPointInPolygon2D(c.polygon->data(), static_cast<int>(c.polygon->size()), c.px, c.py), c.result)
            << c.px << "," << c.py;
}

// Coordinates are whole pixels, so y = 10 is on the square's edge and y = 11 already outside. In
// the notched polygon (5, 10) is level with the notch vertex and inside, while (10, 15) lies
// between the two arms and is outside.
TEST_F(Geom2D, PointInScreenPolygonIsExact) {
    const std::vector<POINT> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<POINT> notched = {{0, 0}, {20, 0}, {20, 20}, {10, 10}, {0, 20}};
    const struct {
        const std::vector<POINT>* polygon;
        int px, py, result;
    } cases[] = {
        {&square, 5, 5, 1},   {&square, 10, 5, 0},  {&square, 15, 5, -1}, {&square, 0, 0, 0},
        {&square, 5, 11, -1}, {&square, 5, 10, 0},  {&notched, 5, 10, 1}, {&notched, 10, 15, -1},
        {&notched, 10, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gmPointInScreenPolygon(c.polygon->data(), static_cast<int>(c.polygon->size()), c.px, c.py), c.result)
            << c.px << "," << c.py;
}

// In a right triangle the centre is the midpoint of the hypotenuse, here (1, 1). r2 is the squared
// radius, so 2 and not its root.
TEST_F(Geom2D, CircumcentreOfATriangleAndOfCollinearCorners) {
    TinTriangle t{};
    double cx, cy, r2;
    std::uint8_t degenerate = 9;
    t.corners[0] = v(0, 0);
    t.corners[1] = v(0, 2);
    t.corners[2] = v(2, 0);
    ASSERT_TRUE(gmComputeCircumcenter2D(&t, &cx, &cy, &r2, &degenerate));
    EXPECT_EQ(degenerate, 0);
    EXPECT_DOUBLE_EQ(cx, 1);
    EXPECT_DOUBLE_EQ(cy, 1);
    EXPECT_DOUBLE_EQ(r2, 2);
    // Collinear: the second corner moves off the line by a thousandth of AB.
    t.corners[1] = v(1, 0);
    // The result is still true, with the flag telling that the corners were collinear. The
    // expected centre is that of (0, 0), (1, -0.001), (2, 0): 1 + cy^2 = (cy + 0.001)^2 gives cy =
    // 499.9995.
    ASSERT_TRUE(gmComputeCircumcenter2D(&t, &cx, &cy, &r2, &degenerate));
    EXPECT_EQ(degenerate, 1);
    EXPECT_NEAR(cx, 1.0, 1e-9);
    EXPECT_NEAR(cy, (1 - 1e-6) / 0.002, 1e-6);
    EXPECT_TRUE(std::isfinite(r2));
    EXPECT_EQ(t.corners[1]->y, 0);  // the corners themselves never move
}

// If the first corner equals another there is no AB or AC to work from. The function returns false
// but still fills its outputs: the first corner as centre, radius zero and the flag set. The
// starting values of 7 and the cleared flag show that they are really written.
TEST_F(Geom2D, CircumcentreGivesUpWhenTheFirstCornerCoincidesWithAnother) {
    const struct {
        Mpoint3 a, b, c;
    } cases[] = {{{1, 1, 0}, {1, 1, 0}, {4, 5, 0}}, {{1, 1, 0}, {4, 5, 0}, {1, 1, 0}}, {{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}};
    for (const auto& c : cases) {
        TinTriangle t{};
        t.corners[0] = v(c.a.x, c.a.y);
        t.corners[1] = v(c.b.x, c.b.y);
        t.corners[2] = v(c.c.x, c.c.y);
        double cx = 7, cy = 7, r2 = 7;
        std::uint8_t degenerate = 0;
        EXPECT_FALSE(gmComputeCircumcenter2D(&t, &cx, &cy, &r2, &degenerate));
        EXPECT_EQ(degenerate, 1);
        EXPECT_EQ(cx, c.a.x);
        EXPECT_EQ(cy, c.a.y);
        EXPECT_EQ(r2, 0);
    }
}

// Angles run counter-clockwise from the first vector to the second, from 0 up to a full turn. The
// full turn is 6.283185308, about 8e-10 more than two pi, and the tolerance of 1e-12 is fine
// enough to tell them apart. Directions 0.001 apart give 0 on either side, so a slightly clockwise
// one does not come out as nearly a full turn.
TEST_F(Geom2D, Angles) {
    const double pi = std::acos(-1.0);
    const struct {
        double ux, uy, vx, vy, angle;
    } cases[] = {{1, 0, 0, -1, 6.283185308 - pi / 2}, {1, 0, 1, 0.001, 0}, {1, 0, 0, 1, pi / 2},
                 {1, 0, -1, 0, pi},                 {0, 2, -3, 0, pi / 2}, {1, 0, 1, -0.001, 0}};
    for (const auto& c : cases) EXPECT_NEAR(gmComputeVectorAngle2D(c.ux, c.uy, c.vx, c.vy), c.angle, 1e-12);
    // The middle argument is the apex: the arms are (1, 0) and (0, 2), a quarter turn. Swapping
    // the outer points gives the rest of the full turn.
    EXPECT_NEAR(gmComputeAngle2D({2, 1, 0}, {1, 1, 0}, {1, 3, 0}), pi / 2, 1e-12);
    EXPECT_NEAR(gmComputeAngle2D({1, 3, 0}, {1, 1, 0}, {2, 1, 0}), 6.283185308 - pi / 2, 1e-12);
    EXPECT_NEAR(gmComputeBisectorDirection2D({2, 1, 0}, {1, 1, 0}, {1, 3, 0}), pi / 4, 1e-12);
    EXPECT_NEAR(gmComputeVectorAngle3D(1, 0, 0, 0, 0, 5), pi / 2, 1e-12);
    EXPECT_NEAR(gmComputeVectorAngle3D(1, 0, 0, -1, 0, 0), pi, 1e-12);
    EXPECT_EQ(gmCross2D(1, 2, 3, 4), -2);
}

// The rectangle arguments come as top, left, bottom, right: 20, 10, 40, 30 spans x from 10 to 30
// and y from 20 to 40. Swapping them to x first would fail on (30, 40).
TEST_F(Geom2D, ScreenRectanglesIncludeTheirBorders) {
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {30, 40, true}, {10, 40, true}, {20, 30, true}, {9, 30, false}, {31, 30, false},
                 {20, 19, false}, {20, 41, false}};
    for (const auto& c : cases) EXPECT_EQ(gmPointInScreenRect(c.x, c.y, 20, 10, 40, 30), c.inside) << c.x << "," << c.y;
    EXPECT_TRUE(gmEqualScreenPoints(3, 4, 3, 4));
    EXPECT_FALSE(gmEqualScreenPoints(3, 4, 4, 3));
}

}  // namespace
