// The triangulation against an independent check: clockwise triangles,
// neighbours that agree, every interior edge locally Delaunay, the triangle
// count of a planar triangulation of the convex hull, every vertex used.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../foundation/tinbuilder.h"
#include "foundation/geom2d.h"
#include "foundation/parallel.h"
#include "foundation/predicates.h"
#include "data/tin/tinlocate.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "data/tin/tin_check.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "data/tin/vertex_geometry.h"

namespace triangulate_test {
namespace {

std::vector<std::pair<int, std::string>> messages;
void record(int kind, const char* text) { messages.emplace_back(kind, text); }

// A vertex list and a triangle list that free themselves.
class Surface {
public:
    Surface() {
        vrInitVertexList(&vertices);
        trInitTriangleList(&triangles);
    }
    ~Surface() {
        vrClearTriangleLinks(&vertices);
        trFreeTriangleList(&triangles);
        vrFreeVertexList(&vertices);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Added so that the list runs in the order given.
    void add(const std::vector<std::array<double, 2>>& points) {
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            TinVertex* v = nullptr;
            vrNewVertex(&vertices, &v);
            v->x = (*it)[0];
            v->y = (*it)[1];
            v->z = (*it)[0] * 0.5 + (*it)[1];
        }
        vrRenumberVertices(&vertices);
    }
    bool triangulate(int method) {
        tinOptions.triangulationMethod = method;
        return tnTriangulate(&vertices, &triangles);
    }
    std::set<std::array<int, 3>> triangleSet() const {
        std::set<std::array<int, 3>> out;
        for (const TinTriangle* t = triangles.first; t; t = t->next) {
            std::array<int, 3> ids = {t->corners[0]->id, t->corners[1]->id, t->corners[2]->id};
            std::sort(ids.begin(), ids.end());
            out.insert(ids);
        }
        return out;
    }
    std::vector<int> order() const {
        std::vector<int> ids;
        for (const TinVertex* v = vertices.first; v; v = v->next) ids.push_back(v->id);
        return ids;
    }

    VertexList vertices;
    TriangleList triangles;
};

class Triangulation : public ::testing::Test {
protected:
    void SetUp() override {
        gmTolerance = 1e-9;
        ModuleCode = 3;
        tinOptions.displayTriangulationProgress = 0;
        messages.clear();
        previous_ = gnSetMessagePresenter(record);
        // The program sets the view up at start; some drawing is done
        // whatever the draw flag.
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
    }
    void TearDown() override {
        vwFreeViewMatrices();
        gnSetMessagePresenter(previous_);
    }

private:
    GnMessagePresenter previous_ = nullptr;
};

std::vector<std::array<double, 2>> randomPoints(int n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1000.0);
    std::vector<std::array<double, 2>> points(static_cast<std::size_t>(n));
    for (auto& p : points) p = {u(random), u(random)};
    return points;
}

// The convex hull's strict corners counter-clockwise, by the monotone chain
// with exact turns; the first corner is repeated at the end.
std::vector<std::array<double, 2>> hullCorners(std::vector<std::array<double, 2>> p) {
    std::sort(p.begin(), p.end());
    auto turn = [](const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return gmOrient2D(o[0], o[1], a[0], a[1], b[0], b[1]);
    };
    std::vector<std::array<double, 2>> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k);
    return h;
}

int hullCount(const std::vector<std::array<double, 2>>& p) { return static_cast<int>(hullCorners(p).size()) - 1; }

// The in-circle determinant, exact enough for points in general position:
// positive when d lies inside the circle through the clockwise a, b, c.
double inCircle(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* d) {
    const double adx = a->x - d->x, ady = a->y - d->y;
    const double bdx = b->x - d->x, bdy = b->y - d->y;
    const double cdx = c->x - d->x, cdy = c->y - d->y;
    const long double det = (adx * adx + ady * ady) * ((long double)bdx * cdy - (long double)cdx * bdy) -
                            (bdx * bdx + bdy * bdy) * ((long double)adx * cdy - (long double)cdx * ady) +
                            (cdx * cdx + cdy * cdy) * ((long double)adx * bdy - (long double)bdx * ady);
    return -static_cast<double>(det);  // clockwise corners flip the sign
}

struct Check {
    int triangles = 0;
    int notClockwise = 0;
    int notDelaunay = 0;
    int unmatchedEdges = 0;  // a directed edge held twice
    int unusedVertices = 0;
};

Check check(const Surface& s) {
    Check c;
    std::map<std::pair<const TinVertex*, const TinVertex*>, int> edges;
    for (const TinTriangle* t = s.triangles.first; t; t = t->next) {
        ++c.triangles;
        const TinVertex *a = t->corners[0], *b = t->corners[1], *d = t->corners[2];
        if ((b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x) >= 0.0) ++c.notClockwise;
        for (int k = 0; k < 3; ++k) {
            if (++edges[{t->corners[k], t->corners[(k + 1) % 3]}] > 1) ++c.unmatchedEdges;
            const TinTriangle* n = trGetAdjacentTriangle(t, k);
            if (!n) continue;
            const TinVertex* far = n->corners[3 - trGetVertexIndex(n, t->corners[k]) -
                                             trGetVertexIndex(n, t->corners[(k + 1) % 3])];
            const double scale = std::pow(1000.0, 4);
            if (inCircle(a, b, d, far) > 1e-9 * scale) ++c.notDelaunay;
        }
    }
    for (const TinVertex* v = s.vertices.first; v; v = v->next)
        if (!v->triangles) ++c.unusedVertices;
    return c;
}

TEST_F(Triangulation, RandomSetsGiveTheDelaunayTriangulation) {
    for (int n : {10, 57, 1000, 20000, 100000}) {
        const auto points = randomPoints(n, 1234u + static_cast<unsigned>(n));
        const int h = hullCount(points);
        std::set<std::array<int, 3>> full;
        for (int method : {0, 2}) {
            SCOPED_TRACE("n " + std::to_string(n) + " method " + std::to_string(method));
            Surface s;
            s.add(points);
            ASSERT_FALSE(s.triangulate(method));
            const Check c = check(s);
            EXPECT_EQ(c.triangles, 2 * n - h - 2);
            EXPECT_EQ(c.notClockwise, 0);
            EXPECT_EQ(c.notDelaunay, 0);
            EXPECT_EQ(c.unmatchedEdges, 0);
            EXPECT_EQ(c.unusedVertices, 0);
            EXPECT_EQ(s.vertices.count, n);
            if (method == 0)
                full = s.triangleSet();
            else
                EXPECT_EQ(s.triangleSet(), full);
        }
        Surface enclosing;
        enclosing.add(points);
        ASSERT_FALSE(enclosing.triangulate(1));
        const Check c = check(enclosing);
        EXPECT_EQ(c.notClockwise, 0);
        EXPECT_EQ(c.unmatchedEdges, 0);
        for (const auto& t : enclosing.triangleSet()) EXPECT_TRUE(full.count(t)) << "method 1 is a subset";
        EXPECT_EQ(enclosing.order(), [&] {
            std::vector<int> ids(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) ids[static_cast<std::size_t>(i)] = i + 1;
            return ids;
        }()) << "the enclosing methods keep the list order";
    }
}

