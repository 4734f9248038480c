// Two extruded terrains on offset, turned grids: the engine's volumes
// against the test's own exact integration of the piecewise-planar tops,
// and the engine's indexes against the plain loops they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/setops.h"
#include "work/geology/solids/setops_internal.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "solid_fixture.h"

namespace {

using solidtest::Terrain;

// Both tops swing about a height near 3, so they cross each other again and again and neither
// terrain is the lower one throughout.
double hills(double x, double y) { return 3.0 + 0.6 * std::sin(0.9 * x) * std::cos(0.7 * y) + 0.05 * x; }
double ridges(double x, double y) { return 3.1 + 0.5 * std::cos(0.8 * x + 0.4 * y) - 0.03 * y; }

const Terrain kA{13, 0.5, 0.0, 0.0, 0.0, 0.0, hills};
const Terrain kB{11, 0.55, 1.3, 0.9, 30.0, 0.4, ridges};

// Linear function on the plane of a triangle.
struct Plane {
    double a, b, c;  // z = a x + b y + c
    double operator()(double x, double y) const { return a * x + b * y + c; }
};

// Solves for the slopes by Cramer's rule on the two edges from p. The divisor d is twice the
// signed plan area, so the triangle must not be vertical. For (0,0,1), (1,0,3), (0,1,1) d is 1, a
// is 2, b is 0 and c is 1, which is z = 2x + 1.
Plane planeOf(const Mpoint3& p, const Mpoint3& q, const Mpoint3& r) {
    const double d = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    const double a = ((q.z - p.z) * (r.y - p.y) - (r.z - p.z) * (q.y - p.y)) / d;
    const double b = ((q.x - p.x) * (r.z - p.z) - (r.x - p.x) * (q.z - p.z)) / d;
    return {a, b, p.z - a * p.x - b * p.y};
}

using Polygon = std::vector<std::array<double, 2>>;

// Keeps the part of a convex polygon where g(x, y) >= 0 (g linear).
template <typename G>
Polygon clip(const Polygon& in, G g) {
    // Walks the edges p to q in order, so the output keeps the turning direction of the input. An
    // empty input skips the loop and comes back empty.
    Polygon out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto& p = in[i];
        const auto& q = in[(i + 1) % in.size()];
        const double gp = g(p[0], p[1]), gq = g(q[0], q[1]);
        // A corner exactly on the line counts as inside and is kept.
        if (gp >= 0) out.push_back(p);
        if ((gp >= 0) != (gq >= 0)) {
            // The two values lie on different sides of the test, so the divisor cannot be zero.
            // With gp = 3 and gq = -1, t is 0.75 and the crossing lies three quarters of the way
            // to q. If gp is 0 the corner is added twice, which changes no area.
            const double t = gp / (gp - gq);
            out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
        }
    }
    return out;
}

// The integral of a linear function over a polygon: area times its value
// at the centroid.
double integrate(const Polygon& p, const Plane& z) {
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        // This is twice the signed area of the triangle from the origin to this edge. The terms
        // add up to twice the polygon's area, positive when it runs counterclockwise.
        const double w = a[0] * b[1] - b[0] * a[1];
        area += w;
        cx += (a[0] + b[0]) * w;
        cy += (a[1] + b[1]) * w;
    }
    // A sliver without area would divide by zero in the centroid, and its integral is nothing
    // anyway.
    if (std::fabs(area) < 1e-300) return 0;
    // The area must be halved before the centroid uses it. For the unit square the sum is 2, so
    // the area is 1, and cx is 3, which gives 3 / 6 = 0.5.
    area /= 2;
    return area * z(cx / (6 * area), cy / (6 * area));
}

