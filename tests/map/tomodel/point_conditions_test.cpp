// Points and arcs of the map into the flow model's cells: boundary-condition
// records of every stress period, fixed and transient heads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/message_log.h"
#include "tomodel_fixture.h"

namespace {

using tomodeltest::ToModelTest;
using Series = std::vector<std::pair<double, double>>;
using PointConditions = ToModelTest;

// One point of each kind, constant and transient, checked on the records of
// every period: transient values are the series' mean over the period.
TEST_F(PointConditions, PointRecordsOfEveryPeriod) {
    makeModel({10.0, 20.0, 0.0});
    const Series flux{{0, 100}, {5, 200}, {25, -50}};
    const Series stage{{0, 10}, {40, 14}};
    FeaturePoint* ghb = point(2.5, 3.5, apGenHead);
    ghb->nodeData->atts.genHead->head = 7.5;
    ghb->nodeData->atts.genHead->conductance = 3.0;
    FeaturePoint* well = point(4.5, 4.5, apWell, 1, 3);
    well->nodeData->atts.well->fluxConstant = 0;
    well->nodeData->atts.well->fluxSeries = series(aslWellFlux, flux);
    FeaturePoint* river = point(6.5, 1.5, apRiver);
    RiverAtts& r = *river->nodeData->atts.river;
    r.stageConstant = 0, r.stageSeries = series(aslRiverStage, stage), r.conductance = 2, r.elevation = -1;
    FeaturePoint* drain = point(8.5, 8.5, apDrain, 2, 9);
    drain->nodeData->atts.drain->conductance = 4, drain->nodeData->atts.drain->elevation = 0.5;
    // A transient value without a series stands for its constant.
    FeaturePoint* loose = point(9.5, 0.5, apWell);
    loose->nodeData->atts.well->fluxConstant = 0, loose->nodeData->atts.well->flux = -3;

    zuvtest::MessageLog log;
    ASSERT_TRUE(convert());
    const auto w = windows();
    int n = 0;
    for (StressPeriod* p : periods()) {
        SCOPED_TRACE(n);
        const auto [t0, t1] = w[n];
        const auto ghbs = list(p->generalHeads);
        ASSERT_EQ(ghbs.size(), 1u);
        EXPECT_EQ(ghbs[0]->cell, at(3, 4, 1));
        EXPECT_DOUBLE_EQ(ghbs[0]->bhead, 7.5);
        EXPECT_DOUBLE_EQ(ghbs[0]->cond, 3.0);
        const auto wells = list(p->wells);
        ASSERT_EQ(wells.size(), 4u);  // three layers of the transient well, the loose one
        // A period of length 0 takes the value at its start.
        const double q =
            t1 > t0 ? trapezoidMean(flux, t0, t1) : xyGetValueAtTime(well->nodeData->atts.well->fluxSeries, t0);
        std::vector<int> layers;
        for (WellCell* c : wells) {
            if (c->cell == at(10, 1, 1)) {
                EXPECT_DOUBLE_EQ(c->q, -3);
                continue;
            }
            EXPECT_EQ(c->cell, at(5, 5, c->cell->k));
            EXPECT_NEAR(c->q, q, 1e-9);
            layers.push_back(c->cell->k);
        }
        EXPECT_EQ(layers, (std::vector<int>{3, 2, 1}));  // prepended layer after layer
        const auto rivers = list(p->rivers);
        ASSERT_EQ(rivers.size(), 1u);
        if (t1 > t0) {
            EXPECT_NEAR(rivers[0]->stage, trapezoidMean(stage, t0, t1), 1e-9);
        }
        EXPECT_DOUBLE_EQ(rivers[0]->cond, 2);
        EXPECT_DOUBLE_EQ(rivers[0]->rbot, -1);
        const auto drains = list(p->drains);
        ASSERT_EQ(drains.size(), 2u);  // layers 2 and 3: the range stops at the grid
        EXPECT_EQ(drains[1]->cell, at(9, 9, 2));
        EXPECT_EQ(drains[0]->cell, at(9, 9, 3));
        EXPECT_DOUBLE_EQ(drains[0]->cond, 4);
        EXPECT_DOUBLE_EQ(drains[0]->elevation, 0.5);
        ++n;
    }
    ASSERT_NE(mfBasic, nullptr);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.ghb1], 16);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], 13);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.riv1], 15);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.drn1], 14);
}

