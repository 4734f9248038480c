// The triangulation kernel checked by the test's own geometry: triangles
// that tile the polygon (areas sum to its shoelace area, every one turned
// the polygon's way), free interior edges Delaunay by an exact in-circle
// test on integer coordinates, symmetric links, constrained edges leading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "work/geology/kernel/kernel.h"

namespace {

// The flat arrays the kernel works on. Triangle t has its corners at 3t to 3t+2, and slot s is the
// edge from corner s to the next, cyclically. A neighbour entry is 0 for an open edge, otherwise
// the other triangle's index plus one, negative when the edge is constrained. freeEdges[t] counts
// the free edges, which occupy the last slots: with 1, slots 1 and 2 are constrained and slot 3 is
// free.
struct Mesh {
    std::vector<Mpoint3> points;
    std::vector<std::int32_t> triangles, neighbours, freeEdges;
    std::vector<Mpoint3> normals;
    int count = 0;
    // Sets the capacity and leaves count alone; entries from count on hold no triangle. The
    // normals default to straight up, which suits the flat meshes here.
    void reserve(int n) {
        triangles.resize(3 * n);
        neighbours.resize(3 * n);
        freeEdges.resize(n);
        normals.resize(n, Mpoint3{0, 0, 1});
    }
};

// Twice the signed plan area of triangle t (exact for integer points).
long long doubleArea(const Mesh& m, int t) {
    const Mpoint3& a = m.points[m.triangles[3 * t]];
    const Mpoint3& b = m.points[m.triangles[3 * t + 1]];
    const Mpoint3& c = m.points[m.triangles[3 * t + 2]];
    // Positive for counter-clockwise corners. Staying with twice the area avoids halves, so the
    // sums can be compared as integers; fractional coordinates would lose their remainder in the
    // cast.
    return static_cast<long long>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

long long doubleShoelace(const Mesh& m, const std::vector<int>& ring) {
    long long s = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Mpoint3& p = m.points[ring[i]];
        // The modulo closes the ring from the last point back to the first. A 4 by 4 square run
        // counter-clockwise gives 32, clockwise -32.
        const Mpoint3& q = m.points[ring[(i + 1) % ring.size()]];
        s += static_cast<long long>(p.x * q.y - q.x * p.y);
    }
    return s;
}

// Exact in-circle determinant of d against the counter-clockwise triangle abc.
__int128 inCircle(const Mpoint3& a, const Mpoint3& b, const Mpoint3& c, const Mpoint3& d) {
    auto row = [&](const Mpoint3& p, __int128* r) {
        // Each row is the point relative to d followed by its squared distance from d. The squares
        // and their products are carried in 128 bits so that the determinant cannot round.
        const long long x = static_cast<long long>(p.x - d.x), y = static_cast<long long>(p.y - d.y);
        r[0] = x;
        r[1] = y;
        r[2] = static_cast<__int128>(x) * x + static_cast<__int128>(y) * y;
    };
    __int128 A[3], B[3], C[3];
    row(a, A);
    row(b, B);
    row(c, C);
    // Positive when d is inside the circle, zero on it, negative outside. For (0,0), (2,0), (2,2)
    // the point (1,1) gives 8 and the fourth corner (0,2) gives 0.
    return A[0] * (B[1] * C[2] - B[2] * C[1]) - A[1] * (B[0] * C[2] - B[2] * C[0]) + A[2] * (B[0] * C[1] - B[1] * C[0]);
}

// Links symmetric and the constrained edges leading in every triangle.
void expectConsistent(const Mesh& m, const std::string& what) {
    for (int t = 0; t < m.count; ++t) {
        EXPECT_GE(m.freeEdges[t], 0) << what;
        EXPECT_LE(m.freeEdges[t], 3) << what;
        for (int s = 0; s < 3; ++s) {
            // An entry of 0 is an open edge with nothing to compare. Otherwise the sign is taken
            // off before the index is used, as a constrained link names its neighbour just like a
            // free one.
            const int e = m.neighbours[3 * t + s];
            if (e == 0) continue;
            const int n = std::abs(e) - 1;
            const int a = m.triangles[3 * t + s], b = m.triangles[3 * t + (s + 1) % 3];
            int back = -1;
            // Two triangles turned the same way run through a shared edge in opposite directions,
            // so the neighbour must hold b to a where this one holds a to b.
            for (int k = 0; k < 3; ++k)
                if (m.triangles[3 * n + k] == b && m.triangles[3 * n + (k + 1) % 3] == a) back = k;
            ASSERT_GE(back, 0) << what << ": triangle " << t << " slot " << s + 1 << " names " << n
                               << " which does not hold the edge reversed";
            // The way back must name t and carry the same sign. In the triangles 0 1 2 and 0 2 3
            // with a free diagonal, slot 3 of the first holds 2 and slot 1 of the second holds 1.
            EXPECT_EQ(m.neighbours[3 * n + back], e > 0 ? t + 1 : -(t + 1)) << what << ": link " << t << "-" << n;
        }
    }
}

// Every free edge between two triangles passes the exact in-circle test.
void expectDelaunay(const Mesh& m, const std::string& what) {
    for (int t = 0; t < m.count; ++t)
        for (int s = 0; s < 3; ++s) {
            const int e = m.neighbours[3 * t + s];
            // Leaves out open and constrained edges, which need not be Delaunay. The second
            // condition is the slot rule: with freeEdges 2, slot 1 is constrained and s = 0 is
            // skipped.
            if (e <= 0 || s + 1 <= 3 - m.freeEdges[t]) continue;
            const int n = e - 1;
            int far = -1;
            for (int k = 0; k < 3; ++k) {
                const int v = m.triangles[3 * n + k];
                // The far corner is the one corner of the neighbour that does not belong to t.
                if (v != m.triangles[3 * t] && v != m.triangles[3 * t + 1] && v != m.triangles[3 * t + 2]) far = v;
            }
            ASSERT_GE(far, 0);
            const Mpoint3* p = m.points.data();
            __int128 d = inCircle(p[m.triangles[3 * t]], p[m.triangles[3 * t + 1]], p[m.triangles[3 * t + 2]], p[far]);
            // The determinant changes sign with the turn of the triangle, so a clockwise one is
            // negated before the comparison.
            if (doubleArea(m, t) < 0) d = -d;
            // Zero passes, because with four points on one circle either diagonal is Delaunay.
            EXPECT_LE(d, 0) << what << ": the free edge of " << t << " and " << n << " is not Delaunay";
        }
}

void expectTiles(const Mesh& m, long long shoelace, const std::string& what) {
    long long sum = 0;
    for (int t = 0; t < m.count; ++t) {
        const long long a = doubleArea(m, t);
        // Takes the sign of the polygon, so clockwise rings are checked by the same code. The
        // comparison is strict: a triangle of zero area fails too, although it would not disturb
        // the sum.
        EXPECT_GT(shoelace > 0 ? a : -a, 0) << what << ": triangle " << t << " runs against the polygon";
        sum += a;
    }
    EXPECT_EQ(sum, shoelace) << what;
}

// The polygon triangulated, made Delaunay and checked.
Mesh triangulate(const std::vector<Mpoint3>& points, const std::vector<int>& ring, const std::string& what,
                 int extraRoom = 0) {
    Mesh m;
    m.points = points;
    const int n = static_cast<int>(ring.size());
    // A polygon of n corners gives at most n - 2 triangles, so n entries are enough; extraRoom is
    // for points inserted later.
    m.reserve(n + extraRoom);
    // The ring is copied into an array of its own, because the kernel takes a writable pointer and
    // the caller's ring is needed afterwards for the area.
    std::vector<std::int32_t> polygon(ring.begin(), ring.end()), flags(n, 1), state(n);
    std::vector<Mpoint3> turns(n);
    EXPECT_EQ(teTriangulatePolygon(m.points.data(), n, polygon.data(), &m.count, m.triangles.data(),
                                   m.freeEdges.data(), flags.data(), state.data(), turns.data()),
              0)
        << what;
    // Also fills the neighbour links, which nothing has built up to here; insertion and the checks
    // depend on them.
    teMakeDelaunay(m.count, m.triangles.data(), m.neighbours.data(), m.freeEdges.data(), m.points.data());
    return m;
}

std::vector<Mpoint3> plane(const std::vector<std::pair<int, int>>& xy) {
    std::vector<Mpoint3> p;
    for (auto [x, y] : xy) p.push_back({double(x), double(y), 0.0});
    return p;
}

std::vector<int> reversed(std::vector<int> ring) { return {ring.rbegin(), ring.rend()}; }

// Inserts a point of the mesh, with the arrays' full room.
int insert(Mesh& m, int start, int point) {
    // The capacity is the length of freeEdges, which has one entry per triangle. The answer is a
    // triangle that can serve as the start of the next insertion, or -1 when there is no room.
    return teInsertPoint(&m.count, static_cast<int>(m.freeEdges.size()), m.triangles.data(), m.neighbours.data(),
                         m.freeEdges.data(), m.normals.data(), m.points.data(), start, point);
}

// The square of the first four points as the triangles 0 1 2 and 0 2 3,
// linked, with room for more.
Mesh square(const std::vector<std::pair<int, int>>& points, int freeEdges, int room) {
    Mesh m;
    m.points = plane(points);
    m.reserve(room);
    const std::int32_t tris[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) m.triangles[i] = tris[i];
    // Set before the links are built, because the sign of a link is taken from these counts.
    m.freeEdges[0] = m.freeEdges[1] = freeEdges;
    m.count = 2;
    teBuildNeighbours(m.triangles.data(), 2, m.freeEdges.data(), m.neighbours.data());
    return m;
}

TEST(Kernel, PolygonsTileTheirAreaEitherWay) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> xy;
        int triangles;  // after repeated points are dropped
    };
    // The expected counts are corners minus two: 6 give 4, 7 give 5, 8 give 6 and the 12 of the
    // comb give 10. Points in the middle of a straight side count as corners.
    const std::vector<Case> cases = {
        {"convex hexagon", {{0, 0}, {4, -1}, {8, 0}, {9, 4}, {4, 7}, {-1, 4}}, 4},
        {"L shape", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, 4},
        {"collinear points on the sides", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {6, 3}, {3, 3}, {0, 3}}, 5},
        {"co-circular octagon", {{5, 0}, {8, 1}, {10, 4}, {9, 7}, {5, 10}, {1, 9}, {0, 6}, {1, 1}}, 6},
        {"comb", {{0, 0}, {9, 0}, {9, 5}, {7, 5}, {7, 1}, {5, 1}, {5, 5}, {3, 5}, {3, 1}, {1, 1}, {1, 5}, {0, 5}}, 10},
    };
    for (const Case& c : cases)
        for (bool flip : {false, true}) {
            const std::string what = std::string(c.name) + (flip ? " clockwise" : " counter-clockwise");
            std::vector<int> ring(c.xy.size());
            for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
            if (flip) ring = reversed(ring);
            const Mesh m = triangulate(plane(c.xy), ring, what);
            EXPECT_EQ(m.count, c.triangles) << what;
            expectTiles(m, doubleShoelace(m, ring), what);
            expectConsistent(m, what);
            expectDelaunay(m, what);
            // The boundary edges are constrained, the diagonals free.
            for (int t = 0; t < m.count; ++t)
                for (int s = 0; s < 3; ++s) {
                    // In a simple polygon without inner constraints an edge is open exactly when
                    // its slot is one of the leading constrained ones, so the two arrays are
                    // checked against each other.
                    const bool open = m.neighbours[3 * t + s] == 0;
                    EXPECT_EQ(open, s + 1 <= 3 - m.freeEdges[t]) << what << ": triangle " << t << " slot " << s + 1;
                }
        }
}

