// Profiles along observation arcs: the points where random arcs cross the
// element edges of a 2D mesh or the lines of a rotated 2D grid, against
// shapely's intersections ordered along the arc; a segment through a grid
// node; the distances of a profile plot; the side arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../grid/grid_fixture.h"
#include "../../map/coverage/map_fixture.h"
#include "mesh_cleanup.h"
#include "../../render/geometry/canvas_recorder.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/mesh/mesh.h"
#include "foundation/heap.h"
#include "support/tool_run.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_plots.h"
#include "work/series/observation/profile_walks.h"
#include "ui/grid/grid_menus.h"

namespace profiles_test {
namespace {

// Sends arcs through the profile functions over a small global mesh or grid and checks the points
// they return. Each crossing test builds its object, sets objectKind on the coverage prepared by
// SetUp and calls compare, which turns the arcs into map features, collects their points and hands
// the same geometry to the shapely script as JSON. The last test needs no script: it builds a plot
// from a selected arc and checks the distances. The arcs' coordinates pass through fmt with 17
// significant digits, so Python reads back the same doubles and the 1e-9 tolerances measure only
// the geometry.
std::string fmt(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The arcs' crossings with the edges, with each segment's start and end
// where they lie in the object, in order along each segment; one line of
// "x y" per point and "END" after each arc.
const char* kProfileOracle = R"(
import json, sys
from shapely.geometry import LineString, MultiLineString, Point, Polygon
from shapely.ops import unary_union
case = json.load(sys.stdin)
edges = unary_union([LineString(e) for e in case['edges']])
area = Polygon(case['outline'])
for arc in case['arcs']:
    out = []
    for k in range(1, len(arc)):
        a, b = arc[k - 1], arc[k]
        seg = LineString([a, b])
        hits = seg.intersection(edges)
        geoms = [] if hits.is_empty else (list(hits.geoms) if hasattr(hits, 'geoms') else [hits])
        pts = [(seg.project(g), g.x, g.y) for g in geoms if g.geom_type == 'Point']
        if area.covers(Point(a)): pts.append((0.0, a[0], a[1]))
        if area.covers(Point(b)): pts.append((seg.length, b[0], b[1]))
        pts.sort()
        for (t, x, y) in pts:
            if out and abs(out[-1][0] - x) < 1e-9 and abs(out[-1][1] - y) < 1e-9: continue
            out.append((x, y))
    for (x, y) in out: print(repr(x), repr(y))
    print('END')
)";

// Gives each test an observation coverage with fresh settings and no plots. The choice of object
// is left to the test: objectKind 0 goes with the mesh and 1 with the grid. The mesh is global, so
// whatever a test puts in it is freed in TearDown before the next one starts.
class Profiles : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        obResetPlots();
        Coverage* c = cov();
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
    }
    void TearDown() override {
        // A plot holds a pointer to its coverage, so plots are deleted before the base fixture is
        // torn down.
        obDeleteAllPlots();
        obtest::free2DMesh();
        MapTest::TearDown();
    }
    // Makes the first and last points the arc's nodes and links the points between them as a
    // doubly linked list of vertices in the given order. It needs at least two points; with
    // exactly two the loop does not run and the arc gets no vertices.
    FeatureArc* polyline(const std::vector<std::pair<double, double>>& p) {
        FeaturePoint* b = node(p.front().first, p.front().second);
        FeaturePoint* e = node(p.back().first, p.back().second);
        FeatureArc* a = arc(b, e);
        ArcVertex* last = nullptr;
        // Written as q + 1 < size, not q < size - 1, because the size is unsigned and the
        // subtraction would wrap on an empty list.
        for (std::size_t q = 1; q + 1 < p.size(); ++q) {
            // The zeroed cell has a null next, which ends the list if no further vertex follows.
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = node(p[q].first, p[q].second, 'v');
            cell->prev = last;
            (last ? last->next : a->vertices) = cell;
            last = cell;
        }
        return a;
    }
    // Every arc's profile points against the oracle's.
    void compare(const std::vector<std::vector<std::pair<double, double>>>& arcs, const std::string& edges,
                 const std::string& outline) {
        // The text for the script grows along with the results: each arc is written to the JSON
        // and intersected in the same pass, so got[q] belongs to the q-th arc the script sees.
        std::ostringstream input;
        input << "{\"edges\":" << edges << ",\"outline\":" << outline << ",\"arcs\":[";
        std::vector<std::vector<Mpoint3>> got;
        for (std::size_t q = 0; q < arcs.size(); ++q) {
            input << (q ? "," : "") << "[";
            for (std::size_t k = 0; k < arcs[q].size(); ++k)
                input << (k ? "," : "") << "[" << fmt(arcs[q][k].first) << "," << fmt(arcs[q][k].second) << "]";
            input << "]";
            FeatureArc* a = polyline(arcs[q]);
            Mpoint3* points = nullptr;
            int n = 0;
            // The function allocates the array and the caller frees it, so the points are copied
            // into got first. An arc that misses the object leaves n at 0 and adds an empty entry,
            // which keeps the numbering of the arcs in step.
            obIntersectArcWithObject(a, &points, &n);
            got.emplace_back(points, points + n);
            std::free(points);
        }
        input << "]}";
        // One run handles all the arcs, so Python and shapely load only once. A failed script
        // stops here with its error text instead of showing up as missing points.
        const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", kProfileOracle}, ".", input.str());
        ASSERT_EQ(run.status, 0) << run.errors;
        std::istringstream lines(run.output);
        std::string line;
        std::size_t arcIndex = 0;
        std::vector<std::pair<double, double>> want;
        int withPoints = 0;
        while (std::getline(lines, line)) {
            // Point lines gather in want until END closes the arc; an arc without crossings is an
            // END with no points before it.
            if (line != "END") {
                std::istringstream xy(line);
                double x, y;
                xy >> x >> y;
                want.emplace_back(x, y);
                continue;
            }
            // Guards the index below: an END too many fails here instead of reading past the last
            // arc.
            ASSERT_LT(arcIndex, got.size());
            const std::vector<Mpoint3>& g = got[arcIndex];
            // A wrong count does not stop the test. The loop below runs over the shorter list, so
            // the points that can be paired are still compared and the later arcs are still
            // checked.
            EXPECT_EQ(g.size(), want.size()) << "arc " << arcIndex;
            withPoints += !want.empty();
            double length = 0.0, wantLength = 0.0;
            for (std::size_t k = 0; k < std::min(g.size(), want.size()); ++k) {
                EXPECT_NEAR(g[k].x, want[k].first, 1e-9) << "arc " << arcIndex << " point " << k;
                EXPECT_NEAR(g[k].y, want[k].second, 1e-9) << "arc " << arcIndex << " point " << k;
                if (k > 0) {
                    length += std::hypot(g[k].x - g[k - 1].x, g[k].y - g[k - 1].y);
                    wantLength += std::hypot(want[k].first - want[k - 1].first, want[k].second - want[k - 1].second);
                }
            }
            // The summed distance between neighbouring points is what a profile plot uses as its x
            // axis, so it is compared as well as the points.
            EXPECT_NEAR(length, wantLength, 1e-9) << "arc " << arcIndex;
            want.clear();
            ++arcIndex;
        }
        // Catches output that ends early, which the loop alone would accept.
        EXPECT_EQ(arcIndex, got.size());
        // Two empty lists agree, so arcs that all missed the object would pass unnoticed. With 40
        // arcs at least 21 must have points.
        EXPECT_GT(withPoints, static_cast<int>(arcs.size() / 2));
    }
    // Makes arcs of three points, hence two segments and one vertex each. The draws stand in
    // braced lists, which C++ evaluates from left to right, so a given seed keeps yielding the
    // same arcs with the same library.
    static std::vector<std::vector<std::pair<double, double>>> randomArcs(std::mt19937& random, double lo, double hi,
                                                                       int count) {
        std::uniform_real_distribution<double> r(lo, hi);
        std::vector<std::vector<std::pair<double, double>>> arcs;
        for (int q = 0; q < count; ++q)
            arcs.push_back({{r(random), r(random)}, {r(random), r(random)}, {r(random), r(random)}});
        return arcs;
    }
};