// Points that add nothing, and never a crash.
TEST_F(PointConditions, PointsThatAddNothing) {
    struct Case {
        const char* name;
        double x, y;
        int begin, end;
    };
    const Case cases[] = {
        {"outside the grid's plan", 12.0, 3.0, 1, 1},
        {"left of the grid", -0.5, 3.0, 1, 3},
        {"begin layer past the grid", 2.5, 2.5, 4, 6},
        {"an empty range", 2.5, 2.5, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel();
        point(c.x, c.y, apGenHead | apWell, c.begin, c.end);
        ASSERT_TRUE(convert());
        for (StressPeriod* sp : periods()) {
            EXPECT_EQ(sp->generalHeads, nullptr);
            EXPECT_EQ(sp->wells, nullptr);
        }
        TearDown();
        SetUp();
    }
}

// Fixed heads: a constant head makes fixed-head cells, a transient one
// variable-head cells with a head record per period from the series.
TEST_F(PointConditions, SpecifiedHeadPoints) {
    makeModel({10.0, 20.0});
    const Series head{{0, 5}, {30, 8}};
    FeaturePoint* fixed = point(1.5, 1.5, apSpecHead, 1, 2);
    fixed->nodeData->atts.specHead->head = 12.0;
    FeaturePoint* moving = point(5.5, 5.5, apSpecHead | apGenHead);
    moving->nodeData->atts.specHead->headConstant = 0;
    moving->nodeData->atts.specHead->headSeries = series(aslSpecHeadHead, head);
    moving->nodeData->atts.genHead->conductance = 1.0;
    ASSERT_TRUE(convert());
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(flow(2, 2, k).ibound, -1);
        EXPECT_DOUBLE_EQ(flow(2, 2, k).startingHead, 12.0);
    }
    EXPECT_EQ(flow(2, 2, 3).ibound, 1);
    EXPECT_EQ(flow(6, 6, 1).ibound, 1);
    EXPECT_DOUBLE_EQ(flow(6, 6, 1).startingHead, 5.0);
    const auto w = windows();
    int n = 0;
    for (StressPeriod* p : periods()) {
        const auto heads = list(p->specHeads);
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0]->cell, at(6, 6, 1));
        EXPECT_NEAR(heads[0]->shead, 5.0 + 3.0 * w[n].first / 30, 1e-12);
        EXPECT_NEAR(heads[0]->ehead, 5.0 + 3.0 * w[n].second / 30, 1e-12);
        // The point's other parts came with it.
        EXPECT_EQ(list(p->generalHeads).size(), 1u);
        ++n;
    }
}

// A specified-head arc between constant nodes fixes the heads along it,
// interpolated linearly; one transient node makes the whole arc transient.
TEST_F(PointConditions, SpecifiedHeadArcs) {
    for (bool transient : {false, true}) {
        SCOPED_TRACE(transient);
        makeModel();
        FeaturePoint* a = node(0.5, 2.5);
        FeaturePoint* b = node(9.5, 2.5);
        for (FeaturePoint* p : {a, b}) ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apSpecHead));
        a->nodeData->atts.specHead->head = 10.0;
        b->nodeData->atts.specHead->head = 19.0;
        if (transient) {
            b->nodeData->atts.specHead->headConstant = 0;
            b->nodeData->atts.specHead->headSeries = series(aslSpecHeadHead, {{0, 19}, {30, 25}});
        }
        FeatureArc* line = arc(a, b);
        ASSERT_TRUE(feCreateArcAtts(&line->atts, apSpecHead));
        line->atts.beginLayer = line->atts.endLayer = 1;
        ASSERT_TRUE(convert());
        for (int i = 1; i <= 10; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(flow(i, 3, 1).ibound, transient ? 1 : -1);
            EXPECT_EQ(flow(i, 3, 2).ibound, 1);
            EXPECT_EQ(flow(i, 4, 1).ibound, 1);
            // The piece's middle, from 0.5 to i (i - 0.5 .. i elsewhere).
            const double mid = i == 1 ? 0.75 : i == 10 ? 9.25 : i - 0.5;
            const double t = (mid - 0.5) / 9.0;
            if (!transient) {
                EXPECT_NEAR(flow(i, 3, 1).startingHead, 10.0 + 9.0 * t, 1e-9);
            }
        }
        int records = 0;
        for (StressPeriod* p : periods()) records += static_cast<int>(list(p->specHeads).size());
        EXPECT_EQ(records, transient ? 20 : 0);
        TearDown();
        SetUp();
    }
}

// A specified-head arc whose end node has no head is left out, named once.
TEST_F(PointConditions, SpecifiedHeadArcWithoutNodeHeads) {
    makeModel();
    FeaturePoint* a = node(0.5, 2.5);
    FeaturePoint* b = node(9.5, 2.5);
    ASSERT_TRUE(feCreateFpointAtts(&a->nodeData->atts, apSpecHead));
    FeatureArc* line = arc(a, b);
    ASSERT_TRUE(feCreateArcAtts(&line->atts, apSpecHead));
    line->atts.beginLayer = line->atts.endLayer = 1;
    zuvtest::MessageLog log;
    ASSERT_TRUE(convert());
    EXPECT_EQ(flow(5, 3, 1).ibound, 1);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find(std::to_string(line->id)), std::string::npos);
}

// Arc pieces: conductance per unit length; nothing over a fixed-head cell.
TEST_F(PointConditions, LineConditionsPerUnitLength) {
    makeModel();
    flow(4, 2, 1).ibound = -1;
    FeaturePoint* a = node(0.0, 1.5);
    FeaturePoint* b = node(6.0, 1.5);
    FeatureArc* line = arc(a, b);
    ASSERT_TRUE(feCreateArcAtts(&line->atts, apGenHead));
    line->atts.beginLayer = line->atts.endLayer = 1;
    line->atts.genHead->conductance = 2.0;
    for (FeaturePoint* p : {a, b}) ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apGenHead));
    a->nodeData->atts.genHead->head = 4.0;
    b->nodeData->atts.genHead->head = 10.0;
    ASSERT_TRUE(convert());
    for (StressPeriod* p : periods()) {
        const auto ghbs = list(p->generalHeads);
        ASSERT_EQ(ghbs.size(), 5u);  // six columns, one fixed
        for (GeneralHeadCell* g : ghbs) {
            EXPECT_NE(g->cell, at(4, 2, 1));
            EXPECT_DOUBLE_EQ(g->cond, 2.0);  // pieces of length 1
            EXPECT_NEAR(g->bhead, 4.0 + (g->cell->i - 0.5), 1e-9);
        }
    }
}

}  // namespace