TEST(Kernel, DegeneratePolygons) {
    // A repeated point is dropped; points all on one line give no triangle.
    const auto points = plane({{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 0}, {2, 0}, {3, 0}});
    Mesh m;
    m.points = points;
    m.reserve(8);
    // Points 1 and 2 are both (4, 0). One is dropped, and the four corners left give 2 triangles.
    std::vector<std::int32_t> repeated = {0, 1, 2, 3, 4}, flags(8, 1), state(8);
    std::vector<Mpoint3> turns(8);
    EXPECT_EQ(teTriangulatePolygon(points.data(), 5, repeated.data(), &m.count, m.triangles.data(),
                                   m.freeEdges.data(), flags.data(), state.data(), turns.data()),
              0);
    EXPECT_EQ(m.count, 2);
    // All five points have y = 0. The answer is 1 instead of 0, and count, which still holds 2
    // from the call before, must be set to 0.
    std::vector<std::int32_t> line = {0, 5, 6, 7, 1};
    EXPECT_EQ(teTriangulatePolygon(points.data(), 5, line.data(), &m.count, m.triangles.data(), m.freeEdges.data(),
                                   flags.data(), state.data(), turns.data()),
              1);
    EXPECT_EQ(m.count, 0);
    std::vector<std::int32_t> three = {0, 1, 3};
    std::vector<std::int32_t> none(3, 0);
    EXPECT_EQ(teTriangulatePolygon(points.data(), 3, three.data(), &m.count, m.triangles.data(), m.freeEdges.data(),
                                   none.data(), state.data(), turns.data()),
              0);
    EXPECT_EQ(m.count, 1);
    // A lone triangle has its three sides constrained, here even with the flags passed as zero.
    EXPECT_EQ(m.freeEdges[0], 0);
}