TEST_F(Triangulation, SmallRandomSetsAreCompleteWithTheFillMethod) {
    // Below ten points the fill need not be Delaunay, but it must triangulate
    // the hull with clockwise triangles and keep every vertex.
    for (unsigned seed = 0; seed < 300; ++seed) {
        const int n = 4 + static_cast<int>(seed % 6);
        const auto points = randomPoints(n, seed);
        Surface s;
        s.add(points);
        ASSERT_FALSE(s.triangulate(2));
        const Check c = check(s);
        EXPECT_EQ(c.notClockwise, 0) << seed;
        EXPECT_EQ(c.unmatchedEdges, 0) << seed;
        EXPECT_EQ(s.vertices.count, n) << seed;
    }
}

// The diagonal of every unit cell of a regular grid, as (lower-left id,
// upper-right id) pairs present among the triangles.
int lowerLeftDiagonals(const Surface& s, int columns, int rows) {
    int found = 0;
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            const int ll = j * columns + i + 1, ur = (j + 1) * columns + i + 2;
            for (const auto& t : s.triangleSet())
                if (std::count(t.begin(), t.end(), ll) && std::count(t.begin(), t.end(), ur)) {
                    ++found;
                    break;
                }
        }
    return found;
}

TEST_F(Triangulation, SquaresAndGridsTakeTheLowerLeftToUpperRightDiagonal) {
    struct Case {
        int columns, rows;
        double dx, dy;
        std::vector<int> order;  // a permutation of the grid, or empty for row order
    };
    const Case cases[] = {
        {2, 2, 1.0, 1.0, {}},
        {2, 2, 1.0, 1.0, {4, 3, 2, 1}},
        {2, 2, 3.0, 1.0, {2, 3, 1, 4}},
        {7, 5, 1.0, 1.0, {}},
        {12, 9, 2.5, 0.5, {}},
        {30, 30, 1.0, 1.0, {}},
    };
    for (const Case& g : cases) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(g.columns) + "x" + std::to_string(g.rows) + " method " +
                         std::to_string(method));
            std::vector<std::array<double, 2>> points;
            for (int j = 0; j < g.rows; ++j)
                for (int i = 0; i < g.columns; ++i) points.push_back({i * g.dx, j * g.dy});
            std::vector<std::array<double, 2>> listed = points;
            if (!g.order.empty())
                for (std::size_t k = 0; k < g.order.size(); ++k) listed[k] = points[g.order[k] - 1];
            Surface s;
            s.add(listed);
            // Name each vertex by its grid position.
            for (TinVertex* v = s.vertices.first; v; v = v->next)
                v->id = static_cast<int>(std::lround(v->y / g.dy)) * g.columns +
                        static_cast<int>(std::lround(v->x / g.dx)) + 1;
            ASSERT_FALSE(s.triangulate(method));
            const int cells = (g.columns - 1) * (g.rows - 1);
            EXPECT_EQ(lowerLeftDiagonals(s, g.columns, g.rows), cells);
            EXPECT_EQ(check(s).notClockwise, 0);
            if (method != 1) {
                EXPECT_EQ(s.triangles.count, 2 * cells);
            }
        }
    }
}

TEST_F(Triangulation, APointOnAnEdgeSplitsTheTrianglesThatHoldIt) {
    struct Case {
        std::vector<std::array<double, 2>> points;
        double px, py;
        int before, after;
    };
    const Case cases[] = {
        // On the shared diagonal of a square: two triangles become four.
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5.0, 5.0, 2, 4},
        // On a hull edge of one triangle: one becomes two.
        {{{0, 0}, {0, 10}, {10, 0}}, 5.0, 0.0, 1, 2},
        // Inside: one becomes three.
        {{{0, 0}, {0, 10}, {10, 0}}, 2.0, 2.0, 1, 3},
    };
    for (const Case& c : cases) {
        Surface s;
        s.add(c.points);
        ASSERT_FALSE(s.triangulate(1));
        ASSERT_EQ(s.triangles.count, c.before);
        TinVertex* p = nullptr;
        vrNewVertex(&s.vertices, &p);
        p->x = c.px;
        p->y = c.py;
        TinTriangle* t = nullptr;
        std::uint8_t failed = 1;
        gmWalkToTriangleContainingPoint(&s.triangles, &t, p->x, p->y, &failed);
        ASSERT_FALSE(failed);
        EXPECT_TRUE(tnInsertVertex(&s.vertices, &s.triangles, p, t, 0));
        EXPECT_EQ(s.triangles.count, c.after);
        const Check k = check(s);
        EXPECT_EQ(k.notClockwise, 0);
        EXPECT_EQ(k.unusedVertices, 0);
        EXPECT_EQ(k.unmatchedEdges, 0);
    }
}

