// The TIN extrapolated out to a polygon, checked against brute force: the
// trimmed TIN covers exactly the part of the polygon whose nearest hole
// carries data, its cut edges lie on the bisectors between holes with and
// without data, the outline's points take the gradient-weighted inverse
// distance elevations, and the pieces become TINs of their own. Also the
// trimming of edges to the polygon, the splitting into pieces, the runs
// that fail. The command from the menu is extrapolation_command_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/boundary_loops.h"
#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/tinlocate.h"
#include "data/tin/triangulate.h"
#include "data/tin/vertex_geometry.h"
#include "support/dataset_scratch.h"
#include "work/geology/boreholes/borehole_extrapolation.h"
#include "work/interp/frame/interpolate.h"

namespace extrapolation_test {
namespace {

using Told = std::vector<std::pair<int, std::string>>;

Told& told() {
    static Told said;
    return said;
}

void record(int kind, const char* text) { told().emplace_back(kind, text ? text : ""); }

struct Hole {
    double x, y;
    bool data;
};

// A gently curved surface, so that the elevations tell where they came from.
double surfaceZ(double x, double y) { return 20.0 + 0.3 * x - 0.1 * y + 0.002 * x * y; }

double distanceToOutline(const std::vector<Mpoint3>& outline, double x, double y) {
    double best = 1e300;
    for (std::size_t i = 0; i < outline.size(); ++i)
        best = std::min(best, gmDistancePointToSegment2D(outline[i], outline[(i + 1) % outline.size()], {x, y, 0}));
    return best;
}

std::vector<Tin*> allTins() {
    std::vector<Tin*> out;
    for (Tin* t = tnFirstTin; t; t = t->next) out.push_back(t);
    return out;
}

double triangleArea(const TinTriangle* t) { return gmComputeTriangleArea2D(t); }

// The extrapolation on its own: holes with three contacts each, the data
// holes' middle contacts handed in as the data points, and the work put
// back after each run. Nothing is drawn, also where a program's wiring
// filled the TIN's drawing hooks: there is no view to draw into.
class Extrapolation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        told().clear();
        previous = gnSetMessagePresenter(record);
        savedTinOptions = tinOptions;
        savedDrawHooks = tnDrawHooks;
        tnDrawHooks = {};
    }
    void TearDown() override {
        tearDownRun();
        gmLastTriangle = nullptr;
        tnDrawHooks = savedDrawHooks;
        tinOptions = savedTinOptions;
        gnSetMessagePresenter(previous);
    }
    // A hole at the tail of the list with contacts at the elevations, top first.
    Borehole* hole(const char* name, const std::vector<double>& z, double x, double y) {
        Borehole* b = nullptr;
        EXPECT_TRUE(bhNewBorehole(&boreholeList, &b));
        std::snprintf(b->name, sizeof b->name, "%s", name);
        BoreholeContact* last = nullptr;
        for (double e : z) {
            BoreholeContact* c = nullptr;
            EXPECT_TRUE(bhNewInterface(&c, b));
            c->x = x, c->y = y, c->z = e;
            c->prev = last;
            (last ? last->next : b->contacts) = c;
            last = c;
        }
        b->topPoint = {x, y, z.front()};
        b->bottomPoint = {x, y, z.back()};
        return b;
    }
    // The holes (the data holes' middle contacts the data points, in
    // order), the polygon, and an empty active TIN named "surface".
    void setUp(const std::vector<Hole>& holes, const std::vector<Mpoint3>& outline) {
        int i = 0;
        for (const Hole& h : holes) {
            const double z = surfaceZ(h.x, h.y);
            Borehole* b = hole(("h" + std::to_string(++i)).c_str(), {z + 5, z, z - 5}, h.x, h.y);
            if (h.data) contacts.push_back(b->contacts->next);
        }
        extrapolationPolygon.points = outline;
        extrapolationPolygon.count = static_cast<int>(outline.size());
        Tin* tin = tnNewTin();
        std::snprintf(tin->name, sizeof tin->name, "surface");
        tnSetActiveTin(tin);
    }
    void extrapolate(int option, double minDistance, bool* failed) {
        bhExtrapolateTin(option, &contacts, minDistance, failed);
    }
    void clearPolygon() {
        extrapolationPolygon.points.clear();
        extrapolationPolygon.count = 0;
    }
    void tearDownRun() {
        contacts.clear();
        tnDeleteAllTins();
        bhFreeBoreholeList(&boreholeList, &boreholeDataSets);
        clearPolygon();
    }
    zuvtest::DataSetScratch scratch;
    GnMessagePresenter previous = nullptr;
    TinEditOptions savedTinOptions{};
    TnDrawHooks savedDrawHooks{};
    std::vector<const BoreholeContact*> contacts;
};

