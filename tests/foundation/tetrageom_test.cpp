#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "foundation/geom2d.h"
#include "data/mesh/tetrageom.h"
#include "data/mesh/tetra.h"
#include "recorder.h"
#include "tinbuilder.h"

namespace {

// Two well-oriented tetrahedra sharing the face v1 v2 v3: the unit
// tetrahedron at the origin and one with its apex at (1, 1, 1).
class TwoTetra : public ::testing::Test {
protected:
    TwoTetra() {
        gmTolerance = 1e-6;
        v[0] = tin_.vertex(0, 0, 0);
        v[1] = tin_.vertex(1, 0, 0);
        v[2] = tin_.vertex(0, 1, 0);
        v[3] = tin_.vertex(0, 0, 1);
        v[4] = tin_.vertex(1, 1, 1);
        make(&t0_, {v[0], v[1], v[2], v[3]});
        make(&t1_, {v[4], v[2], v[1], v[3]});
        t0_.neighbors[0] = &t1_;
        t1_.neighbors[0] = &t0_;
        t0_.next = &t1_;
        list_ = {2, &t0_};
    }
    ~TwoTetra() override { gmTolerance = 1e-9; }
    void make(Tetra* t, std::initializer_list<TinVertex*> corners) {
        *t = {};
        int i = 0;
        for (TinVertex* c : corners) {
            t->vertices[i] = c;
            t->vertexLinks[i] = {t, c->tetrahedra, nullptr};
            c->tetrahedra = &t->vertexLinks[i];
            ++i;
        }
    }
    TinBuilder tin_;
    TinVertex* v[5];
    Tetra t0_, t1_;
    TetraList list_;
};

TEST_F(TwoTetra, OrientationAndVolume) {
    std::uint8_t error = 9;
    EXPECT_NEAR(gmComputeTetraVolume(v[0], v[1], v[2], v[3], &error), 1.0 / 6, 1e-15);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(gmComputeTetraVolume(v[4], v[2], v[1], v[3], &error), 2.0 / 6, 1e-15);
    EXPECT_NEAR(gmComputeTetraVolume(v[0], v[2], v[1], v[3], &error), -1.0 / 6, 1e-15);
    const Mpoint3 p[4] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}};
    EXPECT_NEAR(gmComputeTetraVolumeFromPoints(&p[0], &p[1], &p[2], &p[3], &error), 1.0, 1e-15);
}

TEST_F(TwoTetra, FlatnessAndPlaneTests) {
    EXPECT_FALSE(gmTetraIsFlat(v[0], v[1], v[2], v[3]));
    TinVertex* coplanar = tin_.vertex(0.3, 0.3, 0.0000005);
    EXPECT_TRUE(gmTetraIsFlat(v[0], v[1], v[2], coplanar));
    EXPECT_FALSE(gmTetraIsFlatTol(v[0], v[1], v[2], coplanar, 1e-7));
    TinVertex* collinear = tin_.vertex(2, 0, 0);
    EXPECT_TRUE(gmPointOnPlane3D(v[0], v[1], collinear, {5, 5, 5}));  // no plane through collinear points

    // Plane z = 0 through v0, v1, v2; R above it.
    const struct {
        Mpoint3 p;
        TinVertex* reference;
        bool onOrSame, strictlySame, onOrOpposite;
    } cases[] = {
        {{0.2, 0.2, 0.5}, v[3], true, true, false},  {{0.2, 0.2, -0.5}, v[3], false, false, true},
        {{0.2, 0.2, 5e-7}, v[3], true, false, false}, {{5, 5, 0}, v[3], true, false, true},
        // A reference on the plane: only the plane itself is on its side.
        {{0.2, 0.2, 0}, v[1], true, false, false},    {{0.2, 0.2, 0.5}, v[1], false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmPointOnPlaneOrSameSide3D(v[0], v[1], v[2], c.reference, c.p), c.onOrSame) << c.p.z;
        EXPECT_EQ(gmPointStrictlySameSide3D(v[0], v[1], v[2], c.reference, c.p), c.strictlySame) << c.p.z;
        EXPECT_EQ(gmPointOnPlaneOrOppositeSide3D(v[0], v[1], v[2], c.reference, c.p), c.onOrOpposite) << c.p.z;
    }
    EXPECT_FALSE(gmPointOnPlaneOrSameSide3DTol(v[0], v[1], v[2], v[3], {0.2, 0.2, -5e-7}, 1e-7));
    EXPECT_TRUE(gmPointStrictlySameSide3DTol(v[0], v[1], v[2], v[3], {0.2, 0.2, 5e-7}, 1e-7));
    EXPECT_TRUE(gmPointOnPlane3DTol(v[0], v[1], v[2], {9, 9, 0.05}, 0.1));
    EXPECT_NEAR(gmSignedDistanceToPlane3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {4, 4, 2}), -2, 1e-15);
    EXPECT_NEAR(gmVertexDistanceToPlane(v[0], v[2], v[1], v[4]), 1, 1e-15);
}

