// Near-degenerate point sets against the exact predicates: every whole-set
// method must end in a triangulation that passes the same check the
// triangulation runs at its end, that is Delaunay by the exact in-circle
// test across every interior edge, and (for the methods that fill the hull)
// whose triangles add up to the area of the convex hull. And the check
// itself must find what a broken triangulation gets wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "render/view/view.h"
#include "tin/tin.h"
#include "tin/tin_check.h"
#include "tin/tin_options.h"
#include "tin/triangulate.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "surface.h"

using tintest::Surface;

namespace {

using Points = std::vector<std::array<double, 2>>;

std::vector<std::string> messages;
void record(int, const char* text) { messages.emplace_back(text); }

class Degenerate : public ::testing::Test {
protected:
    void SetUp() override {
        gmTolerance = 1e-9;
        ModuleCode = 3;
        tinOptions.displayTriangulationProgress = 0;
        messages.clear();
        previous_ = gnSetMessagePresenter(record);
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

// Twice the area of the convex hull (exact monotone chain, shoelace about
// the first hull point), and twice the triangles' area, each triangle about
// its own first corner.
long double hullArea2(Points p) {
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
    long double area = 0;
    for (std::size_t i = 1; i + 2 < k; ++i)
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

TEST_F(Degenerate, NearDegenerateSetsGiveExactDelaunayTriangulations) {
    for (const Case& c : nearDegenerateSets()) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(c.name + ", method " + std::to_string(method));
            Surface s;
            s.add(c.points);
            messages.clear();
            ASSERT_FALSE(s.triangulate(method)) << (messages.empty() ? "" : messages[0]);
            EXPECT_TRUE(messages.empty()) << messages[0];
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
TEST_F(Degenerate, CocircularTiesAtMapCoordinatesTakeOneDiagonal) {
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
TEST_F(Degenerate, TheCheckNamesWhatIsBroken) {
    struct Broken {
        const char* name;
        std::vector<std::array<int, 3>> triangles;  // vertex ids, clockwise when sound
        const char* says;
    };
    // A 3 x 3 grid of points, ids row by row from the bottom left.
    Points grid;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) grid.push_back({static_cast<double>(i), static_cast<double>(j)});
    const std::vector<std::array<int, 3>> sound = {{1, 5, 2}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6},
                                                   {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9}};
    const Broken cases[] = {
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
    {
        Surface s;
        s.add(grid);
        for (const auto& t : sound) s.triangle(s.vertex(t[0]), s.vertex(t[1]), s.vertex(t[2]));
        TinCheckOptions options;
        options.convexHull = true;
        EXPECT_EQ(tnCheckTriangulation(&s.vertices, &s.triangles, options), "");
    }
    for (const Broken& b : cases) {
        Surface s;
        s.add(grid);
        for (const auto& t : b.triangles) s.triangle(s.vertex(t[0]), s.vertex(t[1]), s.vertex(t[2]));
        const std::string problem = tnCheckTriangulation(&s.vertices, &s.triangles);
        EXPECT_NE(problem.find(b.says), std::string::npos) << b.name << ": " << problem;
    }
    // Two triangles wound twice round a vertex with no edge in common: the
    // fans overlap although every edge is held once a side.
    {
        Surface s;
        s.add({{0, 0}, {2, 0}, {1, 2}, {-1, -1}, {3, -1}, {1, 3}, {1, 0.5}});
        TinVertex* centre = s.vertex(7);
        for (int k = 0; k < 3; ++k) {
            const int a = k + 1, b = (k + 1) % 3 + 1, c = k + 4, d = (k + 1) % 3 + 4;
            s.triangle(centre, s.vertex(b), s.vertex(a));
            s.triangle(centre, s.vertex(d), s.vertex(c));
        }
        const std::string problem = tnCheckTriangulation(&s.vertices, &s.triangles);
        EXPECT_FALSE(problem.empty());
    }
    // A sound triangulation that does not reach the convex hull.
    {
        Surface s;
        s.add(grid);
        for (const auto& t : sound)
            if (t != std::array<int, 3>{5, 9, 6}) s.triangle(s.vertex(t[0]), s.vertex(t[1]), s.vertex(t[2]));
        EXPECT_EQ(tnCheckTriangulation(&s.vertices, &s.triangles), "");
        TinCheckOptions options;
        options.convexHull = true;
        EXPECT_NE(tnCheckTriangulation(&s.vertices, &s.triangles, options), "");
    }
}

}  // namespace