// The nearest hole with data and the nearest without, by brute force.
struct Nearest {
    double data = 1e300, noData = 1e300;
};
Nearest nearest(const std::vector<Hole>& holes, double x, double y) {
    Nearest n;
    for (const Hole& h : holes) {
        const double d = std::hypot(h.x - x, h.y - y);
        (h.data ? n.data : n.noData) = std::min(h.data ? n.data : n.noData, d);
    }
    return n;
}

bool covered(const std::vector<Tin*>& tins, double x, double y) {
    for (const Tin* tin : tins)
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
            if (gmPointInTriangle2D(t, x, y)) return true;
    return false;
}

// The elevations the outline must have: inverse distance with gradient
// planes over the data points, computed here from scratch.
class IdwOracle {
public:
    explicit IdwOracle(const std::vector<Hole>& holes) {
        vrInitTempVertexList(&points_);
        trInitTriangleList(&triangles_);
        int n = 0;
        for (auto it = holes.rbegin(); it != holes.rend(); ++it) {
            if (!it->data) continue;
            TinVertex* v = nullptr;
            vrNewVertex(&points_, &v);
            v->x = it->x;
            v->y = it->y;
            v->z = surfaceZ(it->x, it->y);
            v->value = static_cast<float>(v->z);
            ++n;
        }
        EXPECT_TRUE(inInitializeInterpolate2D());
        // Data on one line have no planes: no gradients, as for two points.
        bool oneLine = true;
        const TinVertex* a = points_.first;
        const TinVertex* b = a ? a->next : nullptr;
        for (const TinVertex* v = points_.first; v && b; v = v->next)
            if (std::fabs((b->x - a->x) * (v->y - a->y) - (b->y - a->y) * (v->x - a->x)) > 1e-9) oneLine = false;
        if (n >= 3 && !oneLine) {
            EXPECT_FALSE(tnTriangulate(&points_, &triangles_));
            inComputeTinGradients(points_, triangles_);
        } else {
            for (TinVertex* v = points_.first; v; v = v->next) inGradX(v) = inGradY(v) = 0.0;
        }
    }
    ~IdwOracle() {
        inFreeInterpolate2D();
        vrClearTriangleLinks(&points_);
        trFreeTriangleList(&triangles_);
        vrFreeVertexList(&points_);
    }
    double at(double x, double y) {
        std::uint8_t failed = 0;
        const double z = inIdwGradient2D(triangles_, points_, x, y, &failed);
        EXPECT_FALSE(failed);
        return z;
    }

private:
    VertexList points_{};
    TriangleList triangles_{};
};

struct Scene {
    std::string what;
    std::vector<Mpoint3> outline;
    double minDistance;
    std::vector<Hole> holes;
    int pieces;  // 0: whatever the holes give
};