TEST(Kernel, SwapTypesNumberTheValidCombinations) {
    int expected = 1;
    for (int c = 1; c <= 3; ++c)
        for (int d = c; d <= 3; ++d)
            for (int s1 = 4 - c; s1 <= 3; ++s1)
                for (int s2 = 4 - d; s2 <= 3; ++s2) {
                    EXPECT_EQ(teGetSwapType(s1, s2, c, d), expected) << c << d << s1 << s2;
                    // Naming the two triangles the other way round must give the same number. With
                    // equal counts the exchanged slots are a combination of their own with its own
                    // number, so they are left out.
                    if (c != d) {
                        EXPECT_EQ(teGetSwapType(s2, s1, d, c), expected) << "exchanged " << c << d;
                    }
                    ++expected;
                }
    EXPECT_EQ(expected, 26);
    EXPECT_EQ(teGetSwapType(1, 3, 1, 3), -1);  // slot 1 is constrained with one free edge
    // A triangle with no free edge has no slot to swap across, so any slot is refused.
    EXPECT_EQ(teGetSwapType(3, 3, 0, 3), -1);
}

TEST(Kernel, InCircleLeavesCocircularPointsAlone) {
    const auto p = plane({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}});
    const std::int32_t tri[3] = {0, 1, 2};
    const Mpoint3 up{0, 0, 1};
    // Slot 3 (2 -> 0) is shared with the triangle holding 3: on the circle.
    EXPECT_FALSE(teInCircle(tri, 0, 3, p[3], up, p.data()));
    // The circle through the corners has its centre at (1, 1) and a squared radius of 2. This
    // point is at squared distance 0.5, inside; the next one, (-1, 3), is at 8, outside.
    EXPECT_TRUE(teInCircle(tri, 0, 3, Mpoint3{0.5, 1.5, 0}, up, p.data()));
    EXPECT_FALSE(teInCircle(tri, 0, 3, Mpoint3{-1, 3, 0}, up, p.data()));
    // Seen from below the same answers hold.
    const Mpoint3 down{0, 0, -1};
    // With the corners turned round, the shared edge runs from 0 to 2 and is slot 1 instead of
    // slot 3.
    const std::int32_t turned[3] = {0, 2, 1};
    EXPECT_TRUE(teInCircle(turned, 0, 1, Mpoint3{0.5, 1.5, 0}, down, p.data()));
}

