// Map -> MODFLOW, Map -> MODPATH and Map -> MT3D from the Feature Objects
// menu with the "Map -> Model" dialog: the refusals, Cancel, the coverage
// choice, the clearing of old package data, a repeated conversion and the
// redraw that shows the new transport sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/map/menus/map_popups.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "tomodel_fixture.h"

namespace {

using tomodeltest::ToModelTest;

constexpr int kDialog = 245;
constexpr int kModflowItem = 19, kModpathItem = 20, kMt3dItem = 21;

class Commands : public ToModelTest {
protected:
    void TearDown() override {
        mpDeleteModel();
        mtFreeSourceSink();
        mtFreeCellData();
        mtModelExists = 0;
        ToModelTest::TearDown();
    }
    // The menu item run with the dialog answered by `answer` (null: the
    // dialog must not open).
    void run(int item, std::function<void()> answer) {
        zuvtest::runInToolkit([&] {
            std::vector<std::function<bool()>> steps;
            if (answer) steps.push_back(zuvtest::whenShown(kDialog, answer));
            zuvtest::IdleScript script(std::move(steps));
            gsiDoFeatureObjectsMenu(item);
            EXPECT_TRUE(script.finished());
        });
    }
    static std::function<void()> ok(int radio = -1, const char* picture = nullptr) {
        return [=] {
            if (picture) zuvtest::savePng(tkGetWindowHandle(kDialog), picture);
            if (radio >= 0) zuvtest::chooseRadio(kDialog, 5, 6, radio);
            zuvtest::clickItem(kDialog, 1);
        };
    }
    static std::function<void()> cancel() {
        return [] { zuvtest::clickItem(kDialog, 2); };
    }
    // A well in the current coverage and one in a second coverage made
    // current afterwards... the second is prepended to the list.
    void twoCoverages(Coverage** first, Coverage** second) {
        *first = cov();
        cov()->type = ctMfLocal;
        point(2.5, 2.5, apWell)->nodeData->atts.well->flux = -1.0;
        Coverage* c = nullptr;
        feNewFeatureCoverage(&c);
        c->type = ctMfLocal;
        currentCoverage = c;
        point(7.5, 7.5, apWell)->nodeData->atts.well->flux = -2.0;
        *second = c;
    }
    static std::vector<double> wellRates(StressPeriod* p) {
        std::vector<double> q;
        for (WellCell* w = p->wells; w; w = w->next) q.push_back(w->q);
        std::sort(q.begin(), q.end());
        return q;
    }
};

TEST_F(Commands, Refusals) {
    struct Case {
        const char* name;
        int item;
        std::function<void()> setUp;
        const char* message;
    };
    const Case cases[] = {
        {"no 3D grid", kModflowItem, [] {}, "You must have a 3D grid in memory."},
        {"k not along z", kModflowItem,
         [this] {
             makeModel();
             gd3DGrid.codeK = 1;  // as a grid whose k runs along x says it
         },
         "The 3D grid must have a 'k' orientation along the z-direction."},
        {"no flow model", kModflowItem, [this] { makeGrid({0, 1, 2}, {0, 1, 2}); },
         "MODFLOW is not initialized.  Unable to proceed with Map->MODFLOW command."},
        {"no particle model", kModpathItem, [this] { makeModel(); },
         "MODPATH is not initialized.  Unable to proceed with Map->MODPATH command."},
        {"no transport model", kMt3dItem, [this] { makeModel(); },
         "MT3D is not initialized.  Unable to proceed with Map->MT3D command."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        zuvtest::MessageLog log;
        run(c.item, nullptr);
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.message});
        if (gd3DGrid.cells) gd3DGrid.codeK = 3;
        TearDown();
        SetUp();
    }
}

// Cancel changes nothing; OK with the default choice converts every
// coverage, "Active coverage only" the current one, and a second run gives
// the same records (the dialog clears the packages it rebuilds).
TEST_F(Commands, MapToModflowThroughTheDialog) {
    makeModel();
    Coverage* first = nullptr;
    Coverage* second = nullptr;
    twoCoverages(&first, &second);
    run(kModflowItem, cancel());
    for (StressPeriod* p : periods()) EXPECT_EQ(p->wells, nullptr);
    EXPECT_EQ(mfWell, nullptr);

    run(kModflowItem, ok(-1, "map-to-model-dialog"));
    for (StressPeriod* p : periods()) EXPECT_EQ(wellRates(p), (std::vector<double>{-2.0, -1.0}));
    run(kModflowItem, ok());
    for (StressPeriod* p : periods()) EXPECT_EQ(wellRates(p), (std::vector<double>{-2.0, -1.0}));

    run(kModflowItem, ok(5));  // active coverage only
    for (StressPeriod* p : periods()) EXPECT_EQ(wellRates(p), std::vector<double>{-2.0});
    (void)first;
    (void)second;
}

// "Active coverage only": the dialog's scan does not see the other
// coverage, so its package stays as it was.
TEST_F(Commands, ActiveCoverageOnlyScansNothingElse) {
    makeModel();
    Coverage* first = nullptr;
    Coverage* second = nullptr;
    twoCoverages(&first, &second);
    // The current coverage has no drain: an earlier drain stays.
    ASSERT_TRUE(mfInitializeDrain());
    mfBasic->iunit[mfIunitSlots.drn1] = 14;
    FeaturePoint* d = nullptr;
    currentCoverage = first;
    d = point(4.5, 4.5, apDrain);
    d->nodeData->atts.drain->conductance = 5.0;
    ASSERT_TRUE(convert(0));
    currentCoverage = second;
    run(kModflowItem, ok(5));
    for (StressPeriod* p : periods()) {
        ASSERT_NE(p->drains, nullptr);
        EXPECT_DOUBLE_EQ(p->drains->cond, 5.0);
    }
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.drn1], 14);
    // With every coverage the drain package is rebuilt from the map.
    run(kModflowItem, ok(6));
    for (StressPeriod* p : periods()) EXPECT_EQ(list(p->drains).size(), 1u);
}

