// 2D natural neighbour interpolation: the weights against stolen Voronoi
// areas computed here by brute force, the clipped Thiessen areas, exactness
// for data values, planes and quadratics, the triangulation left as found,
// extrapolation and its default value, bad input, and degenerate queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "../frame/frame_fixture.h"
#include "foundation/geom2d.h"
#include "foundation/recorder.h"
#include "support/message_log.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/nb2d_internal.h"
#include "data/grid/grid.h"
#include "work/interp/natnb/natnb.h"

namespace {

// ---- Brute force, independent of the code under test --------------------

struct P2 {
    double x, y;
};
using Poly = std::vector<P2>;

// Counter-clockwise from the lower left, so [0] is the minimum corner and [2] the maximum; the
// Thiessen test reads its window that way.
Poly box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Keeps the part of the polygon closer to a than to b.
Poly clipCloser(const Poly& poly, P2 a, P2 b) {
    // A point is equally far from a and b where n.p = c. With a = (0, 0) and b = (2, 0), n is (2,
    // 0) and c is 2, so the sign of 2x - 2 keeps x <= 1.
    const double nx = b.x - a.x, ny = b.y - a.y;
    const double c = 0.5 * (b.x * b.x + b.y * b.y - a.x * a.x - a.y * a.y);
    Poly out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const P2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const double sp = nx * p.x + ny * p.y - c, sq = nx * q.x + ny * q.y - c;
        // A corner exactly on the bisector is kept here, and the crossing below needs strictly
        // opposite signs, so such a corner is not added twice.
        if (sp <= 0) out.push_back(p);
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
            // With the same a and b, an edge from x = 0 to x = 3 has sp = -2 and sq = 4, so t =
            // 1/3 and the cut falls at x = 1.
            const double t = sp / (sp - sq);
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return out;
}

double area(const Poly& p) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const P2 a = p[i], b = p[(i + 1) % p.size()];
        // Corners are taken relative to the first one, which keeps digits when the polygon lies
        // far from the origin. An empty polygon skips the loop and has area zero, and the absolute
        // value makes the direction of travel irrelevant.
        s += (a.x - p[0].x) * (b.y - p[0].y) - (b.x - p[0].x) * (a.y - p[0].y);
    }
    return std::fabs(0.5 * s);
}

// The Voronoi cell of sites[i] among the sites, inside the polygon.
Poly cell(const std::vector<P2>& sites, std::size_t i, Poly within) {
    // Clipping stops once fewer than three corners remain, since nothing with an area is left.
    for (std::size_t j = 0; j < sites.size() && within.size() >= 3; ++j)
        if (j != i) within = clipCloser(within, sites[i], sites[j]);
    return within;
}

// Sibson's coordinates of q: the part of each site's cell that q's new cell takes.
std::vector<double> sibson(const std::vector<P2>& sites, P2 q) {
    // The box closes cells that would otherwise run to infinity. The results are true coordinates
    // only while q's own cell stays clear of it, so queries belong well inside the sites.
    const Poly big = box(-1e4, -1e4, 1e4, 1e4);
    std::vector<P2> all = sites;
    all.push_back(q);
    // q is the last entry of all, so this is the cell q would have after being added.
    const Poly qcell = cell(all, all.size() - 1, big);
    const double total = area(qcell);
    std::vector<double> w;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        // The cell of the site before q arrived, cut to q's cell, is what q takes from it. These
        // pieces tile q's cell, so the weights sum to one.
        const Poly stolen = cell(sites, i, qcell);
        w.push_back(stolen.size() >= 3 ? area(stolen) / total : 0.0);
    }
    return w;
}

// ---- Runs ---------------------------------------------------------------

class NaturalNeighbor2D : public ::testing::Test {
protected:
    // The options are globals shared by every test, so each starts from defaults with method 3 and
    // the teardown resets them again.
    void SetUp() override {
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 3;
        nbOptions = NaturalNeighborOptions{};
    }
    void TearDown() override {
        inOptions2D = Interpolation2DOptions{};
        nbOptions = NaturalNeighborOptions{};
    }

    // Set-up through the frame; the caller evaluates and then ends.
    bool prepare(PointSet& set, int target = 8) {
        // A false result can come from either stage. Tests that expect a failure still call finish
        // afterwards.
        if (!inInitializeInterpolate2D()) return false;
        return inPrepareInterpolate2D(&set.list, &set.triangles, target);
    }
    void finish(PointSet& set) {
        inEndInterpolate2D(&set.triangles, &set.list);
        inFreeInterpolate2D();
    }
    double at(PointSet& set, double x, double y) {
        // The failure flag is dropped; the tests judge an evaluation by its value.
        std::uint8_t failed = 0;
        return inInterpolate2D(x, y, &set.list, &set.triangles, &failed);
    }
};

std::vector<P2> sitesOf(const PointSet& set) {
    std::vector<P2> s;
    // Sites keep the order in which the points were added, so sites[i] and set.inOrder[i] are the
    // same point throughout.
    for (const TinVertex* v : set.inOrder) s.push_back({v->x, v->y});
    return s;
}

