// Segments, arcs and polygons cut by the columns of the 3D grid; the
// polygon areas checked against shapely on random polygons with holes.
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "work/map/togrid/grid_intersect.h"
#include "support/tool_run.h"
#include "togrid_fixture.h"

namespace {

using togridtest::Ring;
using GridIntersect = togridtest::ToGridTest;

// The unit grid of 4 columns along x and 3 along y.
const std::vector<double> kXs{0, 1, 2, 3, 4};
const std::vector<double> kYs{0, 1, 2, 3};

// A walk lists the columns a segment crosses in order of travel, ix and iy counted from 1. The
// parameter t is the fraction of the segment covered so far.
TEST_F(GridIntersect, SegmentWalks) {
    makeGrid(kXs, kYs);
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        std::vector<std::pair<int, int>> columns;
        std::vector<double> t;  // entries, then the closing parameter
    };
    // From x = -1 to 0.5 the segment is 1.5 long and meets the grid side x = 0 after 1.0, hence
    // the entry at 2/3; it ends inside, so it closes at 1. At the corner (1, 1) both grid lines
    // are met at 0.5: stepping y first puts (1, 2) in the list with no length. A segment that ends
    // outside closes where it leaves the grid: x = 4 on the way from -1 to 5 is 5/6.
    const Case cases[] = {
        {"inside one column", 0.2, 0.2, 0.8, 0.7, {{1, 1}}, {0, 1}},
        {"stops short of the grid", -5, 0.5, -1, 0.5, {}, {}},
        {"a point outside", -1, 0.5, -1, 0.5, {}, {}},
        {"ends inside an edge column", -1, 0.5, 0.5, 0.5, {{1, 1}}, {2.0 / 3.0, 1}},
        {"along a grid line: the lower column", 1, 0.2, 1, 2.5, {{1, 1}, {1, 2}, {1, 3}}, {0, 0.8 / 2.3, 1.8 / 2.3, 1}},
        {"through a corner: y first", 0.5, 0.5, 1.5, 1.5, {{1, 1}, {1, 2}, {2, 2}}, {0, 0.5, 0.5, 1}},
        {"across from outside to outside", -1, 1.5, 5, 1.5, {{1, 2}, {2, 2}, {3, 2}, {4, 2}},
         {1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6}},
        {"entering through the top going down", 2.5, 4, 2.5, 0.5, {{3, 3}, {3, 2}, {3, 1}},
         {1.0 / 3.5, 2.0 / 3.5, 3.0 / 3.5, 1}},
        {"passing beside the grid", 5, -1, 5, 4, {}, {}},
    };
    FeiSegmentWalk walk;
    ASSERT_TRUE(feiAllocSegmentWalk(&walk));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feiTraceSegmentThroughGrid(c.x0, c.y0, c.x1, c.y1, &walk);
        ASSERT_EQ(walk.count, static_cast<int>(c.columns.size()));
        for (int k = 0; k < walk.count; ++k) {
            EXPECT_EQ(walk.ix[k], c.columns[k].first) << k;
            EXPECT_EQ(walk.iy[k], c.columns[k].second) << k;
        }
        // There is one parameter more than there are columns, so k runs up to count itself. For an
        // empty walk c.t is empty too, and the second condition keeps c.t[0] from being read.
        for (int k = 0; k <= walk.count && walk.count > 0; ++k) EXPECT_NEAR(walk.t[k], c.t[k], 1e-12) << k;
    }
}

TEST_F(GridIntersect, FrameColumnsToCellIndices) {
    struct Case {
        int codeI, codeJ;
        int i, j;  // of frame column (1, 3) on 4 x 3 columns
    };
    // The codes give the frame axis of i and of j, 1 for x and 2 for y; a minus sign counts from
    // the far end. With {-2, 1}, row 3 of 3 becomes i = 3 - 3 + 1 = 1 and j is the x column. With
    // {2, -1}, i is 3 and j = 4 - 1 + 1 = 4.
    const Case cases[] = {{1, 2, 1, 3}, {-2, 1, 1, 1}, {2, -1, 3, 4}, {-1, -2, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.codeI << ' ' << c.codeJ);
        makeGrid(kXs, kYs, c.codeI, c.codeJ);
        int i = 0, j = 0;
        feiGridFrameIndexToCellIJ(1, 3, &i, &j);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(j, c.j);
    }
}