TEST_F(Profiles, ArcsCrossTheMeshEdgesInOrder) {
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    // A 4 x 3 block of unit squares, every other one split in two
    // triangles.
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    MeshNode* grid[5][4];
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 3; ++j) {
            noNewNode(&me2DMesh.nodes, &grid[i][j]);
            grid[i][j]->x = i, grid[i][j]->y = j, grid[i][j]->z = 0;
        }
    std::ostringstream edges;
    // Adds one element over the given nodes and writes its sides as JSON segments. The nodes must
    // be in place before the linking and the centroid, which work from them. Neighbours write
    // their common side twice; unary_union in the script merges the copies, so a crossing there is
    // not counted double.
    auto element = [&](std::vector<MeshNode*> nodes) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(nodes.size()));
        for (std::size_t k = 0; k < nodes.size(); ++k) e->nodes[k] = nodes[k];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const MeshNode* a = nodes[k];
            // The remainder closes the ring: after the last node comes the first again.
            const MeshNode* b = nodes[(k + 1) % nodes.size()];
            // The stream position is 0 only before the first side, so that one gets no comma in
            // front.
            edges << (edges.tellp() ? "," : "") << "[[" << a->x << "," << a->y << "],[" << b->x << "," << b->y << "]]";
        }
    };
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            // Squares with an odd i + j stay whole and the even ones are cut along the diagonal
            // from (i, j) to (i + 1, j + 1). Square (0, 0) becomes two triangles and (1, 0) stays
            // a quadrilateral, 18 elements in all.
            if ((i + j) % 2)
                element({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]});
            else {
                element({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]});
                element({grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]});
            }
        }
    std::mt19937 random(122);
    cov()->observationSettings->objectKind = 0;
    // The range reaches past the mesh on all four sides, so arcs can start outside, enter and
    // leave. The outline lets the script decide which arc points lie in the mesh and count as
    // profile points.
    compare(randomArcs(random, -0.7, 4.7, 40), "[" + edges.str() + "]", "[[0,0],[4,0],[4,3],[0,3]]");
}