void fillRandom(PointSet& set, int n, unsigned seed, const Field2& f, double ox = 0.0, double oy = 0.0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(0.0, 10.0);
    for (int k = 0; k < n; ++k) {
        const double x = pick(random), y = pick(random);
        // The field is evaluated at the local x and y, not at the shifted position, so one seed
        // gives the same layout and the same values at any offset.
        set.add(ox + x, oy + y, f(x, y));
    }
}

std::map<const TinVertex*, double> rawWeights() {
    const NbRawWeight* w = nullptr;
    const int n = nbiLastRawWeights(&w);
    std::map<const TinVertex*, double> out;
    // Entries for the same vertex are added together. The map also loses the order of the list, so
    // the test of bit equality reads the raw list itself.
    for (int i = 0; i < n; ++i) out[w[i].vertex] += w[i].weight;
    return out;
}

TEST_F(NaturalNeighbor2D, RawWeightsAreSibsonCoordinatesInBothModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "insertion" : "Watson");
        nbOptions.weightMode = mode;
        nbOptions.nodalFunction = 0;
        PointSet set;
        fillRandom(set, 40, 7, [](double x, double y) { return x + y; });
        const std::vector<P2> sites = sitesOf(set);
        ASSERT_TRUE(prepare(set));
        std::mt19937 random(11);
        // The middle of the 0 to 10 square, where the query's cell is closed by the sites around
        // it.
        std::uniform_real_distribution<double> pick(3.0, 7.0);
        for (int k = 0; k < 40; ++k) {
            at(set, pick(random), pick(random));
            double qx, qy;
            // Watson mode evaluates at a slightly moved point, so the expected weights must be
            // computed there and not at the requested position.
            nbiLastQueryPoint(&qx, &qy);
            const std::vector<double> expected = sibson(sites, {qx, qy});
            const auto got = rawWeights();
            double sum = 0, sx = 0, sy = 0;
            for (std::size_t i = 0; i < sites.size(); ++i) {
                const TinVertex* v = set.inOrder[i];
                // A site missing from the list was no neighbour of the query and counts as zero;
                // the brute force must agree.
                const double w = got.count(v) ? got.at(v) : 0.0;
                EXPECT_NEAR(w, expected[i], 1e-9) << "site " << i;
                EXPECT_GE(w, -1e-15);
                sum += w;
                sx += w * v->x;
                sy += w * v->y;
            }
            // Only the data points are summed, so weight given to a corner pseudo-point would show
            // up as a shortfall.
            EXPECT_NEAR(sum, 1.0, 1e-12);
            // Sibson's coordinates reproduce position: the weighted mean of the sites is the query
            // itself.
            EXPECT_NEAR(sx, qx, 1e-12 * 10);
            EXPECT_NEAR(sy, qy, 1e-12 * 10);
        }
        finish(set);
    }
}

TEST_F(NaturalNeighbor2D, ThiessenAreasAreTheVoronoiCellsCutToTheWindow) {
    nbOptions.weightMode = 1;
    nbOptions.nodalFunction = 0;
    // The same points at the origin and at map coordinates: the areas must
    // not lose digits to the offset.
    for (const auto& offset : std::vector<std::array<double, 2>>{{0.0, 0.0}, {512345.0, 4187654.0}}) {
        std::map<int, double> byPercent[2];
        for (int p = 0; p < 2; ++p) {
            nbOptions.windowPercent = p == 0 ? 10.0 : 50.0;
            PointSet set;
            // The seed is the same in every pass, so point i is the same site at both offsets and
            // both window sizes, and the areas can be compared by index.
            fillRandom(set, 30, 3, [](double x, double) { return x; }, offset[0], offset[1]);
            std::vector<P2> sites;
            // The brute force works near the origin, with the offset taken off, so its own
            // rounding does not blur the comparison at map coordinates.
            for (const TinVertex* v : set.inOrder) sites.push_back({v->x - offset[0], v->y - offset[1]});
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const P2& s : sites) x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y),
                                      y1 = std::max(y1, s.y);
            // The margin is a share of the span on each side: a span of 10 at 10 percent gains 1
            // at either end, and at 50 percent it gains 5.
            const double f = nbOptions.windowPercent / 100.0;
            const Poly window = box(x0 - (x1 - x0) * f, y0 - (y1 - y0) * f, x1 + (x1 - x0) * f, y1 + (y1 - y0) * f);
            ASSERT_TRUE(prepare(set));
            double sum = 0.0;
            int closed = 0;
            for (std::size_t i = 0; i < sites.size(); ++i) {
                TinVertex* v = set.inOrder[i];
                const double expected = area(cell(sites, i, window));
                const double got = nbiComputeThiessenArea(v);
                EXPECT_NEAR(got, expected, 1e-9 * area(window)) << "site " << i;
                EXPECT_NEAR(nbiNormsThiessonArea(v), expected, 1e-9 * area(window)) << "site " << i;
                // Where the cell is the closed circumcentre polygon, both paths agree.
                const Poly unbounded = cell(sites, i, box(-1e5, -1e5, 1e5, 1e5));
                // Open cells run out to the 1e5 box. The area limit drops the large ones, and the
                // window check below rejects any cell with a corner that far away.
                if (area(unbounded) < 1e4) {
                    bool inside = true;
                    for (const P2& c : unbounded) inside = inside && c.x >= window[0].x && c.x <= window[2].x &&
                                                           c.y >= window[0].y && c.y <= window[2].y;
                    if (inside) {
                        ++closed;
                        // An uncut cell needs no window, so its circumcentre polygon alone must
                        // give the area, to a tolerance relative to the cell rather than the
                        // window.
                        EXPECT_NEAR(nbiClosedThiessenArea(v, v->triangles->triangle), expected, 1e-9 * expected);
                    }
                }
                sum += got;
                byPercent[p][static_cast<int>(i)] = got;
            }
            // Makes sure the closed-cell branch really ran for several sites and did not pass by
            // being skipped.
            EXPECT_GT(closed, 5);
            // The cells tile the window, so a part counted twice or left out shows in the sum even
            // where single cells are within tolerance.
            EXPECT_NEAR(sum, area(window), 1e-9 * area(window));
            finish(set);
        }
        // A wider window grows the cut cells and leaves the others.
        int grown = 0;
        for (const auto& [i, a] : byPercent[0]) {
            EXPECT_GE(byPercent[1][i], a - 1e-9 * a);
            if (byPercent[1][i] > a * (1 + 1e-9)) ++grown;
        }
        // Cells cut by the window must grow and closed inner cells must not, so the count has to
        // lie strictly between 3 and 30.
        EXPECT_GT(grown, 3);
        EXPECT_LT(grown, 30);
    }
}

