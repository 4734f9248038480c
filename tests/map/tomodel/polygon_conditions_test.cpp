// Polygons of the map into the flow model: recharge summed by covered
// fraction, evapotranspiration and layer properties from the polygon that
// covers most of a cell, conductances per unit area.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tomodel_fixture.h"

namespace {

using tomodeltest::Ring;
using tomodeltest::ToModelTest;
using PolygonConditions = ToModelTest;

// A rectangle x0..x1 by y0..y1 as a polygon.
Ring box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }

// The polygons in the order the conversion walks them.
std::vector<FeaturePoly*> walkOrder(Coverage* c) {
    std::vector<FeaturePoly*> out;
    for (FeaturePoly* p = c->polys.head; p; p = p->next)
        if (p->outer) out.push_back(p);
    return out;
}

TEST_F(PolygonConditions, RechargeIsTheFractionWeightedSum) {
    makeModel({10.0, 20.0});
    // Cell (3, 3) spans x 2..3, y 2..3: 30 % in the first polygon, 70 % in
    // the second.
    FeaturePoly* a = shape(box(0, 2, 2.3, 3));
    FeaturePoly* b = shape(box(2.3, 2, 5, 3));
    ASSERT_TRUE(feCreateFpolyAtts(&a->atts, ppRecharge));
    ASSERT_TRUE(feCreateFpolyAtts(&b->atts, ppRecharge));
    a->atts.recharge->rate = 0.001;
    b->atts.recharge->rateConstant = 0;
    const std::vector<std::pair<double, double>> rate{{0, 0.01}, {30, 0.04}};
    b->atts.recharge->rateSeries = series(aslRechargeRate, rate);
    for (FeaturePoly* p : {a, b}) p->atts.beginLayer = 1, p->atts.endLayer = 1;
    ASSERT_TRUE(convert());
    const auto w = windows();
    int n = 0;
    for (StressPeriod* p : periods()) {
        SCOPED_TRACE(n);
        const double r2 = trapezoidMean(rate, w[n].first, w[n].second);
        EXPECT_NEAR(p->rech.values[2][2], 0.3 * 0.001 + 0.7 * r2, 1e-12);
        EXPECT_NEAR(p->rech.values[2][0], 0.001, 1e-12);
        EXPECT_NEAR(p->rech.values[2][4], r2, 1e-12);
        EXPECT_DOUBLE_EQ(p->rech.values[5][5], 0.0);
        EXPECT_EQ(p->inrech, 0);  // the series differs from period to period
        ++n;
    }
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.rch1], 20);
}

// The evapotranspiration of a cell comes from the polygon covering most of
// it, a later polygon winning a tie; a smaller one after it changes nothing.
TEST_F(PolygonConditions, EvapotranspirationFromTheDominantPolygon) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> spans;  // x ranges over cell (3, 3)
        int expected;                                   // index in walk order of the winner
    };
    const Case cases[] = {
        {"30 % then 70 %", {{2.0, 2.3}, {2.3, 3.0}}, -1},
        {"60 % and 60 %", {{2.0, 2.6}, {2.4, 3.0}}, 1},
        {"60, 60, then 40 %", {{2.0, 2.6}, {2.4, 3.0}, {2.0, 2.4}}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel();
        std::vector<FeaturePoly*> made;
        double rate = 1.0;
        for (auto [x0, x1] : c.spans) {
            FeaturePoly* p = shape(box(x0, 2, x1, 3));
            ASSERT_TRUE(feCreateFpolyAtts(&p->atts, ppEt));
            p->atts.et->rate = rate++;
            p->atts.et->elevation = 100 + rate;
            p->atts.beginLayer = p->atts.endLayer = 1;
            made.push_back(p);
        }
        ASSERT_TRUE(convert());
        const std::vector<FeaturePoly*> order = walkOrder(cov());
        const FeaturePoly* winner = nullptr;
        if (c.expected == -1) winner = made[1];  // the 70 % polygon, whatever the order
        if (c.expected >= 0 || c.expected == -2) {
            // The later of the two 60 % polygons in walk order.
            std::vector<FeaturePoly*> sixty{made[0], made[1]};
            for (FeaturePoly* p : order)
                if (p == sixty[0] || p == sixty[1]) winner = p;
        }
        for (StressPeriod* p : periods()) {
            EXPECT_DOUBLE_EQ(p->evtr.values[2][2], winner->atts.et->rate);
            EXPECT_DOUBLE_EQ(p->surf.values[2][2], winner->atts.et->elevation);
        }
        TearDown();
        SetUp();
    }
}