TEST_F(TwoTetra, FaceNormalsAxesAndEquality) {
    const Mpoint3 n = gmComputeFaceNormal(v[1], v[0], v[2]);
    EXPECT_EQ(n.z, 1);
    EXPECT_EQ(gmGetFaceDominantAxis(v[1], v[0], v[2]), 2);
    EXPECT_EQ(gmGetFaceDominantAxis(v[1], v[2], v[3]), 0);  // normal (1, 1, 1): ties go to the lower axis
    TinVertex* a = tin_.vertex(0, 0, 0);
    TinVertex* b = tin_.vertex(0, 1, 1);
    TinVertex* c = tin_.vertex(1, 1, 0);
    EXPECT_EQ(gmGetFaceDominantAxis(a, b, c), 0);
    const Mpoint2 q = gmProjectToAxisPlane(1, 2, 3, 1);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 3);
    EXPECT_TRUE(gmPointsEqual3D(1, 2, 3, 1 + 0.9e-6, 2, 3 - 0.9e-6));
    EXPECT_FALSE(gmPointsEqual3D(1, 2, 3, 1 + 2e-6, 2, 3));
    EXPECT_TRUE(gmPointsEqual3DTol(1, 2, 3, 1.1, 2, 3, 0.2));
    const double p4[4] = {1, 2, 3, 4}, q4[4] = {1, 2, 3, 4 + 2e-6};
    EXPECT_FALSE(gmPointsEqual4D(p4, q4));
    EXPECT_TRUE(gmPointsEqual4D(p4, p4));
}

TEST_F(TwoTetra, CircumsphereOfTheUnitTetrahedron) {
    MessageRecorder recorder;
    double cx, cy, cz, r2;
    gmComputeCircumsphere(v[0], v[1], v[2], v[3], &cx, &cy, &cz, &r2);
    EXPECT_NEAR(cx, 0.5, 1e-15);
    EXPECT_NEAR(cy, 0.5, 1e-15);
    EXPECT_NEAR(cz, 0.5, 1e-15);
    EXPECT_NEAR(r2, 0.75, 1e-15);
    EXPECT_TRUE(recorder.silent());
    t0_.centerX = cx;
    t0_.centerY = cy;
    t0_.centerZ = cz;
    t0_.radiusSquared = r2;
    EXPECT_TRUE(gmPointInCircumsphere(&t0_, v[4]));  // (1, 1, 1) lies on the sphere
    EXPECT_TRUE(gmPointInCircumsphere(&t0_, tin_.vertex(0.5, 0.5, 0.5)));
    EXPECT_FALSE(gmPointInCircumsphere(&t0_, tin_.vertex(1.01, 1, 1)));
    EXPECT_TRUE(gmPointInCircumsphereTol(&t0_, tin_.vertex(1.01, 1, 1), 0.1));
}

// Called from the tetrahedralisation's inner loops: a flat tetrahedron is
// told through the result, never with a box of its own.
TEST_F(TwoTetra, AFlatTetrahedronIsToldToTheCallerWithoutAMessage) {
    MessageRecorder recorder;
    double cx, cy, cz, r2;
    EXPECT_TRUE(gmComputeCircumsphere(v[0], v[1], v[2], v[3], &cx, &cy, &cz, &r2));
    EXPECT_FALSE(gmComputeCircumsphere(v[0], v[1], v[2], tin_.vertex(0.5, 0.5, 0), &cx, &cy, &cz, &r2));
    EXPECT_FALSE(
        gmComputeCircumsphereTol(v[0], v[1], v[2], tin_.vertex(0.5, 0.5, 0.01), &cx, &cy, &cz, &r2, 0.1));
    EXPECT_TRUE(
        gmComputeCircumsphereTol(v[0], v[1], v[2], tin_.vertex(0.5, 0.5, 0.01), &cx, &cy, &cz, &r2, 0.001));
    EXPECT_TRUE(recorder.silent());
}

