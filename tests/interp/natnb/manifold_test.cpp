// Manifolds: equality and parallelism edge cases, intersections in every
// coordinate plane, the pooled records and the tolerance hash of points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "foundation/geom2d.h"
#include "work/interp/natnb/manifold.h"

namespace {

// Exercises the plane, line and point manifolds through their calls: building and comparing them,
// intersecting them, taking and returning pooled records, joining close points in the hash and
// classifying points against a window and a plane. Each test runs with gmTolerance pinned to 1e-9
// and gets the old value back afterwards. The point hash is global, so tests that count or
// classify its points clear it first, and the teardown frees it. The pools outlive a test, which
// is why record counts and ids are compared with values read earlier in the same test.
class Manifolds : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gmTolerance;
        gmTolerance = 1e-9;
    }
    void TearDown() override {
        // Runs even when a test stops at a failed ASSERT, so hashed points do not reach the next
        // test.
        mnFreePointHash();
        gmTolerance = saved_;
    }
    double saved_ = 0.0;
};

TEST_F(Manifolds, EqualityAndParallelismEdgeCases) {
    const double origin[3] = {0, 0, 1};
    // The normals differ in length (2 against 1) and in sense; neither may affect whether two
    // planes are equal.
    const Manifold up = mnMakePlaneFromNormal(0, 0, 2, origin);         // z = 1
    const Manifold flipped = mnMakePlaneFromNormal(0, 0, -1, origin);   // the same plane, normal down
    const double lower[3] = {0, 0, -1};
    const Manifold mirror = mnMakePlaneFromNormal(0, 0, -1, lower);     // z = -1, normal down
    EXPECT_TRUE(mnEqualManifolds(up, flipped));
    EXPECT_TRUE(mnParallelManifolds(up, mirror));
    EXPECT_FALSE(mnEqualManifolds(up, mirror));

    // The points differ by (3, 4, 0), so the foot of the perpendicular from the origin is (-0.32,
    // 0.24, 3). Slots 0 to 2 of d hold that base and 3 to 5 the direction; their dot product is
    // zero.
    const Manifold ab = mnMakeLineFromPoints(1, 2, 3, 4, 6, 3);
    const Manifold ba = mnMakeLineFromPoints(4, 6, 3, 1, 2, 3);
    EXPECT_TRUE(mnEqualManifolds(ab, ba));
    EXPECT_TRUE(mnParallelManifolds(ab, ba));
    // The base is the line's point nearest the origin.
    EXPECT_NEAR(ab.d[0] * ab.d[3] + ab.d[1] * ab.d[4] + ab.d[2] * ab.d[5], 0.0, 1e-12);
    const Manifold shifted = mnMakeLineFromPoints(1, 2, 4, 4, 6, 4);
    EXPECT_TRUE(mnParallelManifolds(ab, shifted));
    EXPECT_FALSE(mnEqualManifolds(ab, shifted));

    EXPECT_FALSE(mnParallelManifolds(ab, up));  // kinds differ
    // Points have no direction, so two of them count as parallel wherever they lie.
    EXPECT_TRUE(mnParallelManifolds(mnMakePoint(1, 2, 3), mnMakePoint(7, 8, 9)));
    // The offsets 1e-10 and 1e-8 lie on either side of the fixture's 1e-9.
    EXPECT_TRUE(mnEqualManifolds(mnMakePoint(1, 2, 3), mnMakePoint(1, 2, 3 + 1e-10)));
    EXPECT_FALSE(mnEqualManifolds(mnMakePoint(1, 2, 3), mnMakePoint(1, 2, 3 + 1e-8)));

    // Both operands carry the same invalid kind, so the answer cannot come from the kinds being
    // different. Each call must print its own message once, and mnEqualManifolds must not add that
    // of the parallel test.
    Manifold bogus = ab;
    bogus.kind = 7;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mnParallelManifolds(bogus, bogus));
    EXPECT_FALSE(mnEqualManifolds(bogus, bogus));
    EXPECT_EQ(mnIntersect(bogus, bogus).kind, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "bogus manifold class in mnParallelManifolds()\nbogus manifold class in mnEqualManifolds()\n"
              "bogus manifold class in mnIntersect()\n");
}