TEST_F(GridIntersect, ArcsByColumnWithLengthsAndPositions) {
    makeGrid(kXs, kYs, -2, 1, 10, 20);
    // Codes -2 and 1 make i count down the 3 rows while j follows x, so frame column (1, 1) is
    // cell i = 3, j = 1.
    const auto cellAt = [](int ix, int iy) { return gdGet3DGridCell(3 - iy + 1, ix, 1); };
    // On within one column across a vertex: one entry, lengths summed.
    const auto pieces = feiIntersectFarcWithGrid(arcThrough({{10.5, 20.5}, {10.7, 20.5}, {12.5, 20.5}}));
    ASSERT_EQ(pieces.size(), 3u);
    // The position is the middle of a piece as a fraction of the whole arc, here 2 long. The first
    // piece covers 0 to 0.5, so 0.25 / 2 = 0.125; the last covers 1.5 to 2, so 1.75 / 2 = 0.875.
    const std::vector<std::tuple<GridCell*, double, double>> expected = {
        {cellAt(1, 1), 0.5, 0.125}, {cellAt(2, 1), 1.0, 0.5}, {cellAt(3, 1), 0.5, 0.875}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(pieces[k].cell, std::get<0>(expected[k])) << k;
        EXPECT_NEAR(pieces[k].length, std::get<1>(expected[k]), 1e-12) << k;
        EXPECT_NEAR(pieces[k].position, std::get<2>(expected[k]), 1e-12) << k;
    }
    // Leaving a column and coming back: two entries for it.
    const auto back = feiIntersectFarcWithGrid(arcThrough({{10.5, 20.5}, {11.5, 20.5}, {10.5, 20.6}}));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].cell, cellAt(1, 1));
    EXPECT_EQ(back[1].cell, cellAt(2, 1));
    EXPECT_EQ(back[2].cell, cellAt(1, 1));
    // 0.5 on the way out, then the return from x = 11.5 to 11, which makes half of the 0.1 rise in
    // y.
    EXPECT_NEAR(back[1].length, 0.5 + std::hypot(0.5, 0.05), 1e-12);
    // No length, no position: nothing listed. Outside: nothing.
    EXPECT_TRUE(feiIntersectFarcWithGrid(arcThrough({{11.5, 21.5}, {11.5, 21.5}})).empty());
    EXPECT_TRUE(feiIntersectFarcWithGrid(arcThrough({{0, 0}, {5, 5}})).empty());
}

TEST_F(GridIntersect, PolygonsByColumn) {
    makeGrid(kXs, kYs, 1, 2, 100, 200);
    const auto areas = [](const std::vector<FeiPolyPiece>& pieces) {
        std::map<std::pair<int, int>, double> byColumn;
        for (const FeiPolyPiece& p : pieces) byColumn[{p.cell->i, p.cell->j}] = p.area;
        return byColumn;
    };
    // Around the whole grid: every column, fraction 1.
    const auto all = feiIntersectFpolyWithGrid(shape({{90, 190}, {90, 210}, {110, 210}, {110, 190}}));
    ASSERT_EQ(all.size(), 12u);
    for (const FeiPolyPiece& p : all) EXPECT_EQ(p.fraction, 1.0);
    // Wholly outside: none.
    EXPECT_TRUE(feiIntersectFpolyWithGrid(shape({{0, 0}, {0, 1}, {1, 1}, {1, 0}})).empty());
    // Inside one column: that column, with the polygon's share of it.
    const auto one = feiIntersectFpolyWithGrid(shape({{101.2, 201.2}, {101.2, 201.7}, {101.6, 201.7}, {101.6, 201.2}}));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].cell, gdGet3DGridCell(2, 2, 1));
    EXPECT_NEAR(one[0].fraction, 0.2, 1e-12);
    // An edge along a grid line grazes the column below it: listed, area 0.
    const auto grazed = areas(feiIntersectFpolyWithGrid(shape({{101, 201.2}, {101, 201.8}, {101.5, 201.8}, {101.5, 201.2}})));
    // The west edge lies on x = 101, between columns 1 and 2, and goes to the lower one as in the
    // segment walks. Column 2 holds the whole area, 0.5 by 0.6.
    ASSERT_EQ(grazed.size(), 2u);
    EXPECT_EQ(grazed.at({1, 2}), 0.0);
    EXPECT_NEAR(grazed.at({2, 2}), 0.3, 1e-12);
}