TEST(TetraGeometry, NormalOfThreePoints) {
    MessageRecorder recorder;
    Mpoint3 normal = {9, 9, 9};
    const Mpoint3 a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, d = {2, 0, 0};
    EXPECT_EQ(gmNormalFromThreePointsOnAPlane(&normal, &a, &b, &c), 1);
    EXPECT_EQ(normal.x, 0);
    EXPECT_EQ(normal.y, 0);
    EXPECT_EQ(normal.z, -1);
    EXPECT_TRUE(recorder.silent());
    EXPECT_EQ(gmNormalFromThreePointsOnAPlane(&normal, &a, &b, &d), 0);
    EXPECT_EQ(normal.z, 0);
    EXPECT_TRUE(recorder.silent());
}

TEST_F(TwoTetra, PointsInTetrahedraAndTheirLocation) {
    const struct {
        Mpoint3 p;
        Tetra* holder;
    } cases[] = {
        {{0.1, 0.1, 0.1}, &t0_}, {{0, 0, 0}, &t0_},         {{0.6, 0.6, 0.6}, &t1_},
        {{0.2, 0.2, -5e-7}, &t0_}, {{0.2, 0.2, -1e-3}, nullptr}, {{2, 2, 2}, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gmPointInTetra(&t0_, c.p), c.holder == &t0_ || (c.p.x == 0 && c.p.y == 0)) << c.p.x << c.p.z;
        Tetra* found = nullptr;
        std::uint8_t notFound = 9;
        gmFindTetraContainingPoint(&list_, &found, c.p, &notFound);
        EXPECT_EQ(found, c.holder);
        EXPECT_EQ(notFound, c.holder ? 0 : 1);
        for (Tetra* start : {&t0_, &t1_, static_cast<Tetra*>(nullptr)}) {
            Tetra* walked = start;
            std::uint8_t failed = 9;
            gmWalkToTetraContainingPoint(&list_, &walked, c.p, &failed);
            EXPECT_EQ(failed, c.holder ? 0 : 1) << c.p.x << "," << c.p.z;
            if (c.holder) {
                EXPECT_TRUE(gmPointInTetra(walked, c.p));
            }
            walked = start;
            gmWalkToTetraContainingPointTol(&list_, &walked, c.p, 1e-2, &failed);
            EXPECT_EQ(failed, c.p.x == 2 ? 1 : 0) << c.p.x << "," << c.p.z;
        }
    }
    TetraList empty = {0, nullptr};
    Tetra* walked = &t0_;
    std::uint8_t failed = 0;
    gmWalkToTetraContainingPoint(&empty, &walked, {0.1, 0.1, 0.1}, &failed);
    EXPECT_EQ(failed, 1);
}

