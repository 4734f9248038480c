// The polylines of the polygon mesher: point sizes, duplicate points, the
// target size's near-point and bias rules, the point-in-loop test and the
// signed area (against shapely), the nesting check and the mesh boundaries
// as loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "polymesh_fixture.h"
#include "support/message_log.h"
#include "support/tool_run.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace polystruct_test {
namespace {

using polymeshtest::addLoop;
using polymeshtest::addPolyline;
using polymeshtest::addRefineHexagon;
using P3 = std::array<double, 3>;

using Polylines = polymeshtest::WithPolylines;

// Includes a loop's closing repeat, so the result has one entry per stored point, not per distinct
// corner.
std::vector<double> sizes(const Polystruct* p) {
    std::vector<double> out;
    for (int i = 0; i < p->count; ++i) out.push_back(p->points[i].size);
    return out;
}

// A point's size is the mean length of the edges meeting at it: corner 0 of the triangle has edges
// of 4 and 5, so 4.5. Refine polygons are the exception and keep the size they were given.
TEST_F(Polylines, PointSizesOfLoopsBreaklinesAndRefinePolygons) {
    // A 3-4-5 triangle entered as a loop of four points, the first repeated.
    Polystruct* loop = addLoop({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    loop->points[3].size = -7.0;  // the closing repeat keeps what it had
    Polystruct* line = addPolyline(&myBreaklineList, {{10, 0, 0}, {12, 0, 0}, {12, 1, 0}});
    addRefineHexagon(20, 20, 0.25);
    myiComputePointSizes();
    const std::vector<double> loopSizes = sizes(loop);
    EXPECT_DOUBLE_EQ(loopSizes[0], (4 + 5) / 2.0);
    EXPECT_DOUBLE_EQ(loopSizes[1], (4 + 3) / 2.0);
    EXPECT_DOUBLE_EQ(loopSizes[2], (3 + 5) / 2.0);
    EXPECT_DOUBLE_EQ(loopSizes[3], -7.0);
    // An open line does not wrap round, so each end takes the length of its single edge, 2 and 1,
    // while the middle point gets (2 + 1) / 2 = 1.5.
    EXPECT_EQ(sizes(line), (std::vector<double>{2.0, 1.5, 1.0}));
    EXPECT_EQ(sizes(myRefineList), std::vector<double>(7, 0.25));
    // The minimum runs over all three lists and here comes from the refine polygon. The -7 on the
    // loop's closing repeat must not count, or the smallest size would turn negative.
    EXPECT_DOUBLE_EQ(mySmallestSize, 0.25);
}

// Equality is judged on x and y within a tolerance and ignores z, so the first point of a run
// decides which z survives. Only neighbours are compared: a line may return to an earlier place.
TEST_F(Polylines, ConsecutiveEqualPointsKeepTheirFirst) {
    struct Case {
        const char* what;
        std::vector<P3> points;
        std::vector<P3> kept;
    };
    const Case cases[] = {
        {"three equal points differing in z", {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {5, 0, 0}}, {{0, 0, 1}, {5, 0, 0}}},
        {"within the tolerance", {{1, 1, 0}, {1 + 1e-10, 1 - 1e-10, 0}, {2, 2, 0}}, {{1, 1, 0}, {2, 2, 0}}},
        {"equal but not consecutive", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"a run at the end", {{0, 0, 0}, {3, 3, 0}, {3, 3, 5}}, {{0, 0, 0}, {3, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Polystruct* p = addPolyline(&myBreaklineList, c.points);
        // Works in place and lowers p->count, which is why the count is read again below.
        myiRemoveDuplicatePoints(p);
        std::vector<P3> kept;
        for (int i = 0; i < p->count; ++i) kept.push_back({p->points[i].x, p->points[i].y, p->points[i].z});
        // An exact comparison: the survivor has to be the first point unchanged, not a mean of the
        // merged ones.
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(Polylines, TargetSizeNearAPointAndWithTheBias) {
    // Two breakline points of sizes 1 and 4, ten apart.
    addPolyline(&myBreaklineList, {{0, 0, 0}, {10, 0, 0}, {999, 999, 0}});
    // The sizes are set by hand instead of computed. The third point only ends the line: the last
    // point of a polyline has no share in the target size, and the expected values below leave it
    // out.
    myBreaklineList->points[0].size = 1.0;
    myBreaklineList->points[1].size = 4.0;
    mySmallestSize = 1.0;
    myiPointsChanged();
    struct Case {
        const char* what;
        double bias, x, y, expected;
    };
    // A point weighs (m + (size - m) * bias) / d2, with m the smallest size. At (5, 3) both
    // distances squared are 34 and cancel. With bias 0.5 the size 4 weighs 1 + 3 * 0.5 = 2.5,
    // giving (1 + 10) / 3.5, about 3.14; bias 0 gives 2.5 and bias 1 gives 3.4. At 1e-4 from a
    // point d2 is 1e-8, below 1e-7, so the factor is 1e11 and not 1e8.
    const Case cases[] = {
        // Both points equally far: bias 0 weighs them alike, bias 1 by size.
        {"bias 0, halfway", 0.0, 5, 3, (1 + 4) / 2.0},
        {"bias 1, halfway", 1.0, 5, 3, (1 * 1 + 4 * 4) / (1.0 + 4.0)},
        {"bias 0.5, halfway", 0.5, 5, 3, (1 * 1 + 4 * 2.5) / (1 + 2.5)},
        // Closer than the square root of 1e-7: the point's fixed 1e11.
        {"on the first point", 0.5, 0, 0, (1 * 1e11 + 4 * 2.5 / 100) / (1e11 + 2.5 / 100)},
        {"1e-4 from the second", 0.5, 10, 1e-4, (1 / 100.0 + 4 * 2.5 * 1e11) / (1 / 100.0 + 2.5 * 1e11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        myMeshingSettings.sizeBias = c.bias;
        EXPECT_NEAR(myiGetTargetSize(c.x, c.y), c.expected, 1e-12 * c.expected);
    }
    // A bias of 0 with a smallest size of 0: no point weighs anything.
    myMeshingSettings.sizeBias = 0.0;
    // Each weight is now 0 + (size - 0) * 0 = 0, so the weights sum to zero. The result must then
    // fall back to the smallest size; 0 / 0 would give a NaN, which fails the comparison.
    mySmallestSize = 0.0;
    EXPECT_EQ(myiGetTargetSize(3, 3), 0.0);
    myiFreePolystructs();
    EXPECT_EQ(myiGetTargetSize(3, 3), 0.0) << "no points";
}

// The result is 0 outside, 1 inside and 2 on the boundary, where the boundary is a band reaching
// 0.001 to either side of an edge.
TEST_F(Polylines, PointInLoopOnAndNearTheBoundary) {
    Polystruct* square = addLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    struct Case {
        const char* what;
        double x, y;
        int expected;
    };
    // The point (-3, 10) lies on the line through the top edge but beyond its end, so the distance
    // has to be to the segment and not to its line. The last case at 0.002 is just clear of the
    // band and must count as inside.
    const Case cases[] = {
        {"inside", 5, 5, 1},
        {"outside", 15, 5, 0},
        {"on a vertical edge", 10, 5, 2},
        {"within 0.001 of it across", 10.0009, 5, 2},
        {"just beyond 0.001", 10.0011, 5, 0},
        {"on a horizontal edge", 5, 0, 2},
        {"within 0.001 of a horizontal edge", 5, 0.0005, 2},
        {"on a corner", 0, 0, 2},
        {"level with a corner, outside", -3, 10, 0},
        {"level with the bottom corners, just inside", 5, 0.002, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(myiPointInLoop(c.x, c.y, square), c.expected);
    }
}

// Random star-shaped polygons and points well away from their edges,
// against shapely.
TEST_F(Polylines, PointInLoopAndSignedAreaAgreeWithShapely) {
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    std::mt19937 rng(158);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    struct Trial {
        std::vector<P3> corners;
        std::vector<std::array<double, 2>> points;
    };
    std::vector<Trial> trials;
    std::ostringstream in;
    // Seventeen significant digits restore a double exactly, so shapely judges the very same
    // coordinates.
    in.precision(17);
    for (int t = 0; t < 60; ++t) {
        Trial trial;
        // Between 3 and 32 corners.
        const int n = 3 + static_cast<int>(u(rng) * 30);
        const double cx = u(rng) * 100 - 50, cy = u(rng) * 100 - 50;
        std::vector<double> angles;
        for (int k = 0; k < n; ++k) angles.push_back(u(rng) * 2 * M_PI);
        // Corners in order of angle, one radius each, go once round the centre. If all angles fall
        // within a half turn, the closing edge can still cut across the others; such polygons are
        // reported as invalid and their points skipped below.
        std::sort(angles.begin(), angles.end());
        // Odd trials run clockwise, so negative areas are tested as well.
        const bool clockwise = t % 2 == 1;
        for (int k = 0; k < n; ++k) {
            const double a = clockwise ? -angles[k] : angles[k];
            const double r = 1 + u(rng) * 20;
            trial.corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
        }
        in << "poly";
        for (const P3& p : trial.corners) in << ' ' << p[0] << ' ' << p[1];
        in << '\n';
        for (int k = 0; k < 200; ++k) {
            // Offsets reach 25 each way while the radius stays below 21, so points fall outside as
            // well as inside.
            const double x = cx + (u(rng) - 0.5) * 50, y = cy + (u(rng) - 0.5) * 50;
            trial.points.push_back({x, y});
            in << "pt " << x << ' ' << y << '\n';
        }
        trials.push_back(trial);
    }
    // Prints one line per input line, in the same order, which the reading loop relies on. The
    // area is doubled because myiSignedArea2 returns twice the signed area. A point counts as
    // clear only beyond 0.002 of the outline, twice the boundary band, so the answer 2 cannot come
    // up among the compared points.
    static const char* script = R"(
import sys
from shapely.geometry import Polygon, Point, LinearRing
from shapely.algorithms.cga import signed_area
poly = None
for raw in sys.stdin:
    w = raw.split()
    if w[0] == 'poly':
        v = [float(t) for t in w[1:]]
        ring = list(zip(v[0::2], v[1::2]))
        poly = Polygon(ring)
        print('area', repr(2 * signed_area(LinearRing(ring))))
    else:
        p = Point(float(w[1]), float(w[2]))
        d = poly.exterior.distance(p)
        print('pt', 1 if poly.contains(p) else 0, 1 if d > 0.002 else 0, 1 if poly.is_valid else 0)
)";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, ".", in.str());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream out(run.output);
    int compared = 0;
    for (const Trial& trial : trials) {
        Polystruct* loop = addLoop(trial.corners);
        std::string word;
        double area = 0;
        out >> word >> area;
        ASSERT_EQ(word, "area");
        EXPECT_NEAR(myiSignedArea2(loop), area, 1e-9 * std::fabs(area));
        for (const auto& p : trial.points) {
            int inside = 0, clear = 0, valid = 0;
            out >> word >> inside >> clear >> valid;
            ASSERT_EQ(word, "pt");
            // Skipped only after its line has been read, which keeps the output in step with the
            // points.
            if (!clear || !valid) continue;
            EXPECT_EQ(myiPointInLoop(p[0], p[1], loop), inside) << p[0] << ", " << p[1];
            ++compared;
        }
    }
    // Out of 60 * 200 = 12000 points; guards against the skips leaving little to compare.
    EXPECT_GT(compared, 10000);
}

// The loops are entered turning the opposite way from what is expected, so the check has to
// reverse them itself. A loop inside no other is an outer boundary and ends counter-clockwise;
// inside exactly one it is a hole and ends clockwise; deeper nesting is refused.
TEST_F(Polylines, NestingOrientsOuterBoundariesAndHoles) {
    const std::vector<P3> outer = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};  // clockwise
    const std::vector<P3> hole = {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}};   // counter-clockwise
    const std::vector<P3> island = {{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}};
    const std::vector<P3> apart = {{200, 0, 0}, {200, 50, 0}, {250, 50, 0}, {250, 0, 0}};
    struct Case {
        const char* what;
        std::vector<std::vector<P3>> loops;
        bool accepted;
        std::vector<int> turns;  // +1 counter-clockwise, -1 clockwise, per loop in list order
    };
    // New loops go to the front of the list, so the turns read in reverse order of entry: {outer,
    // hole} gives the hole's -1 first.
    const Case cases[] = {
        {"one loop turns counter-clockwise", {outer}, true, {1}},
        {"two disjoint loops are both outer boundaries", {outer, apart}, true, {1, 1}},
        {"a hole turns clockwise", {outer, hole}, true, {-1, 1}},
        {"an island in a hole is inside two loops", {outer, hole, island}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        myiFreePolystructs();
        for (const auto& l : c.loops) addLoop(l);
        zuvtest::MessageLog log;
        EXPECT_EQ(myiCheckPolygonNesting(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(log.texts(), std::vector<std::string>{"A polygon is inside more than one other polygon."});
            continue;
        }
        EXPECT_TRUE(log.empty());
        std::vector<int> turns;
        for (const Polystruct* p = myLoopList; p; p = p->next) turns.push_back(myiSignedArea2(p) > 0 ? 1 : -1);
        EXPECT_EQ(turns, c.turns);
        for (const Polystruct* p = myLoopList; p; p = p->next) {
            // Reversing a loop must leave it closed, with the first point still repeated at the
            // end.
            EXPECT_EQ(p->points[0].x, p->points[p->count - 1].x);
            EXPECT_EQ(p->points[0].y, p->points[p->count - 1].y);
        }
    }
}

// Rings of elements round a square hole, one and two elements thick, in
// triangles, quadratic triangles and quadrilaterals: two loops each,
// through the corner nodes only, each running once round its boundary. A
// ring of quadrilaterals one element thick has elements on both boundaries.
TEST_F(Polylines, MeshBoundariesBecomeLoops) {
    for (int thickness : {1, 2})
        for (int kind : {3, 6, 4}) {
            SCOPED_TRACE(std::to_string(thickness) + " thick, " + std::to_string(kind) + "-node elements");
            // Also empties the loop list, without which the loops of the previous round would keep
            // new ones from being added.
            polymeshtest::clearMesh();
            // With t elements on each side of a one-cell hole the grid is 2t + 1 cells wide: 3 or
            // 5, the hole at index (t, t).
            const int n = 2 * thickness + 1;
            std::vector<std::vector<MeshNode*>> at(n + 1, std::vector<MeshNode*>(n + 1));
            // z = x + y lets the loop points be checked for carrying their node's z.
            for (int i = 0; i <= n; ++i)
                for (int j = 0; j <= n; ++j) at[i][j] = polymeshtest::node(i, j, i + j);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (i == thickness && j == thickness) continue;  // the hole
                    if (kind == 4) {
                        polymeshtest::element({at[i][j], at[i + 1][j], at[i + 1][j + 1], at[i][j + 1]});
                        continue;
                    }
                    polymeshtest::element({at[i][j], at[i + 1][j], at[i + 1][j + 1]});
                    polymeshtest::element({at[i][j], at[i + 1][j + 1], at[i][j + 1]});
                }
            if (kind == 6) {
                ASSERT_TRUE(polymeshtest::makeQuadratic());
            }
            myGetPolygonFromBorder();
            ASSERT_EQ(myLoopCount, 2);
            std::vector<int> counts;
            for (const Polystruct* p = myLoopList; p; p = p->next) {
                counts.push_back(p->count);
                EXPECT_EQ(p->points[0].x, p->points[p->count - 1].x);
                EXPECT_EQ(p->points[0].y, p->points[p->count - 1].y);
                for (int i = 0; i + 1 < p->count; ++i) {
                    // Corner nodes only: whole coordinates, neighbours one apart.
                    EXPECT_EQ(p->points[i].x, std::round(p->points[i].x));
                    // Catches midside nodes on vertical edges, such as (0, 0.5), whose x is whole,
                    // and also any diagonal step, which would give 2.
                    EXPECT_EQ(std::fabs(p->points[i + 1].x - p->points[i].x) +
                                  std::fabs(p->points[i + 1].y - p->points[i].y),
                              1.0);
                    EXPECT_EQ(p->points[i].z, p->points[i].x + p->points[i].y);
                    // No sizes are computed in this test, so myGetPolygonFromBorder has to leave
                    // them set. Both edges at a point have length 1, hence 1.
                    EXPECT_EQ(p->points[i].size, 1.0);
                }
            }
            std::sort(counts.begin(), counts.end());
            // The hole has 4 unit edges and the outside 4n, each plus the closing repeat: 5 and 13
            // for n = 3, 5 and 21 for n = 5. Sorted because the order of the two loops is not
            // prescribed.
            EXPECT_EQ(counts, (std::vector<int>{4 + 1, 4 * n + 1}));
            // With loops there already nothing is added.
            myGetPolygonFromBorder();
            EXPECT_EQ(myLoopCount, 2);
        }
}

// The breakline reaches far beyond both loops and must not widen the box. Each loop supplies two
// of the limits: 0 and 10 come from the first, -3 and 9 from the second, so neither may be left
// out.
TEST_F(Polylines, ExtentsComeFromTheLoopsOnly) {
    addPolyline(&myBreaklineList, {{-100, -100, 0}, {500, 500, 0}});
    addLoop({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    addLoop({{-3, 2, 0}, {4, 8, 0}, {1, 9, 0}});
    myiComputePolygonExtents();
    EXPECT_EQ((std::vector<double>{myXmin, myYmin, myXmax, myYmax}), (std::vector<double>{-3, 0, 10, 9}));
}

}  // namespace
}  // namespace polystruct_test
