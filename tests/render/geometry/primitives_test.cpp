/*
 * Tessellates spheres, cylinders and parallelepipeds and checks the triangle lists by geometry:
 * counts, outward facing, distance from the true surface and bounding box. Cylinder and
 * parallelepiped records first go through dpSetUpPrimitiveFrame, which fills in the derived
 * fields, and then through prTesselatePrimitive, which makes the list. The two report success
 * differently, the first with 0 and the second with 1. Each list is held by an Owned, so it is
 * freed even when a fatal assertion leaves the test early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/geom3d.h"
#include "render/geometry/primitives.h"
#include "foundation/trilist.h"

namespace {

struct Owned {
    TriList* list = nullptr;
    // Runs with a null list too, when the tessellation made none or has already freed the old one.
    ~Owned() { soFreeTriList(&list); }
};

Mpoint3 faceNormal(const TriList* l, int t) {
    const Mpoint3& a = l->verts[l->tris[t].vertex[0]];
    const Mpoint3& b = l->verts[l->tris[t].vertex[1]];
    const Mpoint3& c = l->verts[l->tris[t].vertex[2]];
    Mpoint3 n{};
    // The cross product of the two edges leaving corner a points to the side from which the
    // corners run counter-clockwise. It is not scaled to unit length, as the caller needs only its
    // direction.
    gmComputeCrossProduct(b.x - a.x, b.y - a.y, b.z - a.z, c.x - a.x, c.y - a.y, c.z - a.z, &n);
    return n;
}

// Every face of a convex shape turns away from a point inside it, and the
// averaged vertex normals do too.
void expectOutward(const TriList* l, Mpoint3 inside, const std::string& what) {
    for (int t = 0; t < l->ntris; ++t) {
        const TriListTriangle& tri = l->tris[t];
        // The centroid lies on the face itself, so the vector from the inside point to it crosses
        // outward through the face of a convex shape.
        Mpoint3 c{0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            c.x += l->verts[tri.vertex[k]].x / 3;
            c.y += l->verts[tri.vertex[k]].y / 3;
            c.z += l->verts[tri.vertex[k]].z / 3;
        }
        const Mpoint3 n = faceNormal(l, t);
        // The comparison is strict, so a triangle without area fails as well: its normal is zero
        // and so is the product.
        EXPECT_GT(n.x * (c.x - inside.x) + n.y * (c.y - inside.y) + n.z * (c.z - inside.z), 0.0)
            << what << " triangle " << t;
        for (int k = 0; k < 3; ++k) {
            // These are fatal because the index is used to read the normals right after. A failure
            // leaves this helper only; the calling test goes on.
            ASSERT_GE(tri.vnormal[k], 0);
            ASSERT_LT(tri.vnormal[k], l->nnormals);
            const Mpoint3& vn = l->normals[tri.vnormal[k]];
            const Mpoint3& v = l->verts[tri.vertex[k]];
            EXPECT_GT(vn.x * (v.x - inside.x) + vn.y * (v.y - inside.y) + vn.z * (v.z - inside.z), 0.0) << what;
        }
    }
}

}  // namespace

TEST(Primitives, ACubeIsTwelveTrianglesOnEightCornersFacingOut) {
    for (bool swapped : {false, true}) {
        PpipedPrimitive cube = {{1, 2, 3}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, 0};
        // Exchanging two of the three vectors mirrors the shape's frame: the determinant turns
        // from 8 to -8. The orientation changes sign with it, and the faces must still point
        // outward.
        if (swapped) std::swap(cube.b, cube.c);
        ASSERT_EQ(dpSetUpPrimitiveFrame(&cube, prParallelepiped), 0);
        EXPECT_EQ(cube.orientation, swapped ? 1 : -1);
        Owned o;
        ASSERT_EQ(prTesselatePrimitive(prParallelepiped, &cube, &o.list, 2, 0, 0, 0), 1);
        ASSERT_NE(o.list, nullptr);
        EXPECT_EQ(o.list->next, nullptr);
        EXPECT_EQ(o.list->ntris, 12);
        EXPECT_EQ(o.list->nverts, 8);
        for (int t = 0; t < 12; ++t) EXPECT_EQ(o.list->tris[t].kind, 1);
        // The inside point is the centre, the corner (1, 2, 3) plus half of each edge of length 2.
        expectOutward(o.list, {2, 3, 4}, swapped ? "swapped cube" : "cube");
        EXPECT_EQ(o.list->bmin[0], 1);
        EXPECT_EQ(o.list->bmax[2], 5);
    }
}

TEST(Primitives, CountsOfSubdividedShapes) {
    struct Case {
        const char* what;
        // The numbers d1 to d3 count extra cuts, so d gives d + 1 pieces. Sphere 3 has n = 4: 6 x
        // 16 squares make 192 triangles on 98 shared vertices. The closed tube has m = 2 and k =
        // 1: 16 side triangles and 16 on the discs, with 16 vertices round the rims and one inside
        // each disc. Negative counts and NaN fall back to one piece.
        int type;
        double d1, d2, d3;
        int caps;
        int triangles, vertices;
    };
    // Sphere n x n on six faces; cylinder 4 k m sides plus two m x m discs;
    // parallelepiped p, q, r per axis.
    const Case cases[] = {
        {"sphere 0", prSphere, 0, 0, 0, 0, 12, 8},
        {"sphere 3", prSphere, 3, 0, 0, 0, 6 * 4 * 4 * 2, 6 * 16 + 2},
        {"sphere 2.9 truncates", prSphere, 2.9, 0, 0, 0, 6 * 3 * 3 * 2, 6 * 9 + 2},
        {"open tube", prCylinder, 0, 0, 0, 0, 8, 8},
        {"open tube 2 x 3", prCylinder, 1, 2, 0, 0, 4 * 2 * 3 * 2, 8 * 4},
        {"closed tube", prCylinder, 1, 0, 0, 3, 4 * 2 * 1 * 2 + 2 * 2 * 2 * 2, 8 * 2 + 2 * 1},
        {"box 1 x 2 x 3", prParallelepiped, 0, 1, 2, 0, 2 * (2 * (1 * 2) + 2 * (2 * 3) + 2 * (1 * 3)),
         2 * 3 * 4},
        {"negative count", prParallelepiped, -4, std::numeric_limits<double>::quiet_NaN(), 0, 0, 12, 8},
    };
    for (const Case& c : cases) {
        SpherePrimitive sphere = {2.0, {1, 1, 1}};
        CylinderPrimitive cylinder = {c.caps, 1.5, 0, {}, {0, 0, 0}, {0, 0, 4}};
        PpipedPrimitive box = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0};
        // The type number alone tells the callee how to read the untyped record, so the two must
        // be chosen together.
        void* record = c.type == prSphere ? static_cast<void*>(&sphere)
                       : c.type == prCylinder ? static_cast<void*>(&cylinder)
                                              : static_cast<void*>(&box);
        ASSERT_EQ(dpSetUpPrimitiveFrame(record, c.type), 0);
        Owned o;
        ASSERT_EQ(prTesselatePrimitive(c.type, record, &o.list, 2, c.d1, c.d2, c.d3), 1) << c.what;
        EXPECT_EQ(o.list->ntris, c.triangles) << c.what;
        EXPECT_EQ(o.list->nverts, c.vertices) << c.what;
        // The cylinder's point is halfway along its axis from z = 0 to 4, which serves both the
        // side faces and the end discs.
        const Mpoint3 inside = c.type == prSphere ? Mpoint3{1, 1, 1}
                               : c.type == prCylinder ? Mpoint3{0, 0, 2}
                                                      : Mpoint3{0.5, 0.5, 0.5};
        expectOutward(o.list, inside, c.what);
        EXPECT_EQ(o.list->vertIds, nullptr);
        EXPECT_EQ(o.list->vertScalars, nullptr);
    }
}

TEST(Primitives, SpherePointsLieOnTheSphereAndTheBoxIsExact) {
    SpherePrimitive s = {3.0, {10, -2, 5}};
    Owned o;
    ASSERT_EQ(prTesselatePrimitive(prSphere, &s, &o.list, 2, 0, 0, 0), 1);
    for (int v = 0; v < o.list->nverts; ++v) {
        const Mpoint3& p = o.list->verts[v];
        EXPECT_NEAR(std::hypot(p.x - 10, p.y + 2, p.z - 5), 3.0, 1e-12);
        // d1 = 0: the cube's corners.
        EXPECT_NEAR(std::fabs(p.x - 10), 3.0 / std::sqrt(3.0), 1e-12);
    }
    // The box comes from the centre and radius, not from the vertices: 10 - 3 = 7, although the
    // cube corners reach only 3 / sqrt(3) = 1.73 from the centre in x.
    EXPECT_EQ(o.list->bmin[0], 7);
    EXPECT_EQ(o.list->bmax[1], 1);
    EXPECT_EQ(o.list->bmax[2], 8);
    for (int t = 0; t < o.list->ntris; ++t) EXPECT_EQ(o.list->tris[t].kind, 0);
}

TEST(Primitives, CylinderFramesAreOrthonormalWithTheAxisSecond) {
    struct Case {
        Mpoint3 a, b;
    };
    // The cases cover an axis parallel to z in both senses and, for the oblique ones, both sides
    // of 0.5 for the z part of the unit axis: 4 / 6.40 = 0.62 and 0.5 / 3.20 = 0.16.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}},       // along z
        {{0, 0, 0}, {0, 0, -2}},      // down z
        {{1, 1, 0}, {4, 5, 0}},       // in the x-y plane
        {{1, 2, 3}, {4, -2, 7}},      // oblique, |dz| > 0.5
        {{0, 0, 0}, {3, 1, 0.5}},     // oblique, |dz| < 0.5
    };
    for (const Case& c : cases) {
        CylinderPrimitive cyl = {0, 1.0, 0, {}, {c.a.x, c.a.y, c.a.z}, {c.b.x, c.b.y, c.b.z}};
        ASSERT_EQ(dpSetUpPrimitiveFrame(&cyl, prCylinder), 0);
        const double d[3] = {c.b.x - c.a.x, c.b.y - c.a.y, c.b.z - c.a.z};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        EXPECT_NEAR(cyl.axisLength, length, 1e-12);
        // Column 1 of the frame is the unit axis; the loop after it takes the products of all
        // column pairs, which are 1 on the diagonal and 0 elsewhere.
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(cyl.frame[r][1], d[r] / length, 1e-12);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                double dot = 0;
                for (int r = 0; r < 3; ++r) dot += cyl.frame[r][i] * cyl.frame[r][j];
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
            }
        }
        EXPECT_EQ(cyl.frame[3][3], 1.0);
        EXPECT_EQ(cyl.frame[0][3], 0.0);

        // Every side vertex lies at the radius from the axis, between the ends.
        Owned o;
        ASSERT_EQ(prTesselatePrimitive(prCylinder, &cyl, &o.list, 2, 3, 1, 0), 1);
        for (int v = 0; v < o.list->nverts; ++v) {
            const Mpoint3& p = o.list->verts[v];
            const double w[3] = {p.x - c.a.x, p.y - c.a.y, p.z - c.a.z};
            // Projecting w on the axis gives the distance along it, and Pythagoras then gives the
            // distance from it.
            const double along = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / length;
            const double off = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2] - along * along);
            EXPECT_NEAR(off, 1.0, 1e-9);
            EXPECT_TRUE(along > -1e-9 && along < length + 1e-9);
        }
    }
    // Ends that coincide leave the identity and a zero axis.
    CylinderPrimitive flat = {1, 1.0, 7, {}, {2, 2, 2}, {2, 2, 2}};
    ASSERT_EQ(dpSetUpPrimitiveFrame(&flat, prCylinder), 0);
    EXPECT_EQ(flat.axisLength, 0.0);
    EXPECT_EQ(flat.frame[1][1], 1.0);
}

TEST(Primitives, BoxesOfCylindersAndSlantedParallelepipeds) {
    CylinderPrimitive cyl = {0, 0.5, 0, {}, {3, 0, 1}, {1, 2, 4}};
    dpSetUpPrimitiveFrame(&cyl, prCylinder);
    Owned a;
    ASSERT_EQ(prTesselatePrimitive(prCylinder, &cyl, &a.list, 2, 0, 0, 0), 1);
    // The box of the two ends is widened by the full radius on every axis, whatever the slant: x
    // runs from 1 - 0.5 to 3 + 0.5.
    const double cylMin[3] = {0.5, -0.5, 0.5}, cylMax[3] = {3.5, 2.5, 4.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.list->bmin[i], cylMin[i]);
        EXPECT_EQ(a.list->bmax[i], cylMax[i]);
    }

    PpipedPrimitive p = {{1, 1, 1}, {2, -1, 0}, {-3, 0, 1}, {0, 0.5, -2}, 0};
    dpSetUpPrimitiveFrame(&p, prParallelepiped);
    Owned b;
    ASSERT_EQ(prTesselatePrimitive(prParallelepiped, &p, &b.list, 2, 1, 1, 1), 1);
    // Each bound adds to the corner only the edge parts that point its way: x goes from 1 - 3 = -2
    // to 1 + 2 = 3, z from 1 - 2 = -1 to 1 + 1 = 2.
    const double boxMin[3] = {-2, 0, -1}, boxMax[3] = {3, 1.5, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.list->bmin[i], boxMin[i]);
        EXPECT_EQ(b.list->bmax[i], boxMax[i]);
    }
    expectOutward(b.list, {1 + (2 - 3) / 2.0, 1 + (-1 + 0.5) / 2.0, 1 + (1 - 2) / 2.0}, "slanted");
}

TEST(Primitives, UnknownTypesYieldNothingAndFreeTheOldList) {
    SpherePrimitive s = {1, {0, 0, 0}};
    Owned o;
    ASSERT_EQ(prTesselatePrimitive(prSphere, &s, &o.list, 2, 0, 0, 0), 1);
    ASSERT_NE(o.list, nullptr);
    // The old list goes even though no new one replaces it, so a caller must not keep a second
    // pointer to it across the call.
    EXPECT_EQ(prTesselatePrimitive(5, &s, &o.list, 2, 0, 0, 0), 0);
    EXPECT_EQ(o.list, nullptr);
    EXPECT_EQ(dpSetUpPrimitiveFrame(&s, 4), 1);
}