// The volume both terrains enclose: over each overlap of two top triangles
// in plan, the lower top above the higher base.
double commonVolume(const Terrain& A, const Terrain& B) {
    const auto pa = A.topPoints(), pb = B.topPoints();
    // Both solids are present only above the higher of the two bases.
    const double floor = std::max(A.base, B.base);
    double volume = 0;
    for (const auto& ta : A.topTriangles()) {
        const Plane za = planeOf(pa[ta[0]], pa[ta[1]], pa[ta[2]]);
        for (const auto& tb : B.topTriangles()) {
            Polygon p = {{pa[ta[0]].x, pa[ta[0]].y}, {pa[ta[1]].x, pa[ta[1]].y}, {pa[ta[2]].x, pa[ta[2]].y}};
            // Cuts A's triangle down by the three edges of B's. What stays is on the left of each
            // edge, so B's triangles must run counterclockwise in plan. For an edge from (0,0) to
            // (1,0) the test value is simply y.
            for (int k = 0; k < 3 && !p.empty(); ++k) {
                const Mpoint3& s = pb[tb[k]];
                const Mpoint3& e = pb[tb[(k + 1) % 3]];
                p = clip(p, [&](double x, double y) { return (e.x - s.x) * (y - s.y) - (e.y - s.y) * (x - s.x); });
            }
            // Most pairs of triangles do not meet in plan and drop out here.
            if (p.size() < 3) continue;
            const Plane zb = planeOf(pb[tb[0]], pb[tb[1]], pb[tb[2]]);
            // The difference of two planes is linear too, so the tops cross along a straight line
            // and one clip to each side splits the overlap into convex pieces.
            auto aBelow = [&](double x, double y) { return zb(x, y) - za(x, y); };
            auto bBelow = [&](double x, double y) { return za(x, y) - zb(x, y); };
            const Polygon low = clip(p, aBelow), high = clip(p, bBelow);
            // Taking the floor off the constant term turns the integral of z into the volume above
            // the floor. Nothing is clamped, so the tops must lie above the floor.
            if (low.size() >= 3) volume += integrate(low, {za.a, za.b, za.c - floor});
            if (high.size() >= 3) volume += integrate(high, {zb.a, zb.b, zb.c - floor});
        }
    }
    return volume;
}

// Sums one prism per top triangle: its plan area times the mean corner height above the base. This
// is exact because the top is flat over each triangle.
double ownVolume(const Terrain& T) {
    const auto p = T.topPoints();
    double v = 0;
    for (const auto& t : T.topTriangles()) {
        const double area = 0.5 * ((p[t[1]].x - p[t[0]].x) * (p[t[2]].y - p[t[0]].y) -
                                   (p[t[2]].x - p[t[0]].x) * (p[t[1]].y - p[t[0]].y));
        v += area * ((p[t[0]].z + p[t[1]].z + p[t[2]].z) / 3 - T.base);
    }
    return v;
}

// Holds copies of the points and triangles, so that two runs can be compared after the engine's
// list is gone.
struct Outcome {
    int answer;
    double volume;
    int open;
    std::vector<Mpoint3> points;
    std::vector<std::array<int, 4>> triangles;
};

Outcome operate(const TriList* a, const TriList* b, int operation) {
    TriList* out = soInitTriList();
    // The operation runs inside this initializer. If it answers anything but 0, the measures stay
    // at zero and the vectors empty.
    Outcome o{sgPerformOperation(a, b, operation, out), 0, 0, {}, {}};
    if (o.answer == 0) {
        o.volume = soComputeVolume(out);
        o.open = solidtest::unmatchedEdges(out);
        o.points.assign(out->verts, out->verts + out->nverts);
        for (int t = 0; t < out->ntris; ++t)
            o.triangles.push_back({out->tris[t].vertex[0], out->tris[t].vertex[1], out->tris[t].vertex[2],
                                   out->tris[t].kind});
    }
    soFreeTriList(&out);
    return o;
}

TEST(TerrainSetOperations, VolumesMatchDirectIntegration) {
    TriList* a = kA.solid();
    TriList* b = kB.solid();
    const double va = ownVolume(kA), vb = ownVolume(kB), common = commonVolume(kA, kB);
    // The engine's volume formula and this test's integration must first agree on the plain
    // inputs, before either is used to judge a set operation.
    EXPECT_NEAR(soComputeVolume(a), va, 1e-9 * va);
    EXPECT_NEAR(soComputeVolume(b), vb, 1e-9 * vb);
    // Without a real overlap the four expected volumes would be trivial and the comparison would
    // prove little.
    ASSERT_GT(common, 0.1);
    const Outcome unite = operate(a, b, sgUnion), intersect = operate(a, b, sgIntersection);
    const Outcome aMinusB = operate(a, b, sgDifference), bMinusA = operate(b, a, sgDifference);
    const struct {
        const char* name;
        const Outcome& o;
        double expected;
    } cases[] = {{"union", unite, va + vb - common},
                 {"intersection", intersect, common},
                 {"A - B", aMinusB, va - common},
                 {"B - A", bMinusA, vb - common}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.o.answer, 0) << c.name;
        EXPECT_NEAR(c.o.volume, c.expected, 1e-4 * c.expected) << c.name;
        EXPECT_EQ(c.o.open, 0) << c.name << " is closed";
    }
    // These two sums compare the engine's results with each other, and are held far tighter than
    // the 1e-4 above: whatever one result loses along the seam, its partner has to gain.
    EXPECT_NEAR(unite.volume + intersect.volume, va + vb, 1e-9 * (va + vb));
    EXPECT_NEAR(aMinusB.volume + intersect.volume, va, 1e-9 * va);
    soFreeTriList(&a);
    soFreeTriList(&b);
}