TEST_F(NaturalNeighbor2D, DataValuesAreReturnedAtDataPoints) {
    for (int mode : {0, 1}) {
        for (int nodal : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(nodal));
            nbOptions.weightMode = mode;
            nbOptions.nodalFunction = nodal;
            PointSet set;
            // The field is neither plane nor quadratic, so the nodal functions cannot fit it
            // exactly, yet each must still pass through its own point.
            fillRandom(set, 25, 5, [](double x, double y) { return std::sin(x) + y * y; });
            ASSERT_TRUE(prepare(set));
            for (TinVertex* v : set.inOrder) {
                const double got = at(set, v->x, v->y);
                // Insertion uses the requested point unmoved and must hand back the stored value
                // itself, hence exact equality. The Watson bound comes to 200 x 12 x 1e-9 =
                // 2.4e-6.
                if (mode == 1) {
                    EXPECT_EQ(got, static_cast<double>(v->value));
                } else {
                    // Watson mode moves the point by its jitter (half the
                    // window times 1e-9); the slope of the data bounds the change.
                    EXPECT_NEAR(got, v->value, 200.0 * 12.0 * 1e-9);
                }
            }
            finish(set);
        }
    }
}

TEST_F(NaturalNeighbor2D, PlanesAndQuadraticsAreReproduced) {
    struct Case {
        // Weight mode, nodal function and source of the fit: these go straight into the options of
        // the same meaning below.
        int mode, nodal, from;
        bool quadratic;
        double lo, hi;  // the square of the targets
    };
    const Case cases[] = {
        {0, 1, 2, false, 0.5, 9.5}, {1, 1, 2, false, 0.5, 9.5}, {0, 1, 1, false, 0.5, 9.5},
        {1, 1, 0, false, 0.5, 9.5}, {0, 2, 2, false, 0.5, 9.5}, {1, 2, 2, false, 0.5, 9.5},
        {1, 1, 2, false, -0.9, 10.9},  // beyond the hull, by insertion outside it
        {0, 2, 2, true, 1.0, 9.0},     {1, 2, 2, true, 1.0, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.nodal) + "/" + std::to_string(c.from) +
                     (c.quadratic ? " quadratic" : " plane"));
        nbOptions.weightMode = c.mode;
        nbOptions.nodalFunction = c.nodal;
        nbOptions.nodalFunctionsFrom = c.from;
        // Matters to the case whose from is 1, which fits each point over its list of closest
        // points.
        nbOptions.closestPoints = 12;
        const Field2 f = c.quadratic ? Field2(quadraticField) : Field2(linearField);
        PointSet set;
        fillLattice2D(set, 60, 9, f);
        // The corners keep the hull at the data square, so the targets lie inside it.
        for (double x : {0.0, 10.0})
            for (double y : {0.0, 10.0}) {
                bool present = false;
                for (TinVertex* v : set.inOrder) present = present || (v->x == x && v->y == y);
                // The corner is added only when the lattice lacks it, because a duplicate point
                // makes the set-up fail.
                if (!present) set.add(x, y, f(x, y));
            }
        ASSERT_TRUE(prepare(set));
        if (!c.quadratic && c.nodal == 1)
            for (TinVertex* v : set.inOrder) {
                // The plane rises by 2 per unit of x and 3 per unit of y; a least-squares fit over
                // any points not on one line must recover that.
                EXPECT_NEAR(inGradX(v), 2.0, 1e-10);
                EXPECT_NEAR(inGradY(v), 3.0, 1e-10);
            }
        std::mt19937 random(17);
        std::uniform_real_distribution<double> pick(c.lo, c.hi);
        for (int k = 0; k < 200; ++k) {
            const double x = pick(random), y = pick(random);
            double got = at(set, x, y);
            double qx = x, qy = y;
            // Watson mode answers for the moved point, so the field is evaluated there. Comparing
            // at the requested point would add the jitter times the slope to the error, which
            // 1e-10 need not allow.
            if (c.mode == 0) nbiLastQueryPoint(&qx, &qy);
            EXPECT_NEAR(got, f(qx, qy), 1e-10 * std::max(1.0, std::fabs(f(qx, qy)))) << x << " " << y;
        }
        finish(set);
    }
}