// A 5 x 5 grid square triangulated: the insertion and forcing fixture.
Mesh gridSquare(int room) {
    // The ring takes just these 8 points. The 16 points at odd coordinates (indices 8 to 23) and
    // the centre (24) are stored with them but belong to no triangle until a test inserts them.
    // Tests use the indices directly: 7 is (0, 4) and 3 is (8, 4).
    std::vector<std::pair<int, int>> xy = {{0, 0}, {4, 0}, {8, 0}, {8, 4}, {8, 8}, {4, 8}, {0, 8}, {0, 4}};
    for (int y = 1; y <= 7; y += 2)
        for (int x = 1; x <= 7; x += 2) xy.push_back({x, y});
    xy.push_back({4, 4});
    std::vector<int> ring = {0, 1, 2, 3, 4, 5, 6, 7};
    return triangulate(plane(xy), ring, "square", room);
}

TEST(Kernel, InsertionsKeepTheTiling) {
    Mesh m = gridSquare(64);
    // The square is 8 by 8, and the checks work with twice the area.
    const long long area = 2 * 64;
    int start = 0;
    const int points = static_cast<int>(m.points.size());
    for (int p = 8; p < points; ++p) {
        const int before = m.count;
        // Each search begins at the triangle the last insertion answered, so the returned index
        // has to be valid for the mesh as it is after the swaps.
        start = insert(m, start, p);
        // The triangle hit is replaced by three, a gain of two. Swaps exchange diagonals and do
        // not change the count.
        EXPECT_EQ(m.count, before + 2) << "point " << p << " lies inside a triangle";
        expectTiles(m, area, "after point " + std::to_string(p));
        expectConsistent(m, "after point " + std::to_string(p));
    }
    expectDelaunay(m, "all points inserted");
    // A point already there changes nothing and answers its triangle.
    const int count = m.count;
    const int t = insert(m, 0, points - 1);
    EXPECT_EQ(m.count, count);
    EXPECT_TRUE(m.triangles[3 * t] == points - 1 || m.triangles[3 * t + 1] == points - 1 ||
                m.triangles[3 * t + 2] == points - 1);
}