// Every kind of record at once, converted twice: the second conversion
// gives what the first gave.
TEST_F(Commands, SecondConversionGivesTheSameRecords) {
    makeModel();
    cov()->type = ctMfLocal;
    point(1.5, 1.5, apWell)->nodeData->atts.well->flux = -4.0;
    point(2.5, 8.5, apGenHead)->nodeData->atts.genHead->conductance = 2.0;
    FeaturePoint* a = node(0.5, 5.5);
    FeaturePoint* b = node(9.5, 5.5);
    for (FeaturePoint* p : {a, b}) ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apStream));
    FeatureArc* s = arc(a, b);
    ASSERT_TRUE(feCreateArcAtts(&s->atts, apStream));
    s->atts.beginLayer = s->atts.endLayer = 1;
    s->atts.stream->sinuosity = 1.0;
    FeatureArc* wall = arc(node(4.0, 0.0), node(4.0, 4.0));
    ASSERT_TRUE(feCreateArcAtts(&wall->atts, apBarrier));
    wall->atts.beginLayer = 1, wall->atts.endLayer = 2;
    FeaturePoly* r = shape({{6, 6}, {6, 9}, {9, 9}, {9, 6}});
    ASSERT_TRUE(feCreateFpolyAtts(&r->atts, ppRecharge | apDrain));
    r->atts.recharge->rate = 0.2;
    r->atts.drain->conductance = 1.0;
    r->atts.beginLayer = r->atts.endLayer = 1;
    auto digest = [] {
        std::vector<double> d;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
            d.push_back(static_cast<double>(list(p->wells).size()));
            d.push_back(static_cast<double>(list(p->generalHeads).size()));
            d.push_back(static_cast<double>(list(p->drains).size()));
            for (StreamSegment* g : list(p->streamSegments)) d.push_back(g->seg * 1000.0 + g->reaches.size());
            double recharge = 0;
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 10; ++i) recharge += p->rech.values ? p->rech.values[j][i] : -1.0;
            d.push_back(recharge);
        }
        d.push_back(mfBarrier ? mfBarrier->nhfb : -1);
        return d;
    };
    run(kModflowItem, ok());
    const std::vector<double> first = digest();
    EXPECT_EQ(first.back(), 8.0);  // four rows, two layers
    run(kModflowItem, ok());
    EXPECT_EQ(digest(), first);
}

TEST_F(Commands, MapToModpathTakesLayerProperties) {
    makeModel();
    ASSERT_TRUE(mpInitializeModel());
    FeaturePoly* p = shape({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, ppMatProps | ppRecharge));
    p->atts.matProps->zoneCode = 4, p->atts.matProps->used[12] = 1;
    p->atts.matProps->aquiferPorosity = 0.3, p->atts.matProps->used[8] = 1;
    p->atts.recharge->rate = 1.0;
    p->atts.beginLayer = 1, p->atts.endLayer = 2;
    run(kModpathItem, ok());
    for (int k = 1; k <= 2; ++k) {
        const ModpathCellValues* v = at(1, 1, k)->modelData->particleValues;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->zoneCode, 4);
        EXPECT_DOUBLE_EQ(v->aquiferPorosity, 0.3);
    }
    EXPECT_EQ(at(1, 1, 3)->modelData->particleValues->zoneCode, 1);
    EXPECT_EQ(mfRecharge, nullptr);  // only the layer properties
}

TEST_F(Commands, MapToMt3dTwiceGivesTheSameSources) {
    makeModel();
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    ASSERT_TRUE(mtInitializeCellData(cells));
    mtModelExists = 1;
    FeaturePoint* w = point(3.5, 3.5, apWell);
    w->nodeData->atts.well->conc = 2.0;
    for (int run = 0; run < 2; ++run) {
        this->run(kMt3dItem, ok());
        for (StressPeriod* p : periods()) {
            ASSERT_EQ(list(p->transportPoints).size(), 1u);
            EXPECT_DOUBLE_EQ(p->transportPoints->concentrations[0], 2.0);
        }
    }
}

// The redraw asked for after Map -> MT3D finds the new sources there.
int redrawsWithSources = 0;
GnWorkHooks programHooks;

TEST_F(Commands, MapToMt3dRedrawsWithTheNewSources) {
    makeModel();
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    ASSERT_TRUE(mtInitializeCellData(cells));
    mtModelExists = 1;
    point(3.5, 3.5, apWell)->nodeData->atts.well->conc = 2.0;
    redrawsWithSources = 0;
    run(kMt3dItem, [] {
        programHooks = gnWorkHooks;
        gnWorkHooks.requestRedraw = [](int window) {
            if (window == 0 && mfStressPeriods && mfStressPeriods->transportPoints) ++redrawsWithSources;
            return programHooks.requestRedraw ? programHooks.requestRedraw(window) : 0;
        };
        zuvtest::clickItem(kDialog, 1);
    });
    gnWorkHooks.requestRedraw = programHooks.requestRedraw;
    EXPECT_GT(redrawsWithSources, 0);
}

}  // namespace