TEST_F(NaturalNeighbor2D, SmoothingRenormalisesTheCubic) {
    const double w[3] = {0.5, 0.25, 0.25};
    for (int i = 0; i < 3; ++i) {
        // A single value of one among zeros makes the mean equal to the normalised weight of that
        // entry.
        double values[3] = {0, 0, 0};
        values[i] = 1.0;
        // The cubic 3w^2 - 2w^3 leaves 0.5 at 1/2 and takes 0.25 to 5/32. The three sum to 13/16,
        // so dividing gives 8/13 for the first and 5/26 for each of the others.
        const double expected = i == 0 ? 8.0 / 13.0 : 5.0 / 26.0;
        EXPECT_NEAR(nbiSmoothedMean(w, values, 3), expected, 1e-15);
    }
    EXPECT_DOUBLE_EQ(nbSmoothWeight(0.25), 5.0 / 32.0);
    // Weights a hair outside [0, 1] from rounding do not flip sign.
    const double rounded[2] = {-1e-17, 1.0 + 1e-16};
    // The cubic of -1e-17 is about 3e-34, so the value 100 contributes nothing that a double near
    // 1 can show.
    const double values[2] = {100.0, 1.0};
    EXPECT_DOUBLE_EQ(nbiSmoothedMean(rounded, values, 2), 1.0);
}

// The triangulation as sets: triangles by their corners (from the lowest
// address on), and each vertex's incident triangles.
using Shape = std::pair<std::set<std::array<const void*, 3>>, std::map<const void*, std::multiset<const void*>>>;

Shape shapeOf(const PointSet& set) {
    Shape s;
    for (const TinTriangle* t = set.triangles.first; t; t = t->next) {
        // Rotating the lowest address to the front makes the stored corners independent of where
        // the triangle starts, while their cyclic order is kept, so a triangle turned over still
        // counts as different.
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (t->corners[i] < t->corners[k]) k = i;
        s.first.insert({t->corners[k], t->corners[(k + 1) % 3], t->corners[(k + 2) % 3]});
    }
    // A multiset ignores the order of the chain but does notice a link that is doubled or lost.
    // The order itself is checked by the in-place insertion test.
    for (const TinVertex* v = set.list.first; v; v = v->next)
        for (const TriangleCornerLink* l = v->triangles; l; l = l->next) s.second[v].insert(l->triangle);
    return s;
}

// Targets anywhere the program may ask for them: inside the window, which
// holds every target, beyond the data's hull too. A target past the window
// is no case of the program's (its window is made around the targets): the
// Watson coordinates stop there with a message, which a frame left up by an
// earlier test of the process would show as a box nobody answers.
TEST_F(NaturalNeighbor2D, EvaluationsLeaveTheTriangulationAsTheyFoundIt) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        nbOptions.weightMode = mode;
        zuvtest::MessageLog messages;
        PointSet set;
        fillRandom(set, 50, 21, [](double x, double y) { return x * y; });
        ASSERT_TRUE(prepare(set));
        // Taken after the set-up, so the corner pseudo-points and their triangles belong to the
        // state that evaluations must leave alone.
        const Shape before = shapeOf(set);
        const int count = set.triangles.count;
        std::mt19937 random(2);
        // The window is computed by prepare, so these ranges can only be formed after it.
        std::uniform_real_distribution<double> pickX(nbWindow.xmin, nbWindow.xmax), pickY(nbWindow.ymin, nbWindow.ymax);
        int beyondHull = 0;
        for (int k = 0; k < 300; ++k) {
            const double x = pickX(random), y = pickY(random);
            beyondHull += x < 0.0 || x > 10.0 || y < 0.0 || y > 10.0;
            EXPECT_TRUE(std::isfinite(at(set, x, y)));
        }
        // Confirms that the random targets did include some beyond the data; otherwise the harder
        // half of the test would be missing.
        EXPECT_GT(beyondHull, 0);
        EXPECT_EQ(set.triangles.count, count);
        // The shape holds addresses, so the same triangle records must still be linked at each
        // vertex. An equal count alone would not reveal swapped edges.
        EXPECT_EQ(shapeOf(set), before);
        EXPECT_TRUE(messages.empty()) << messages.texts().front();
        finish(set);
    }
}

TEST_F(NaturalNeighbor2D, OutsideTheHullWithoutExtrapolationGivesTheDefault) {
    for (int mode : {0, 1}) {
        nbOptions.weightMode = mode;
        nbOptions.extrapolate = 0;
        inOptions2D.defaultExtrapolationValue = -99.0;
        PointSet set;
        fillLattice2D(set, 30, 4, linearField);
        ASSERT_TRUE(prepare(set));
        EXPECT_EQ(at(set, -3.0, 5.0), -99.0);
        EXPECT_EQ(at(set, 5.0, 20.0), -99.0);
        // Comparisons with a NaN come out false, so a plain range check can let it through; it
        // must still end in the default.
        EXPECT_EQ(at(set, std::nan(""), 5.0), -99.0);
        // Guards against the default being returned everywhere, which the checks above would
        // accept.
        EXPECT_NE(at(set, 5.0, 5.0), -99.0);
        finish(set);
    }
}