TEST_F(Manifolds, LinesMeetInEachCoordinatePlane) {
    struct Case {
        const char* plane;
        double a0[3], a1[3], b0[3], b1[3], meet[3];
    };
    // In the first three cases both lines share one constant coordinate, so projecting along the
    // wrong axis would flatten them onto each other. The skew case has a vertical line meeting the
    // direction (1, 2, 3) at (2, 4, 6).
    const Case cases[] = {
        {"xy", {0, 0, 5}, {2, 2, 5}, {0, 2, 5}, {2, 0, 5}, {1, 1, 5}},
        {"xz", {1, -3, 0}, {1, -3, 4}, {-2, -3, 2}, {6, -3, 2}, {1, -3, 2}},
        {"yz", {7, 0, 0}, {7, 3, 3}, {7, 0, 6}, {7, 6, 0}, {7, 3, 3}},
        {"skew plane", {0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {2, 4, 9}, {2, 4, 6}},
        {"map offset", {500000, 4000000, 10}, {500010, 4000000, 10}, {500004, 3999990, 10}, {500004, 4000010, 10},
         {500004, 4000000, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        const Manifold a = mnMakeLineFromPoints(c.a0[0], c.a0[1], c.a0[2], c.a1[0], c.a1[1], c.a1[2]);
        const Manifold b = mnMakeLineFromPoints(c.b0[0], c.b0[1], c.b0[2], c.b1[0], c.b1[1], c.b1[2]);
        const std::array<std::array<const Manifold*, 2>, 2> orders = {{{&a, &b}, {&b, &a}}};
        for (const auto& order : orders) {
            const Manifold p = mnIntersect(*order[0], *order[1]);
            EXPECT_EQ(p.kind, kMnPoint);
            // The allowance grows with the coordinate: 2e-9 at 1, but about 0.004 at a northing of
            // 4000000.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.d[i], c.meet[i], 1e-9 * (1 + std::fabs(c.meet[i])));
        }
    }
}

TEST_F(Manifolds, PlanesMeetInTheirLineAndLinesCrossPlanes) {
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0};
    // The order of the points sets the normal: x crossed with y gives +z. Swapping p1 and p2 would
    // turn it over and reverse the side checks at the end.
    const Manifold floor = mnMakePlaneFromPoints(p0, p1, p2);  // z = 0, normal +z
    EXPECT_NEAR(floor.d[2], 1.0, 1e-15);
    const double q[3] = {3, 0, 0};
    const Manifold wall = mnMakePlaneFromNormal(1, 0, 0, q);  // x = 3
    const Manifold line = mnIntersect(floor, wall);
    ASSERT_EQ(line.kind, kMnLine);
    EXPECT_NEAR(line.d[0], 3.0, 1e-12);
    EXPECT_NEAR(line.d[1], 0.0, 1e-12);
    EXPECT_NEAR(line.d[2], 0.0, 1e-12);
    // The line runs along y, but its sense is left open, hence the absolute value.
    EXPECT_NEAR(std::fabs(line.d[4]), 1.0, 1e-12);

    // Starts at 9, which is neither answer, so a call that does not write the flag is noticed.
    std::uint8_t parallel = 9;
    // The two points lie at z = 7 and 8, yet the hit is at z = 0: the line is unbounded, not a
    // segment.
    const Manifold vertical = mnMakeLineFromPoints(2, 5, 7, 2, 5, 8);
    const Manifold hit = mnIntersectLinePlane(vertical, floor, &parallel);
    EXPECT_EQ(parallel, 0);
    EXPECT_NEAR(hit.d[0], 2.0, 1e-12);
    EXPECT_NEAR(hit.d[1], 5.0, 1e-12);
    EXPECT_NEAR(hit.d[2], 0.0, 1e-12);
    mnIntersectLinePlane(mnMakeLineFromPoints(0, 0, 1, 1, 1, 1), floor, &parallel);
    EXPECT_EQ(parallel, 1);

    // The kept side has a tolerance of 1e-8.
    EXPECT_TRUE(mnPointOnPositiveSide(mnMakePoint(4, 4, -0.5e-8), floor));
    EXPECT_FALSE(mnPointOnPositiveSide(mnMakePoint(4, 4, -2e-8), floor));
    EXPECT_TRUE(mnPointOnPositiveSide(mnMakePoint(4, 4, 1), floor));
}

TEST_F(Manifolds, PooledRecordsComeBackFromTheirFreeLists) {
    MnPlane* plane = nullptr;
    mnNewPlane(&plane);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->origin, 2);
    EXPECT_EQ(plane->lineCount, 0);
    const int firstId = plane->id;
    MnPlane* second = nullptr;
    mnNewPlane(&second);
    EXPECT_EQ(second->id, firstId + 1);
    // The list call clears chain, but plane still holds the old address, which serves below to
    // recognise the recycled record.
    MnPlane* chain = plane;
    plane->next = second;
    const int freeBefore = mniFreePlaneCount();
    mnFreePlaneList(&chain);
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(mniFreePlaneCount(), freeBefore + 2);
    MnPlane* again = nullptr;
    mnNewPlane(&again);
    EXPECT_EQ(again, plane);  // freed last record first: the chain's head comes back first
    // A recycled record gets a fresh id, so ids keep rising: firstId, then +1 for the second, then
    // +2 here.
    EXPECT_EQ(again->id, firstId + 2);
    mnFreePlane(&again);
    EXPECT_EQ(again, nullptr);

    MnLine* line = nullptr;
    mnNewLine(&line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->open, 1);
    EXPECT_EQ(line->temporary, 1);
    EXPECT_EQ(line->points, nullptr);
    // The line is given a points array before it is freed; a record taken from the pool afterwards
    // must not show that array or its count.
    line->points = new MnPoint*[4]();
    line->pointCount = 4;
    mnFreeLine(&line);
    MnLine* reused = nullptr;
    mnNewLine(&reused);
    EXPECT_EQ(reused->points, nullptr);
    EXPECT_EQ(reused->pointCount, 0);
    mnFreeLine(&reused);

    MnPoint* points[3] = {};
    for (MnPoint*& p : points) mnNewPoint(&p);
    EXPECT_EQ(points[1]->id, points[0]->id + 1);
    EXPECT_EQ(points[2]->valid, 1);
    EXPECT_EQ(points[2]->unclassified, 1);
    const int freePoints = mniFreePointCount();
    mnFreePointArray(points, 3);
    EXPECT_EQ(points[0], nullptr);
    EXPECT_EQ(mniFreePointCount(), freePoints + 3);
}

TEST_F(Manifolds, TheHashJoinsPointsCloserThanItsBound) {
    mnClearPointHash();
    // 1/1023 steps: both points truncate to the same multiples.
    const double x = 0.5, y = 0.25, z = 0.125;
    MnPoint* a = nullptr;
    MnPoint* b = nullptr;
    MnPoint* c = nullptr;
    mnFindOrAddPoint(mnMakePoint(x, y, z), &a);
    mnFindOrAddPoint(mnMakePoint(x + 0.5e-8, y + 0.5e-8, z + 0.5e-8), &b);
    mnFindOrAddPoint(mnMakePoint(x + 2e-8, y, z), &c);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // In steps of 1/1023, 0.5 becomes 511.5 and the shift of 2e-8 adds only 0.00002. Both truncate
    // to 511, so a and c share a bucket and only their distance keeps them apart.
    EXPECT_EQ(mnPointHashBucket(x, y, z), mnPointHashBucket(x + 2e-8, y, z));
    // Three calls leave two records, because b was joined to a.
    int hashed = 0;
    for (MnPoint* head : mnPointHash)
        for (MnPoint* p = head; p; p = p->next) ++hashed;
    EXPECT_EQ(hashed, 2);
    // Negative and huge coordinates still land in a bucket.
    for (double v : {-3.7, -1e30, 1e30, 12345.678}) {
        // Values such as 1e30 are far beyond the range of an int, so the bucket must be brought
        // into range whatever the size or sign.
        const int bucket = mnPointHashBucket(v, -v, v * 0.5);
        EXPECT_GE(bucket, 0);
        EXPECT_LT(bucket, kMnHashBuckets);
    }
    mnFreePointHash();
    for (MnPoint* head : mnPointHash) EXPECT_EQ(head, nullptr);
}

TEST_F(Manifolds, ClassificationKeepsPointsInsideTheWindowAndThePlanes) {
    mnClearPointHash();
    MnPoint* corners[8] = {};
    for (int i = 0; i < 8; ++i) {
        mnNewPoint(&corners[i]);
        // Corner 0 the minimum, corner 6 the maximum.
        const double cx = (i == 1 || i == 2 || i == 5 || i == 6) ? 10 : 0;
        const double cy = (i == 2 || i == 3 || i == 6 || i == 7) ? 10 : 0;
        // Corners 0 to 3 go round the bottom face and 4 to 7 repeat that round at the top, which
        // makes 6 the corner (10, 10, 10).
        const double cz = i >= 4 ? 10 : 0;
        corners[i]->manifold = mnMakePoint(cx, cy, cz);
    }
    MnPlane* plane = nullptr;
    mnNewPlane(&plane);
    const double at[3] = {5, 0, 0};
    plane->manifold = mnMakePlaneFromNormal(-1, 0, 0, at);  // keeps x <= 5
    MnPoint* inside = nullptr;
    MnPoint* beyondPlane = nullptr;
    MnPoint* outsideBox = nullptr;
    mnFindOrAddPoint(mnMakePoint(2, 2, 2), &inside);
    // Each rejected point breaks one rule only: (7, 2, 2) is in the box but past the plane, and
    // (2, 2, 11) satisfies the plane but is above the box.
    mnFindOrAddPoint(mnMakePoint(7, 2, 2), &beyondPlane);
    mnFindOrAddPoint(mnMakePoint(2, 2, 11), &outsideBox);
    // The three points are not passed in; they are reached through the hash they were added to,
    // which is why it had to start empty.
    mnClassifyPoints(plane, corners);
    EXPECT_EQ(inside->valid, 1);
    EXPECT_EQ(beyondPlane->valid, 0);
    EXPECT_EQ(outsideBox->valid, 0);
    for (MnPoint* p : {inside, beyondPlane, outsideBox}) EXPECT_EQ(p->unclassified, 0);
    EXPECT_EQ(corners[0]->valid, 1);
    EXPECT_EQ(corners[1]->valid, 0);  // x = 10
    EXPECT_EQ(corners[7]->valid, 1);
    // The plane and the corners came straight from the pools and go back here; the hashed points
    // are left to the teardown.
    mnFreePlane(&plane);
    mnFreePointArray(corners, 8);
}

}  // namespace