TEST_F(Triangulation, RefusedAndDegenerateInputs) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<std::array<double, 2>> points;
        int method;
        bool result;
        int triangles;
        int kind;
        std::string message;  // empty: no message
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}, {0, 0}, {2, 0}}, 1, true, 0, mkInformation, "Please remove duplicate vertices."},
        {{{0, 0}, {1, 1}, {1, 1.00000001}, {2, 0}}, 0, true, 0, mkInformation, "Please remove duplicate vertices."},
        {{{0, 0}, {1, 1}, {2, 2}}, 1, true, 0, mkStop,
         "Cannot Triangulate.  Only 3 exist and they are colinear. Aborting!!!"},
        {{{0, 0}, {1, 1}, {2, 2}}, 2, true, 0, mkStop,
         "Cannot Triangulate.  Only 3 exist and they are colinear. Aborting!!!"},
        {{{0, 0}, {1, 1}, {2, 2}, {5, 5}}, 1, true, 0, mkStop,
         "Cannot triangulate: all the vertices lie on one line."},
        {{{0, 0}, {1, 1}, {2, 2}, {5, 5}}, 0, true, 0, mkStop,
         "Cannot triangulate: all the vertices lie on one line."},
        {{{0, 0}, {1, 1}}, 1, false, 0, 0, ""},
        {{{0, 0}}, 1, false, 0, mkWarning, "There is only one vertex in list."},
        {{}, 1, false, 0, mkWarning, "No vertices to check."},
        {{{0, 0}, {1, nan}, {2, 0}}, 1, true, 0, mkStop,
         "Cannot triangulate: vertex 2 has a coordinate that is not a number."},
        // Larger sets, where the whole-set methods meet it in their own walk.
        {{{0, 0}, {3, 0}, {0, 3}, {1, inf}, {2, 2}, {2, nan}}, 2, true, 0, mkStop,
         "Cannot triangulate: vertex 4 has a coordinate that is not a number."},
        {{{0, 0}, {3, 0}, {0, 3}, {nan, 1}, {2, 2}}, 1, true, 0, mkStop,
         "Cannot triangulate: vertex 4 has a coordinate that is not a number."},
        {{{0, 0}, {3, 0}, {0, 3}, {2, 2}, {1, -inf}}, 0, true, 0, mkStop,
         "Cannot triangulate: vertex 5 has a coordinate that is not a number."},
        {{{0, 0}, {0, 1}, {1, 0}}, 1, false, 1, 0, ""},
        {{{0, 0}, {1, 0}, {0, 1}}, 0, false, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " method " + std::to_string(c.method));
        messages.clear();
        Surface s;
        s.add(c.points);
        const std::vector<int> before = s.order();
        EXPECT_EQ(s.triangulate(c.method), c.result);
        EXPECT_EQ(s.triangles.count, c.triangles);
        EXPECT_EQ(s.vertices.count, static_cast<int>(c.points.size()));
        if (c.result) {
            EXPECT_EQ(s.order(), before);
        }
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].first, c.kind);
            EXPECT_EQ(messages[0].second, c.message);
        }
        if (c.triangles) {
            EXPECT_EQ(check(s).notClockwise, 0);
        }
    }
}

TEST_F(Triangulation, PointsWithinTheToleranceOfOneLineAreRefusedAtAnySize) {
    // A long run along one line, each point off it by a fraction of the
    // tolerance (refused), or by a few tolerances (triangulated), near the
    // origin and at map coordinates.
    gmTolerance = 1e-3;
    for (double offset : {0.0, 4512345.0})
        for (double off : {0.4e-3, 3e-3})
            for (int method : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "offset " << offset << " off " << off << " method " << method);
                std::vector<std::array<double, 2>> points;
                for (int i = 0; i < 400; ++i)
                    points.push_back({offset + 2.5 * i, offset + (i % 3 - 1) * off});
                messages.clear();
                Surface s;
                s.add(points);
                const bool refused = off < gmTolerance;
                EXPECT_EQ(s.triangulate(method), refused);
                if (refused) {
                    EXPECT_EQ(s.triangles.count, 0);
                    ASSERT_EQ(messages.size(), 1u);
                    EXPECT_EQ(messages[0].second, "Cannot triangulate: all the vertices lie on one line.");
                } else {
                    EXPECT_GT(s.triangles.count, 0);
                }
            }
    gmTolerance = 1e-9;
}

TEST_F(Triangulation, CollinearHullPointsStayHullVertices) {
    // A rectangle with points along every side and a few inside: the hull
    // method's fan over collinear hull points must end, without flat
    // triangles, and use every vertex.
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i <= 6; ++i) {
        points.push_back({i * 1.0, 0.0});
        points.push_back({i * 1.0, 4.0});
    }
    for (int j = 1; j < 4; ++j) {
        points.push_back({0.0, j * 1.0});
        points.push_back({6.0, j * 1.0});
    }
    points.push_back({2.3, 1.7});
    points.push_back({4.1, 2.9});
    for (int method : {0, 2}) {
        Surface s;
        s.add(points);
        ASSERT_FALSE(s.triangulate(method));
        const Check c = check(s);
        EXPECT_EQ(c.notClockwise, 0);
        EXPECT_EQ(c.unusedVertices, 0);
        EXPECT_EQ(c.unmatchedEdges, 0);
        EXPECT_EQ(c.notDelaunay, 0);
        // h counts every boundary point here: 2n - h - 2.
        EXPECT_EQ(c.triangles, 2 * static_cast<int>(points.size()) - 20 - 2);
    }
}

TEST_F(Triangulation, TheHullMethodPutsTheInteriorBeforeTheHull) {
    // Hull clockwise from the lowest vertex; the interior before it in
    // reverse of the order it was met.
    Surface s;
    s.add({{5, 5}, {0, 0}, {10, 1}, {4, 6}, {9, 10}, {1, 9}, {6, 3}});
    ASSERT_FALSE(s.triangulate(0));
    const std::vector<int> ids = s.order();
    ASSERT_EQ(ids.size(), 7u);
    const std::vector<int> hull(ids.end() - 4, ids.end());
    EXPECT_EQ(hull, (std::vector<int>{2, 6, 5, 3}));
    std::vector<int> interior(ids.begin(), ids.end() - 4);
    std::sort(interior.begin(), interior.end());
    EXPECT_EQ(interior, (std::vector<int>{1, 4, 7}));
}

// The drawing while a triangulation runs reaches the TIN's interface only
// through tnDrawHooks: with the progress display on, each method draws
// through what is filled there, and without anything filled (a program of
// the data alone) it makes the same TIN.
TEST_F(Triangulation, ProgressDrawingGoesThroughTheDrawHooksOnly) {
    struct Restore {
        TnDrawHooks hooks = tnDrawHooks;
        ~Restore() {
            tnDrawHooks = hooks;
            tinOptions.displayTriangulationProgress = 0;
        }
    } restore;
    static int drawn = 0;
    tinOptions.displayTriangulationProgress = 1;
    const auto points = randomPoints(200, 4321u);
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE("method " + std::to_string(method));
        drawn = 0;
        tnDrawHooks = TnDrawHooks{};
        tnDrawHooks.drawTriangle = [](const TinTriangle*) { ++drawn; };
        Surface watched;
        watched.add(points);
        ASSERT_FALSE(watched.triangulate(method));
        EXPECT_GT(drawn, 0);
        tnDrawHooks = TnDrawHooks{};
        Surface unwatched;
        unwatched.add(points);
        ASSERT_FALSE(unwatched.triangulate(method));
        EXPECT_EQ(unwatched.triangleSet(), watched.triangleSet());
    }
}