TEST_F(NaturalNeighbor2D, InsertionBeyondTheWindowGivesTheDefault) {
    nbOptions.weightMode = 1;
    inOptions2D.defaultExtrapolationValue = -7.0;
    PointSet set;
    fillLattice2D(set, 30, 4, linearField);
    ASSERT_TRUE(prepare(set));
    // Extrapolation is not switched off here, yet x = 50 lies far past the window around the data,
    // where insertion has no triangle to work in.
    EXPECT_EQ(at(set, 50.0, 5.0), -7.0);
    EXPECT_EQ(at(set, -30.0, -30.0), -7.0);
    finish(set);
}

TEST_F(NaturalNeighbor2D, WatsonBeyondTheWindowWarnsOncePerRunAndStaysFinite) {
    MessageRecorder recorder;
    PointSet set;
    fillLattice2D(set, 30, 4, linearField);
    ASSERT_TRUE(prepare(set));
    // Three of the four targets lie beyond the window. The inside one comes before the last, so a
    // return to the window must not bring the warning back.
    for (double x : {-50.0, 60.0, 5.0, 100.0}) {
        const double v = at(set, x, 5.0);
        EXPECT_TRUE(std::isfinite(v));
        // Gradient planes carry the plane out exactly.
        EXPECT_NEAR(v, linearField(x, 5.0), 1e-6 * std::fabs(linearField(x, 5.0)));
    }
    // One message for three offending targets; the next set-up begins a new run.
    EXPECT_EQ(recorder.messages().size(), 1u);
    finish(set);
}

TEST_F(NaturalNeighbor2D, JitterRepeatsFromSetUpToSetUp) {
    std::vector<double> runs[2];
    for (auto& values : runs) {
        PointSet set;
        fillRandom(set, 40, 8, [](double x, double y) { return std::cos(x) * y; });
        ASSERT_TRUE(prepare(set));
        // The targets run diagonally from (0, 10) to (8.33, 0.69), and each takes its place in the
        // jitter sequence.
        for (int k = 0; k < 50; ++k) values.push_back(at(set, 0.17 * k, 10.0 - 0.19 * k));
        finish(set);
    }
    // Exact equality of doubles: the jitter must restart at each set-up and must not depend on
    // earlier evaluations.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(NaturalNeighbor2D, KeptJitterNeverCarriesAHullPointOutOfTheHull) {
    // A run with corner pseudo-points over larger data leaves its jitter
    // amplitudes; a later run without them must neither move its points by
    // more than its own window allows nor carry hull points out of the hull.
    PointSet first;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) first.add(i * 1e5, j * 1e5, i - j);
    ASSERT_TRUE(prepare(first));
    finish(first);
    // Without an amplitude left over from the first run, the second half would prove nothing.
    ASSERT_GT(nbJitterX, 0.0);
    nbOptions.extrapolate = 0;
    inOptions2D.defaultExtrapolationValue = -99.0;
    PointSet set;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) set.add(i, j, 1.0 + i + j);
    ASSERT_TRUE(prepare(set));
    // Repeated rounds meet different jitter, and a hull point carried outside would return -99.
    // The first set spans 4e5, so half of that times 1e-9 is 2e-4, far over the tolerance; the
    // second spans only 4, giving about 2e-9.
    for (int k = 0; k < 3; ++k)
        for (TinVertex* v : set.inOrder) EXPECT_NEAR(at(set, v->x, v->y), v->value, 1e-7) << v->x << " " << v->y;
    finish(set);
}

TEST_F(NaturalNeighbor2D, WithoutAMarginTheCornersMayBeDataPoints) {
    nbOptions.windowPercent = 0.0;
    // The value is compared with i + j: -1 matches no lattice point and keeps all 25, while 0
    // matches only (0, 0) and leaves 24.
    for (int missing : {-1, 0}) {
        SCOPED_TRACE(missing);
        // A lattice has points on all four corners of its box; without the
        // lower-left one the box corner needs its pseudo-point after all.
        PointSet set;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                if (i + j != missing) set.add(i, j, linearField(i, j));
        ASSERT_TRUE(prepare(set));
        EXPECT_EQ(set.list.count, 25);  // 25 points, or 24 and the one corner they lack
        // Quarters are exact in binary, so the loop reaches 4.0 itself and the targets fall
        // exactly on corners, edges and lattice points.
        for (double x = 0.0; x <= 4.0; x += 0.25)
            for (double y = 0.0; y <= 4.0; y += 0.25) {
                const double v = at(set, x, y);
                EXPECT_NEAR(v, linearField(x, y), 1e-6) << x << " " << y;
            }
        finish(set);
    }
}

TEST_F(NaturalNeighbor2D, ConstantNodalFunctionsFitNothing) {
    nbOptions.nodalFunction = 0;
    PointSet set;
    fillRandom(set, 150, 2, [](double x, double) { return x; });
    // A marker written before the set-up: if it survives, no gradient was fitted or cleared.
    for (TinVertex* v : set.inOrder) inGradX(v) = 1234.0;
    MessageRecorder recorder;
    ASSERT_TRUE(prepare(set));
    for (TinVertex* v : set.inOrder) EXPECT_EQ(inGradX(v), 1234.0);
    EXPECT_TRUE(recorder.silent());
    finish(set);
}