std::vector<Scene> scenes() {
    // Three data holes in a row with a hole without data between each two:
    // the cells are strips across the square, and the trimmed TIN three
    // pieces. A side of 7.5 with a minimum distance of 3 puts two points
    // on each side, at a third and two thirds.
    Scene row{"three data holes and two without",
              {{0, 0, 0}, {7.5, 0, 0}, {7.5, 7.5, 0}, {0, 7.5, 0}},
              3.0,
              {{0.75, 3.75, true}, {2.25, 3.7, false}, {3.75, 3.95, true}, {5.25, 3.8, false}, {6.75, 3.75, true}},
              3};
    // 200 holes at random, every tenth without a selected contact, some
    // outside a polygon with a notch.
    Scene random{"200 random holes",
                 {{2, 2, 0}, {98, 4, 0}, {96, 60, 0}, {60, 55, 0}, {55, 97, 0}, {5, 95, 0}},
                 10.0,
                 {},
                 0};
    std::mt19937 generator(67);
    std::uniform_real_distribution<double> place(0.0, 100.0);
    for (int i = 0; i < 200; ++i) {
        const double x = place(generator);
        random.holes.push_back({x, place(generator), i % 10 != 9});
    }
    std::vector<Scene> all = {row, random};
    // Fewer holes, a third of them without data, so that the cells are
    // large and cut the outline often.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        Scene few{"40 random holes, seed " + std::to_string(seed), random.outline, 7.0, {}, 0};
        std::mt19937 g(seed);
        for (int i = 0; i < 40; ++i) {
            const double x = place(g);
            few.holes.push_back({x, place(g), i % 3 != 2});
        }
        all.push_back(few);
    }
    const std::vector<Mpoint3> square = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
    // Holes on one line: strips across the square, and the bisector
    // between the second and third hole runs through two corners.
    all.push_back({"five holes on a diagonal",
                   square,
                   3.0,
                   {{1, 1, true}, {2.5, 2.5, true}, {5.5, 5.5, false}, {7, 7, true}, {7.5, 7.5, false}},
                   2});
    // The same bisector through a corner, the holes not on one line.
    all.push_back({"a bisector through a corner", square, 3.0, {{2, 2, true}, {6, 6, false}, {1, 7, true}}, 1});
    // The bench's kind of outline: a wobbly ring of 200 points, shorter
    // sides than the holes are apart, and holes all round it.
    Scene ring{"a ring of 200 points", {}, 0.0, {}, 0};
    for (int i = 0; i < 200; ++i) {
        const double a = -2.0 * M_PI * i / 200;
        const double r = 42.0 + 4.0 * std::sin(5.0 * a);
        ring.outline.push_back({50.0 + r * std::cos(a), 50.0 + r * std::sin(a), 0.0});
    }
    ring.minDistance = 1e300;
    for (std::size_t i = 0; i < ring.outline.size(); ++i) {
        const Mpoint3& p = ring.outline[i];
        const Mpoint3& q = ring.outline[(i + 1) % ring.outline.size()];
        ring.minDistance = std::min(ring.minDistance, std::hypot(q.x - p.x, q.y - p.y));
    }
    std::mt19937 g(1000);
    for (int i = 0; i < 300; ++i) {
        const double x = place(g);
        ring.holes.push_back({x, place(g), i % 10 != 9});
    }
    all.push_back(ring);
    // The bisector of the first two holes meets the bottom side exactly at
    // a densified point.
    all.push_back({"a bisector through a densified point",
                   {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                   3.0,
                   {{3, 5, true}, {7, 5, false}, {2, 8, true}},
                   1});
    // Holes without data on the outline: at a corner, on a side, and on a
    // side's densified point.
    all.push_back({"holes without data on the outline",
                   {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                   3.0,
                   {{2, 3, true},
                    {7, 2, true},
                    {5, 8, true},
                    {3, 6, true},
                    {8, 7, true},
                    {10, 5, false},
                    {0, 0, false},
                    {5, 0, false},
                    {0, 7.5, false}},
                   0});
    // A grid: four holes on every circle through a cell's corners, cell
    // corners where four cells meet, and pieces that touch at one point.
    Scene grid{"a grid of holes", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 3.0, {}, 0};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) grid.holes.push_back({1.0 + 2 * i, 1.0 + 2 * j, (i + j) % 3 != 0});
    all.push_back(grid);
    return all;
}

// The edges of a TIN's triangles, by their ends' plan positions, each once.
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> edgesOf(const Tin* tin) {
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> edges;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
        for (int k = 0; k < 3; ++k) {
            const TinVertex* a = t->corners[k];
            const TinVertex* b = t->corners[(k + 1) % 3];
            std::pair<double, double> p{a->x, a->y}, q{b->x, b->y};
            if (q < p) std::swap(p, q);
            edges.insert({p, q});
        }
    return edges;
}