TEST_F(Triangulation, ProgressSettingIsRestoredInTheScatterModules) {
    for (int module : {8, 11}) {
        ModuleCode = module;
        tinOptions.displayTriangulationProgress = 1;
        Surface s;
        s.add(randomPoints(40, 7));
        EXPECT_FALSE(s.triangulate(1));
        EXPECT_EQ(tinOptions.displayTriangulationProgress, 1);
    }
}

}  // namespace

namespace {

TEST_F(Triangulation, AVertexOutsideTheHullJoinsEveryEdgeItSees) {
    struct Case {
        double px, py;
        int added;
    };
    // A 3 x 3 grid of points (8 triangles); points beyond one side, beyond a
    // corner and far off.
    const Case cases[] = {{1.0, -1.0, 2}, {-1.0, -1.0, 4}, {5.0, 1.0, 2}, {1.0, 30.0, 2}};
    for (const Case& c : cases) {
        Surface s;
        std::vector<std::array<double, 2>> points;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) points.push_back({i * 1.0, j * 1.0});
        s.add(points);
        ASSERT_FALSE(s.triangulate(2));
        ASSERT_EQ(s.triangles.count, 8);
        TinVertex* p = nullptr;
        vrNewVertex(&s.vertices, &p);
        p->x = c.px;
        p->y = c.py;
        tnAddVertexOutsideHull(&s.vertices, &s.triangles, p, 0);
        EXPECT_EQ(s.triangles.count, 8 + c.added) << c.px << " " << c.py;
        const Check k = check(s);
        EXPECT_EQ(k.notClockwise, 0);
        EXPECT_EQ(k.unmatchedEdges, 0);
        EXPECT_EQ(k.unusedVertices, 0);
    }
    // No triangles yet and three vertices: the first triangle, clockwise.
    Surface s;
    s.add({{0, 0}, {1, 0}, {0, 1}});
    tnAddVertexOutsideHull(&s.vertices, &s.triangles, s.vertices.first, 0);
    ASSERT_EQ(s.triangles.count, 1);
    EXPECT_EQ(check(s).notClockwise, 0);
}

TEST_F(Triangulation, EarClippingFillsRingsAndStopsOnFlatOnes) {
    struct Case {
        std::vector<std::array<double, 2>> ring;  // clockwise
        bool complete;
        int triangles;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true, 2},
        // An L shape: its reflex corner must not be cut.
        {{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}}, true, 4},
        // A ring with a flat corner (1, 0) on its bottom side.
        {{{0, 0}, {0, 2}, {2, 2}, {2, 0}, {1, 0}}, true, 3},
        // Every vertex on one line: no ear at all.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        Surface s;
        s.add(c.ring);
        EXPECT_EQ(tnTriangulatePolygon(&s.vertices, &s.triangles, 0), c.complete);
        EXPECT_EQ(s.triangles.count, c.triangles);
        EXPECT_EQ(s.vertices.count, static_cast<int>(c.ring.size()));
        std::vector<int> ids = s.order();
        std::sort(ids.begin(), ids.end());
        std::vector<int> all(c.ring.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(ids, all) << "every vertex stays in the list, once";
        const Check k = check(s);
        EXPECT_EQ(k.notClockwise, 0);
        EXPECT_EQ(k.unmatchedEdges, 0);
        double area = 0.0;
        for (const TinTriangle* t = s.triangles.first; t; t = t->next) area += gmComputeTriangleArea2D(t);
        double ringArea = 0.0;
        for (std::size_t i = 0; i < c.ring.size(); ++i) {
            const auto& a = c.ring[i];
            const auto& b = c.ring[(i + 1) % c.ring.size()];
            ringArea += a[0] * b[1] - b[0] * a[1];
        }
        if (c.complete) {
            EXPECT_NEAR(area, std::fabs(ringArea) / 2.0, 1e-9);
        }
    }
}

}  // namespace

namespace {

// Nearly degenerate sets end with a valid triangulation: clockwise
// triangles, no edge held twice in one direction, every vertex used by the
// methods that fill the hull.
TEST_F(Triangulation, DegenerateSetsEndValid) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> points;
        // The fill joins only hull vertices that kept a triangle: on a hull
        // side of many collinear points, those whose triangles all reached an
        // enclosing vertex stay without triangles, as with method 1.
        bool fillUsesAll = true;
    };
    std::vector<Case> cases;
    {
        Case c{"cocircular", {}};
        for (int i = 0; i < 64; ++i)
            c.points.push_back({100.0 * std::cos(i * 2 * M_PI / 64), 100.0 * std::sin(i * 2 * M_PI / 64)});
        cases.push_back(c);
    }
    {
        Case c{"a line and one point", {}};
        for (int i = 0; i < 200; ++i) c.points.push_back({i * 1.0, i * 0.5});
        c.points.push_back({40.0, 60.0});
        c.fillUsesAll = false;
        cases.push_back(c);
    }
    {
        Case c{"grid with tiny jitter", {}};
        std::mt19937 random(3);
        std::uniform_real_distribution<double> j(-1e-7, 1e-7);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) c.points.push_back({x + j(random), y + j(random)});
        cases.push_back(c);
    }
    {
        Case c{"far from the origin", {}};
        for (const auto& p : randomPoints(2000, 9)) c.points.push_back({p[0] + 512000.0, p[1] + 4180000.0});
        cases.push_back(c);
    }
    {
        Case c{"two clusters far apart", {}};
        for (const auto& p : randomPoints(300, 4)) c.points.push_back({p[0] * 1e-2, p[1] * 1e-2});
        for (const auto& p : randomPoints(300, 5)) c.points.push_back({p[0] * 1e-2 + 5000.0, p[1] * 1e-2 + 5000.0});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
            Surface s;
            s.add(c.points);
            messages.clear();
            ASSERT_FALSE(s.triangulate(method)) << (messages.empty() ? "" : messages[0].second);
            const Check k = check(s);
            EXPECT_EQ(k.notClockwise, 0);
            EXPECT_EQ(k.unmatchedEdges, 0);
            if (method == 0 || (method == 2 && c.fillUsesAll)) {
                EXPECT_EQ(k.unusedVertices, 0);
            }
            EXPECT_EQ(s.vertices.count, static_cast<int>(c.points.size()));
        }
    }
}

}  // namespace

