// The set-operation engine against volumes worked out by hand: every
// result closed (each directed edge has one reverse) and facing outward
// (positive volume), also turned about an oblique axis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "solid_fixture.h"
#include "support/message_log.h"

namespace setops_test {
namespace {

using solidtest::box;
using solidtest::Pose;
using solidtest::unmatchedEdges;

struct Result {
    // Starts at 1, the answer for no result. The measures mean something only when the answer is
    // 0.
    int answer = 1;
    double volume = 0, area = 0;
    int open = 0, triangles = 0;
};

// Runs one operation and measures the result before freeing it. All set operations of this file
// but one go through here.
Result operate(const TriList* a, const TriList* b, int operation) {
    TriList* out = soInitTriList();
    Result r;
    r.answer = sgPerformOperation(a, b, operation, out);
    if (r.answer == 0) {
        r.volume = soComputeVolume(out);
        r.area = soComputeSurfaceArea(out);
        r.open = unmatchedEdges(out);
        r.triangles = out->ntris;
    }
    // The tolerance is a global of the kernel, so it is checked after every run, also after those
    // that fail.
    EXPECT_EQ(teTolerance, 0.0001) << "the kernel's tolerance is put back";
    soFreeTriList(&out);
    return r;
}

struct Case {
    const char* name;
    // Each box is its low corner followed by its high corner: x0, y0, z0, x1, y1, z1.
    std::array<double, 6> a, b;
    double unite, intersect, aMinusB, bMinusA;  // volumes; 0 means no result
};

// In the first case A holds 8 and B 2, and they share x 1 .. 2 on a 1 x 1 section, which is 1.
// That gives 8 + 2 - 1 = 9 for the union, 7 for A - B and 1 for B - A. The other rows follow in
// the same way; several put faces in one plane or let whole boxes coincide.
const Case kCases[] = {
    {"a box piercing one face", {0, 0, 0, 2, 2, 2}, {1, 0.5, 0.5, 3, 1.5, 1.5}, 9, 1, 7, 1},
    {"disjoint cubes", {0, 0, 0, 1, 1, 1}, {3, 0, 0, 4, 1, 1}, 2, 0, 1, 1},
    {"a cube inside a cube", {0, 0, 0, 3, 3, 3}, {1, 1, 1, 2, 2, 2}, 27, 1, 26, 0},
    {"boxes on one base plane", {0, 0, 0, 2, 2, 1}, {1, 0.5, 0, 3, 1.5, 2}, 7, 1, 3, 3},
    {"a box with itself", {0, 0, 0, 2, 2, 2}, {0, 0, 0, 2, 2, 2}, 8, 8, 0, 0},
    {"boxes sharing a face", {0, 0, 0, 1, 1, 1}, {1, 0, 0, 2, 1, 1}, 2, 0, 1, 1},
    {"a corner overlap", {0, 0, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 3}, 15, 1, 7, 7},
};

// Both boxes take the same pose, so their place relative to each other and with it the expected
// volumes do not change. The second difference is had by swapping the operands.
void runCase(const Case& c, const Pose& pose, const std::string& label) {
    TriList* a = box(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5], pose);
    TriList* b = box(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5], pose);
    const struct {
        const TriList *first, *second;
        int operation;
        double expected;
        const char* name;
    } runs[] = {{a, b, sgUnion, c.unite, "union"},
                {a, b, sgIntersection, c.intersect, "intersection"},
                {a, b, sgDifference, c.aMinusB, "A - B"},
                {b, a, sgDifference, c.bMinusA, "B - A"}};
    for (const auto& run : runs) {
        const std::string what = label + " " + c.name + ": " + run.name;
        const Result r = operate(run.first, run.second, run.operation);
        // An expected volume of zero is not an empty list with answer 0 but answer 1, so there is
        // nothing left to measure.
        if (run.expected == 0) {
            EXPECT_EQ(r.answer, 1) << what << " leaves nothing";
            continue;
        }
        ASSERT_EQ(r.answer, 0) << what;
        EXPECT_NEAR(r.volume, run.expected, 1e-9 * run.expected) << what;
        EXPECT_EQ(r.open, 0) << what << " is closed";
    }
    soFreeTriList(&a);
    soFreeTriList(&b);
}

TEST(SetOperations, BoxesAgainstHandVolumes) {
    for (const Case& c : kCases) runCase(c, Pose{}, "upright");
}

// After the turn no face is parallel to a coordinate plane, and faces that coincide in the upright
// cases agree only up to rounding. The engine has to match them through its tolerances.
TEST(SetOperations, BoxesTurnedAboutAnObliqueAxis) {
    Pose turned;
    turned.axis[0] = 1;
    turned.axis[1] = 2;
    turned.axis[2] = 3;
    turned.degrees = 30;
    turned.shift[0] = 0.25;
    turned.shift[1] = -1.5;
    for (const Case& c : kCases) runCase(c, turned, "turned");
}

