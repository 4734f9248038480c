// The map into the transport model: fixed concentrations, point sources of
// every stress period, recharge and evapotranspiration concentrations.
#include <gtest/gtest.h>

#include <vector>

#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "tomodel_fixture.h"

namespace transport_test {
namespace {

using tomodeltest::Ring;
using tomodeltest::ToModelTest;
using Series = std::vector<std::pair<double, double>>;

// The corners run clockwise and the first is not repeated at the end.
Ring box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }

// Adds a species list and transport cell data to the flow-model fixture. Each test calls
// makeTransport before it looks up cells or converts.
class Transport : public ToModelTest {
protected:
    void SetUp() override {
        ToModelTest::SetUp();
        // Remembers whether a list was there before the test. It is freed first so that every test
        // starts from a newly initialised one, and TearDown puts back a new list, not the old
        // contents, only if there was one.
        hadSpecies_ = mtSpecies != nullptr;
        if (hadSpecies_) mtFreeSpeciesList();
        mtSpecies = mtInitializeSpeciesList();
    }
    void TearDown() override {
        // The transport data goes before the base TearDown, which deletes the stress periods
        // through which transportPoints and crchArrays are reached.
        mtFreeSourceSink();
        mtFreeCellData();
        mtFreeSpeciesList();
        if (hadSpecies_) mtSpecies = mtInitializeSpeciesList();
        mtTrnop = TransportPackageFlags{};
        ToModelTest::TearDown();
    }
    // The order matters: the cell count is read from the grid that makeModel has just built.
    void makeTransport(const std::vector<double>& lengths = {10.0, 20.0}) {
        makeModel(lengths);
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        ASSERT_TRUE(mtInitializeCellData(cells));
    }
    // Indices count from 1, as in at(), and the reference is usable only after makeTransport.
    static TransportCellData& tv(int i, int j, int k) { return *at(i, j, k)->modelData->transportValues; }
    bool hadSpecies_ = false;
};

// A well with concentration 0 is no source; with a series it is one in
// every period, at the series' mean; a constant one keeps its value.
TEST_F(Transport, WellSources) {
    struct Case {
        const char* name;
        std::int32_t constant;
        double value;
        Series series;
    };
    // With periods 0 to 10 and 10 to 30, the series is 3 at time 10. Its means are (1 + 3) / 2 = 2
    // and (17.5 + 30) / 20 = 2.375.
    const Case cases[] = {
        {"constant 0", 1, 0.0, {}},
        {"constant 2.5", 1, 2.5, {}},
        {"a series", 0, 0.0, {{0, 1}, {15, 4}, {30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTransport();
        FeaturePoint* p = point(3.5, 3.5, apWell);
        WellAtts& w = *p->nodeData->atts.well;
        w.concConstant = c.constant, w.conc = c.value;
        if (!c.series.empty()) w.concSeries = series(aslWellConc, c.series);
        ASSERT_TRUE(feMapToMT3DCoverages(1));
        const auto win = windows();
        int n = 0;
        for (StressPeriod* sp : periods()) {
            const auto sources = list(sp->transportPoints);
            // The series case also has value 0, so the constant flag must be tested too.
            if (c.constant && c.value == 0.0) {
                EXPECT_TRUE(sources.empty());
            } else {
                ASSERT_EQ(sources.size(), 1u);
                EXPECT_EQ(sources[0]->cell, at(4, 4, 1));
                EXPECT_EQ(sources[0]->type, 1);
                const double expected =
                    c.series.empty() ? c.value : trapezoidMean(c.series, win[n].first, win[n].second);
                EXPECT_NEAR(sources[0]->concentrations[0], expected, 1e-9);
            }
            ++n;
        }
        // Each case needs an empty map and new periods. The pair leaves the fixture set up, so the
        // framework's own final TearDown still matches.
        TearDown();
        SetUp();
    }
}

// Fixed concentrations: points, arcs, and polygons covering more than half
// a cell (exactly half is not enough).
TEST_F(Transport, SpecifiedConcentrations) {
    makeTransport();
    FeaturePoint* p = point(0.5, 0.5, apSpecConc, 1, 2);
    p->nodeData->atts.specConc->conc = 7.0;
    FeaturePoly* half = shape(box(2.0, 2.0, 4.5, 3.0));  // cell (5, 3) half covered
    ASSERT_TRUE(feCreateFpolyAtts(&half->atts, apSpecConc));
    half->atts.specConc->conc = 3.0;
    half->atts.beginLayer = half->atts.endLayer = 1;
    // The arc ends exactly on the edge between columns 3 and 4, and column 4 must stay unfixed.
    FeatureArc* line = arc(node(0.0, 8.5), node(3.0, 8.5));
    ASSERT_TRUE(feCreateArcAtts(&line->atts, apSpecConc));
    line->atts.specConc->conc = 9.0;
    line->atts.beginLayer = line->atts.endLayer = 3;
    ASSERT_TRUE(feMapToMT3DCoverages(1));
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(tv(1, 1, k).icbund, -1);
        EXPECT_DOUBLE_EQ(tv(1, 1, k).startingConcentrations[0], 7.0);
    }
    // The point asks for layers 1 to 2, so layer 3 keeps its active flag.
    EXPECT_EQ(tv(1, 1, 3).icbund, 1);
    EXPECT_EQ(tv(3, 3, 1).icbund, -1);
    EXPECT_EQ(tv(4, 3, 1).icbund, -1);
    EXPECT_EQ(tv(5, 3, 1).icbund, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(tv(i, 9, 3).icbund, -1);
        EXPECT_DOUBLE_EQ(tv(i, 9, 3).startingConcentrations[0], 9.0);
    }
    EXPECT_EQ(tv(4, 9, 3).icbund, 1);
}

// A cell under two recharge polygons takes the flux-weighted mean of their
// concentrations in every period; a second conversion gives the same.
TEST_F(Transport, RechargeConcentrationIsFluxWeighted) {
    makeTransport();
    // The polygons meet at x = 2.3, inside column 3, giving it area shares of 0.3 and 0.7.
    FeaturePoly* a = shape(box(0, 2, 2.3, 3));
    FeaturePoly* b = shape(box(2.3, 2, 5, 3));
    const Series rate{{0, 1.0}, {30, 4.0}};
    for (FeaturePoly* p : {a, b}) {
        ASSERT_TRUE(feCreateFpolyAtts(&p->atts, ppRecharge));
        p->atts.beginLayer = p->atts.endLayer = 1;
    }
    a->atts.recharge->rate = 2.0, a->atts.recharge->conc = 10.0;
    b->atts.recharge->rateConstant = 0, b->atts.recharge->rateSeries = series(aslRechargeRate, rate);
    b->atts.recharge->conc = 40.0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(feMapToMT3DCoverages(1));
        const auto w = windows();
        int n = 0;
        for (StressPeriod* p : periods()) {
            // The rate averages 1.5 and then 3, so the expected values are 48 / 1.65 = 29.09 and
            // 90 / 2.7 = 33.33.
            const double r2 = trapezoidMean(rate, w[n].first, w[n].second);
            const double expected = (10.0 * 2.0 * 0.3 + 40.0 * r2 * 0.7) / (2.0 * 0.3 + r2 * 0.7);
            ASSERT_FALSE(p->crchArrays.empty());
            ASSERT_TRUE(p->crchArrays[0].values);
            // These arrays are indexed row first and from 0, so [2][2] is cell (3, 3). Columns 0
            // and 4 lie under one polygon each, where the flux cancels out and the plain
            // concentration remains.
            EXPECT_NEAR(p->crchArrays[0].values[2][2], expected, 1e-9);
            EXPECT_NEAR(p->crchArrays[0].values[2][0], 10.0, 1e-12);
            EXPECT_NEAR(p->crchArrays[0].values[2][4], 40.0, 1e-12);
            ++n;
        }
    }
}

// Sources of the same cell and type in one period are merged into one.
TEST_F(Transport, DuplicateSourcesAreMerged) {
    makeTransport();
    for (double c : {2.0, 4.0}) {
        FeaturePoint* p = point(6.5, 6.5, apWell);
        p->nodeData->atts.well->conc = c;
    }
    ASSERT_TRUE(feMapToMT3DCoverages(1));
    for (StressPeriod* sp : periods()) {
        const auto sources = list(sp->transportPoints);
        ASSERT_EQ(sources.size(), 1u);
        // The merged value is the mean (2 + 4) / 2, neither the sum 6 nor the last one written.
        EXPECT_DOUBLE_EQ(sources[0]->concentrations[0], 3.0);
    }
}

}  // namespace
}  // namespace transport_test