TEST(Kernel, InsertionWithoutRoomChangesNothing) {
    Mesh m = gridSquare(1);
    const std::vector<std::int32_t> before(m.triangles.begin(), m.triangles.begin() + 3 * m.count);
    const int count = m.count;
    // An inner point needs two more triangles and the capacity allows one, so the lack of room
    // must be noticed before anything is written.
    EXPECT_EQ(teInsertPoint(&m.count, count + 1, m.triangles.data(), m.neighbours.data(), m.freeEdges.data(),
                            m.normals.data(), m.points.data(), 0, 8),
              -1);
    EXPECT_EQ(m.count, count);
    EXPECT_EQ(std::vector<std::int32_t>(m.triangles.begin(), m.triangles.begin() + 3 * m.count), before);
}

// What the kernel cannot do changes nothing, prints nothing and is kept,
// the first of them, for the caller to fail its run on.
TEST(Kernel, TroublesAreKeptForTheCallerNotPrinted) {
    struct Case {
        const char* name;
        Mpoint3 point;  // added to the square's points
        bool noRoom;    // the arrays' capacity one triangle beyond the count
        bool force;     // force a polyline from the point instead of inserting it
        const char* kept;
    };
    const Case cases[] = {
        {"a point outside every triangle", {100, 100, 0}, false, false,
         "kernel: a point could not be placed in the triangles; not inserted"},
        {"no room for the split", {3, 3, 0}, true, false,
         "kernel: no room in the arrays for the triangles of an inserted point"},
        {"a polyline from no corner", {100, 100, 0}, false, true,
         "kernel: the first point of a forced polyline is no corner of any triangle"},
    };
    for (const Case& c : cases) {
        Mesh m = gridSquare(64);
        m.points.push_back(c.point);
        const int far = static_cast<int>(m.points.size()) - 1;
        const std::vector<std::int32_t> before(m.triangles.begin(), m.triangles.begin() + 3 * m.count);
        const int count = m.count;
        // The first trouble is the one kept, so whatever an earlier call left has to go before the
        // case runs.
        teClearTroubles();
        // Both captures are ended by the Get calls below before any text is compared, whichever
        // branch runs in between.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        if (c.force) {
            // The three values are the malloc'ed items, their capacity and the count in use. The
            // block is freed through line.items, so the test relies on no pointer of its own.
            TePolyline line{static_cast<std::int32_t*>(std::malloc(10 * sizeof(std::int32_t))), 10, 2};
            line.items[0] = far;
            line.items[1] = 3;
            int start = 0;
            EXPECT_EQ(teForceSwap(&line, &start, m.points.data(), m.triangles.data(), m.neighbours.data(),
                                  m.freeEdges.data(), m.normals.data(), m.count, 1),
                      0)
                << c.name;
            std::free(line.items);
        } else {
            // Room for one more triangle where the split needs two; the other case gets the full
            // arrays, so its trouble comes from the place of the point alone.
            const int capacity = c.noRoom ? m.count + 1 : static_cast<int>(m.freeEdges.size());
            teInsertPoint(&m.count, capacity, m.triangles.data(), m.neighbours.data(), m.freeEdges.data(),
                          m.normals.data(), m.points.data(), 0, far);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(teLastTrouble(), c.kept) << c.name;
        EXPECT_EQ(m.count, count) << c.name;
        EXPECT_EQ(std::vector<std::int32_t>(m.triangles.begin(), m.triangles.begin() + 3 * m.count), before) << c.name;
        // A second trouble does not replace the first.
        teInsertPoint(&m.count, m.count + 1, m.triangles.data(), m.neighbours.data(), m.freeEdges.data(),
                      m.normals.data(), m.points.data(), 0, far);
        EXPECT_EQ(teLastTrouble(), c.kept) << c.name;
        teClearTroubles();
        EXPECT_EQ(teLastTrouble(), "");
    }
}

