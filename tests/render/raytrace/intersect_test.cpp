// A ray against triangles, parallelograms, spheres and cylinders: the
// distance window, the parameter window, the cylinder's entering and
// leaving cases with normals facing the ray, the texture coordinates, and
// random rays against an independent computation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/transform.h"
#include "render/raytrace/intersect.h"
#include "rt_shapes.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"

namespace {

// One triangle with its own vertex and normal arrays, set up as the scene
// geometry sets up a stored one.
struct OneTriangle {
    // The record holds indices, not coordinates, so cast() has to pass these arrays along with t.
    Mpoint3 vertices[3];
    Mpoint3 normals[4];  // three vertex normals, then the face normal
    // Value-initialised, so a field the constructor does not set, such as the texture coordinates,
    // does not start with an arbitrary value.
    RtTriangle t{};

    // The normal comes from (b - a) x (c - b), so the order of the corners picks its side:
    // (0,0,0), (1,0,0), (0,1,0) gives (1,0,0) x (-1,1,0) = (0,0,1). The corners must not lie on
    // one line, because the product is then zero and has no direction.
    OneTriangle(Mpoint3 a, Mpoint3 b, Mpoint3 c) {
        vertices[0] = a;
        vertices[1] = b;
        vertices[2] = c;
        Mpoint3 cross, n;
        gmComputeCrossProduct(b.x - a.x, b.y - a.y, b.z - a.z, c.x - b.x, c.y - b.y, c.z - b.z, &cross);
        gmNormalizeVector(cross.x, cross.y, cross.z, &n);
        // With four equal normals the interpolated normal is the face normal everywhere; a test
        // that wants them to differ overwrites the first three afterwards.
        for (Mpoint3& m : normals) m = n;
        for (int k = 0; k < 3; ++k) {
            t.vertex[k] = k;
            t.vnormal[k] = k;
        }
        t.fnormal = 3;
        int projection = 0;
        // The call reports the projection through an int pointer, so it lands in a local before it
        // is assigned to the record.
        gmPrepareBarycentricAbsolute(&a, &b, &c, &n, t.rows, &projection);
        t.projection = projection;
        // The margin gives a flat triangle a box with some thickness: one in the plane z = 0 gets
        // z from -0.01 to 0.01. It also keeps rays that miss an edge by 0.00002 inside the box, so
        // that the barycentric weights decide those cases and not the box.
        t.box[0] = std::fmin(a.x, std::fmin(b.x, c.x)) - 0.01;
        t.box[1] = std::fmin(a.y, std::fmin(b.y, c.y)) - 0.01;
        t.box[2] = std::fmin(a.z, std::fmin(b.z, c.z)) - 0.01;
        t.box[3] = std::fmax(a.x, std::fmax(b.x, c.x)) + 0.01;
        t.box[4] = std::fmax(a.y, std::fmax(b.y, c.y)) + 0.01;
        t.box[5] = std::fmax(a.z, std::fmax(b.z, c.z)) + 0.01;
    }
    // tStar goes in as the farthest distance accepted and comes back as the hit's distance. The
    // return value is the intersection routine's own, 0 for a hit and 1 for a miss. Callers that
    // need no normal or point leave them null, and local scratch arrays take the results.
    int cast(RtRayContext* ray, const double* o, const double* d, double* tStar, int* hit, double* normal = nullptr,
             double* point = nullptr) const {
        double n[3], p[3];
        return rtiIntersectTriangle(ray, &t, vertices, normals, o, d, 1, tStar, hit, normal ? normal : n,
                                    point ? point : p);
    }
};

using rtshape::cylinder;
using rtshape::parallelogram;
using rtshape::sphere;

// The triangle (0,0,0), (1,0,0), (0,1,0) in the plane z = 0: a ray straight
// down through (x, y) meets it where b0 = 1 - x - y and b1 = x.
TEST(RayTriangle, DistanceAndParameterWindows) {
    const OneTriangle tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    struct Case {
        const char* what;
        double o[3], d[3], tStar;
        bool hit;
    };
    // The cases bracket each limit from both sides. The far limit is inclusive: 2.0 is accepted
    // against t* = 2.0 but not against 1.999999. The near limit rejects 0.00005 and accepts
    // 0.0001. A weight may lie 0.000005 outside its range but not 0.00002, so the tolerance is
    // only held to be somewhere between those two.
    const Case cases[] = {
        {"through the middle", {0.25, 0.25, 1}, {0, 0, -1}, 1e30, true},
        {"in the triangle's plane", {-1, 0.2, 0}, {1, 0, 0}, 1e30, false},
        {"a hit at exactly t*", {0.25, 0.25, 2}, {0, 0, -1}, 2.0, true},
        {"a hit beyond t*", {0.25, 0.25, 2}, {0, 0, -1}, 1.999999, false},
        {"a hit at distance 0.00005", {0.25, 0.25, 0.00005}, {0, 0, -1}, 1e30, false},
        {"a hit at distance 0.0001", {0.25, 0.25, 0.0001}, {0, 0, -1}, 1e30, true},
        {"behind the start", {0.25, 0.25, -1}, {0, 0, -1}, 1e30, false},
        // b0 = 1 - x - y
        {"b0 = -0.000005", {0.5, 0.500005, 1}, {0, 0, -1}, 1e30, true},
        {"b0 = -0.00002", {0.5, 0.50002, 1}, {0, 0, -1}, 1e30, false},
        // b1 = x, b0 + b1 = 1 - y
        {"b1 = -0.000005", {-0.000005, 0.5, 1}, {0, 0, -1}, 1e30, true},
        {"b1 = -0.00002", {-0.00002, 0.5, 1}, {0, 0, -1}, 1e30, false},
        {"b0 + b1 = 1.000005", {0.5, -0.000005, 1}, {0, 0, -1}, 1e30, true},
        {"b0 + b1 = 1.00002", {0.5, -0.00002, 1}, {0, 0, -1}, 1e30, false},
        {"outside the box", {2, 2, 1}, {0, 0, -1}, 1e30, false},
    };
    for (const Case& c : cases) {
        RtRayContext ray;
        // The cast writes through this pointer, so it gets a copy and the case keeps the original
        // for the comparison after a miss.
        double tStar = c.tStar;
        // Neither 0 nor 1, so the check below also shows that the call sets the flag on a miss.
        int hit = 7;
        const int result = tri.cast(&ray, c.o, c.d, &tStar, &hit);
        EXPECT_EQ(result, c.hit ? 0 : 1) << c.what;
        EXPECT_EQ(hit, c.hit ? 1 : 0) << c.what;
        if (!c.hit) {
            // A search for the nearest hit hands the same t* from one primitive to the next, so a
            // miss that changed it would spoil the tests that follow.
            EXPECT_EQ(tStar, c.tStar) << c.what << ": t* unchanged by a miss";
        }
    }
}

TEST(RayTriangle, DetailsGiveWeightsPointAndInterpolatedNormal) {
    OneTriangle tri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Vertex normals that lean differently: the hit's normal mixes them.
    tri.normals[0] = {0, 0, 1};
    tri.normals[1] = {1, 0, 0};
    tri.normals[2] = {0, 1, 0};
    RtRayContext ray;
    // At (0.2, 0.3) the weights are b1 = 0.2, b2 = 0.3 and b0 = 0.5. The normals then mix to 0.5
    // (0,0,1) + 0.2 (1,0,0) + 0.3 (0,1,0) = (0.2, 0.3, 0.5), whose length is about 0.616, so the
    // unit normal is about (0.324, 0.487, 0.811).
    const double o[3] = {0.2, 0.3, 1}, d[3] = {0, 0, -1};
    double tStar = 1e30, n[3], p[3];
    int hit = 0;
    ASSERT_EQ(tri.cast(&ray, o, d, &tStar, &hit, n, p), 0);
    EXPECT_DOUBLE_EQ(tStar, 1.0);
    // Only b0 and b1 are kept on the ray; the third weight follows as 1 - b0 - b1 = 0.3.
    EXPECT_NEAR(ray.hitParams[0], 0.5, 1e-12);
    EXPECT_NEAR(ray.hitParams[1], 0.2, 1e-12);
    const double len = std::sqrt(0.2 * 0.2 + 0.3 * 0.3 + 0.5 * 0.5);
    EXPECT_NEAR(n[0], 0.2 / len, 1e-12);
    EXPECT_NEAR(n[1], 0.3 / len, 1e-12);
    EXPECT_NEAR(n[2], 0.5 / len, 1e-12);
    EXPECT_DOUBLE_EQ(p[0], 0.2);
    // Opposite vertex normals cancel: the face normal stands in.
    tri.normals[0] = {0, 0, 1};
    tri.normals[1] = {0, 0, -1};
    tri.normals[2] = {0, 0, 1};
    const double o2[3] = {0.0, 0.5, 1};  // b0 = 0.5, b1 = 0, b2 = 0.5: sums to (0, 0, 1)
    // The previous hit lowered tStar to its own distance, so the wide limit is restored before
    // each new cast.
    tStar = 1e30;
    ASSERT_EQ(tri.cast(&ray, o2, d, &tStar, &hit, n, p), 0);
    tri.normals[2] = {0, 0, -1};
    const double o3[3] = {0.5, 0.0, 1};  // b0 = 0.5, b1 = 0.5: (0, 0, 0)
    tStar = 1e30;
    ASSERT_EQ(tri.cast(&ray, o3, d, &tStar, &hit, n, p), 0);
    EXPECT_DOUBLE_EQ(n[2], tri.normals[3].z);
    // Texture coordinates mix the vertices' by the same weights.
    tri.t.tex[0] = 0, tri.t.tex[1] = 0, tri.t.tex[2] = 1, tri.t.tex[3] = 0, tri.t.tex[4] = 0, tri.t.tex[5] = 1;
    double u = -1, v = -1;
    // The ray and the point still belong to the o3 cast, with weights 0.5, 0.5 and 0. The vertices
    // carry (0,0), (1,0) and (0,1), so u = 0.5 * 1 = 0.5 and v = 0. After the o2 cast the answer
    // would have been (0, 0.5).
    EXPECT_EQ(rtiGetTriangleTexCoords(&ray, &tri.t, p, &u, &v), 0);
    EXPECT_NEAR(u, 0.5, 1e-12);
    EXPECT_NEAR(v, 0.0, 1e-12);
}

TEST(RayParallelogram, EdgeWindowsAndParameters) {
    const double corner[3] = {0, 0, 0}, e1[3] = {2, 0, 0}, e2[3] = {0, 1, 0};
    const RtParallelogram q = parallelogram(corner, e1, e2);
    struct Case {
        double x, y;
        bool hit;
        double s, t;
    };
    // With edges of length 2 and 1, s = x / 2 and t = y. The tolerance applies to these parameters
    // and not to lengths: x = -0.00001 gives s = -0.000005 and hits, while x = -0.00004 gives s =
    // -0.00002 and misses.
    const Case cases[] = {
        {1.0, 0.5, true, 0.5, 0.5},         {-0.00001, 0.5, true, -0.000005, 0.5},
        {-0.00004, 0.5, false, 0, 0},       {1.0, 1.000005, true, 0.5, 1.000005},
        {1.0, 1.00002, false, 0, 0},        {2.00001, 0.0, true, 1.000005, 0.0},
    };
    for (const Case& c : cases) {
        RtRayContext ray;
        const double o[3] = {c.x, c.y, 3}, d[3] = {0, 0, -1};
        double tStar = 1e30, n[3], p[3];
        int hit = 0;
        EXPECT_EQ(rtiIntersectParallelogram(&ray, &q, o, d, 1, &tStar, &hit, n, p), c.hit ? 0 : 1) << c.x << " " << c.y;
        if (!c.hit) continue;
        EXPECT_DOUBLE_EQ(tStar, 3.0);
        double u, v;
        rtiGetParallelogramTexCoords(&ray, &q, p, &u, &v);
        // The parameters come back unclamped: a hit just outside an edge reports -0.000005 or
        // 1.000005, so code that looks up a texture with them must accept values slightly beyond 0
        // and 1.
        EXPECT_NEAR(u, c.s, 1e-12);
        EXPECT_NEAR(v, c.t, 1e-12);
        EXPECT_DOUBLE_EQ(n[2], q.normal[2]);
    }
    // In the parallelogram's plane: no hit.
    RtRayContext ray;
    // This ray runs straight across the shape at y = 0.5, yet it counts as a miss, since a line
    // lying in the plane has no single crossing distance.
    const double o[3] = {-1, 0.5, 0}, d[3] = {1, 0, 0};
    double tStar = 1e30, n[3], p[3];
    int hit = 0;
    EXPECT_EQ(rtiIntersectParallelogram(&ray, &q, o, d, 1, &tStar, &hit, n, p), 1);
}

TEST(RaySphere, NearerRootOnlyAndUnitNormal) {
    const double c[3] = {0, 0, 0};
    const RtSphere s = sphere(c, 2.0);
    struct Case {
        const char* what;
        double o[3], d[3];
        bool hit;
        double t;
    };
    // Distances are counted in lengths of the direction vector: the gap from z = 5 to z = 2 is 3,
    // or 1.5 when the direction has length 2. From inside at z = 0.5 the roots are -1.5 and 2.5;
    // the nearer one lies behind the start and the farther one is not tried, so a ray that starts
    // in a sphere does not hit it.
    const Case cases[] = {
        {"from outside", {0, 0, 5}, {0, 0, -1}, true, 3.0},
        {"unnormalised direction", {0, 0, 5}, {0, 0, -2}, true, 1.5},
        {"from inside", {0, 0, 0.5}, {0, 0, -1}, false, 0},
        {"passing by", {3, 0, 5}, {0, 0, -1}, false, 0},
        {"sphere behind", {0, 0, 5}, {0, 0, 1}, false, 0},
    };
    for (const Case& k : cases) {
        RtRayContext ray;
        double tStar = 1e30, n[3], p[3];
        int hit = 0;
        EXPECT_EQ(rtiIntersectSphere(&ray, &s, k.o, k.d, 1, &tStar, &hit, n, p), k.hit ? 0 : 1) << k.what;
        if (!k.hit) continue;
        EXPECT_DOUBLE_EQ(tStar, k.t) << k.what;
        EXPECT_DOUBLE_EQ(n[2], 1.0) << k.what;
    }
}

// A closed or open cylinder of radius 1 from z = 0 (end plane 1) to z = 4
// (end plane 3) along +z.
TEST(RayCylinder, EnteringAndLeavingCasesWithNormalsFacingTheRay) {
    const double base[3] = {0, 0, 0}, top[3] = {0, 0, 4};
    struct Case {
        const char* what;
        bool capped;
        double o[3], d[3];
        bool hit;
        double t;
        // 1 and 3 are the end planes and 2 is the side; in the rows that miss, this value and t
        // are only fillers.
        int part;
    };
    // Case c shows how open and closed differ. From (0,0,5) along (0.5,0,-1) the ray crosses z = 4
    // at t = 1 and hits end plane 3 if it is closed; if it is open, the ray goes on to the side,
    // where x = 1 at t = 2. In the last case of d the side would be reached at t = 6, where z = 9
    // is past the end, so the open cylinder is missed. The near limit is wider than the
    // triangle's: 0.0005 is rejected here.
    const Case cases[] = {
        // a: along the axis inside the radius: the nearer end plane.
        {"a: down the axis, closed", true, {0.3, 0, 10}, {0, 0, -1}, true, 6.0, 3},
        {"a: up the axis, closed", true, {0.3, 0, -10}, {0, 0, 1}, true, 10.0, 1},
        {"a: down the axis, open", false, {0.3, 0, 10}, {0, 0, -1}, false, 0, 0},
        {"a: along the axis outside the radius", true, {1.5, 0, 10}, {0, 0, -1}, false, 0, 0},
        {"a: from inside out through end plane 3, closed", true, {0, 0, 2}, {0, 0, 1}, true, 2.0, 3},
        {"a: from inside out through end plane 3, open", false, {0, 0, 2}, {0, 0, 1}, false, 0, 0},
        // b: across the side twice.
        {"b: across the side", true, {-5, 0, 2}, {1, 0, 0}, true, 4.0, 2},
        {"b: from inside out through the side", true, {0, 0, 2}, {1, 0, 0}, true, 1.0, 2},
        {"b: open, from inside out through the side", false, {0, 0, 2}, {1, 0, 0}, true, 1.0, 2},
        // c: in through an end plane, out through the side.
        {"c: in through end plane 3, closed", true, {0, 0, 5}, {0.5, 0, -1}, true, 1.0, 3},
        {"c: in through end plane 3, open", false, {0, 0, 5}, {0.5, 0, -1}, true, 2.0, 2},
        // d: in through the side, out through an end plane.
        {"d: in through the side", true, {-2, 0, 3}, {1, 0, 0.5}, true, 1.0, 2},
        {"d: from inside out through end plane 3, closed", true, {0.5, 0, 3}, {-0.25, 0, 1}, true, 1.0, 3},
        {"d: from inside out through end plane 3, open", false, {0.5, 0, 3}, {-0.25, 0, 1}, false, 0, 0},
        {"too close: the side at 0.0005", true, {0.9995, 0, 2}, {1, 0, 0}, false, 0, 0},
    };
    for (const Case& k : cases) {
        const RtCylinder cy = cylinder(k.capped, base, top, 1.0);
        RtRayContext ray;
        // The normal starts at zero so that a call that left it unwritten would give a dot product
        // of 0 and fail the strict comparison below.
        double tStar = 1e30, n[3] = {0, 0, 0}, p[3];
        int hit = 0;
        EXPECT_EQ(rtiIntersectCylinder(&ray, &cy, k.o, k.d, 0, &tStar, &hit, n, p), k.hit ? 0 : 1) << k.what;
        EXPECT_EQ(hit, k.hit ? 1 : 0) << k.what;
        if (!k.hit) continue;
        EXPECT_NEAR(tStar, k.t, 1e-12) << k.what;
        EXPECT_EQ(ray.lastPart, k.part) << k.what;
        // For a ray leaving from inside, the normal must point inwards: from the axis along +x the
        // hit is at x = 1 and the normal has a negative x.
        EXPECT_LT(n[0] * k.d[0] + n[1] * k.d[1] + n[2] * k.d[2], 0.0) << k.what << ": the normal faces the ray";
    }
}

TEST(TextureCoordinates, SphereAndCylinder) {
    Mtx4x4 identity;
    // With the identity matrix the points below are already in the node frame, whose y axis is the
    // sphere's pole: v rises from 0 at y = -1 to 1 at y = 1.
    utMtxSetIdentity(identity);
    const double c[3] = {0, 0, 0};
    const RtSphere s = sphere(c, 1.0);
    struct Case {
        double p[3];
        double u, v;
    };
    const Case cases[] = {
        {{0, 1, 0}, 0.0, 1.0},  // straight above in the node frame
        {{0, -1, 0}, 0.0, 0.0},
        {{1, 0, 0}, 0.0, 0.5},
        {{0, 0, 1}, 0.75, 0.5},
        {{0, 0, -1}, 0.25, 0.5},
    };
    for (const Case& k : cases) {
        double u = -1, v = -1;
        EXPECT_EQ(rtiGetSphereTexCoords(&s, identity, k.p, &u, &v), 0);
        EXPECT_NEAR(u, k.u, 1e-9) << k.p[0] << k.p[1] << k.p[2];
        EXPECT_NEAR(v, k.v, 1e-9) << k.p[0] << k.p[1] << k.p[2];
    }
    double u = 0, v = 0;
    // The centre has no direction from which to take an angle, so the call reports failure instead
    // of coordinates.
    EXPECT_EQ(rtiGetSphereTexCoords(&s, identity, c, &u, &v), 1) << "at the centre";

    // Radius 1, length 2, closed: w1 = 1/4, w2 = 3/4.
    const double base[3] = {0, 0, 0}, top[3] = {0, 0, 2};
    const RtCylinder closed = cylinder(true, base, top, 1.0);
    const RtCylinder open = cylinder(false, base, top, 1.0);
    struct PartCase {
        const RtCylinder* cy;
        int part;
        double p[3];
        int result;
        double v;
    };
    // For a closed cylinder v runs along the unrolled outline: radius, length, radius, here 1 + 2
    // + 1 = 4. On end plane 1 a point 0.5 from the axis gives 0.5 / 4 = 0.125, the middle of the
    // side gives 1/4 + 1/4 = 0.5, and the centre of end plane 3 gives 1. An open cylinder has no
    // coordinates on its ends, and part 0 has none at all.
    const PartCase parts[] = {
        {&closed, 1, {0, 0, 0}, 0, 0.0},       {&closed, 1, {0.5, 0, 0}, 0, 0.125},
        {&closed, 2, {1, 0, 1}, 0, 0.5},       {&closed, 3, {0, 0, 2}, 0, 1.0},
        {&closed, 3, {1, 0, 2}, 0, 0.75},      {&open, 2, {1, 0, 1}, 0, 0.5},
        {&open, 1, {0.5, 0, 0}, 1, 0},         {&open, 3, {0.5, 0, 2}, 1, 0},
        {&closed, 0, {1, 0, 1}, 1, 0},
    };
    for (const PartCase& k : parts) {
        RtRayContext ray;
        // The coordinates depend on the part that the last cylinder hit left on the ray. It is set
        // by hand here; after a real cast it must be read before another cylinder hit replaces it.
        ray.lastPart = static_cast<std::int16_t>(k.part);
        u = v = -1;
        EXPECT_EQ(rtiGetCylinderTexCoords(&ray, k.cy, identity, k.p, &u, &v), k.result) << k.part;
        if (k.result == 0) {
            EXPECT_NEAR(v, k.v, 1e-9) << k.part << " " << k.p[0];
            // A point on the axis has no angle around it, so u is only held to its range; the
            // start value of -1 would fail here if u were not written.
            EXPECT_GE(u, 0.0);
            EXPECT_LE(u, 1.0);
        }
    }
    // Radius and length adding up to nothing.
    const double same[3] = {0, 0, 0};
    RtCylinder flat = cylinder(true, base, top, 0.0);
    // The top is moved onto the base after the record is built, leaving radius and length both
    // zero. Part 2 is valid on a closed cylinder, so the refusal comes from the size alone.
    for (int a = 0; a < 3; ++a) flat.top[a] = same[a];
    RtRayContext ray;
    ray.lastPart = 2;
    EXPECT_EQ(rtiGetCylinderTexCoords(&ray, &flat, identity, same, &u, &v), 1);
}

// Random rays against random shapes of each kind, answered again by an
// independent computation (numpy's solver and polynomial roots).
TEST(RayPrimitives, RandomRaysAgreeWithAnIndependentComputation) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    auto point = [&](double scale) {
        // A braced list is evaluated from left to right, so the draws go to x, y and z in a fixed
        // order; as plain function arguments their order would be unspecified.
        return std::vector<double>{unit(random) * scale, unit(random) * scale, unit(random) * scale};
    };
    const zuvtest::ScratchDir folder;
    const std::string path = folder.file("rays.txt");
    std::ofstream out(path);
    struct Shot {
        char kind;
        // The shape takes nine numbers for a triangle or parallelogram, four for a sphere (centre,
        // radius) and eight for a cylinder (closed flag, base, top, radius). The ray adds six
        // more.
        std::vector<double> v;  // shape, then origin and direction
    };
    std::vector<Shot> shots;
    const int perShape = 10000;
    for (char kind : {'T', 'P', 'S', 'C', 'c'})
        for (int i = 0; i < perShape; ++i) {
            Shot s{kind, {}};
            if (kind == 'T' || kind == 'P')
                for (int k = 0; k < 3; ++k)
                    for (double x : point(3.0)) s.v.push_back(x);
            else if (kind == 'S') {
                for (double x : point(2.0)) s.v.push_back(x);
                s.v.push_back(0.5 + 1.5 * std::fabs(unit(random)));
            } else {
                s.v.push_back(kind == 'C' ? 1.0 : 0.0);
                for (double x : point(2.0)) s.v.push_back(x);
                for (double x : point(2.0)) s.v.push_back(x);
                s.v.push_back(0.3 + std::fabs(unit(random)));
            }
            // Rays from around the shapes towards points near them; a tenth
            // start inside the region the shapes fill.
            const std::vector<double> o = point(i % 10 == 0 ? 1.0 : 8.0), aim = point(2.0);
            for (double x : o) s.v.push_back(x);
            // The direction is not normalised, so a distance of 1 is the point aimed at.
            for (int a = 0; a < 3; ++a) s.v.push_back(aim[a] - o[a]);
            // Open and closed cylinders go out under the same letter; the flag that starts their
            // numbers tells them apart.
            out << (kind == 'c' ? 'C' : kind);
            for (double x : s.v) {
                char buffer[40];
                // Seventeen significant digits carry a double through text unchanged, so both
                // sides work on exactly the same ray and shape.
                std::snprintf(buffer, sizeof buffer, " %.17g", x);
                out << buffer;
            }
            out << "\n";
            shots.push_back(s);
        }
    // Closing writes out what is still buffered; without it the script could read a file with its
    // last rays missing.
    out.close();
    const zuvtest::ToolRun oracle =
        zuvtest::runToolArgv({zuvtest::kPython, std::string(ZUV_TEST_SOURCE_DIR) + "/intersect_oracle.py", path}, "");
    ASSERT_EQ(oracle.status, 0) << oracle.errors;
    std::istringstream lines(oracle.output);
    std::vector<std::string> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(line);
    // Answers are matched to shots by position alone, so a missing or extra line would shift all
    // the comparisons after it.
    ASSERT_EQ(answers.size(), shots.size());