TEST_F(Profiles, ArcsCrossTheLinesOfARotatedGrid) {
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    gdConnectGrids();
    // Uneven spacing, so a walk that assumed equal cells would miss the lines.
    const std::vector<double> xs{0, 1, 2.5, 3}, ys{0, 0.5, 2, 3};
    const double ox = 2, oy = -1, angle = 35;
    BuiltGrid grid(false, 1, 2, 0, xs, ys, {}, ox, oy, 0, angle, 1);
    ASSERT_NE(gd2DGrid.cells, nullptr);
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    // Turns grid coordinates by 35 degrees and then shifts them by the origin. The node (1, 2)
    // lands at about (1.672, 1.212): 2 + 0.819 - 1.147 and -1 + 0.574 + 1.638.
    auto world = [&](double u, double v) { return std::pair{ox + u * c - v * s, oy + u * s + v * c}; };
    auto pt = [&](double u, double v) {
        auto [x, y] = world(u, v);
        return "[" + fmt(x) + "," + fmt(y) + "]";
    };
    std::ostringstream edges;
    for (double u : xs) edges << (edges.tellp() ? "," : "") << "[" << pt(u, ys.front()) << "," << pt(u, ys.back()) << "]";
    for (double v : ys) edges << "," << "[" << pt(xs.front(), v) << "," << pt(xs.back(), v) << "]";
    const std::string outline = "[" + pt(0, 0) + "," + pt(3, 0) + "," + pt(3, 3) + "," + pt(0, 3) + "]";
    cov()->observationSettings->objectKind = 1;
    std::mt19937 random(123);
    std::vector<std::vector<std::pair<double, double>>> arcs;
    // Drawn in grid coordinates, where the grid covers 0..3, and turned by world afterwards, so
    // the arcs overshoot each side of the rotated grid by up to 0.8.
    std::uniform_real_distribution<double> r(-0.8, 3.8);
    for (int q = 0; q < 40; ++q) {
        std::vector<std::pair<double, double>> a;
        for (int k = 0; k < 3; ++k) a.push_back(world(r(random), r(random)));
        arcs.push_back(a);
    }
    compare(arcs, "[" + edges.str() + "]", outline);

    // A segment through the grid node (1, 2): the point twice, one per
    // line, and nothing beyond the walk's points.
    std::vector<Mpoint3> out;
    // From (0.5, 1) to (1.5, 3) v rises twice as fast as u, so at u = 1 the segment has reached v
    // = 2 and meets both lines at once.
    auto [sx, sy] = world(0.5, 1.0);
    auto [ex, ey] = world(1.5, 3.0);
    obiWalkSegmentThroughGrid({sx, sy, 0}, {ex, ey, 0}, out);
    auto [nx, ny] = world(1.0, 2.0);
    int atNode = 0;
    for (const Mpoint3& p : out) atNode += std::fabs(p.x - nx) < 1e-9 && std::fabs(p.y - ny) < 1e-9;
    EXPECT_EQ(atNode, 2);
    EXPECT_EQ(out.size(), 4u) << "the start, the node twice, the end on the top line";
}

