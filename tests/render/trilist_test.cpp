/*
 * Builds small triangle lists by hand and checks what creating, moving, smoothing, merging and
 * freeing them does to vertices, normals, boxes and element ids. Most tests run one operation,
 * compare the result with values worked out by hand, and let expectInvariants check the indices
 * and the box. Moving vertices leaves the box stale, so soComputeTriListBounds has to run before
 * that check. A chain given to prCombineTriangleLists is handed over, and only the returned list
 * is freed afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/trilist.h"
#include "trilist_builder.h"

namespace {

constexpr double kTrilistPi = 3.141592654;

// Two triangles sharing the edge (0,0,0)-(1,0,0); the second turned about
// that edge by the given angle.
TriList* hinge(double degrees, int kind0 = 0, int kind1 = 0) {
    const double a = degrees * kTrilistPi / 180.0;
    // The second triangle runs along the shared edge the other way, 1 to 0, so at 0 degrees both
    // faces point to +z. At angle a its normal is (0, sin a, cos a), which makes a the angle
    // between the two normals.
    return makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -std::cos(a), std::sin(a)}},
                    {tri(0, 1, 2, kind0), tri(1, 0, 3, kind1)});
}

const Mpoint3& normal(const TriList* l, int index) { return l->normals[index]; }

bool same(const Mpoint3& a, const Mpoint3& b, double tol = 1e-6) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The invariants every finished list keeps.
void expectInvariants(const TriList* l) {
    for (int t = 0; t < l->ntris; ++t) {
        const TriListTriangle& tr = l->tris[t];
        // Kind 4 is a segment with two corners of its own; its third index just repeats the first
        // in these tests.
        const int corners = tr.kind == 4 ? 2 : 3;
        for (int c = 0; c < corners; ++c) {
            EXPECT_GE(tr.vertex[c], 0);
            EXPECT_LT(tr.vertex[c], l->nverts);
        }
        if (tr.kind < 4 && l->nnormals > 0) {
            for (int c = 0; c < 3; ++c) EXPECT_LT(tr.vnormal[c], l->nnormals);
            EXPECT_LT(tr.fnormal, l->nnormals);
        }
    }
    for (int v = 0; v < l->nverts; ++v) {
        EXPECT_GE(l->verts[v].x, l->bmin[0]);
        EXPECT_LE(l->verts[v].x, l->bmax[0]);
        EXPECT_GE(l->verts[v].y, l->bmin[1]);
        EXPECT_LE(l->verts[v].y, l->bmax[1]);
        EXPECT_GE(l->verts[v].z, l->bmin[2]);
        EXPECT_LE(l->verts[v].z, l->bmax[2]);
    }
}

}  // namespace

TEST(TriList, NewListIsEmptyAndReleasingClearsThePointer) {
    TriList* l = soInitTriList();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ntris, 0);
    EXPECT_EQ(l->nverts, 0);
    EXPECT_EQ(l->nnormals, 0);
    for (int i = 0; i < 3; ++i) {
        // The empty box is inside out, so the first vertex taken in becomes both its minimum and
        // its maximum.
        EXPECT_EQ(l->bmin[i], 1e40);
        EXPECT_EQ(l->bmax[i], -1e40);
    }
    EXPECT_EQ(l->next, nullptr);
    soComputeTriListBounds(l);  // no vertices: the empty box stays
    EXPECT_EQ(l->bmin[0], 1e40);
    EXPECT_EQ(l->bmax[2], -1e40);

    // The texture coordinates belong to their setter; a set operation's
    // alias of the vertices is not released twice.
    Mpoint2* tex = static_cast<Mpoint2*>(std::malloc(sizeof(Mpoint2)));
    l->texCoords = tex;
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    l->workVerts = l->verts;
    soFreeTriList(&l);
    EXPECT_EQ(l, nullptr);
    tex->x = 1;  // still ours (the sanitizer build would catch a freed block)
    std::free(tex);
    TriList* none = nullptr;
    soFreeTriList(&none);
    soFreeTriList(nullptr);
}

TEST(TriList, ScaleAndTranslateMoveVerticesButNotTheBox) {
    TriList* l = makeList({{1, 2, 3}, {-1, 0, 5}}, {tri(0, 1, 0, 4)});
    // The return value is the number of vertices moved. Scaling (1, 2, 3) gives (2, 6, -3) and the
    // offset then gives (12, 26, 27); the second vertex ends at (8, 20, 25).
    EXPECT_EQ(soScaleTriList(l, 2, 3, -1), 2);
    const double offset[3] = {10, 20, 30};
    EXPECT_EQ(soTranslateTriList(l, offset), 2);
    EXPECT_EQ(l->verts[0].x, 12);
    EXPECT_EQ(l->verts[0].y, 26);
    EXPECT_EQ(l->verts[0].z, 27);
    EXPECT_EQ(l->verts[1].x, 8);
    EXPECT_EQ(l->bmax[0], 1);  // stale until the builder recomputes it
    soComputeTriListBounds(l);
    EXPECT_EQ(l->bmin[0], 8);
    EXPECT_EQ(l->bmax[0], 12);
    EXPECT_EQ(l->bmin[2], 25);
    expectInvariants(l);
    soFreeTriList(&l);
}

TEST(TriListNormals, FacesMeetingAtLessThanSixtyDegreesAreSmoothed) {
    struct Case {
        double degrees;
        int kind0, kind1;
        bool smoothed;
    };
    // The angles 30 and 90 lie on either side of the 60 degree limit. The last two rows put kind
    // -1 on each side of the hinge in turn, because one facet is enough to stop the averaging.
    const Case cases[] = {
        {30, 0, 0, true},   // one averaged normal at the shared corners
        {90, 0, 0, false},  // each keeps its own face normal
        {30, -1, 0, false}, // a facet never averages, nor is it averaged in
        {30, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TriList* l = hinge(c.degrees, c.kind0, c.kind1);
        l->normals = soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &l->nnormals);
        ASSERT_NE(l->normals, nullptr);
        const TriListTriangle& a = l->tris[0];
        const TriListTriangle& b = l->tris[1];
        const Mpoint3& fa = normal(l, a.fnormal);
        const Mpoint3& fb = normal(l, b.fnormal);
        EXPECT_NEAR(std::sqrt(fa.x * fa.x + fa.y * fa.y + fa.z * fa.z), 1, 1e-12);
        EXPECT_NEAR(fa.x * fb.x + fa.y * fb.y + fa.z * fb.z, std::cos(c.degrees * kTrilistPi / 180), 1e-9);
        // Corners 0 and 1 of the first triangle are the shared vertices.
        for (int corner = 0; corner < 2; ++corner) {
            const Mpoint3& n = normal(l, a.vnormal[corner]);
            if (c.smoothed) {
                // The sum of the unit normals is scaled back to length 1. At 30 degrees (0, 0, 1)
                // and (0, 0.5, 0.866) give (0, 0.259, 0.966), which leans 15 degrees, halfway
                // between the faces.
                Mpoint3 mean{fa.x + fb.x, fa.y + fb.y, fa.z + fb.z};
                const double len = std::sqrt(mean.x * mean.x + mean.y * mean.y + mean.z * mean.z);
                EXPECT_TRUE(same(n, {mean.x / len, mean.y / len, mean.z / len}));
            } else {
                EXPECT_TRUE(same(n, fa));
            }
        }
        // The unshared corner keeps its face's own normal either way.
        EXPECT_TRUE(same(normal(l, a.vnormal[2]), fa));
        EXPECT_EQ(a.fnormal == b.fnormal, false);
        expectInvariants(l);
        soFreeTriList(&l);
    }
}

TEST(TriListNormals, SegmentsAloneGetNoNormals) {
    TriList* l = makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {tri(0, 1, 0, 4), tri(1, 2, 1, 4)});
    // Starts at -1 so that the 0 below shows the count was written even though no array came back.
    int count = -1;
    EXPECT_EQ(soAveragePartNormals(l->tris, l->verts, l->ntris, l->nverts, &count), nullptr);
    EXPECT_EQ(count, 0);
    soFreeTriList(&l);
}

TEST(TriListNormals, CentroidRecomputesBoundsAndNormals) {
    TriList* l = hinge(90);
    // Changed after the list was built, so the results must come from the present vertices. Their
    // mean is (1/4, 1/4, 4/4), with each vertex counted once however many triangles use it.
    l->verts[3] = {0, 0, 4};
    double c[3];
    EXPECT_EQ(soComputeTriListCentroid(c, l), c);
    EXPECT_DOUBLE_EQ(c[0], 0.25);
    EXPECT_DOUBLE_EQ(c[1], 0.25);
    EXPECT_DOUBLE_EQ(c[2], 1);
    EXPECT_EQ(l->bmax[2], 4);
    EXPECT_GT(l->nnormals, 0);
    expectInvariants(l);
    soFreeTriList(&l);

    // With no vertices to divide by, the centroid is the origin; c still holds the last result, so
    // the zero has to be written.
    TriList* empty = soInitTriList();
    soComputeTriListCentroid(c, empty);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(empty->normals, nullptr);
    soFreeTriList(&empty);
}

TEST(TriListCombine, SharedPointsBecomeOneVertexAndCountsAdd) {
    TriList* a = makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {tri(0, 1, 2)});
    // The first two points repeat points of the first list under other indices, so merging has to
    // renumber the corners. The winding matches too, which gives both flat triangles the normal
    // (0, 0, 1).
    TriList* b = makeList({{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}, {6, 5, 5}}, {tri(0, 2, 1, 1), tri(3, 4, 3, 4)});
    a->normals = soAveragePartNormals(a->tris, a->verts, a->ntris, a->nverts, &a->nnormals);
    b->normals = soAveragePartNormals(b->tris, b->verts, b->ntris, b->nverts, &b->nnormals);
    a->vertIds = copyOf(std::vector<std::int32_t>{7, 8, 9});
    b->vertIds = copyOf(std::vector<std::int32_t>{10, 11, 12, 13, 14});
    // Nonzero values here let the zeros checked after the merge show that neighbours and backface
    // are cleared.
    a->tris[0].neighbor[0] = 5;
    a->tris[0].backface = 1;
    a->next = b;

    TriList* m = prCombineTriangleLists(a);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ntris, 3);
    EXPECT_EQ(m->nverts, 6);  // (1,0,0) and (0,1,0) appear once
    EXPECT_EQ(m->next, nullptr);
    EXPECT_EQ(m->bmin[0], 0);
    EXPECT_EQ(m->bmax[0], 6);
    EXPECT_EQ(m->bmax[2], 5);
    // The merged triangles keep their corners' positions and kinds.
    const Mpoint3 want[3][3] = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                {{5, 5, 5}, {6, 5, 5}, {5, 5, 5}}};
    const int kinds[3] = {0, 1, 4};
    for (int t = 0; t < 3; ++t) {
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(same(m->verts[m->tris[t].vertex[c]], want[t][c], 1e-12));
        EXPECT_EQ(m->tris[t].kind, kinds[t]);
        for (int e = 0; e < 3; ++e) EXPECT_EQ(m->tris[t].neighbor[e], 0);
        EXPECT_EQ(m->tris[t].backface, 0);
    }
    EXPECT_EQ(m->tris[2].vertex[2], m->tris[2].vertex[0]);  // a segment repeats vertex 0
    // Element ids follow the first list that brought each point.
    ASSERT_NE(m->vertIds, nullptr);
    // Point (1, 0, 0) has id 8 in the first list and 10 in the second, and 8 wins; (1, 1, 0) is
    // only in the second and keeps 12.
    EXPECT_EQ(m->vertIds[m->tris[1].vertex[0]], 8);
    EXPECT_EQ(m->vertIds[m->tris[1].vertex[1]], 12);
    // Both flat triangles face the same way: their face normals are one.
    EXPECT_EQ(m->tris[0].fnormal, m->tris[1].fnormal);
    EXPECT_GE(m->nnormals, 1);
    expectInvariants(m);

    // Scaling and shifting keep the invariants once the box is recomputed.
    soScaleTriList(m, -2, 0.5, 3);
    const double offset[3] = {1, 2, 3};
    soTranslateTriList(m, offset);
    // The factor -2 turned the x range round: 0..6 became -12..0 and then -11..1, so the box has
    // to be found again from the vertices.
    soComputeTriListBounds(m);
    expectInvariants(m);
    soFreeTriList(&m);
}

TEST(TriListCombine, ChainsWithoutTrianglesGiveNullAndASingleListStays) {
    TriList* a = soInitTriList();
    a->next = soInitTriList();
    EXPECT_EQ(prCombineTriangleLists(a), nullptr);  // both freed (the sanitizer build checks)

    TriList* only = makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {tri(0, 1, 2)});
    // Nothing needs merging, so the same pointer comes back and the caller still owns the list.
    EXPECT_EQ(prCombineTriangleLists(only), only);
    soFreeTriList(&only);
    EXPECT_EQ(prCombineTriangleLists(nullptr), nullptr);
}

TEST(TriListCombine, TrianglesNamingMissingVerticesAreDropped) {
    // Index 9 is past the end of three vertices, and -1 in the next list lies below the start.
    // Those two triangles go, while the six points, all different, stay.
    TriList* a = makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {tri(0, 1, 2), tri(0, 1, 9)});
    a->next = makeList({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, {tri(0, 1, 2), tri(-1, 0, 1)});
    TriList* m = prCombineTriangleLists(a);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ntris, 2);
    EXPECT_EQ(m->nverts, 6);
    expectInvariants(m);
    soFreeTriList(&m);
}