// Columns wholly inside a hole are left out; those it cuts lose its area.
TEST_F(GridIntersect, HolesAreTakenOff) {
    std::vector<double> xs, ys;
    for (int k = 0; k <= 10; ++k) xs.push_back(k), ys.push_back(k);
    makeGrid(xs, ys);
    FeaturePoly* p = shape({{0.5, 0.5}, {0.5, 9.5}, {9.5, 9.5}, {9.5, 0.5}},
                           {{{2.5, 2.5}, {2.5, 6.5}, {6.5, 6.5}, {6.5, 2.5}}});
    std::map<std::pair<int, int>, double> byColumn;
    double total = 0;
    for (const FeiPolyPiece& piece : feiIntersectFpolyWithGrid(p)) {
        byColumn[{piece.cell->i, piece.cell->j}] = piece.area;
        total += piece.area;
    }
    // The outer square is 9 by 9, the hole 4 by 4. Column (3, 5) spans x 2 to 3 and the hole
    // starts at 2.5, which leaves half; in (3, 3) the hole's corner takes 0.5 by 0.5, which leaves
    // 0.75.
    EXPECT_NEAR(total, 81 - 16, 1e-9);
    EXPECT_EQ(byColumn.count({5, 5}), 0u);       // inside the hole
    EXPECT_NEAR(byColumn.at({3, 5}), 0.5, 1e-12);  // cut by its edge
    EXPECT_NEAR(byColumn.at({3, 3}), 0.75, 1e-12);
    EXPECT_EQ(byColumn.at({2, 5}), 1.0);
}