TEST(Kernel, EdgeSplitsOpenAndInner) {
    struct Case {
        const char* name;
        Mpoint3 point;
        int added;
    };
    const std::vector<Case> cases = {
        {"on the open boundary", {2, 0, 0}, 1},
        {"on a constrained boundary corner edge", {8, 2, 0}, 1},
    };
    for (const Case& c : cases) {
        // A new mesh with the 17 inner points for each case, so the boundary edge is split in a
        // full triangulation.
        Mesh m = gridSquare(64);
        for (int p = 8; p < static_cast<int>(m.points.size()); ++p)
            insert(m, 0, p);
        m.points.push_back(c.point);
        const int before = m.count;
        insert(m, 0, static_cast<int>(m.points.size()) - 1);
        // An edge on the boundary has a triangle on one side, which becomes two: one more in all.
        EXPECT_EQ(m.count, before + c.added) << c.name;
        expectTiles(m, 128, c.name);
        expectConsistent(m, c.name);
        expectDelaunay(m, c.name);
    }
    // An inner edge: the diagonal between two inserted points of a square.
    Mesh m = square({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}}, 1, 8);
    insert(m, 0, 4);
    EXPECT_EQ(m.count, 4);
    expectTiles(m, 32, "inner edge");
    expectConsistent(m, "inner edge");
}

// Whether some triangle holds a->b, and the link across it.
int linkOf(const Mesh& m, int a, int b) {
    for (int t = 0; t < m.count; ++t)
        for (int s = 0; s < 3; ++s)
            if (m.triangles[3 * t + s] == a && m.triangles[3 * t + (s + 1) % 3] == b) return m.neighbours[3 * t + s];
    // The mark for an edge that no triangle holds. It is positive and far above any triangle
    // number, so it is confused neither with an open edge (0) nor with a constrained link (below
    // 0).
    return 1 << 30;
}

TEST(Kernel, ForcingSplitsAtPointsOnThePath) {
    for (int mark : {1, 0}) {
        Mesh m = gridSquare(64);
        for (int p = 8; p < static_cast<int>(m.points.size()); ++p)
            insert(m, 0, p);
        // From the left middle (0,4) through the centre (4,4) to (8,4).
        const int centre = static_cast<int>(m.points.size()) - 1;
        TePolyline line{static_cast<std::int32_t*>(std::malloc(10 * sizeof(std::int32_t))), 10, 2};
        // The path starts with its two ends. The centre is the one mesh point strictly between
        // them at y = 4, as the other inner points have odd coordinates, so the kernel must add it
        // and the items become 7, 24, 3.
        line.items[0] = 7;
        line.items[1] = 3;
        int start = 0;
        const std::vector<std::int32_t> freeBefore(m.freeEdges.begin(), m.freeEdges.begin() + m.count);
        EXPECT_EQ(teForceSwap(&line, &start, m.points.data(), m.triangles.data(), m.neighbours.data(),
                              m.freeEdges.data(), m.normals.data(), m.count, mark),
                  0);
        ASSERT_EQ(line.count, 3) << "mark " << mark;
        EXPECT_EQ(line.items[1], centre);
        for (auto [a, b] : {std::pair{7, centre}, std::pair{centre, 3}}) {
            const int e = linkOf(m, a, b);
            // The sign of the link shows the constraint with either value of mark.
            EXPECT_LT(e, 0) << "mark " << mark << ": " << a << "-" << b << " is a marked edge";
            EXPECT_EQ(linkOf(m, b, a), linkOf(m, b, a) < 0 ? linkOf(m, b, a) : 0);
        }
        expectTiles(m, 128, "forced");
        expectConsistent(m, "forced");
        std::free(line.items);
    }
}

