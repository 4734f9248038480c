// The jackknife against the plain leave-one-out: for every active point a
// fresh interpolation over the other active points, evaluated at its place.
#include <random>

#include <cmath>
#include "scatter_fixture.h"
#include "data/common/module_codes.h"

namespace {

using JackknifeLeaveOneOut = ScatterTest;

// Each layout is run with each option set, 5 x 7 = 35 runs. With inactiveEvery = 7 and 45 points,
// k = 3, 10, 17, 24, 31 and 38 are switched off, which leaves 39 active. With 260 points and 11,
// 24 are off and 236 active, so that layout is still past 200 once the inactive ones are gone.
struct Layout {
    const char* name;
    int count;
    bool lattice;  // points on a square lattice: equal distances everywhere
    int inactiveEvery;  // 0: all active
};

struct Options {
    const char* name;
    int method;
    int nodal;
    int nodalLocal;
    int weightsLocal;
    int nodalPoints;
    int weightsPoints;
    bool truncate;
};

// Both sides are computed by the program: the jackknife in one call for the whole set, the
// expected value by one direct2D call per active point and time step. The test therefore holds the
// two equal, and says nothing about the interpolated values being good ones.
TEST_F(JackknifeLeaveOneOut, EqualsAFreshInterpolationPerPoint) {
    const Layout layouts[] = {
        {"random 60", 60, false, 0},
        {"random 24", 24, false, 0},
        {"random 45, every 7th inactive", 45, false, 7},
        {"lattice 7 x 7", 49, true, 0},
        // Past 200 points the triangulation fills an enclosing triangle.
        {"random 260, every 11th inactive", 260, false, 11},
    };
    const Options options[] = {
        {"default", 1, 1, 1, 1, 16, 16, false},
        {"constant nodal", 1, 0, 1, 1, 16, 16, false},
        {"quadratic nodal", 1, 2, 1, 1, 16, 16, false},
        {"global searches, few points", 1, 1, 0, 0, 6, 5, false},
        {"truncated", 1, 1, 1, 1, 16, 16, true},
        {"linear", 0, 1, 1, 1, 16, 16, false},
        {"clough-tocher", 2, 1, 1, 1, 16, 16, false},
    };
    for (const Layout& layout : layouts) {
        for (const Options& o : options) {
            SCOPED_TRACE(std::string(layout.name) + ", " + o.name);
            // The framework calls SetUp once per test, not once per combination, so the fixture is
            // rebuilt by hand. TearDown goes first because a SetUp has already run; this order
            // keeps the calls paired, up to the framework's own last TearDown. Without it the
            // points and data sets of one run would still be there in the next.
            TearDown();
            SetUp();
            // Seeded anew in each run, so all option sets see the same coordinates for a given
            // layout, and a failure comes back with the same points.
            std::mt19937_64 random(7);
            std::uniform_real_distribution<double> u(0.0, 100.0);
            std::vector<TinVertex*> points;
            std::vector<float> first, second;
            std::vector<std::uint8_t> flags;
            for (int k = 0; k < layout.count; ++k) {
                // Seven points to a row by integer division: k = 8 gives x = (8 % 7) * 10 = 10 and
                // y = (8 / 7) * 10 = 10.
                const double x = layout.lattice ? (k % 7) * 10.0 : u(random);
                const double y = layout.lattice ? (k / 7) * 10.0 : u(random);
                points.push_back(addPoint(x, y));
                // The two fields differ in shape, so results stored under the wrong time step show
                // up as wrong values. The k % 5 term makes the second one jump between neighbours.
                first.push_back(static_cast<float>(0.3 * x - 0.02 * y * y + std::sin(x * 0.1) * 5.0));
                second.push_back(static_cast<float>(x * y * 0.01 + (k % 5)));
                // An all-active layout leaves flags empty, which hands addDataSet no activity at
                // all rather than a row of ones.
                if (layout.inactiveEvery) flags.push_back(k % layout.inactiveEvery == 3 ? 0 : 1);
            }
            addDataSet("head", {{1.0, first, flags}, {2.0, second, flags}});
            inOptions2D.method = o.method;
            inOptions2D.idwNodalFunction = o.nodal;
            inOptions2D.nodalSearchLocal = o.nodalLocal;
            inOptions2D.weightsSearchLocal = o.weightsLocal;
            inOptions2D.nodalNumberOfPoints = o.nodalPoints;
            inOptions2D.weightsNumberOfPoints = o.weightsPoints;
            // A left-out corner of the hull can lie outside the triangles of the remaining points;
            // such places are compared as well, and both sides must come to the same value there.
            inOptions2D.defaultExtrapolationValue = -3.0;
            inOptions2D.truncate = o.truncate ? 1 : 0;
            // The first field goes well past these bounds: at x = 0, y = 100 it is -0.02 * 10000 =
            // -200. The truncated run therefore has something to cut.
            inOptions2D.truncateMin = -10.0;
            inOptions2D.truncateMax = 20.0;
            interpolateAllTimeSteps2D = 1;
            interpolatedDataSetName = "head_all";
            scJackknife(true);
            DataSet* made = set_.vertices.scalarDataSets.active;
            ASSERT_NE(made, nullptr);
            ASSERT_EQ(made->name, "head_all");
            ASSERT_EQ(made->numTimeSteps, 2);

            // The steps are walked side by side with the fields, so the new data set must hold
            // them in the order they were added: time 1 with first, time 2 with second.
            const DataSetTimeStep* step = made->timeSteps;
            for (const std::vector<float>* values : {&first, &second}) {
                ASSERT_NE(step, nullptr);
                std::vector<std::uint8_t> madeFlags;
                const std::vector<float> got = valuesOf(made, step, layout.count, &madeFlags);
                ASSERT_EQ(got.size(), static_cast<std::size_t>(layout.count));
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const TinVertex* p = points[i];
                    // The flag is read after the jackknife has finished. As both steps were given
                    // the same flags, one state of the points serves for both.
                    if (!p->active) {
                        ASSERT_FALSE(madeFlags.empty());
                        EXPECT_EQ(madeFlags[static_cast<std::size_t>(p->id - 1)], 0);
                        continue;
                    }
                    // The other active points in the set's order, as the
                    // copy without p holds them.
                    std::vector<std::array<double, 3>> others;
                    // Values are looked up by id - 1, since ids run from 1 in the order the points
                    // were added and the fields were filled in that order. The list itself may be
                    // linked in another order, so a running counter would pair points with wrong
                    // values.
                    for (const TinVertex* v = set_.vertices.first; v; v = v->next)
                        if (v != p && v->active)
                            others.push_back({v->x, v->y, (*values)[static_cast<std::size_t>(v->id - 1)]});
                    const std::vector<float> expected = direct2D(others, {{p->x, p->y}});
                    ASSERT_EQ(expected.size(), 1u);
                    // Equal to within 4 units in the last place of a float, not bit for bit.
                    EXPECT_FLOAT_EQ(got[static_cast<std::size_t>(p->id - 1)], expected[0]) << "point " << p->id;
                }
                step = step->next;
            }
        }
    }
}