// Whole option: the TIN fills the polygon, its outline densified, the data
// points inside locked, the outline's elevations from the data.
TEST_F(Extrapolation, WithoutTrimmingTheTinFillsThePolygon) {
    for (const Scene& s : scenes()) {
        SCOPED_TRACE(s.what);
        setUp(s.holes, s.outline);
        bool failed = true;
        extrapolate(bhTinExtrapolate, s.minDistance, &failed);
        ASSERT_FALSE(failed);
        ASSERT_EQ(allTins().size(), 1u);
        const Tin* tin = tnActiveTin;
        EXPECT_STREQ(tin->name, "surface");
        double area = 0.0;
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next) area += triangleArea(t);
        EXPECT_NEAR(area, std::fabs(gmComputeSignedArea2D(s.outline.data(), static_cast<int>(s.outline.size()))),
                    1e-9 * area);
        // Every densified point is there.
        for (std::size_t i = 0; i < s.outline.size(); ++i) {
            const Mpoint3& p = s.outline[i];
            const Mpoint3& q = s.outline[(i + 1) % s.outline.size()];
            const int k = static_cast<int>(std::hypot(q.x - p.x, q.y - p.y) / s.minDistance);
            for (int j = 0; j <= k; ++j) {
                const double f = static_cast<double>(j) / (k + 1);
                const double x = p.x + f * (q.x - p.x), y = p.y + f * (q.y - p.y);
                bool found = false;
                for (const TinVertex* v = tin->vertices.first; v && !found; v = v->next)
                    found = std::fabs(v->x - x) < 1e-12 && std::fabs(v->y - y) < 1e-12;
                EXPECT_TRUE(found) << "edge " << i << " point " << j;
            }
        }
        // The data holes inside, and nothing else, are locked.
        int inside = 0, locked = 0;
        for (const Hole& h : s.holes)
            if (h.data && gmPointInPolygon2D(s.outline.data(), static_cast<int>(s.outline.size()), h.x, h.y) > 0) ++inside;
        IdwOracle oracle(s.holes);
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
            if (v->locked) {
                ++locked;
                EXPECT_NEAR(v->z, surfaceZ(v->x, v->y), 1e-9);
            } else if (distanceToOutline(s.outline, v->x, v->y) < 1e-9) {
                EXPECT_NEAR(v->z, oracle.at(v->x, v->y), 1e-9) << v->x << ", " << v->y;
            }
        }
        EXPECT_EQ(locked, inside);
        tearDownRun();
    }
}

// Trimming: what stays is the part of the polygon nearest to a data hole,
// cut along the bisectors, and each piece is a TIN of its own.
TEST_F(Extrapolation, TrimmingKeepsTheDataHolesCellsAsSeparateTins) {
    // Whatever way the user triangulates and forces breaklines.
    const int methods[][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 2}};
    for (const auto& [triangulation, breaklines] : methods)
    for (const Scene& s : scenes()) {
        SCOPED_TRACE(s.what + ", triangulation " + std::to_string(triangulation) + ", breaklines " +
                     std::to_string(breaklines));
        tinOptions.triangulationMethod = triangulation;
        tinOptions.breaklineMethod = breaklines;
        told().clear();
        setUp(s.holes, s.outline);
        bool failed = true;
        extrapolate(bhTinExtrapolateTrimmed, s.minDistance, &failed);
        ASSERT_FALSE(failed);
        const std::vector<Tin*> tins = allTins();
        if (s.pieces) {
            EXPECT_EQ(static_cast<int>(tins.size()), s.pieces);
        }
        double scale = 0.0;
        for (const Mpoint3& p : s.outline) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
        const double tolerance = 1e-7 * scale;

        // Every kept triangle's centroid lies nearest to a data hole.
        for (const Tin* tin : tins)
            for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
                const double x = (t->corners[0]->x + t->corners[1]->x + t->corners[2]->x) / 3;
                const double y = (t->corners[0]->y + t->corners[1]->y + t->corners[2]->y) / 3;
                const Nearest n = nearest(s.holes, x, y);
                EXPECT_LE(n.data, n.noData + tolerance) << "kept triangle at " << x << ", " << y;
            }
        // Every point of the polygon nearest to a data hole is covered, and
        // none nearest to a hole without data: what was removed was the
        // holes without data's.
        const int steps = 50;
        for (int i = 1; i < steps; ++i)
            for (int j = 1; j < steps; ++j) {
                const double x = scale * i / steps, y = scale * j / steps;
                if (gmPointInPolygon2D(s.outline.data(), static_cast<int>(s.outline.size()), x, y) <= 0) continue;
                if (distanceToOutline(s.outline, x, y) < 1e-6 * scale) continue;
                const Nearest n = nearest(s.holes, x, y);
                if (std::fabs(n.data - n.noData) < 1e-6 * scale) continue;
                EXPECT_EQ(covered(tins, x, y), n.data < n.noData) << "at " << x << ", " << y;
            }
        // The cut edges, those not on the outline, lie on the bisectors.
        for (const Tin* tin : tins) {
            int last = -1;
            std::vector<int> sizes;
            std::vector<std::vector<TinVertex*>> loops;
            gmBuildTinBoundaryLoops(tin->triangles.count, tin->triangles.first, &last, &sizes, &loops);
            for (const auto& loop : loops)
                for (std::size_t k = 0; k + 1 < loop.size(); ++k) {
                    const TinVertex* a = loop[k];
                    const TinVertex* b = loop[k + 1];
                    const double mx = (a->x + b->x) / 2, my = (a->y + b->y) / 2;
                    if (distanceToOutline(s.outline, mx, my) < tolerance) continue;
                    for (const auto& [x, y] : {std::pair{a->x, a->y}, std::pair{b->x, b->y}, std::pair{mx, my}}) {
                        const Nearest n = nearest(s.holes, x, y);
                        EXPECT_NEAR(n.data, n.noData, 1e-6 * scale) << "cut edge point " << x << ", " << y;
                    }
                }
        }
        // The outline's points take the data's extrapolated elevations.
        IdwOracle oracle(s.holes);
        for (const Tin* tin : tins)
            for (const TinVertex* v = tin->vertices.first; v; v = v->next)
                if (!v->locked && distanceToOutline(s.outline, v->x, v->y) < 1e-9) {
                    EXPECT_NEAR(v->z, oracle.at(v->x, v->y), 1e-9) << v->x << ", " << v->y;
                }
        // Each piece owns its vertices, each of them used.
        std::set<std::string> names;
        std::set<const TinVertex*> seen;
        for (const Tin* tin : tins) {
            names.insert(tin->name);
            std::set<const TinVertex*> own;
            int counted = 0;
            for (const TinVertex* v = tin->vertices.first; v; v = v->next, ++counted) {
                own.insert(v);
                EXPECT_TRUE(seen.insert(v).second) << "a vertex in two TINs";
                EXPECT_NE(v->triangles, nullptr) << "a vertex of no triangle";
            }
            EXPECT_EQ(counted, tin->vertices.count);
            for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
                for (const TinVertex* c : t->corners) EXPECT_TRUE(own.count(c)) << tin->name;
        }
        std::set<std::string> expected;
        for (std::size_t k = 1; k <= tins.size(); ++k) expected.insert(tins.size() > 1 ? "surface " + std::to_string(k) : "surface");
        EXPECT_EQ(names, expected);
        // Each TIN is one piece, and no two share an edge: they would be
        // one piece.
        std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> edges;
        for (Tin* tin : tins) {
            EXPECT_FALSE(bhiTinHasSeveralPieces(tin)) << tin->name;
            for (const auto& e : edgesOf(tin)) EXPECT_TRUE(edges.insert(e).second) << tin->name << ": an edge of two TINs";
        }
        EXPECT_TRUE(told().empty()) << told().front().second;
        tearDownRun();
    }
}