TEST(Kernel, ForcingAnExistingEdgeOnlyMarksIt) {
    // With 3 free edges each, nothing is constrained at first, and the diagonal from 2 to 0
    // already exists. Both rounds use this mesh, so the second finds the links negative from the
    // first.
    Mesh m = square({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 3, 2);
    for (int mark : {0, 1}) {
        TePolyline line{static_cast<std::int32_t*>(std::malloc(10 * sizeof(std::int32_t))), 10, 2};
        line.items[0] = 2;
        line.items[1] = 0;
        int start = 1;
        teForceSwap(&line, &start, m.points.data(), m.triangles.data(), m.neighbours.data(), m.freeEdges.data(),
                    m.normals.data(), m.count, mark);
        EXPECT_EQ(line.count, 2);
        // Minus the neighbour's index plus one: triangle 1 is -2 and triangle 0 is -1. linkOf goes
        // by corners and not by slots, so the check holds even if a triangle's corners are
        // rotated.
        EXPECT_EQ(linkOf(m, 2, 0), -2);
        EXPECT_EQ(linkOf(m, 0, 2), -1);
        // Mark 0 leaves the counts at 3 + 3 = 6; mark 1 takes the edge from both triangles, 2 + 2
        // = 4.
        EXPECT_EQ(m.freeEdges[0] + m.freeEdges[1], mark ? 4 : 6) << "mark " << mark;
        expectConsistent(m, "marked");
        std::free(line.items);
    }
}

// The plain search of the neighbour links, written out here.
std::vector<std::int32_t> plainNeighbours(const std::vector<std::int32_t>& tris, const std::vector<std::int32_t>& fe) {
    const int count = static_cast<int>(fe.size());
    std::vector<std::int32_t> nb(3 * count, 0);
    for (int i = 0; i < count; ++i)
        for (int s = 0; s < 3; ++s) {
            // A slot linked earlier from the other side is kept, so the order of the loops is part
            // of the result wherever more than two triangles share an edge.
            if (nb[3 * i + s]) continue;
            const int a = tris[3 * i + s], b = tris[3 * i + (s + 1) % 3];
            // The triangle being visited decides the sign for both directions.
            const int sign = s + 1 > 3 - fe[i] ? 1 : -1;
            for (int j = 0; j < count; ++j) {
                // A degenerate triangle such as 0 1 0 holds an edge and its reverse, and must not
                // be linked to itself.
                if (j == i) continue;
                int sj = -1;
                for (int k = 0; k < 3 && sj < 0; ++k)
                    if (tris[3 * j + k] == b && tris[3 * j + (k + 1) % 3] == a) sj = k;
                if (sj < 0) continue;
                nb[3 * i + s] = sign * (j + 1);
                // Written even if this slot of j already had a link. The kernel has to give the
                // same answer for such edges, so changing this line changes what is demanded of
                // it.
                nb[3 * j + sj] = sign * (i + 1);
                break;
            }
        }
    return nb;
}

TEST(Kernel, NeighbourLinksMatchThePlainSearch) {
    // A fixed seed repeats the same meshes from run to run, so the round named in a failure can be
    // looked at again.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Few points and many triangles: shared, reversed, non-manifold and
        // degenerate edges all occur.
        const int points = 4 + round % 9, count = 1 + round * 3;
        std::uniform_int_distribution<int> point(0, points - 1), kind(0, 3);
        std::vector<std::int32_t> tris(3 * count), fe(count);
        for (int t = 0; t < count; ++t) {
            for (int k = 0; k < 3; ++k) tris[3 * t + k] = point(random);
            fe[t] = kind(random);
        }
        // Filled with 99 so that an open edge shows whether the kernel writes its 0 or leaves the
        // entry untouched.
        std::vector<std::int32_t> nb(3 * count, 99);
        teBuildNeighbours(tris.data(), count, fe.data(), nb.data());
        EXPECT_EQ(nb, plainNeighbours(tris, fe)) << "round " << round;
    }
    // Two triangles disagreeing about their shared edge: the lower decides.
    const std::vector<std::int32_t> tris = {0, 1, 2, 1, 0, 3}, fe = {3, 0};
    std::vector<std::int32_t> nb(6);
    teBuildNeighbours(tris.data(), 2, fe.data(), nb.data());
    EXPECT_EQ(nb[0], 2);
    EXPECT_EQ(nb[3], 1);
}