    int compared = 0, hits = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        // These answers are not compared; the count at the end keeps them below one in a hundred.
        if (answers[i] == "near") continue;
        // The ray is the last six numbers whatever the shape, so counting from the end works for
        // all kinds.
        const double* o = &s.v[s.v.size() - 6];
        const double* d = &s.v[s.v.size() - 3];
        RtRayContext ray;
        double tStar = 1e30, n[3], p[3];
        int hit = 0;
        double u = 0, v = 0;
        bool withParams = false;
        if (s.kind == 'T') {
            const OneTriangle tri({s.v[0], s.v[1], s.v[2]}, {s.v[3], s.v[4], s.v[5]}, {s.v[6], s.v[7], s.v[8]});
            tri.cast(&ray, o, d, &tStar, &hit);
            withParams = true;
        } else if (s.kind == 'P') {
            const RtParallelogram q = parallelogram(&s.v[0], &s.v[3], &s.v[6]);
            rtiIntersectParallelogram(&ray, &q, o, d, 1, &tStar, &hit, n, p);
            withParams = true;
        } else if (s.kind == 'S') {
            const RtSphere sp = sphere(&s.v[0], s.v[3]);
            rtiIntersectSphere(&ray, &sp, o, d, 1, &tStar, &hit, n, p);
        } else {
            const RtCylinder cy = cylinder(s.v[0] != 0.0, &s.v[1], &s.v[4], s.v[7]);
            rtiIntersectCylinder(&ray, &cy, o, d, 1, &tStar, &hit, n, p);
        }
        // Only triangles and parallelograms have their surface parameters compared; for the other
        // shapes the two numbers are read from the answer but not used.
        if (withParams) {
            u = ray.hitParams[0];
            v = ray.hitParams[1];
        }
        ++compared;
        std::istringstream answer(answers[i]);
        std::string word;
        answer >> word;
        ASSERT_EQ(hit, word == "hit" ? 1 : 0) << s.kind << " ray " << i << ": " << answers[i];
        if (!hit) continue;
        ++hits;
        double t, eu, ev;
        answer >> t >> eu >> ev;
        // The tolerance grows with the distance, so a hit at 2 may differ by 2e-9.
        EXPECT_NEAR(tStar, t, 1e-9 * std::fabs(t)) << s.kind << " ray " << i;
        if (withParams) {
            EXPECT_NEAR(u, eu, 1e-9) << s.kind << " ray " << i;
            EXPECT_NEAR(v, ev, 1e-9) << s.kind << " ray " << i;
        }
    }
    // 5 * 10000 * 99 / 100 = 49500, so more than that many of the 50000 rays must be compared. The
    // next line asks for over 5000 hits, so that agreement cannot rest on misses alone.
    EXPECT_GT(compared, 5 * perShape * 99 / 100);
    EXPECT_GT(hits, perShape / 2);
}

}  // namespace