TEST_F(Extrapolation, TrimmingWithEveryHoleCarryingDataRemovesNothing) {
    const std::vector<Mpoint3> outline = {{0, 0, 0}, {7, 0, 0}, {7, 7, 0}, {0, 7, 0}};
    const struct {
        const char* what;
        std::vector<Hole> holes;
    } cases[] = {
        {"holes spread out", {{1, 1, true}, {6, 2, true}, {3, 6, true}, {5, 5, true}}},
        {"holes on one line", {{1, 1, true}, {3, 3, true}, {6, 6, true}}},
        {"every hole at one place", {{3, 3, true}, {3, 3, true}, {3, 3, true}}},
    };
    for (const auto& k : cases) {
        std::vector<int> triangleCounts;
        for (int option : {bhTinExtrapolate, bhTinExtrapolateTrimmed}) {
            setUp(k.holes, outline);
            bool failed = true;
            extrapolate(option, 2.0, &failed);
            ASSERT_FALSE(failed) << k.what;
            ASSERT_EQ(allTins().size(), 1u) << k.what;
            triangleCounts.push_back(tnActiveTin->triangles.count);
            tearDownRun();
        }
        EXPECT_GT(triangleCounts[0], 0) << k.what;
        EXPECT_EQ(triangleCounts[0], triangleCounts[1]) << k.what;
    }
}