TEST(SetOperations, DisjointUnionKeepsBothAndBadInputFails) {
    TriList* a = box(0, 0, 0, 1, 1, 1);
    TriList* b = box(5, 5, 5, 6, 6, 6);
    const Result r = operate(a, b, sgUnion);
    // Each box has 12 triangles, and a union of boxes that do not touch must neither drop nor
    // split one.
    EXPECT_EQ(r.triangles, 24);
    TriList* empty = soInitTriList();
    // An empty operand is not an error in itself: nothing can be shared with it, but taking
    // nothing away from A still leaves A.
    EXPECT_EQ(operate(empty, b, sgIntersection).answer, 1);
    EXPECT_EQ(operate(a, empty, sgDifference).answer, 0);
    // An index out of range, a coordinate that is not finite.
    TriList* broken = box(0, 0, 0, 1, 1, 1);
    broken->tris[3].vertex[1] = 99;
    EXPECT_EQ(operate(broken, b, sgUnion).answer, 1);
    // The index is back in range, so it cannot be what makes the next run fail.
    broken->tris[3].vertex[1] = 0;
    broken->verts[2].y = NAN;
    EXPECT_EQ(operate(broken, b, sgUnion).answer, 1);
    // An open list and a degenerate triangle: an answer, no crash.
    TriList* open = box(0.5, 0.5, 0.5, 2, 2, 2);
    // Lowering the count hides the last two triangles and leaves the box with a hole. The array
    // itself is untouched, so the count can go back to 12 afterwards.
    open->ntris = 10;
    // The answer is deliberately not checked, since these inputs have no right one. The check of
    // the tolerance inside operate still applies.
    operate(open, a, sgUnion);
    open->ntris = 12;
    // Two equal corners leave a triangle without area, and so without a usable normal.
    open->tris[0].vertex[1] = open->tris[0].vertex[0];
    operate(open, a, sgIntersection);
    TriList* result = soInitTriList();
    // 7 is none of the operation codes and has to be refused.
    EXPECT_EQ(sgPerformOperation(a, b, 7, result), 1);
    for (TriList* l : {a, b, empty, broken, open, result}) soFreeTriList(&l);
}

