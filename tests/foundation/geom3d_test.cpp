/*
 * Checks the 3D vector, plane, barycentric, clipping and colour functions against values worked
 * out by hand. The tests share no state, apart from the helper expectPoint, which compares a point
 * by coordinate. Many cases pin conventions that callers depend on: argument order, return codes,
 * and what comes back for zero lengths, ties and touching shapes. Exact comparisons are used where
 * the arithmetic has no rounding to allow for, and tolerances elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/geom3d.h"

namespace {

// Uses EXPECT and not ASSERT, so a wrong x does not hide a wrong y or z.
void expectPoint(const Mpoint3& p, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

TEST(Vectors, BasicOperations) {
    // The first argument is subtracted from the second: the result is the vector from the first
    // point to the second, not a - b.
    expectPoint(gmVecSubtract({1, 2, 3}, {4, 6, 8}), 3, 4, 5);
    expectPoint(gmVecAdd({1, 2, 3}, {4, 6, 8}), 5, 8, 11);
    EXPECT_EQ(gmVecLength(2, 3, 6), 7);
    EXPECT_EQ(gmVecDot({1, 2, 3}, {4, -5, 6}), 12);
    expectPoint(gmVecDirection({1, 1, 1}, {1, 4, 5}), 0, 0.6, 0.8);
    expectPoint(gmVecTriangleNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    // Collinear points have no normal; the result is the zero vector and not a division by zero.
    expectPoint(gmVecTriangleNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0, 0, 0);
    Mpoint3 cross;
    EXPECT_EQ(gmComputeCrossProduct(1, 0, 0, 0, 1, 0, &cross), 0);
    expectPoint(cross, 0, 0, 1);
    const int a[3] = {2, 3, 4}, b[3] = {5, 6, 7};
    int c[3];
    // Integer version: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3.
    gmComputeCrossProductInt(a, b, c);
    EXPECT_EQ(c[0], -3);
    EXPECT_EQ(c[1], 6);
    EXPECT_EQ(c[2], -3);
    EXPECT_EQ(gmComputeDotProduct(1, 2, 3, 4, 5, 6), 32);
    EXPECT_EQ(gmComputeDistance3D(1, 1, 1, 3, 4, 7), 7);
    Mpoint3 p;
    // The parameter comes first, then the start and the direction, which is not normalized: (1, 1,
    // 1) + 2 * (0.5, 0, -1).
    gmComputePointOnLine(2, {1, 1, 1}, {0.5, 0, -1}, &p);
    expectPoint(p, 2, 1, -1);
    gmSetPoint(&p, 7, 8, 9);
    expectPoint(p, 7, 8, 9);
    EXPECT_TRUE(gmPointsEqualAbs3D(1, 2, 3, 1.00009, 2, 3));
    EXPECT_FALSE(gmPointsEqualAbs3D(1, 2, 3, 1, 2.0001, 3));
}

// gmNormalizeVector and gmNormalizeVectorLength return 1 for a length of 1e-10, and the first then
// yields the zero vector. The second still reports the length it found. gmVecNormalize has no
// return code in use here and divides by a floor of 1e-20 instead: 1e-25 becomes 1e-5, so its
// result need not have unit length.
TEST(Vectors, TheTwoFamiliesGuardZeroLengthDifferently) {
    Mpoint3 unit = {9, 9, 9};
    EXPECT_EQ(gmNormalizeVector(1e-10, 0, 0, &unit), 1);
    expectPoint(unit, 0, 0, 0);
    double length = 0;
    EXPECT_EQ(gmNormalizeVectorLength(3, 0, 4, &unit, &length), 0);
    expectPoint(unit, 0.6, 0, 0.8);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(gmNormalizeVectorLength(0, 1e-10, 0, &unit, &length), 1);
    EXPECT_EQ(length, 1e-10);
    Mpoint3 tiny = {1e-25, 0, 0};
    gmVecNormalize(&tiny);
    EXPECT_NEAR(tiny.x, 1e-5, 1e-20);
}

// Vectors about 0.001 radians from parallel give exactly 0, and those as close to opposite give
// pi. For a zero vector the cosine is 0, hence pi / 2, so a right angle does not prove that both
// vectors have a length.
TEST(Vectors, AnglesSnapNearlyParallelVectors) {
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(gmVecAngle({1, 0, 0}, {0, 2, 0}), pi / 2, 1e-12);
    EXPECT_EQ(gmVecAngle({1, 0, 0}, {1, 0.001, 0}), 0.0);
    EXPECT_NEAR(gmVecAngle({1, 0, 0}, {-1, 0.001, 0}), pi, 1e-12);
    EXPECT_EQ(gmVecAngle({0, 0, 0}, {1, 0, 0}), pi / 2);  // a zero vector divides by the floor
}

// The 2D function returns the parameter along the segment before limiting it, while the closest
// point is limited to the ends. For (6, -1) the parameter is 12 / 4 = 3, yet the point is the end
// (2, 0). A caller can thus tell that the foot fell outside. Zero length gives parameter 0 and the
// start point.
TEST(Vectors, ClosestPointsOnSegments) {
    const struct {
        Mpoint2 a, b, p;
        double t;
        Mpoint2 closest;
    } plan[] = {
        {{0, 0}, {2, 0}, {-2, 5}, -1, {0, 0}}, {{0, 0}, {2, 0}, {1, 5}, 0.5, {1, 0}},
        {{0, 0}, {2, 0}, {6, -1}, 3, {2, 0}},  {{1, 1}, {1, 1}, {5, 5}, 0, {1, 1}},
    };
    for (const auto& c : plan) {
        Mpoint2 closest;
        EXPECT_EQ(gmClosestPointOnSegment2D(c.a, c.b, c.p, &closest), c.t);
        EXPECT_EQ(closest.x, c.closest.x);
        EXPECT_EQ(closest.y, c.closest.y);
    }
    Mpoint3 closest;
    gmClosestPointOnSegment3D({0, 0, 0}, {0, 0, 4}, {1, 1, 1}, &closest);
    expectPoint(closest, 0, 0, 1);
    gmClosestPointOnSegment3D({0, 0, 0}, {0, 0, 4}, {1, 1, 9}, &closest);
    expectPoint(closest, 0, 0, 4);
    gmClosestPointOnSegment3D({2, 2, 2}, {2, 2, 2}, {1, 1, 9}, &closest);
    expectPoint(closest, 2, 2, 2);
}

TEST(Vectors, PlanesThroughThreePoints) {
    const Mpoint3 p = {1, 0, 0}, a = {0, 1, 0}, b = {0, 0, 1};
    double plane[4];
    gmComputePlaneFromPoints(&p, &a, &b, plane);
    // (A - P) x (B - P) = (1, 1, 1), through P: x + y + z - 1 = 0.
    EXPECT_EQ(plane[0], 1);
    EXPECT_EQ(plane[1], 1);
    EXPECT_EQ(plane[2], 1);
    EXPECT_EQ(plane[3], -1);
    // All four coefficients are divided by the length of the normal, the constant term too, so the
    // plane stays the same and evaluating it gives a distance.
    gmComputeUnitPlaneFromPoints(&p, &a, &b, plane);
    EXPECT_NEAR(plane[0], 1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(plane[3], -1 / std::sqrt(3.0), 1e-15);
}

// The axis is the one where the normal passed in is largest by absolute value: (0, -3, 1) picks 1.
// Equal values go to the later axis, so (1, 1, 0) picks 1 and (1, 1, 1) picks 2. The normals need
// not fit the triangle, as only the axis is checked.
TEST(Barycentric, AxisChoiceBreaksTiesTowardsTheLaterAxis) {
    const Mpoint3 p1 = {0, 0, 0}, p2 = {1, 0, 0}, p3 = {0, 1, 0};
    const struct {
        Mpoint3 normal;
        int axis;
    } cases[] = {{{1, 1, 0}, 1}, {{1, 1, 1}, 2}, {{2, 1, 1}, 0}, {{0, 0, -1}, 2}, {{0, -3, 1}, 1}, {{1, 0, 1}, 2}};
    for (const auto& c : cases) {
        Mpoint3 minimum;
        double coefficients[6];
        int axis = -1;
        gmPrepareBarycentric(&p1, &p2, &p3, &c.normal, &minimum, coefficients, &axis);
        EXPECT_EQ(axis, c.axis) << c.normal.x << c.normal.y << c.normal.z;
    }
}

// With x constant, axis 0 is left out and the weights come from y and z. The centroid is ((5 + 9 +
// 5) / 3, (2 + 2 + 11) / 3) = (19/3, 5) there.
TEST(Barycentric, WeightsAtCornersCentroidAndBack) {
    // A triangle in a vertical plane, far from the origin.
    const Mpoint3 p1 = {100, 5, 2}, p2 = {100, 9, 2}, p3 = {100, 5, 11};
    const Mpoint3 normal = {1, 0, 0};
    Mpoint3 minimum;
    double c[6], ca[6];
    int axis, axisAbsolute;
    gmPrepareBarycentric(&p1, &p2, &p3, &normal, &minimum, c, &axis);
    gmPrepareBarycentricAbsolute(&p1, &p2, &p3, &normal, ca, &axisAbsolute);
    EXPECT_EQ(axis, 0);
    EXPECT_EQ(axisAbsolute, 0);
    const Mpoint3 origin = {0, 0, 0};
    const Mpoint3 centroid = {100, 19.0 / 3, 5};
    const struct {
        Mpoint3 point;
        double w0, w1, w2;
    } cases[] = {{p1, 1, 0, 0}, {p2, 0, 1, 0}, {p3, 0, 0, 1}, {centroid, 1.0 / 3, 1.0 / 3, 1.0 / 3}};
    for (const auto& k : cases) {
        double w[3], wa[3];
        // Coefficients and reference point belong together: those of gmPrepareBarycentric need the
        // minimum it returned, those of the absolute version the origin. Mixing them would shift
        // the weights.
        gmComputeBarycentric(&k.point, &minimum, c, axis, w);
        gmComputeBarycentric(&k.point, &origin, ca, axisAbsolute, wa);
        EXPECT_NEAR(w[0], k.w0, 1e-12);
        EXPECT_NEAR(w[1], k.w1, 1e-12);
        EXPECT_NEAR(w[2], k.w2, 1e-12);
        EXPECT_NEAR(wa[0], k.w0, 1e-12);
        EXPECT_NEAR(wa[2], k.w2, 1e-12);
        Mpoint3 back;
        // Going back from the weights restores x = 100 as well, though x took no part in computing
        // them.
        gmEvaluateBarycentric(&p1, &p2, &p3, w, &back);
        expectPoint(back, k.point.x, k.point.y, k.point.z, 1e-12);
    }
}

// Each box is given as its minimum corner followed by its maximum corner. Sharing the face x = 1
// or z = 1 is no intersection, even when the other two axes overlap, while a box wholly inside
// another is one.
TEST(Vectors, BoxesThatOnlyTouchDoNotIntersect) {
    EXPECT_FALSE(gmBoxesIntersect3D(0, 0, 0, 1, 1, 1, 1, 0, 0, 2, 1, 1));
    EXPECT_TRUE(gmBoxesIntersect3D(0, 0, 0, 1, 1, 1, 0.99, 0, 0, 2, 1, 1));
    EXPECT_FALSE(gmBoxesIntersect3D(0, 0, 0, 1, 1, 1, 0.5, 0.5, 1, 2, 2, 2));
    EXPECT_TRUE(gmBoxesIntersect3D(0, 0, 0, 10, 10, 10, 4, 4, 4, 5, 5, 5));
}

// Hue wraps to a full turn, so -30 and 690 equal 330; saturation and value are limited, so a value
// of -1 gives black. For 359.5 the blue part is what is left of the last 60-degree sector, 0.5 /
// 60 = 1/120. The hue 1e300 has zero saturation and must still end in plain grey.
TEST(Colours, HsvToRgb) {
    const struct {
        double h, s, v, r, g, b;
    } cases[] = {
        {330, 1, 1, 1, 0, 0.5}, {-30, 1, 1, 1, 0, 0.5}, {690, 1, 1, 1, 0, 0.5}, {0, 0, 0.7, 0.7, 0.7, 0.7},
        {120, 1, 0.5, 0, 0.5, 0}, {240, 0.5, 1, 0.5, 0.5, 1}, {60, 2, -1, 0, 0, 0}, {180, 1, 1, 0, 1, 1},
        {360, 1, 1, 1, 0, 0},   {359.5, 1, 1, 1, 0, 1.0 / 120}, {1e300, 0, 0.25, 0.25, 0.25, 0.25},
    };
    for (const auto& c : cases) {
        double rgb[3];
        EXPECT_EQ(gmConvertHsvToRgb(c.h, c.s, c.v, rgb), 0);
        EXPECT_NEAR(rgb[0], c.r, 1e-12) << c.h;
        EXPECT_NEAR(rgb[1], c.g, 1e-12) << c.h;
        EXPECT_NEAR(rgb[2], c.b, 1e-12) << c.h;
    }
}

// The return value is true when the hue means little: for grey, where h is -1, but also for weak
// colours such as (1, 0.8, 0.8), with saturation 0.2, and for dark ones. Hue, saturation and value
// are filled in either way.
TEST(Colours, RgbToHsvAndBack) {
    double h, s, v;
    EXPECT_TRUE(gmConvertRgbToHsv(0.5, 0.5, 0.5, &h, &s, &v));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0.5);
    EXPECT_FALSE(gmConvertRgbToHsv(1, 0, 0.5, &h, &s, &v));
    EXPECT_NEAR(h, 330, 1e-12);
    EXPECT_TRUE(gmConvertRgbToHsv(1, 0.8, 0.8, &h, &s, &v));  // weakly saturated
    EXPECT_TRUE(gmConvertRgbToHsv(0.4, 0, 0, &h, &s, &v));    // dark
    // The last colour is out of range and is limited on the way, so (2, -1, 0.5) comes back as (1,
    // 0, 0.5).
    const double colours[][3] = {{0.2, 0.9, 0.4}, {0.9, 0.1, 0.7}, {0.3, 0.3, 0.8}, {2, -1, 0.5}};
    for (const auto& c : colours) {
        gmConvertRgbToHsv(c[0], c[1], c[2], &h, &s, &v);
        double rgb[3];
        gmConvertHsvToRgb(h, s, v, rgb);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], std::fmin(1, std::fmax(0, c[i])), 1e-12);
    }
}

// Return codes: 0 for no contact, 1 for a segment in out[0] and out[1], 2 when the triangle lies
// in the plane with the same normal, 3 when it does so with the opposite one.
TEST(Vectors, TriangleCutByAPlane) {
    const Mpoint3 t[3] = {{0, 0, -1}, {2, 0, 1}, {0, 2, 1}};
    double triangle[4];
    gmComputePlaneFromPoints(&t[0], &t[1], &t[2], triangle);
    const double cut[4] = {0, 0, 1, 0};  // z = 0
    Mpoint3 out[3];
    ASSERT_EQ(gmIntersectTriangleWithPlane(cut, t, triangle, out), 1);
    // The two crossings, ordered so that (q1 - q0) x triangle normal points along the cut's normal.
    const Mpoint3 d = {out[1].x - out[0].x, out[1].y - out[0].y, out[1].z - out[0].z};
    Mpoint3 across;
    // The triangle's normal is (-4, -4, 4) and the crossings are (1, 0, 0) and (0, 1, 0). In that
    // order the product has z = 8; swapped it would be -8, so the check fixes the direction of the
    // segment.
    gmComputeCrossProduct(d.x, d.y, d.z, triangle[0], triangle[1], triangle[2], &across);
    EXPECT_GE(across.z, 0);
    EXPECT_NEAR(out[0].z, 0, 1e-15);
    EXPECT_NEAR(out[1].z, 0, 1e-15);
    EXPECT_NEAR(std::fabs(out[0].x - out[1].x), 1, 1e-15);

    // This plane is z = -5, so all three corners lie on its positive side.
    const double above[4] = {0, 0, 1, 5};
    EXPECT_EQ(gmIntersectTriangleWithPlane(above, t, triangle, out), 0);
    EXPECT_EQ(gmIntersectTriangleWithPlane(triangle, t, triangle, out), 2);
    const double flipped[4] = {-triangle[0], -triangle[1], -triangle[2], -triangle[3]};
    EXPECT_EQ(gmIntersectTriangleWithPlane(flipped, t, triangle, out), 3);
    // An edge lying in the cutting plane.
    const Mpoint3 flat[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    double flatPlane[4];
    gmComputePlaneFromPoints(&flat[0], &flat[1], &flat[2], flatPlane);
    ASSERT_EQ(gmIntersectTriangleWithPlane(cut, flat, flatPlane, out), 1);
    // The segment is the edge from (0,0,0) to (1,0,0). Sums are compared so that either order of
    // the ends passes.
    EXPECT_EQ(out[0].y + out[1].y, 0);
    EXPECT_EQ(out[0].x + out[1].x, 1);
}

// Only the two coordinates left after dropping the normal's main axis are used, so (9, 1, 1)
// counts as inside though it is 6 away from the plane; the caller has to know that the point is in
// it. A miss of 0.00005 still counts as boundary.
TEST(Vectors, PointAgainstAPolygonInAVerticalPlane) {
    // A square in the plane x = 3: classified on y and z.
    const Mpoint3 points[] = {{3, 0, 0}, {3, 2, 0}, {3, 2, 2}, {3, 0, 2}};
    const int indices[] = {0, 1, 2, 3};
    const double normal[3] = {1, 0, 0};
    const struct {
        Mpoint3 p;
        int result;
    } cases[] = {{{3, 1, 1}, 1}, {{9, 1, 1}, 1}, {{3, 2, 1}, 0}, {{3, 1, 2.00005}, 0}, {{3, 3, 1}, -1}, {{3, 1, -1}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(gmClassifyPointInPolygon3D(c.p, 4, points, indices, normal), c.result) << c.p.y << "," << c.p.z;
    // The indices pick the points, in their order.
    const int reversed[] = {3, 2, 1, 0};
    // Reversing the order turns the winding round, which must not change the answer.
    EXPECT_EQ(gmClassifyPointInPolygon3D({3, 1, 1}, 4, points, reversed, normal), 1);
}

// The result tells which ends moved: 0 none, 1 the first, 2 the second, 3 both, and -1 that
// nothing is left. From (-1, 1, 2) to (2, 1, -1), x reaches 0 after a third and z after two
// thirds, giving (0, 1, 1) and (1, 1, 0). From (-1, 0.5, 5) to (0.5, -1, 5), y turns negative
// after a third but x positive only after two thirds, so nothing remains although no single plane
// excludes both ends.
TEST(Vectors, SegmentsClippedToThePositiveOctant) {
    const struct {
        Mpoint3 a, b;
        int result;
        Mpoint3 ca, cb;
    } cases[] = {
        {{1, 1, 1}, {2, 3, 4}, 0, {1, 1, 1}, {2, 3, 4}},
        {{-1, 1, 1}, {1, 1, 1}, 1, {0, 1, 1}, {1, 1, 1}},
        {{1, 1, 1}, {1, -3, 1}, 2, {1, 1, 1}, {1, 0, 1}},
        {{-1, 1, 2}, {2, 1, -1}, 3, {0, 1, 1}, {1, 1, 0}},
        {{-1, 1, 1}, {1, 1, -1}, -1, {-1, 1, 1}, {1, 1, -1}},  // meets the octant in one corner point only
        {{-1, 1, 1}, {-2, 5, 5}, -1, {-1, 1, 1}, {-2, 5, 5}},
        {{-1, 0.5, 5}, {0.5, -1, 5}, -1, {-1, 0.5, 5}, {0.5, -1, 5}},  // passes the corner outside
        {{-2, 2, 1}, {2, 6, 1}, 1, {0, 4, 1}, {2, 6, 1}},
    };
    for (const auto& c : cases) {
        // The function works in place, so it gets a copy. For -1 the table repeats the input ends,
        // which checks that a rejected segment is left as it was.
        Mpoint3 segment[2] = {c.a, c.b};
        EXPECT_EQ(gmClipSegmentToOctant(segment), c.result) << c.a.x << "," << c.a.y << "," << c.a.z;
        expectPoint(segment[0], c.ca.x, c.ca.y, c.ca.z);
        expectPoint(segment[1], c.cb.x, c.cb.y, c.cb.z);
    }
}

}  // namespace