// Edges cut to a polygon: the crossings are not limited in number, and
// each inside part is kept.
TEST_F(Extrapolation, EdgesAreCutToThePartsInsideThePolygon) {
    // A comb of 30 teeth hanging down from a bar: a level line below the
    // bar crosses it 60 times.
    std::vector<Mpoint3> comb = {{0, 12, 0}, {60, 12, 0}, {60, 10, 0}};
    for (int tooth = 29; tooth >= 0; --tooth) {
        const double x = 2.0 * tooth;
        comb.push_back({x + 1.5, 10, 0});
        comb.push_back({x + 1.5, 0, 0});
        comb.push_back({x + 0.5, 0, 0});
        comb.push_back({x + 0.5, 10, 0});
    }
    comb.push_back({0, 10, 0});
    const std::vector<Mpoint3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<Mpoint3> ell = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}};
    std::vector<std::pair<double, double>> teeth;
    for (int tooth = 0; tooth < 30; ++tooth) teeth.push_back({2.0 * tooth + 0.5, 2.0 * tooth + 1.5});
    struct Case {
        const char* what;
        std::vector<Mpoint3> polygon;
        Mpoint3 a, b;
        std::vector<std::pair<double, double>> pieces;  // x ranges of the parts kept
    };
    const std::vector<Case> cases = {
        {"both ends inside", square, {2, 5, 0}, {8, 5, 0}, {{2, 8}}},
        {"one end outside", square, {2, 5, 0}, {12, 5, 0}, {{2, 10}}},
        {"the other end outside", square, {-3, 5, 0}, {8, 5, 0}, {{0, 8}}},
        {"both outside, through the middle", square, {-3, 5, 0}, {13, 5, 0}, {{0, 10}}},
        {"both outside, missing", square, {-3, 15, 0}, {13, 15, 0}, {}},
        {"through every tooth of a comb", comb, {-1, 5, 0}, {61, 5, 0}, teeth},
        // Met at a corner, the edge is cut there once.
        {"through two corners", square, {-2, 12, 0}, {12, -2, 0}, {{0, 10}}},
        {"in through a corner", square, {-2, 12, 0}, {5, 5, 0}, {{0, 5}}},
        {"touching a corner from outside", square, {-5, 5, 0}, {5, 15, 0}, {}},
        {"along a side", square, {-2, 0, 0}, {12, 0, 0}, {}},
        {"through the inner corner of an L, inside on both sides", ell, {2, 8, 0}, {8, 2, 0}, {{2, 8}}},
        {"out and in again at the inner corner of an L", ell, {2, 6, 0}, {8, 6, 0}, {{2, 5}}},
    };
    for (const Case& k : cases) {
        extrapolationPolygon.points = k.polygon;
        extrapolationPolygon.count = static_cast<int>(k.polygon.size());
        VertexList extra{};
        vrInitTempVertexList(&extra);
        TinVertex* a = nullptr;
        TinVertex* b = nullptr;
        vrNewVertex(&extra, &a);
        vrNewVertex(&extra, &b);
        a->x = k.a.x, a->y = k.a.y, b->x = k.b.x, b->y = k.b.y;
        TinEdge* chain = nullptr;
        egNewEdge(&chain);
        chain->next = nullptr;
        chain->first = a;
        chain->second = b;
        ASSERT_TRUE(bhiTrimEdgesToPolygon(&chain, &extra)) << k.what;
        std::vector<std::pair<double, double>> kept;
        for (const TinEdge* e = chain; e; e = e->next) {
            for (const TinVertex* end : {e->first, e->second}) {
                const double across = (k.b.x - k.a.x) * (end->y - k.a.y) - (k.b.y - k.a.y) * (end->x - k.a.x);
                EXPECT_NEAR(across, 0.0, 1e-9) << k.what << ": a piece off the edge";
            }
            kept.push_back({std::min(e->first->x, e->second->x), std::max(e->first->x, e->second->x)});
        }
        std::sort(kept.begin(), kept.end());
        ASSERT_EQ(kept.size(), k.pieces.size()) << k.what;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_NEAR(kept[i].first, k.pieces[i].first, 1e-12) << k.what;
            EXPECT_NEAR(kept[i].second, k.pieces[i].second, 1e-12) << k.what;
        }
        egFreeEdgeChain(&chain);
        egFreeEdgePool();
        vrFreeVertexList(&extra);
        clearPolygon();
    }
}