namespace {

// ---- Near-degenerate sets against the exact predicates --------------------
//
// Every whole-set method must end in a triangulation that passes the same
// check the triangulation runs at its end, that is Delaunay by the exact
// in-circle test across every interior edge, and (for the methods that fill
// the hull) whose triangles add up to the area of the convex hull.

using Points = std::vector<std::array<double, 2>>;

// Interior edges whose far corner lies strictly inside the circle of the
// triangle on the other side, by the exact test.
int notDelaunay(const TriangleList& triangles) {
    int count = 0;
    for (const TinTriangle* t = triangles.first; t; t = t->next)
        for (int k = 0; k < 3; ++k) {
            const TinTriangle* n = trGetAdjacentTriangle(t, k);
            if (!n) continue;
            const TinVertex* far = n->corners[3 - trGetVertexIndex(n, t->corners[k]) -
                                             trGetVertexIndex(n, t->corners[(k + 1) % 3])];
            const TinVertex *a = t->corners[0], *b = t->corners[1], *c = t->corners[2];
            // Clockwise corners: inside is a negative in-circle sign.
            if (gmInCircle(a->x, a->y, b->x, b->y, c->x, c->y, far->x, far->y) < 0) ++count;
        }
    return count;
}

// Twice the area of the convex hull (shoelace about its first corner), and
// twice the triangles' area, each triangle about its own first corner.
long double hullArea2(const Points& p) {
    const Points h = hullCorners(p);
    long double area = 0;
    for (std::size_t i = 1; i + 2 < h.size(); ++i)
        area += (static_cast<long double>(h[i][0]) - h[0][0]) * (static_cast<long double>(h[i + 1][1]) - h[0][1]) -
                (static_cast<long double>(h[i][1]) - h[0][1]) * (static_cast<long double>(h[i + 1][0]) - h[0][0]);
    return area;
}

long double triangleArea2(const TriangleList& triangles) {
    long double area = 0;
    for (const TinTriangle* t = triangles.first; t; t = t->next) {
        const TinVertex *a = t->corners[0], *b = t->corners[1], *c = t->corners[2];
        area -= (static_cast<long double>(b->x) - a->x) * (static_cast<long double>(c->y) - a->y) -
                (static_cast<long double>(b->y) - a->y) * (static_cast<long double>(c->x) - a->x);
    }
    return area;
}

Points lattice(int n, double step, double x0, double y0, double jitter, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Points p;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            p.push_back({x0 + i * step + jitter * step * u(random), y0 + j * step + jitter * step * u(random)});
    return p;
}

// Two nearly straight parallel lines of n points each at map coordinates:
// a bow of a few millimetres over their length and micrometre noise.
Points parallelLines(int n) {
    std::mt19937_64 random(54);
    std::uniform_real_distribution<double> u(-1e-6, 1e-6);
    Points p;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < n; ++i) {
            const double s = static_cast<double>(i) / n;
            p.push_back({512345.0 + 0.25 * i, 4512345.0 + 3.0 * side + 0.004 * s * (1.0 - s) + u(random)});
        }
    return p;
}

struct Case {
    std::string name;
    Points points;
};

std::vector<Case> nearDegenerateSets() {
    std::vector<Case> cases;
    for (const char* jitter : {"0", "1e-12", "1e-9", "1e-6"}) {
        const double j = std::atof(jitter);
        cases.push_back({std::string("unit lattice, jitter ") + jitter, lattice(24, 1.0, 0.0, 0.0, j, 1)});
        cases.push_back({std::string("millimetre lattice at map coordinates, jitter ") + jitter,
                         lattice(24, 1e-3, 500000.0, 4500000.0, j, 2)});
    }
    {
        // Integer points of one circle (65^2 has many), all exactly cocircular.
        Case c{"cocircular integer points", {}};
        for (int x = -65; x <= 65; ++x)
            for (int y = -65; y <= 65; ++y)
                if (x * x + y * y == 65 * 65) c.points.push_back({500000.0 + x, 4500000.0 + y});
        c.points.push_back({500000.0, 4500000.0});
        cases.push_back(c);
    }
    {
        // Long collinear runs: a line of points through a sparse cloud,
        // and a second line crossing it.
        Case c{"collinear runs", {}};
        for (int i = 0; i < 300; ++i) c.points.push_back({500000.0 + i * 0.01, 4500000.0 + i * 0.005});
        for (int i = 1; i < 200; ++i) c.points.push_back({500000.5 + i * 0.003, 4500001.0 - i * 0.004});
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> u(0.0, 3.0);
        for (int i = 0; i < 40; ++i) c.points.push_back({500000.0 + u(random), 4500000.0 + u(random) - 0.5});
        cases.push_back(c);
    }
    cases.push_back({"two near-straight parallel lines", parallelLines(2000)});
    return cases;
}

TEST_F(Triangulation, NearDegenerateSetsGiveExactDelaunayTriangulations) {
    for (const Case& c : nearDegenerateSets()) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(c.name + ", method " + std::to_string(method));
            Surface s;
            s.add(c.points);
            messages.clear();
            ASSERT_FALSE(s.triangulate(method)) << (messages.empty() ? "" : messages[0].second);
            EXPECT_TRUE(messages.empty()) << messages[0].second;
            EXPECT_EQ(s.vertices.count, static_cast<int>(c.points.size()));
            TinCheckOptions options;
            options.everyVertexUsed = method != 1;
            options.convexHull = method != 1;
            EXPECT_EQ(tnCheckTriangulation(&s.vertices, &s.triangles, options), "");
            EXPECT_EQ(notDelaunay(s.triangles), 0);
            if (method != 1) {
                const long double hull = hullArea2(c.points);
                EXPECT_NEAR(static_cast<double>(triangleArea2(s.triangles) / hull), 1.0, 1e-9);
            }
        }
    }
}

// Exact ties on a grid at map coordinates keep the lower-left to upper-right
// diagonal, whichever order the points come in.
TEST_F(Triangulation, CocircularTiesAtMapCoordinatesTakeOneDiagonal) {
    Points grid = lattice(12, 0.001, 500000.0, 4500000.0, 0.0, 0);
    for (unsigned seed : {0u, 1u, 2u}) {
        Points listed = grid;
        std::shuffle(listed.begin(), listed.end(), std::mt19937_64(seed));
        for (int method : {0, 2}) {
            Surface s;
            s.add(listed);
            ASSERT_FALSE(s.triangulate(method));
            int rising = 0;
            for (const TinTriangle* t = s.triangles.first; t; t = t->next)
                for (int k = 0; k < 3; ++k) {
                    const TinVertex* a = t->corners[k];
                    const TinVertex* b = t->corners[(k + 1) % 3];
                    if (a->x != b->x && a->y != b->y) {
                        EXPECT_EQ(a->x < b->x, a->y < b->y) << "a falling diagonal";
                        ++rising;
                    }
                }
            EXPECT_EQ(rising, 2 * 11 * 11) << "each cell's diagonal, once from each side";
        }
    }
}