TEST(Kernel, SteepNeighboursAreNeverSwapped) {
    // Two triangles folded along their shared edge by more than 18 degrees.
    Mesh m;
    // In plan the last point lies inside the circle of the first three, which has its centre at
    // (2, -1.5) and radius 2.5, so by that test a swap would be due. The fold of about 86 degrees
    // is what has to prevent it.
    m.points = {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {2, -0.2, 3}};
    m.reserve(2);
    const std::int32_t tris[6] = {0, 1, 2, 1, 0, 3};
    for (int i = 0; i < 6; ++i) m.triangles[i] = tris[i];
    // All edges are free, so no constraint can be the reason that the triangles stay as they are.
    m.freeEdges[0] = m.freeEdges[1] = 3;
    m.count = 2;
    teMakeDelaunay(2, m.triangles.data(), m.neighbours.data(), m.freeEdges.data(), m.points.data());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.triangles[i], tris[i]);
}

TEST(Kernel, NearlyCocircularPointsSettle) {
    // The outline of a square grid, as a terrain's base is: every four
    // points of two opposite sides lie on one circle up to rounding, where
    // the in-circle test in floating point can find both diagonals of a
    // quadrilateral illegal.
    struct Outline {
        int n;
        double spacing, x0, y0, degrees, z;
    };
    const Outline outlines[] = {{12, 1.0, 0, 0, 0, 0},      {80, 1.0, 0, 0, 0, 0},
                                {12, 1.02, 1.3, 0.9, 30, 0.4}, {80, 1.02, 1.3, 0.9, 30, 0.4}};
    for (const Outline& o : outlines) {
        // Divides a side of 6 times the spacing into n - 1 steps, so the size of the square does
        // not depend on n: 12 points a side give steps of about 0.545 at spacing 1.
        const double a = o.degrees * M_PI / 180, h = o.spacing * 6.0 / (o.n - 1);
        auto at = [&](int i, int j) {
            const double u = i * h, v = j * h;
            return Mpoint3{o.x0 + u * std::cos(a) - v * std::sin(a), o.y0 + u * std::sin(a) + v * std::cos(a), o.z};
        };
        std::vector<Mpoint3> points;
        // Each side leaves its last corner to the next one, so no point is repeated: 4 * (n - 1)
        // points, 44 for n = 12 and 316 for n = 80.
        for (int i = 0; i + 1 < o.n; ++i) points.push_back(at(i, 0));
        for (int j = 0; j + 1 < o.n; ++j) points.push_back(at(o.n - 1, j));
        for (int i = o.n - 1; i > 0; --i) points.push_back(at(i, o.n - 1));
        for (int j = o.n - 1; j > 0; --j) points.push_back(at(0, j));
        for (bool clockwise : {false, true}) {
            const std::string what = std::to_string(o.n) + " a side, turned by " + std::to_string(o.degrees) +
                                     (clockwise ? ", clockwise" : ", counter-clockwise");
            std::vector<int> ring(points.size());
            for (std::size_t k = 0; k < ring.size(); ++k) ring[k] = static_cast<int>(k);
            if (clockwise) ring = reversed(ring);
            teClearTroubles();
            const Mesh m = triangulate(points, ring, what);
            // An empty text means that the kernel reported no trouble while making the mesh
            // Delaunay.
            EXPECT_EQ(teLastTrouble(), "") << what;
            expectConsistent(m, what);
            double area = 0;
            for (int t = 0; t < m.count; ++t) {
                const Mpoint3& p = m.points[m.triangles[3 * t]];
                const Mpoint3& q = m.points[m.triangles[3 * t + 1]];
                const Mpoint3& r = m.points[m.triangles[3 * t + 2]];
                // Computed in floating point here, because the steps are fractional and the
                // integer helpers would cut them off.
                const double twice = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
                EXPECT_GT(clockwise ? -twice : twice, 0.0) << what << ": triangle " << t;
                area += 0.5 * twice;
            }
            // The side is 6 * spacing, so the area is 36 * spacing squared: 36 for spacing 1 and
            // 37.4544 for 1.02, whatever the turn and the offset.
            EXPECT_NEAR(std::fabs(area), 36.0 * o.spacing * o.spacing, 1e-9) << what;
        }
    }
}

}  // namespace