// Random star-shaped polygons with a hole over random grids: the area of
// every column equals shapely's within 1e-9 of the column's area.
TEST_F(GridIntersect, AreasMatchShapely) {
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    // The fixed seed gives the same cases on every run with one standard library. Adding or
    // reordering a draw changes all the cases after it.
    std::mt19937 random(76);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Case {
        std::vector<double> xs, ys;
        double ox, oy;
        Ring outer, hole;
    };
    std::vector<Case> cases;
    // Vertex k is moved by at most 0.3 of a step from its even angle, so neighbours stay at least
    // 0.4 of a step apart and the angles keep increasing. The ring therefore winds once round its
    // centre without crossing itself. It comes out counterclockwise, and clockwise() turns it to
    // suit shape().
    const auto star = [&](double cx, double cy, double rLow, double rHigh, int n) {
        Ring r;
        for (int k = 0; k < n; ++k) {
            const double a = (k + 0.6 * (unit(random) - 0.5)) * 2 * M_PI / n;
            const double radius = rLow + (rHigh - rLow) * unit(random);
            r.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
        }
        return clockwise(r);
    };
    for (int c = 0; c < 25; ++c) {
        Case k;
        const int nx = 3 + static_cast<int>(unit(random) * 12), ny = 3 + static_cast<int>(unit(random) * 12);
        k.xs.push_back(0), k.ys.push_back(0);
        for (int q = 0; q < nx; ++q) k.xs.push_back(k.xs.back() + 0.5 + 1.5 * unit(random));
        for (int q = 0; q < ny; ++q) k.ys.push_back(k.ys.back() + 0.5 + 1.5 * unit(random));
        k.ox = 1000 * (unit(random) - 0.5), k.oy = 1000 * (unit(random) - 0.5);
        const double lx = k.xs.back(), ly = k.ys.back();
        const double cx = k.ox + lx * (0.1 + 0.8 * unit(random)), cy = k.oy + ly * (0.1 + 0.8 * unit(random));
        const double size = std::max(lx, ly) * (0.2 + 0.5 * unit(random));
        const int n = 8 + static_cast<int>(unit(random) * 40);
        k.outer = star(cx, cy, size * 0.6, size, n);
        // The hole must stay clear of the outer ring, or the script's is_valid assertion fails.
        // Its radius is at most 0.24 of size. Outer vertices are at least 0.6 of size from the
        // centre and, with 8 or more of them, at most 72 degrees apart, so no outer edge comes
        // nearer than 0.6 cos 36, about 0.48 of size.
        k.hole = star(cx, cy, size * 0.05, size * 0.6 * 0.4, 5 + static_cast<int>(unit(random) * 10));
        cases.push_back(k);
    }
    std::ostringstream input;
    // 17 digits carry a double through the JSON text unchanged; the default 6 would move the
    // coordinates by far more than the tolerance allows.
    input.precision(17);
    const auto list = [&](const Ring& r) {
        input << '[';
        for (std::size_t q = 0; q < r.size(); ++q) input << (q ? "," : "") << '[' << r[q].first << ',' << r[q].second << ']';
        input << ']';
    };
    input << '[';
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        input << (c ? "," : "") << "{\"outer\":";
        list(k.outer);
        input << ",\"holes\":[";
        list(k.hole);
        input << "],\"xs\":[";
        for (std::size_t q = 0; q < k.xs.size(); ++q) input << (q ? "," : "") << k.ox + k.xs[q];
        input << "],\"ys\":[";
        for (std::size_t q = 0; q < k.ys.size(); ++q) input << (q ? "," : "") << k.oy + k.ys[q];
        input << "]}";
    }
    input << ']';
    // One output line per case, with x as the outer loop and y as the inner; the reading loops
    // below depend on that order.
    const std::string script =
        "import sys, json\n"
        "from shapely.geometry import Polygon, box\n"
        "for c in json.load(sys.stdin):\n"
        "    p = Polygon(c['outer'], c['holes'])\n"
        "    assert p.is_valid\n"
        "    xs, ys = c['xs'], c['ys']\n"
        "    print(' '.join(repr(box(xs[i], ys[j], xs[i + 1], ys[j + 1]).intersection(p).area)\n"
        "                   for i in range(len(xs) - 1) for j in range(len(ys) - 1)))\n";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, "", input.str());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const Case& k = cases[c];
        makeGrid(k.xs, k.ys, 1, 2, k.ox, k.oy);
        const int nx = static_cast<int>(k.xs.size()) - 1, ny = static_cast<int>(k.ys.size()) - 1;
        // Starting from 0 lets a column that was not listed be compared with an area of 0 from
        // shapely. With codes 1 and 2, cell (i, j) is the frame column, so for ny = 3 cell (2, 1)
        // goes to index 3, as in the script's order.
        std::vector<double> ours(static_cast<std::size_t>(nx * ny), 0.0);
        for (const FeiPolyPiece& piece : feiIntersectFpolyWithGrid(shape(k.outer, {k.hole})))
            ours[static_cast<std::size_t>((piece.cell->i - 1) * ny + piece.cell->j - 1)] = piece.area;
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream values(line);
        for (int ix = 1; ix <= nx; ++ix)
            for (int iy = 1; iy <= ny; ++iy) {
                double theirs = 0;
                ASSERT_TRUE(values >> theirs);
                const double columnArea = (k.xs[ix] - k.xs[ix - 1]) * (k.ys[iy] - k.ys[iy - 1]);
                EXPECT_NEAR(ours[static_cast<std::size_t>((ix - 1) * ny + iy - 1)], theirs, 1e-9 * columnArea)
                    << ix << ' ' << iy;
            }
    }
}

}  // namespace