TEST(TerrainSetOperations, IndexesGiveThePlainLoopsResults) {
    TriList* a = kA.solid();
    TriList* b = kB.solid();
    // The segment tables of both pair searches.
    std::vector<std::array<int, 4>> tables[2];
    for (int plain = 0; plain < 2; ++plain) {
        // The switch is global and outlives the call, so the test has to set it before each run
        // and put it back to false at the end.
        sgiPlainSearch = plain == 1;
        // The order matters: the tables are set up, then filled with both solids, then searched.
        // sgiFreeAll closes each round before the next one starts.
        ASSERT_EQ(sgiInitialize(a, b), 0);
        ASSERT_EQ(sgiStoreSolids(a, b), 0);
        ASSERT_EQ(sgiFindSegments(), 0);
        for (int i = 0; i < sgState.segmentCount; ++i) {
            const IntersectionSegment& s = sgState.segmentTable[i];
            // The rows are copied out because the table belongs to sgState, which is freed before
            // the comparison.
            tables[plain].push_back({s.low, s.high, s.triangleA, s.triangleB});
        }
        sgiFreeAll();
    }
    // Guards against two empty tables passing as equal. The comparison after it covers the order
    // of the rows as well as their content.
    EXPECT_GT(tables[0].size(), 20u);
    EXPECT_EQ(tables[0], tables[1]);
    for (int operation : {sgUnion, sgDifference, sgIntersection}) {
        sgiPlainSearch = false;
        const Outcome indexed = operate(a, b, operation);
        sgiPlainSearch = true;
        const Outcome plain = operate(a, b, operation);
        ASSERT_EQ(indexed.answer, plain.answer);
        EXPECT_EQ(indexed.triangles, plain.triangles) << "operation " << operation;
        ASSERT_EQ(indexed.points.size(), plain.points.size());
        for (std::size_t i = 0; i < plain.points.size(); ++i) {
            // The coordinates are compared exactly, without a tolerance: the index may only skip
            // work, not change the arithmetic or its order.
            EXPECT_EQ(indexed.points[i].x, plain.points[i].x);
            EXPECT_EQ(indexed.points[i].y, plain.points[i].y);
            EXPECT_EQ(indexed.points[i].z, plain.points[i].z);
        }
    }
    // Point tests at random places, on vertices and on edges.
    ASSERT_EQ(sgiInitializeAndStoreSolid(b), 1);
    SgiOperand& s = sgState.a;
    // The point test takes the neighbours as an argument, so they are built once here, after the
    // solid is stored, and serve all 4000 points.
    teBuildNeighbours(s.triangles, s.count, s.kinds, s.neighbors);
    // The fixed seed makes a failure repeatable. The draws stand in braces, which C++ evaluates
    // from left to right, so their order is fixed too.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(-1, 8), y(-1, 8), z(-1, 5);
    std::uniform_int_distribution<int> vertex(0, b->nverts - 1);
    int insideCount = 0;
    for (int k = 0; k < 4000; ++k) {
        Mpoint3 p = {x(random), y(random), z(random)};
        // The two draws are independent, so x usually comes from one vertex and y from another:
        // the point lines up with grid lines without having to sit on a vertex.
        if (k % 4 == 1) p = {b->verts[vertex(random)].x, b->verts[vertex(random)].y, p.z};
        if (k % 4 == 2) {
            const Mpoint3& v = b->verts[vertex(random)];
            // Here both come from one vertex, so the vertical line through the point runs exactly
            // through a corner. The other half of the points stays fully random.
            p = {v.x, v.y, p.z};
        }
        int answers[2];
        for (int plain = 0; plain < 2; ++plain) {
            sgiPlainSearch = plain == 1;
            answers[plain] = sgiPointInSolid(p.x, p.y, p.z, s.count, s.triangles, s.neighbors, s.normals, s.classes);
        }
        EXPECT_EQ(answers[0], answers[1]) << p.x << " " << p.y << " " << p.z;
        insideCount += answers[0];
    }
    // Two searches that always answered 0 would agree as well, so a fair share of the points has
    // to lie inside.
    EXPECT_GT(insideCount, 200);
    sgiPlainSearch = false;
    sgiFreeAll();
    soFreeTriList(&a);
    soFreeTriList(&b);
}

}  // namespace