TEST_F(Profiles, AProfilePlotRunsAlongTheSelectedArcs) {
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    // Two unit squares side by side with the values x + 10 y at the nodes.
    MeshNode* n[3][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            noNewNode(&me2DMesh.nodes, &n[i][j]);
            n[i][j]->x = i, n[i][j]->y = j, n[i][j]->z = 0;
        }
    for (int i = 0; i < 2; ++i) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, 4);
        e->nodes[0] = n[i][0], e->nodes[1] = n[i + 1][0], e->nodes[2] = n[i + 1][1], e->nodes[3] = n[i][1];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
    }
    // Node ids start at 1, so the value of node id sits at id - 1 and maxId entries are enough.
    std::vector<float> values(me2DMesh.nodes.maxId);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) values[n[i][j]->id - 1] = static_cast<float>(i + 10 * j);
    zuvtest::DataSetScratch scratch;
    DataSet* d = makeDataSet(&me2DMesh.nodes.scalarDataSets, "head", {{0.0, values, {}}}, 0, dok2DMesh);
    me2DMesh.nodes.scalarDataSets.active = d;
    ObservationSettings& s = *cov()->observationSettings;
    s.objectKind = 0;
    // Runs level through both squares and crosses their shared edge at x = 1, which lies 0.75 from
    // the start and 0.75 from the end.
    FeatureArc* arc = polyline({{0.25, 0.5}, {1.75, 0.5}});
    arc->selected = 1;
    ASSERT_TRUE(feCreateArcAtts(&arc->atts, apObservation));
    *arc->atts.observation = 7;
    auto* plot = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
    obiInitPlot(plot, 1);
    plot->kind = opkProfile;
    plot->coverage = cov();
    // The plot is put into the global list by hand, with the count to match, so that
    // obDeleteAllPlots in TearDown finds and frees it.
    obPlotList = plot;
    obPlotCount = 1;
    obBuildPlotData(plot);
    ASSERT_NE(plot->curves, nullptr);
    const ObsPlotCurve* c = plot->curves;
    // The curve takes its name from the active data set and its colour from the value stored in
    // the arc's observation attribute.
    EXPECT_STREQ(c->name, "head");
    EXPECT_EQ(c->colour, 7);
    ASSERT_EQ(c->count, 3) << "start, the shared edge, end";
    const double x[3] = {0.0, 0.75, 1.5};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c->x[k], x[k], 1e-12) << k;
    // One selected arc and one data set give a single curve.
    EXPECT_EQ(c->next, nullptr);
    // Over a 3D object the plot keeps the curves it had.
    s.objectKind = 3;
    obBuildPlotData(plot);
    EXPECT_EQ(plot->curves, c);
}

}  // namespace
}  // namespace profiles_test