TEST_F(NaturalNeighbor2D, BadInputIsRefusedWithItsMessage) {
    struct Case {
        std::vector<std::array<double, 2>> points;
        int nodal, from, closest;
        int kind;
        const char* message;
    };
    // Around (2, 0) the other points on the x axis are at most 2 away while (2, 9) and (2, -9) are
    // 9 away. A short list of closest points therefore sees a single line, from which neither a
    // gradient nor a quadratic can be determined.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 1}}, 1, 2, 64, mkInformation, "Please remove duplicate vertices."},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 2, 64, mkStop, "Cannot triangulate: all the vertices lie on one line."},
        // The two nearest neighbours of (2, 0) lie on its line.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 9}, {2, -9}}, 1, 1, 3, mkStop,
         "Failed computing gradients!  Try increasing number of closest neighbors in Natural Neighbor options."},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 9}, {2, -9}}, 2, 1, 4, mkStop,
         "Failed computing quadratics!  Try increasing number of closest neighbors in Natural Neighbor options."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        nbOptions.nodalFunction = c.nodal;
        nbOptions.nodalFunctionsFrom = c.from;
        nbOptions.closestPoints = c.closest;
        MessageRecorder recorder;
        PointSet set;
        for (const auto& p : c.points) set.add(p[0], p[1], p[0] + p[1]);
        EXPECT_FALSE(prepare(set));
        EXPECT_TRUE(recorder.said(c.kind, c.message)) << (recorder.silent() ? "" : recorder.texts()[0]);
        // Ending is required after a refused set-up too; the count that follows shows that no
        // pseudo-point stays behind in the caller's list.
        finish(set);
        EXPECT_EQ(set.list.count, static_cast<int>(c.points.size()));
    }
}

TEST_F(NaturalNeighbor2D, DegenerateQueriesOnALatticeStayWithinTheData) {
    // Every four neighbours of a lattice are cocircular, and the targets hit
    // vertices, edges and the hull exactly: constant nodal functions must
    // give a convex combination everywhere, fitted ones finite values.
    for (int mode : {0, 1}) {
        for (int extrapolate : {0, 1}) {
            for (int nodal : {0, 1, 2}) {
                SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(extrapolate) + "/" + std::to_string(nodal));
                nbOptions.weightMode = mode;
                nbOptions.nodalFunction = nodal;
                nbOptions.extrapolate = static_cast<std::uint8_t>(extrapolate);
                PointSet set;
                double lo = 1e9, hi = -1e9;
                for (int i = 0; i <= 5; ++i)
                    for (int j = 0; j <= 5; ++j) {
                        const double v = std::sin(i * 1.3) + j;
                        set.add(i, j, v);
                        // The points hold their values as floats, so the bounds are taken from the
                        // rounded values; the unrounded ones could lie just inside them.
                        lo = std::min(lo, static_cast<double>(static_cast<float>(v)));
                        hi = std::max(hi, static_cast<double>(static_cast<float>(v)));
                    }
                ASSERT_TRUE(prepare(set));
                for (int i = 0; i <= 50; ++i)
                    for (int j = 0; j <= 50; ++j) {
                        // Every tenth step falls on a lattice line, so the targets include
                        // vertices, points on edges and the hull itself.
                        const double x = i * 0.1, y = j * 0.1;
                        const double v = at(set, x, y);
                        ASSERT_TRUE(std::isfinite(v)) << x << " " << y;
                        // Fitted planes and quadratics may rightly rise above or fall below the
                        // data, so only constant nodal functions are held to its range.
                        if (nodal != 0) continue;
                        EXPECT_GE(v, lo - 1e-9) << x << " " << y;
                        EXPECT_LE(v, hi + 1e-9) << x << " " << y;
                    }
                if (mode == 0 && !extrapolate && nodal == 0) {
                    // Without a window around it, a point on a hull edge takes
                    // the edge's value, between its two ends.
                    const double edge = at(set, 2.5, 0.0);
                    // The ends are the lattice points (2, 0) and (3, 0), whose j adds nothing: sin
                    // 2.6 = 0.5155 and sin 3.9 = -0.6878, so the middle of the edge is about
                    // -0.0861.
                    const double a = static_cast<float>(std::sin(2 * 1.3)), b = static_cast<float>(std::sin(3 * 1.3));
                    EXPECT_NEAR(edge, 0.5 * (a + b), 1e-6);
                }
                finish(set);
            }
        }
    }
}

}  // namespace