// The check the triangulation ends with finds each kind of defect.
TEST_F(Triangulation, TheCheckNamesWhatIsBroken) {
    struct Broken {
        const char* name;
        std::vector<std::array<int, 3>> triangles;  // 1-based vertex ids of a 3 x 3 grid, clockwise when sound
        const char* says;
    };
    // Ids row by row from the bottom left; the sound triangulation splits
    // each cell along its rising diagonal.
    const std::vector<std::array<int, 3>> sound = {{1, 5, 2}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6},
                                                   {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9}};
    const Broken cases[] = {
        {"sound", sound, ""},
        {"turned over", {{1, 2, 5}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6}, {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9}},
         "is flat or turned over"},
        {"flat", {{1, 3, 2}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6}, {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9}},
         "is flat or turned over"},
        {"a vertex left out", {{1, 4, 5}, {1, 5, 3}, {5, 6, 3}, {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9}},
         "vertex 2 is in no triangle"},
        {"a triangle twice", {{1, 5, 2}, {1, 5, 2}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6}, {4, 8, 5}, {4, 7, 8},
                              {5, 9, 6}, {5, 8, 9}},
         "two triangles on the same side"},
        {"an overlap", {{1, 5, 2}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6}, {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9},
                        {1, 9, 3}},
         "round vertex 1 overlap"},
    };
    for (const Broken& b : cases) {
        TinBuilder tin;
        std::vector<TinVertex*> at;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) at.push_back(tin.vertex(i, j));
        for (const auto& t : b.triangles) tin.triangle(at[t[0] - 1], at[t[1] - 1], at[t[2] - 1]);
        TinCheckOptions options;
        options.convexHull = true;
        const std::string problem = tnCheckTriangulation(tin.vertices(), tin.triangles(), options);
        if (*b.says) {
            EXPECT_NE(problem.find(b.says), std::string::npos) << b.name << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << b.name;
        }
    }
    // Two fans wound round one vertex with no edge in common: every edge is
    // held once a side, yet the triangles overlap.
    {
        TinBuilder tin;
        TinVertex* inner[3] = {tin.vertex(0, 0), tin.vertex(2, 0), tin.vertex(1, 2)};
        TinVertex* outer[3] = {tin.vertex(-1, -1), tin.vertex(3, -1), tin.vertex(1, 3)};
        TinVertex* centre = tin.vertex(1, 0.5);
        for (int k = 0; k < 3; ++k) {
            tin.triangle(centre, inner[(k + 1) % 3], inner[k]);
            tin.triangle(centre, outer[(k + 1) % 3], outer[k]);
        }
        EXPECT_NE(tnCheckTriangulation(tin.vertices(), tin.triangles(), {}).find("overlap"), std::string::npos);
    }
    // A sound triangulation that stops short of the convex hull.
    {
        TinBuilder tin;
        std::vector<TinVertex*> at;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) at.push_back(tin.vertex(i, j));
        for (const auto& t : sound)
            if (t != std::array<int, 3>{5, 9, 6}) tin.triangle(at[t[0] - 1], at[t[1] - 1], at[t[2] - 1]);
        EXPECT_EQ(tnCheckTriangulation(tin.vertices(), tin.triangles(), {}), "");
        TinCheckOptions options;
        options.convexHull = true;
        EXPECT_NE(tnCheckTriangulation(tin.vertices(), tin.triangles(), options), "");
    }
}

// The check of a few changed places of a sound triangulation agrees with
// the whole check: told the changed vertices (with those on the boundary
// before) and the counts of the rest, it passes what the whole check
// passes and nothing it faults.
TEST_F(Triangulation, TheCheckOfChangedPlacesAgreesWithTheWholeCheck) {
    // A 4 x 4 grid of unit cells, ids row by row from the bottom left, each
    // cell split along its rising diagonal; cell (i, j) is two triangles.
    auto id = [](int i, int j) { return j * 5 + i + 1; };
    auto cell = [&](int i, int j) {
        return std::vector<std::array<int, 3>>{{id(i, j), id(i + 1, j + 1), id(i + 1, j)},
                                               {id(i, j), id(i, j + 1), id(i + 1, j + 1)}};
    };
    std::vector<int> rim;
    for (int k = 0; k < 4; ++k) rim.insert(rim.end(), {id(k, 0), id(4, k), id(4 - k, 4), id(0, 4 - k)});
    struct Change {
        const char* name;
        std::vector<std::array<int, 3>> take, put;  // triangles out of the grid, then into it
        std::vector<int> near;                      // the changed vertices
        int miscount = 0;                           // added to the triangles claimed elsewhere
    };
    const Change changes[] = {
        {"nothing changed", {}, {}, {}},
        {"a diagonal swapped", cell(1, 1), {{id(1, 1), id(1, 2), id(2, 1)}, {id(1, 2), id(2, 2), id(2, 1)}},
         {id(1, 1), id(2, 1), id(1, 2), id(2, 2)}},
        {"a triangle turned over", cell(1, 1), {{id(1, 1), id(2, 1), id(1, 2)}, {id(1, 2), id(2, 2), id(2, 1)}},
         {id(1, 1), id(2, 1), id(1, 2), id(2, 2)}},
        {"a hole", {cell(2, 1)[0]}, {}, {id(2, 1), id(3, 2), id(3, 1)}},
        {"short of the hull", {cell(3, 0)[0]}, {}, {id(3, 0), id(4, 1), id(4, 0)}},
        {"a vertex left out", {cell(3, 0)[0], cell(3, 1)[0]}, {{id(3, 0), id(4, 2), id(4, 0)}},
         {id(3, 0), id(4, 1), id(4, 0), id(4, 2), id(3, 1)}},
        {"an overlapping triangle", {}, {{id(0, 0), id(4, 4), id(4, 0)}}, {id(0, 0), id(4, 4), id(4, 0)}},
        {"a count that does not add up", {}, {}, {}, 1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<int, 3>> triangles;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                for (const auto& t : cell(i, j))
                    if (std::find(c.take.begin(), c.take.end(), t) == c.take.end()) triangles.push_back(t);
        triangles.insert(triangles.end(), c.put.begin(), c.put.end());
        TinBuilder tin;
        std::vector<TinVertex*> at;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) at.push_back(tin.vertex(i, j));
        for (const auto& t : triangles) tin.triangle(at[t[0] - 1], at[t[1] - 1], at[t[2] - 1]);
        TinCheckNear near;
        std::set<int> ids(rim.begin(), rim.end());
        ids.insert(c.near.begin(), c.near.end());
        for (int k : ids) near.vertices.push_back(at[k - 1]);
        for (const auto& t : triangles)
            if (!ids.count(t[0]) && !ids.count(t[1]) && !ids.count(t[2])) ++near.trianglesElsewhere;
        for (const TinVertex* v : at)
            if (!ids.count(v->id) && v->triangles) ++near.usedElsewhere;
        near.trianglesElsewhere += c.miscount;
        TinCheckOptions options;
        options.convexHull = true;
        const bool passes = tnCheckTriangulationNear(tin.triangles(), options, near);
        for (const TinTriangle* t = tin.triangles()->first; t; t = t->next) EXPECT_EQ(t->workMark, 0);
        const std::string whole = tnCheckTriangulation(tin.vertices(), tin.triangles(), options);
        const bool sound = c.miscount == 0 && whole.empty();
        EXPECT_EQ(passes, sound) << whole;
        EXPECT_EQ(sound, std::string(c.name) == "nothing changed" || std::string(c.name) == "a diagonal swapped")
            << whole;
    }
}