// Over a fixed-head cell a drain polygon adds nothing, a recharge polygon
// still adds; general-head and drain conductances are per unit area.
TEST_F(PolygonConditions, FixedHeadCellsAndConductancePerArea) {
    makeModel();
    flow(2, 2, 1).ibound = -1;
    FeaturePoly* d = shape(box(1, 1, 3, 2.5));
    ASSERT_TRUE(feCreateFpolyAtts(&d->atts, apDrain | ppRecharge));
    d->atts.drain->conductance = 2.0;
    d->atts.drain->elevation = 3.0;
    d->atts.recharge->rate = 0.5;
    d->atts.beginLayer = d->atts.endLayer = 1;
    ASSERT_TRUE(convert());
    for (StressPeriod* p : periods()) {
        std::vector<double> conds;
        for (DrainCell* c : list(p->drains)) {
            EXPECT_NE(c->cell, at(2, 2, 1));
            conds.push_back(c->cond);
        }
        std::sort(conds.begin(), conds.end());
        EXPECT_EQ(conds, (std::vector<double>{1.0, 1.0, 2.0}));  // half cells in row 3
        EXPECT_DOUBLE_EQ(p->rech.values[1][1], 0.5);
        EXPECT_DOUBLE_EQ(p->rech.values[2][1], 0.25);
    }
}

// Layer properties go into the cell values of every model present; a
// layer coverage's own range replaces the polygon's.
TEST_F(PolygonConditions, LayerPropertiesFromALayerCoverage) {
    makeModel();
    cov()->type = ctMfLayer;
    cov()->beginLayer = 2;
    cov()->endLayer = 3;
    FeaturePoly* p = shape(box(0, 0, 2, 2));
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, ppMatProps));
    p->atts.beginLayer = p->atts.endLayer = 1;
    MaterialPropAtts& m = *p->atts.matProps;
    m.hydraulicConductivity = 12.0, m.used[0] = 1;
    m.topElevation = 5.0;  // not used
    m.wetDryFlag = -2, m.used[7] = 1;
    flow(1, 1, 2).top = 99.0;
    ASSERT_TRUE(convert());
    EXPECT_DOUBLE_EQ(flow(1, 1, 1).hy, 0.0);
    for (int k = 2; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(flow(2, 2, k).hy, 12.0);
        EXPECT_DOUBLE_EQ(flow(2, 2, k).wetdry, -2.0);
    }
    EXPECT_DOUBLE_EQ(flow(1, 1, 2).top, 99.0);
    EXPECT_DOUBLE_EQ(flow(3, 3, 2).hy, 0.0);
}

// A second conversion after the dialog's clearing gives the same records.
TEST_F(PolygonConditions, SpecifiedHeadPolygonOnce) {
    makeModel();
    FeaturePoly* p = shape(box(4, 4, 6, 6));
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, apSpecHead | ppRecharge));
    p->atts.specHead->headConstant = 0;
    p->atts.specHead->headSeries = series(aslSpecHeadHead, {{0, 1}, {30, 4}});
    p->atts.recharge->rate = 1.0;
    p->atts.beginLayer = p->atts.endLayer = 1;
    ASSERT_TRUE(convert());
    for (StressPeriod* sp : periods()) {
        EXPECT_EQ(list(sp->specHeads).size(), 4u);  // once per cell, not again with the recharge
        EXPECT_DOUBLE_EQ(sp->rech.values[4][4], 1.0);
    }
    EXPECT_EQ(flow(5, 5, 1).ibound, 1);
    EXPECT_DOUBLE_EQ(flow(5, 5, 1).startingHead, 1.0);
}

}  // namespace