namespace {

TEST(NaturalNeighborShared, ARotatedGridTargetSpansItsWorldCorners) {
    // The grid header is global and is about to point at arrays local to this test, so it must be
    // put back before they go out of scope.
    const GridHeader saved = gd3DGrid;
    double xs[3] = {0, 5, 10}, ys[2] = {0, 10}, zs[2] = {0, 3};
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    // The counts are cells, one fewer than the coordinates: three x values make two columns.
    gd3DGrid.countX = 2, gd3DGrid.countY = 1, gd3DGrid.countZ = 1;
    gd3DGrid.coordX = xs, gd3DGrid.coordY = ys, gd3DGrid.coordZ = zs;
    gd3DGrid.originX = 100, gd3DGrid.originY = 0, gd3DGrid.originZ = -1;
    gd3DGrid.angle = 90.0;
    double b[6];
    // The local corner (10, 10, 3) turns to (-10, 10) and, with the origin added, lands at (90,
    // 10, 2). The local origin lands at (100, 0, -1), so the box is 90 to 100, 0 to 10 and -1 to
    // 2.
    nbiGetTargetExtents(10, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    // A quarter turn about the origin puts the grid's x along world y.
    const double expected[6] = {90, 0, -1, 100, 10, 2};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-7) << i;
    gd3DGrid = saved;
    // The scatter points themselves add nothing.
    nbiGetTargetExtents(8, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    // The minimum stays huge and the maximum hugely negative, so the first real extent merged in
    // replaces both. It also shows that the results of the previous call were overwritten.
    EXPECT_EQ(b[0], 1e37);
    EXPECT_EQ(b[3], -1e37);
}

TEST(NaturalNeighborShared, VisitStampsStopAtTheirLimit) {
    MessageRecorder recorder;
    const std::int32_t saved = nbVertexFlagCounter;
    // One below the largest 32-bit signed value. The first call reaches 2147483647; the second has
    // nowhere to go and must stay there with a stop message instead of overflowing.
    nbVertexFlagCounter = 2147483646;
    EXPECT_EQ(nbNextVertexFlag(), 2147483647);
    EXPECT_EQ(nbNextVertexFlag(), 2147483647);
    EXPECT_TRUE(recorder.said(mkStop, "Error in nbNextVertexFlag"));
    // The counter is shared by the whole process; left at its limit, it would make later tests
    // report the same error.
    nbVertexFlagCounter = saved;
    const std::int32_t savedVisited = nbVertexVisitedFlagCounter;
    EXPECT_EQ(nbiNextVertexVisitedFlag(), savedVisited + 1);
    nbVertexVisitedFlagCounter = savedVisited;
}

}  // namespace

namespace {

// The set-up and the evaluations work with a tolerance of their own and
// give the scene's back on every way out, failures included.
TEST_F(NaturalNeighbor2D, TheGlobalToleranceIsLeftAsItWas) {
    struct Case {
        const char* name;
        bool collinear;
    };
    // The first case leaves through the normal path and the second through the failing one, since
    // each has to restore the tolerance on its own way out.
    for (const Case c : {Case{"scattered points", false}, Case{"points on one line (the set-up fails)", true}}) {
        SCOPED_TRACE(c.name);
        // Differs from the 1e-9 set at the end, so code that puts back a fixed value instead of
        // the one it found would be caught.
        gmTolerance = 0.125;
        PointSet set;
        if (c.collinear)
            for (int i = 0; i < 12; ++i) set.add(i, 2.0 * i, i);
        else
            fillRandom(set, 40, 5, linearField);
        // Takes up the stop message that the collinear points cause.
        MessageRecorder messages;
        const bool prepared = prepare(set);
        EXPECT_EQ(prepared, !c.collinear);
        EXPECT_EQ(gmTolerance, 0.125);
        if (prepared) {
            at(set, 5.0, 5.0);
            EXPECT_EQ(gmTolerance, 0.125);
        }
        finish(set);
        EXPECT_EQ(gmTolerance, 0.125);
    }
    // The fixture does not look after gmTolerance, so the test sets it for those that follow.
    gmTolerance = 1e-9;
}

}  // namespace

namespace {

// Insertion mode worked out on the triangulation as it stands gives what
// the temporary triangles give, to the bit: every value, every raw weight in
// its order, and the order of every vertex's triangle chain left behind
// (which later cells are summed in). The targets run row by row from beyond
// the window over the hull to the inside, and then hit every data point and
// the middle of every triangle edge.
struct InsertionRun {
    // Bit patterns instead of doubles: even zeros of opposite sign count as different, and equal
    // NaNs would compare equal.
    std::vector<std::uint64_t> values;
    std::vector<std::vector<std::pair<int, std::uint64_t>>> raw;
    // Triangles are written as vertex indices, because the two runs build separate sets and their
    // addresses cannot be compared.
    std::vector<std::vector<std::array<int, 3>>> chains;
    long inPlace = 0;
};

TEST_F(NaturalNeighbor2D, InsertionInPlaceGivesTheTemporaryTrianglesValuesToTheBit) {
    struct Case {
        const char* name;
        int nodal;
        int extrapolate;
        double ox, oy, lo, hi;
        std::function<void(PointSet&)> fill;
    };
    const Field2 field = [](double x, double y) { return x * y + std::sin(x); };
    const Case cases[] = {
        {"uniform, gradients", 1, 1, 0, 0, 0, 10, [&](PointSet& s) { fillRandom(s, 300, 5, field); }},
        {"map coordinates", 1, 1, 512345.25, 4123456.5, 0, 10,
         [&](PointSet& s) { fillRandom(s, 300, 6, field, 512345.25, 4123456.5); }},
        {"uniform, no extrapolation", 0, 0, 0, 0, 0, 10, [&](PointSet& s) { fillRandom(s, 200, 8, field); }},
        {"eighth lattice, quadratics", 2, 1, 0, 0, 0, 10,
         [](PointSet& s) { fillLattice2D(s, 200, 3, quadraticField); }},
        {"square lattice (cocircular)", 0, 1, 0, 0, 0, 7,
         [](PointSet& s) {
             for (int i = 0; i <= 7; ++i)
                 for (int j = 0; j <= 7; ++j) s.add(i, j, std::sin(i * 1.3) + j);
         }},
        {"two clusters and a sparse ring", 1, 1, 0, 0, 0, 10,
         [](PointSet& s) {
             // The generator is seeded inside the fill, so both runs receive identical points.
             std::mt19937 random(4);
             std::normal_distribution<double> near(0.0, 0.3);
             for (int k = 0; k < 60; ++k) s.add(3 + near(random), 3 + near(random), k % 7);
             for (int k = 0; k < 60; ++k) s.add(7 + near(random), 6 + near(random), k % 5);
             // 24 steps of 0.2618 make one full turn, giving a ring of radius 5 about (5, 5) with
             // wide gaps to the clusters.
             for (int k = 0; k < 24; ++k) s.add(5 + 5 * std::cos(k * 0.2618), 5 + 5 * std::sin(k * 0.2618), k);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run rebuilds options, points and triangulation from scratch, so the in-place switch
        // is the only difference between them.
        auto run = [&](bool inPlace) {
            InsertionRun out;
            nbOptions = NaturalNeighborOptions{};
            nbOptions.weightMode = 1;
            nbOptions.nodalFunction = c.nodal;
            nbOptions.extrapolate = static_cast<std::uint8_t>(c.extrapolate);
            PointSet set;
            c.fill(set);
            std::map<const TinVertex*, int> index;
            for (std::size_t i = 0; i < set.inOrder.size(); ++i) index[set.inOrder[i]] = static_cast<int>(i);
            nbiSetInsertionInPlace(inPlace);
            if (!prepare(set)) {
                ADD_FAILURE() << "set-up failed";
                // The switch outlives this test, so the early way out has to turn it on again just
                // as the normal end does.
                nbiSetInsertionInPlace(true);
                return out;
            }
            std::vector<std::pair<double, double>> targets;
            const double span = c.hi - c.lo;
            // A grid of 41 by 41 targets reaching 15 percent past the range on each side: for 0 to
            // 10 it runs from -1.5 to 11.5 in steps of 0.325.
            for (int j = 0; j <= 40; ++j)
                for (int i = 0; i <= 40; ++i)
                    targets.push_back({c.ox + c.lo - 0.15 * span + i * 1.3 * span / 40,
                                       c.oy + c.lo - 0.15 * span + j * 1.3 * span / 40});
            for (const TinVertex* v : set.inOrder) targets.push_back({v->x, v->y});
            // The whole target list is built before the first evaluation, so later changes to
            // chain order cannot affect which targets are asked or when. An edge shared by two
            // triangles gives its midpoint twice.
            for (const TinTriangle* t = set.triangles.first; t; t = t->next)
                for (int k = 0; k < 3; ++k) {
                    const TinVertex* a = t->corners[k];
                    const TinVertex* b = t->corners[(k + 1) % 3];
                    targets.push_back({0.5 * (a->x + b->x), 0.5 * (a->y + b->y)});
                }
            for (const auto& p : targets) {
                out.values.push_back(std::bit_cast<std::uint64_t>(at(set, p.first, p.second)));
                // The raw weights belong to the latest evaluation, so they are copied before the
                // next target is asked.
                const NbRawWeight* w = nullptr;
                const int n = nbiLastRawWeights(&w);
                std::vector<std::pair<int, std::uint64_t>> raw;
                for (int i = 0; i < n; ++i) raw.push_back({index.at(w[i].vertex), std::bit_cast<std::uint64_t>(w[i].weight)});
                out.raw.push_back(raw);
            }
            // The chains and the in-place count must be read before finish takes the set-up down.
            for (const TinVertex* v : set.inOrder) {
                std::vector<std::array<int, 3>> chain;
                for (const TriangleCornerLink* l = v->triangles; l; l = l->next) {
                    const TinTriangle* t = l->triangle;
                    chain.push_back({index.at(t->corners[0]), index.at(t->corners[1]), index.at(t->corners[2])});
                }
                out.chains.push_back(chain);
            }
            out.inPlace = nbiInsertionsInPlace();
            finish(set);
            nbiSetInsertionInPlace(true);
            return out;
        };
        const InsertionRun temporary = run(false);
        const InsertionRun inPlace = run(true);
        // Shows that the switch works; otherwise the test could compare the in-place way with
        // itself.
        EXPECT_EQ(temporary.inPlace, 0);
        // Most targets lie well inside, where the in-place way applies.
        EXPECT_GT(inPlace.inPlace, static_cast<long>(inPlace.values.size() / 4));
        // Fatal on purpose, since the loop below indexes both runs by the same target number.
        ASSERT_EQ(inPlace.values.size(), temporary.values.size());
        for (std::size_t i = 0; i < inPlace.values.size(); ++i) {
            EXPECT_EQ(inPlace.values[i], temporary.values[i]) << "target " << i;
            EXPECT_EQ(inPlace.raw[i], temporary.raw[i]) << "target " << i;
        }
        // Cell sums follow chain order and rounding depends on the order of addition, so a
        // reordered chain could change the last bits of later results.
        EXPECT_EQ(inPlace.chains, temporary.chains);
    }
}

}  // namespace