// The check runs on every core; whatever the number of threads it names
// the same fault, the first in list order, on a triangulation large enough
// to be cut into many chunks, broken in one or two places far apart.
TEST_F(Triangulation, TheCheckNamesTheSameFirstFaultOnAnyNumberOfThreads) {
    Surface s;
    s.add(randomPoints(60000, 55));
    ASSERT_FALSE(s.triangulate(2));
    std::vector<TinTriangle*> tri;
    for (TinTriangle* t = s.triangles.first; t; t = t->next) tri.push_back(t);
    std::vector<TinVertex*> vert;
    for (TinVertex* v = s.vertices.first; v; v = v->next) vert.push_back(v);
    ASSERT_GT(tri.size(), 100000u);
    auto id = [](const auto* record) { return std::to_string(record->id); };
    // A link of some triangle that is not at v.
    auto foreignLink = [&](const TinVertex* v) {
        for (TinTriangle* t : tri)
            if (trGetVertexIndex(t, v) < 0) return &t->cornerLinks[0];
        return static_cast<TriangleCornerLink*>(nullptr);
    };
    using Undo = std::function<void()>;
    auto turnOver = [&](TinTriangle* t) -> Undo {
        std::swap(t->corners[0], t->corners[1]);
        return [t] { std::swap(t->corners[0], t->corners[1]); };
    };
    auto repeatCorner = [&](TinTriangle* t) -> Undo {
        TinVertex* was = t->corners[1];
        t->corners[1] = t->corners[0];
        return [t, was] { t->corners[1] = was; };
    };
    auto setHead = [&](TinVertex* v, TriangleCornerLink* head) -> Undo {
        TriangleCornerLink* was = v->triangles;
        v->triangles = head;
        return [v, was] { v->triangles = was; };
    };
    auto endless = [&](TinVertex* v) -> Undo {
        TriangleCornerLink* last = v->triangles;
        while (last->next) last = last->next;
        last->next = v->triangles;
        return [last] { last->next = nullptr; };
    };
    auto recount = [&](std::int32_t* count, int by) -> Undo {
        *count += by;
        return [count, by] { *count -= by; };
    };
    auto unlist = [&](std::size_t i) -> Undo {
        tri[i - 1]->next = tri[i]->next;
        --s.triangles.count;
        return [&, i] {
            tri[i - 1]->next = tri[i];
            ++s.triangles.count;
        };
    };
    struct Broken {
        const char* name;
        std::function<std::vector<Undo>()> apply;
        std::string says;
    };
    const Broken cases[] = {
        {"sound", [] { return std::vector<Undo>{}; }, ""},
        {"turned over late and early", [&] { return std::vector<Undo>{turnOver(tri[100000]), turnOver(tri[5000])}; },
         "triangle " + id(tri[5000]) + " ("},
        {"a repeated corner before a turned triangle",
         [&] { return std::vector<Undo>{turnOver(tri[70000]), repeatCorner(tri[3000])}; },
         "triangle " + id(tri[3000]) + " does not have three distinct corners"},
        {"an endless chain before a foreign one",
         [&] { return std::vector<Undo>{setHead(vert[50000], foreignLink(vert[50000])), endless(vert[7000])}; },
         "the triangle chain of vertex " + id(vert[7000]) + " does not end"},
        {"a foreign chain before an endless one",
         [&] { return std::vector<Undo>{endless(vert[50000]), setHead(vert[7000], foreignLink(vert[7000]))}; },
         "the triangle chain of vertex " + id(vert[7000]) + " holds a triangle it is no corner of"},
        {"a vertex without triangles before a foreign chain",
         [&] { return std::vector<Undo>{setHead(vert[59000], foreignLink(vert[59000])), setHead(vert[30000], nullptr)}; },
         "vertex " + id(vert[30000]) + " is in no triangle"},
        {"a turned triangle before a vertex without triangles",
         [&] { return std::vector<Undo>{setHead(vert[10], nullptr), turnOver(tri[110000])}; },
         "triangle " + id(tri[110000]) + " ("},
        {"a triangle list longer than its count",
         [&] { return std::vector<Undo>{recount(&s.triangles.count, -1)}; }, "the triangle list is longer than its count"},
        {"a triangle list shorter than its count",
         [&] { return std::vector<Undo>{recount(&s.triangles.count, 1)}; }, "the triangle list is shorter than its count"},
        {"a vertex list shorter than its count", [&] { return std::vector<Undo>{recount(&s.vertices.count, 1)}; },
         "the vertex list is shorter than its count"},
        // Its corners' fans still hold it, with a work mark the check did
        // not set: some fault, whichever comes first.
        {"a triangle left out of the list but not its chains", [&] { return std::vector<Undo>{unlist(65000)}; },
         "*"},
    };
    TinCheckOptions options;
    options.convexHull = true;
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.name);
        std::vector<Undo> undo = b.apply();
        gnSetThreadCount(1);
        const std::string one = tnCheckTriangulation(&s.vertices, &s.triangles, options);
        gnSetThreadCount(4);
        const std::string four = tnCheckTriangulation(&s.vertices, &s.triangles, options);
        gnSetThreadCount(0);
        EXPECT_EQ(one, four);
        if (b.says.empty()) {
            EXPECT_EQ(one, "");
            EXPECT_TRUE(std::all_of(tri.begin(), tri.end(), [](const TinTriangle* t) { return t->workMark == 0; }));
        } else if (b.says == "*") {
            EXPECT_NE(one, "");
        } else {
            EXPECT_NE(one.find(b.says), std::string::npos) << one;
        }
        for (auto u = undo.rbegin(); u != undo.rend(); ++u) (*u)();
        EXPECT_EQ(tnCheckTriangulation(&s.vertices, &s.triangles, options), "") << "not undone";
    }
}