// Pieces of a TIN become TINs: named after it, each with vertices of its
// own, also where two pieces touch at a single vertex.
TEST_F(Extrapolation, PiecesBecomeTinsWithVerticesOfTheirOwn) {
    struct Case {
        const char* what;
        const char* name;
        std::vector<std::vector<Mpoint3>> triangles;  // clockwise
        std::set<std::string> names;
    };
    const std::string longName(29, 'x');
    const std::vector<Case> cases = {
        {"one piece", "whole", {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}}, {"whole"}},
        {"a bow tie touching at a vertex",
         "bow",
         {{{0, 0, 0}, {-1, 1, 0}, {-1, -1, 0}}, {{0, 0, 0}, {1, -1, 0}, {1, 1, 0}}},
         {"bow 1", "bow 2"}},
        {"three apart",
         "t",
         {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{5, 0, 0}, {5, 1, 0}, {6, 0, 0}}, {{9, 0, 0}, {9, 1, 0}, {10, 0, 0}}},
         {"t 1", "t 2", "t 3"}},
        {"a name without room",
         longName.c_str(),
         {{{0, 0, 0}, {-1, 1, 0}, {-1, -1, 0}}, {{0, 0, 0}, {1, -1, 0}, {1, 1, 0}}},
         {longName.substr(0, 27) + " 1", longName.substr(0, 27) + " 2"}},
    };
    for (const Case& k : cases) {
        Tin* tin = tnNewTin();
        std::snprintf(tin->name, sizeof tin->name, "%s", k.name);
        tnSetActiveTin(tin);
        std::vector<std::pair<Mpoint3, TinVertex*>> made;
        auto vertexAt = [&](const Mpoint3& p) {
            for (auto& [q, v] : made)
                if (q.x == p.x && q.y == p.y) return v;
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = p.x, v->y = p.y, v->z = 7;
            made.push_back({p, v});
            return v;
        };
        for (const auto& corners : k.triangles) {
            TinTriangle* t = nullptr;
            trNewTriangle(&tin->triangles, &t);
            for (int c = 0; c < 3; ++c) t->corners[c] = vertexAt(corners[static_cast<std::size_t>(c)]);
            trAttachToVertices(t);
        }
        ASSERT_TRUE(bhiSplitTinPieces()) << k.what;
        std::set<std::string> names;
        std::set<const TinVertex*> seen;
        for (const Tin* t = tnFirstTin; t; t = t->next) {
            names.insert(t->name);
            std::set<const TinVertex*> own;
            for (const TinVertex* v = t->vertices.first; v; v = v->next) {
                own.insert(v);
                EXPECT_TRUE(seen.insert(v).second) << k.what;
                EXPECT_EQ(v->z, 7) << k.what;
            }
            for (const TinTriangle* tr = t->triangles.first; tr; tr = tr->next)
                for (const TinVertex* c : tr->corners) {
                    EXPECT_TRUE(own.count(c)) << k.what << ": " << t->name;
                    EXPECT_NE(trGetVertexIndex(tr, c), -1);
                }
            for (const TinVertex* v = t->vertices.first; v; v = v->next)
                for (const TriangleCornerLink* l = v->triangles; l; l = l->next)
                    EXPECT_NE(trGetVertexIndex(l->triangle, v), -1) << k.what << ": a link to a triangle elsewhere";
        }
        EXPECT_EQ(names, k.names) << k.what;
        tnDeleteAllTins();
    }
}

// Runs that cannot finish leave no TIN behind and say why.
TEST_F(Extrapolation, FailedRunsLeaveNoTin) {
    struct Case {
        const char* what;
        std::vector<Hole> holes;
        std::vector<Mpoint3> outline;
        int option;
        std::string message;
    };
    const std::vector<Hole> three = {{1, 1, true}, {6, 2, true}, {3, 6, true}};
    const std::vector<Mpoint3> flat = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    const std::vector<Case> cases = {
        {"two holes", {{1, 1, true}, {2, 3, true}}, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, bhTinExtrapolate,
         "Must have at least three boreholes"},
        {"an outline without area, extrapolating", three, flat, bhTinExtrapolate,
         "The extrapolation polygon could not be triangulated; no TIN was made."},
        {"an outline without area, trimming", three, flat, bhTinExtrapolateTrimmed,
         "The extrapolation polygon could not be triangulated; no TIN was made."},
    };
    for (const Case& k : cases) {
        told().clear();
        setUp(k.holes, k.outline);
        bool failed = false;
        extrapolate(k.option, 1.0, &failed);
        EXPECT_TRUE(failed) << k.what;
        EXPECT_EQ(tnFirstTin, nullptr) << k.what;
        bool said = false;
        for (const auto& [kind, text] : told()) said = said || text == k.message;
        EXPECT_TRUE(said) << k.what;
        tearDownRun();
    }
}

}  // namespace
}  // namespace extrapolation_test