TEST_F(TwoTetra, AWalkSentBackAndForthStopsWhereItCameFrom) {
    // Corrupt: across face 1 of the upper tetrahedron lies the lower one again.
    t1_.neighbors[1] = &t0_;
    Tetra* walked = &t0_;
    std::uint8_t failed = 9;
    gmWalkToTetraContainingPoint(&list_, &walked, {2, 2, 2}, &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(walked, &t0_);
}

TEST_F(TwoTetra, AWalkGoingRoundInCirclesGivesUp) {
    // Corrupt: a third tetrahedron far away closes a cycle of three.
    Tetra far;
    TinVertex* w[4] = {tin_.vertex(10, 10, 10), tin_.vertex(11, 10, 10), tin_.vertex(10, 11, 10),
                       tin_.vertex(10, 10, 11)};
    make(&far, {w[0], w[1], w[2], w[3]});
    t1_.next = &far;
    list_.count = 3;
    t1_.neighbors[1] = &far;
    far.neighbors[1] = &t0_;
    Tetra* walked = &t0_;
    std::uint8_t failed = 0;
    gmWalkToTetraContainingPoint(&list_, &walked, {2, 2, 2}, &failed);
    EXPECT_EQ(failed, 1);
    walked = &t0_;
    gmWalkToTetraContainingPointTol(&list_, &walked, {2, 2, 2}, 1e-6, &failed);
    EXPECT_EQ(failed, 1);
}

TEST_F(TwoTetra, BoundaryFacesTurnRoundAVertex) {
    MessageRecorder recorder;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(gmVertexOnTetraBoundary(v[i]));
    EXPECT_EQ(gmFindBoundaryVertex(tin_.vertices()), v[0]);
    VertexList alone{};
    TinVertex* lonely = tin_.vertex(7, 7, 7);
    alone.first = lonely;
    lonely->next = nullptr;
    EXPECT_EQ(gmFindBoundaryVertex(&alone), nullptr);

    // v1 lies on the shared face: four boundary faces meet there.
    Tetra* t = nullptr;
    int face = -1;
    ASSERT_TRUE(gmGetATetraFaceOnBoundary(v[1], &t, &face));
    ASSERT_NE(t, nullptr);
    std::set<std::pair<Tetra*, int>> visited;
    const Tetra* start = t;
    const int startFace = face;
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(t->neighbors[face], nullptr);
        EXPECT_NE(t->vertices[face], v[1]);  // the face passes through v1
        visited.insert({t, face});
        Tetra* next = nullptr;
        int nextFace = -1;
        ASSERT_TRUE(gmGetNextCwTetraFaceOnBoundary(v[1], t, face, &next, &nextFace));
        ASSERT_NE(next, nullptr);
        t = next;
        face = nextFace;
    }
    EXPECT_EQ(visited.size(), 4u);
    EXPECT_EQ(t, start);
    EXPECT_EQ(face, startFace);
    EXPECT_TRUE(recorder.silent());

    // Failures are the caller's to report.
    EXPECT_FALSE(gmGetATetraFaceOnBoundary(lonely, &t, &face));
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(face, -1);
    Tetra* next = nullptr;
    int nextFace = 0;
    EXPECT_FALSE(gmGetNextCwTetraFaceOnBoundary(v[1], nullptr, 0, &next, &nextFace));
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(nextFace, -1);
    EXPECT_TRUE(recorder.silent());
}

TEST_F(TwoTetra, HyperplanesReproduceLinearData) {
    auto f = [](double x, double y, double z) { return 2 * x - y + 3 * z + 5; };
    for (TinVertex* vertex : v) vertex->value = static_cast<float>(f(vertex->x, vertex->y, vertex->z));
    double a, b, c, w, e;
    gmComputeTetraHyperplane(&t1_, &a, &b, &c, &w, &e);
    EXPECT_NEAR(a * a + b * b + c * c + w * w, 1.0, 1e-12);
    for (TinVertex* vertex : v) EXPECT_NEAR(a * vertex->x + b * vertex->y + c * vertex->z + w * vertex->value + e, 0, 1e-6);
    for (TinVertex* vertex : v) gmComputeVertexHyperplane(vertex);
    TinVertex* probe = tin_.vertex(0.3, -2, 4);
    for (TinVertex* vertex : v) EXPECT_NEAR(gmEvaluateVertexHyperplane(vertex, probe), f(0.3, -2, 4), 1e-5);
    TinVertex* lonely = tin_.vertex(3, 3, 3, 42.0f);
    gmComputeVertexHyperplane(lonely);
    EXPECT_EQ(gmEvaluateVertexHyperplane(lonely, probe), 42.0f);
}

TEST(TetraGeometry, LinesAgainstATriangle) {
    TinBuilder tin;
    TinVertex *c = tin.vertex(0, 0, 0), *d = tin.vertex(2, 0, 0), *e = tin.vertex(0, 2, 0);
    const struct {
        Mpoint3 a, b;
        bool crosses;
    } cases[] = {
        {{0.5, 0.5, 5}, {0.5, 0.5, 4}, true},  // meets the plane far beyond A and B
        {{0, 0, 1}, {0, 0, 2}, true},          // through a corner
        {{1, 0, 1}, {1, 0, -1}, true},         // through an edge
        {{1, 1, 1}, {1, 1, -1}, true},         // through the hypotenuse
        {{3, 3, 1}, {3, 3, 2}, false},
        {{1.1, 1.1, 1}, {1.1, 1.1, -1}, false},
        {{0, 0, 1}, {1, 1, 1}, false},         // parallel to the plane
    };
    for (const auto& k : cases) {
        TinVertex *a = tin.vertex(k.a.x, k.a.y, k.a.z), *b = tin.vertex(k.b.x, k.b.y, k.b.z);
        EXPECT_EQ(gmLineCrossesTriangle(a, b, c, d, e), k.crosses) << k.a.x << "," << k.a.y;
    }
}

}  // namespace