// In 3D the points are left out with their z scaled, as the drivers scale
// them; constant and gradient nodal functions over every point or a subset.
TEST_F(JackknifeLeaveOneOut, ThreeDimensionalEqualsAFreshInterpolationPerPoint) {
    struct Case {
        const char* name;
        int nodal;
        int weights;
    };
    for (const Case& c : {Case{"gradient, subset", 1, 0}, Case{"constant, all points", 0, 1}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ModuleCode = 11;
        // The fixture's set becomes the only entry of the 3D list and the 2D list is emptied, so
        // the run below can find its points in 3D only.
        sc2DScatterSets = ScatterSetList{};
        sc3DScatterSets = ScatterSetList{&set_, &set_, 1};
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> u(0.0, 50.0);
        std::vector<TinVertex*> points;
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        for (int k = 0; k < 30; ++k) {
            // z covers 0 to 5 while x and y cover 0 to 50. Scaled by 10, all three have the same
            // extent, so a forgotten scale changes the distances a good deal.
            const double x = u(random), y = u(random), z = u(random) * 0.1;
            points.push_back(addPoint(x, y, z));
            values.push_back(static_cast<float>(x - 0.5 * y + 4.0 * z + std::cos(y * 0.2)));
            flags.push_back(k == 4 ? 0 : 1);
        }
        addDataSet("conc", {{0.0, values, flags}});
        inOptions3D.method = 0;
        inOptions3D.idwNodalFunction = c.nodal;
        inOptions3D.weightsComputation = c.weights;
        inOptions3D.nodalNumberOfPoints = 12;
        inOptions3D.weightsNumberOfPoints = 10;
        // This 10 must agree with the factor written out where the expected points are built
        // further down.
        inOptions3D.zScale = inOptions3D.zScaleEffective = 10.0;
        interpolatedDataSetName = "conc_interp";
        // Kept for an exact comparison after the run. Multiplying by 10 and dividing again can
        // miss the last bit, so z has to come back as it was, not just nearly.
        std::vector<double> zs;
        for (const TinVertex* p : points) zs.push_back(p->z);
        scJackknife(true);
        // The set's own z are as they were.
        for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(points[k]->z, zs[k]) << k;
        DataSet* made = set_.vertices.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->name, "conc_interp");
        std::vector<std::uint8_t> madeFlags;
        const std::vector<float> got = valuesOf(made, made->timeSteps, 30, &madeFlags);
        ASSERT_EQ(madeFlags.size(), 30u);
        for (const TinVertex* p : points) {
            const std::size_t at = static_cast<std::size_t>(p->id - 1);
            if (!p->active) {
                EXPECT_EQ(madeFlags[at], 0);
                continue;
            }
            // The fresh interpolation gets z already scaled, for the other points and for the
            // place alike: z = 3 goes in as 30.
            std::vector<std::array<double, 4>> others;
            for (const TinVertex* v = set_.vertices.first; v; v = v->next)
                if (v != p && v->active)
                    others.push_back({v->x, v->y, v->z * 10.0, values[static_cast<std::size_t>(v->id - 1)]});
            const std::vector<float> expected = direct3D(others, {{p->x, p->y, p->z * 10.0}});
            ASSERT_EQ(expected.size(), 1u);
            EXPECT_FLOAT_EQ(got[at], expected[0]) << "point " << p->id;
        }
    }
}

}  // namespace