// The records of a whole-set run are made on every core: the list, the
// ids and every vertex's chain come out as on one thread.
TEST_F(Triangulation, RecordsMadeOnManyThreadsAreThoseOfOne) {
    struct Made {
        std::vector<std::array<int, 4>> triangles;  // id, corner ids, in list order
        std::vector<std::vector<int>> chains;       // triangle ids of each vertex's chain
    };
    auto make = [](const std::vector<std::array<double, 2>>& points, int method, int threads) {
        gnSetThreadCount(threads);
        Surface s;
        s.add(points);
        EXPECT_FALSE(s.triangulate(method));
        gnSetThreadCount(0);
        Made m;
        for (const TinTriangle* t = s.triangles.first; t; t = t->next)
            m.triangles.push_back({t->id, t->corners[0]->id, t->corners[1]->id, t->corners[2]->id});
        for (const TinVertex* v = s.vertices.first; v; v = v->next) {
            m.chains.emplace_back();
            for (const TriangleCornerLink* l = v->triangles; l; l = l->next) m.chains.back().push_back(l->triangle->id);
            // The fill's swaps move links about; without it every chain
            // runs newest first.
            if (method == 1) {
                EXPECT_TRUE(std::is_sorted(m.chains.back().rbegin(), m.chains.back().rend())) << "vertex " << v->id;
            }
        }
        return m;
    };
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        for (const auto& points : {randomPoints(70000, 5), lattice(200, 1.0, 0.0, 0.0, 0.0, 0)}) {
            const Made one = make(points, method, 1), many = make(points, method, 4);
            EXPECT_EQ(one.triangles, many.triangles);
            EXPECT_EQ(one.chains, many.chains);
        }
    }
}

// Without the live drawing the enclosing methods insert the whole set in
// flat arrays; with it they insert record by record. Both must give the
// same triangles, result, messages and list order, on sets where ties,
// near-collinear runs and rounding decide.
TEST_F(Triangulation, DrawnAndUndrawnRunsGiveTheSameTriangles) {
    std::vector<Case> cases = nearDegenerateSets();
    cases.push_back({"uniform", randomPoints(3000, 99)});
    {
        Case c{"uniform at map coordinates", randomPoints(3000, 98)};
        for (auto& p : c.points) p = {512345.0 + p[0] * 1e-3, 4512345.0 + p[1] * 1e-3};
        cases.push_back(c);
    }
    {
        Case c{"shuffled unit lattice", lattice(40, 1.0, 0.0, 0.0, 0.0, 0)};
        std::shuffle(c.points.begin(), c.points.end(), std::mt19937_64(3));
        cases.push_back(c);
    }
    {
        // Tight clusters of very different sizes far apart: long walks
        // between them, short ones inside.
        Case c{"clusters", {}};
        std::mt19937_64 random(11);
        std::normal_distribution<double> spread(0.0, 1.0);
        const double centres[4][3] = {{0, 0, 0.5}, {900, 40, 5.0}, {450, 800, 2.0}, {2, 3, 50.0}};
        for (const auto& centre : centres)
            for (int i = 0; i < 500; ++i)
                c.points.push_back({centre[0] + centre[2] * spread(random), centre[1] + centre[2] * spread(random)});
        cases.push_back(c);
    }
    {
        Case c{"a line and one point off it", {}};
        for (int i = 0; i < 500; ++i) c.points.push_back({500000.0 + i * 0.5, 4500000.0 + i * 0.25});
        c.points.push_back({500100.0, 4500100.0});
        cases.push_back(c);
    }
    {
        Case c{"a duplicate point", randomPoints(500, 97)};
        c.points.push_back(c.points[123]);
        cases.push_back(c);
    }
    {
        // Within the duplicate tolerance of a point listed long before it,
        // where the insertion order puts the two far apart.
        Case c{"a near duplicate point", randomPoints(500, 96)};
        c.points.insert(c.points.begin(), {c.points[321][0] + 1e-9, c.points[321][1] - 1e-9});
        cases.push_back(c);
    }
    {
        Case c{"all on one line", {}};
        for (int i = 0; i < 400; ++i) c.points.push_back({500000.0 + i * 0.5, 4500000.0 + i * 0.25});
        cases.push_back(c);
        c.name = "all on one line with a duplicate point";
        c.points.push_back(c.points[200]);
        cases.push_back(c);
    }
    for (const Case& c : cases)
        for (int method : {1, 2}) {
            SCOPED_TRACE(c.name + ", method " + std::to_string(method));
            struct Run {
                bool result;
                std::set<std::array<int, 3>> triangles;
                std::vector<std::pair<int, std::string>> messages;
                std::vector<int> order;
            };
            std::vector<Run> runs;
            for (std::uint8_t drawn : {0, 1}) {
                tinOptions.displayTriangulationProgress = drawn;
                Surface s;
                s.add(c.points);
                messages.clear();
                const bool result = s.triangulate(method);
                runs.push_back({result, s.triangleSet(), messages, s.order()});
                EXPECT_EQ(s.vertices.count, static_cast<int>(c.points.size()));
                if (!result) {
                    EXPECT_EQ(check(s).unmatchedEdges, 0);
                    EXPECT_EQ(notDelaunay(s.triangles), 0);
                }
            }
            tinOptions.displayTriangulationProgress = 0;
            EXPECT_EQ(runs[0].result, runs[1].result);
            EXPECT_EQ(runs[0].triangles, runs[1].triangles);
            EXPECT_EQ(runs[0].messages, runs[1].messages);
            EXPECT_EQ(runs[0].order, runs[1].order);
            if (c.name.find("duplicate") != std::string::npos) {
                EXPECT_TRUE(runs[0].result);
                ASSERT_EQ(runs[0].messages.size(), 1u);
                EXPECT_EQ(runs[0].messages[0].second, "Please remove duplicate vertices.");
            }
        }
}

}  // namespace
}  // namespace triangulate_test