// What the engine meets inside its loops is kept for its entry point, never
// printed nor shown: the run fails and the command says so once.
TEST(SetOperations, TroubleInsideALoopIsKeptNotShown) {
    zuvtest::MessageLog log;
    TriList* a = box(0, 0, 0, 2, 2, 2);
    TriList* b = box(1, 1, 1, 3, 3, 3);
    // Output is captured from here until the end of the test, so the empty string checked there
    // covers the sound run and both kinds of trouble.
    testing::internal::CaptureStdout();
    EXPECT_EQ(operate(a, b, sgUnion).answer, 0);
    EXPECT_TRUE(sgiLastNote().empty());  // a sound run notes nothing

    std::uint8_t classes[2] = {0, 0};
    // A bare operand with one triangle and only its class array set is enough for the classifying
    // calls below.
    SgiOperand one{};
    one.classes = classes;
    one.count = 1;
    sgiClearNotes();
    sgiClassifyTriangle(one, 5, 1);  // no such triangle
    // Kept as a string of its own, to compare with after further trouble has been met.
    const std::string first = sgiLastNote();
    EXPECT_NE(first, "");
    sgiClassifyTriangle(one, 0, 1);
    // The triangle already has class 1 from the call before. The conflict neither overwrites it
    // nor replaces the first note.
    sgiClassifyTriangle(one, 0, 2);  // a second class: it keeps its first
    EXPECT_EQ(classes[0], 1);
    EXPECT_EQ(sgiLastNote(), first);  // the first trouble is the one kept
    sgiClearNotes();

    // Two small triangles within the distance tolerance of each other's
    // plane but turned apart: no segment, and the trouble is kept.
    const double savedDistance = sgState.engineTolerance, savedAngle = sgState.angleTolerance;
    // These tolerances live in the shared state, so the saved values go back before the test ends.
    sgState.engineTolerance = 1e-3;
    sgState.angleTolerance = 1e-9;
    const Mpoint3 flat[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The third corner is 0.0005 off the plane, inside the distance tolerance of 0.001. Over a
    // length of 0.8 that is a tilt of about 0.0006 radians, far above the angle tolerance of 1e-9,
    // so the triangles count neither as coplanar nor as crossing.
    const Mpoint3 tilted[3] = {{0.1, 0.1, 0}, {0.9, 0.1, 0}, {0.1, 0.9, 0.0005}};
    const Mpoint3 up{0, 0, 1};
    const double n = std::sqrt(0.0004 * 0.0004 + 0.64 * 0.64);
    const Mpoint3 turned{0, -0.0004 / n, 0.64 / n};  // (0.8, 0, 0) x (0, 0.8, 0.0005)
    Mpoint3 out[2];
    EXPECT_EQ(sgiIntersectTriangles(flat, up, tilted, turned, out), 0);
    EXPECT_NE(sgiLastNote(), "");
    sgState.engineTolerance = savedDistance;
    sgState.angleTolerance = savedAngle;
    sgiClearNotes();

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(log.empty());
    for (TriList* l : {a, b}) soFreeTriList(&l);
}

// A point test on one box, stored alone.
int inside(const TriList* solid, double x, double y, double z) {
    EXPECT_EQ(sgiInitializeAndStoreSolid(solid), 1);
    SgiOperand& a = sgState.a;
    teBuildNeighbours(a.triangles, a.count, a.kinds, a.neighbors);
    const int answer = sgiPointInSolid(x, y, z, a.count, a.triangles, a.neighbors, a.normals, a.classes);
    sgiFreeAll();
    return answer;
}

TEST(SetOperations, PointTests) {
    TriList* cube = box(0, 0, 0, 2, 2, 2);
    // A diamond whose silhouette runs through its equator's corners.
    TriList* diamond = solidtest::makeList(
        {{1, 0, 1}, {2, 1, 1}, {1, 2, 1}, {0, 1, 1}, {1, 1, 0}, {1, 1, 2}},
        {{0, 1, 5, 3}, {1, 2, 5, 3}, {2, 3, 5, 3}, {3, 0, 5, 3}, {1, 0, 4, 3}, {2, 1, 4, 3}, {3, 2, 4, 3}, {0, 3, 4, 3}});
    // The diamond is centred on (1, 1, 1) and reaches 1 along each axis, so a point is inside when
    // its three distances from the centre add up to less than 1. For (1, 1, 0.5) that is 0.5,
    // inside; for (2, 1, 0.5) it is 1.5, outside. Many points have an edge or a corner straight
    // above them, where a careless count would take a crossing twice or not at all.
    const struct {
        const char* name;
        const TriList* solid;
        double x, y, z;
        int expected;
    } cases[] = {
        {"inside", cube, 0.5, 0.7, 0.9, 1},
        {"below", cube, 0.5, 0.7, -3, 0},
        {"above", cube, 0.5, 0.7, 3, 0},
        {"beside", cube, 3, 0.7, 1, 0},
        {"under the bottom's shared edge", cube, 1, 1, -1, 0},
        {"inside, under the top's shared edge", cube, 1, 1, 1, 1},
        {"inside, under the diagonal's end", cube, 0.5, 0.5, 1, 1},
        {"inside the diamond", diamond, 1, 1, 1, 1},
        {"below a silhouette vertex", diamond, 2, 1, 0.5, 0},
        {"below the diamond's apex", diamond, 1, 1, -1, 0},
        {"inside under the apex", diamond, 1, 1, 0.5, 1},
    };
    // Each case runs through the indexed search and the plain loop, which must both give the
    // answer worked out by hand.
    for (bool plain : {false, true}) {
        sgiPlainSearch = plain;
        for (const auto& c : cases)
            EXPECT_EQ(inside(c.solid, c.x, c.y, c.z), c.expected) << c.name << (plain ? " (plain loop)" : "");
    }
    sgiPlainSearch = false;
    TriList* d = diamond;
    soFreeTriList(&cube);
    soFreeTriList(&d);
}

TEST(SetOperations, SegmentTable) {
    TriList* a = box(0, 0, 0, 1, 1, 1);
    // Only the table is wanted here. The numbers stored below are made up and are not read back as
    // points of the box.
    ASSERT_EQ(sgiInitialize(a, a), 0);
    EXPECT_EQ(sgiStoreSegment(5, 2, 0, 1), 0);
    EXPECT_EQ(sgiStoreSegment(2, 5, 3, 4), 0) << "the pair is found either way";
    EXPECT_EQ(sgState.segmentCount, 1);
    // The negative triangle number marks the coplanar case. The pair (1, 9) sorts ahead of (2, 5),
    // so it is the row at index 0 in the checks that follow.
    EXPECT_EQ(sgiStoreSegment(1, 9, -4, 2), 0);
    EXPECT_EQ(sgiStoreSegment(1, 9, 6, 7), 0) << "an ordinary intersection takes over a coplanar one";
    EXPECT_EQ(sgState.segmentTable[0].triangleA, 6);
    EXPECT_EQ(sgiStoreSegment(1, 9, -2, 8), 0);
    EXPECT_EQ(sgState.segmentTable[0].triangleA, 6) << "a later coplanar one changes nothing";
    // The pairs arrive with the low index falling from 100 to 1, so each has to be put in ahead of
    // those before it. None equals (1, 9) or (2, 5), which makes 100 + 2 = 102 rows.
    for (int i = 0; i < 100; ++i) sgiStoreSegment(100 - i, 200, 0, 0);
    EXPECT_EQ(sgState.segmentCount, 102);
    for (int i = 1; i < sgState.segmentCount; ++i) {
        const IntersectionSegment& p = sgState.segmentTable[i - 1];
        const IntersectionSegment& q = sgState.segmentTable[i];
        // The order is strict, by low and then by high, so this also proves that no pair is stored
        // twice.
        EXPECT_TRUE(p.low < q.low || (p.low == q.low && p.high < q.high));
    }
    sgiRemoveSegment(0);
    EXPECT_EQ(sgState.segmentCount, 101);
    sgiFreeAll();
    soFreeTriList(&a);
}

TEST(SetOperations, PiercingBoxGivesOneSquareLoop) {
    TriList* a = box(0, 0, 0, 2, 2, 2);
    TriList* b = box(1, 0.5, 0.5, 3, 1.5, 1.5);
    ASSERT_EQ(sgiInitialize(a, b), 0);
    ASSERT_EQ(sgiStoreSolids(a, b), 0);
    ASSERT_EQ(sgiFindSegments(), 0);
    double length = 0;
    // The square's sides may be split into several segments, so the test adds up lengths instead
    // of counting. A gap would make the sum too short and a doubled piece too long.
    for (int i = 0; i < sgState.segmentCount; ++i) {
        const Mpoint3& p = sgState.points[sgState.segmentTable[i].low];
        const Mpoint3& q = sgState.points[sgState.segmentTable[i].high];
        EXPECT_NEAR(p.x, 2.0, 1e-12);
        EXPECT_NEAR(q.x, 2.0, 1e-12);
        // x is 2 at both ends, so the length lies in y and z alone.
        length += std::hypot(p.y - q.y, p.z - q.z);
    }
    EXPECT_NEAR(length, 4.0, 1e-12) << "the square y, z in 0.5 .. 1.5 on x = 2";
    sgiFreeAll();
    soFreeTriList(&a);
    soFreeTriList(&b);
}

TEST(SetOperations, CrossSectionKeepsThePartInside) {
    TriList* cube = box(0, 0, 0, 2, 2, 2);
    // A vertical quad x = 1 from y -1 .. 3, z -1 .. 1.5: inside is 2 x 1.5.
    TriList* quad = solidtest::makeList({{1, -1, -1}, {1, 3, -1}, {1, 3, 1.5}, {1, -1, 1.5}},
                                        {{0, 1, 2, 1}, {2, 3, 0, 1}});
    TriList* out = soInitTriList();
    // The surface to be trimmed comes first and the solid second. The quad stops at z 1.5, below
    // the cube's top, so its own upper rim has to survive as part of the outline.
    ASSERT_EQ(sgPerformCrossSection(quad, cube, out), 0);
    EXPECT_NEAR(soComputeSurfaceArea(out), 3.0, 1e-12);
    // The right area could still lie in the wrong place, so every vertex is also held to x = 1 and
    // to the part of the quad within the cube.
    for (int v = 0; v < out->nverts; ++v) {
        EXPECT_NEAR(out->verts[v].x, 1.0, 1e-12);
        EXPECT_GE(out->verts[v].y, -1e-12);
        EXPECT_LE(out->verts[v].y, 2 + 1e-12);
        EXPECT_GE(out->verts[v].z, -1e-12);
        EXPECT_LE(out->verts[v].z, 1.5 + 1e-12);
    }
    // A section lying in a face plane keeps the face.
    TriList* onFace = solidtest::makeList({{2, 0.5, 0.5}, {2, 1.5, 0.5}, {2, 1.5, 1.5}}, {{0, 1, 2, 0}});
    TriList* faceOut = soInitTriList();
    ASSERT_EQ(sgPerformCrossSection(onFace, cube, faceOut), 0);
    // The triangle has two legs of 1 and lies wholly within the face x = 2, so all of its area of
    // 0.5 stays.
    EXPECT_NEAR(soComputeSurfaceArea(faceOut), 0.5, 1e-12);
    for (TriList* l : {cube, quad, out, onFace, faceOut}) soFreeTriList(&l);
}

}  // namespace
}  // namespace setops_test
