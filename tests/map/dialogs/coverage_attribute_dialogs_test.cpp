// The attribute dialogs of 2D mesh and layer coverages driven as the user
// would: the element size given to every selected plain point, Cancel
// changing nothing, the layer properties kept where they differ and written
// where typed, and the commands that refuse a coverage of another type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "map/attributes/feature_attributes.h"
#include "map/dialogs/coverage_attribute_dialogs.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kMesh = 274, kLayer = 240;

bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}

class CoverageDialogs : public maptest::MapTest {
protected:
    template <class F>
    bool run(F dialog, std::vector<std::function<bool()>> steps) {
        bool result = false;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            result = dialog();
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
    // A square polygon at x0, its ring an arc of its own.
    FeaturePoly* square(double x0) {
        FeaturePoint* a = node(x0, 0);
        FeatureArc* loop = arc(a, a, {{x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}});
        FeaturePoly* p = polygon();
        ring(p, {{loop, 0}}, false);
        rings.push_back(loop);
        return p;
    }
    void TearDown() override {
        for (FeatureArc* a : rings) a->sides[1] = {nullptr, nullptr, kSideUnused, nullptr};
        for (FeaturePoly* p = cov()->polys.head; p; p = p->next) p->outer = nullptr;
        MapTest::TearDown();
    }
    std::vector<FeatureArc*> rings;
};

// What OK or Cancel with the box on or off gives two selected plain points;
// a selected node is no plain point and keeps its refinement.
TEST_F(CoverageDialogs, MeshPointsTakeTheElementSizeOrLoseTheirRefinement) {
    const struct {
        const char* what;
        bool boxOn, ok;
        bool result;
        bool refined;  // the plain points end with a refinement
        double size;
    } cases[] = {
        {"box set, 2.5, OK", true, true, true, true, 2.5},
        {"box clear, OK", false, true, false, false, 0.0},
        {"box set, Cancel", true, false, false, true, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        cov()->type = ct2DMesh;
        FeaturePoint* p = node(0, 0, 'p');
        FeaturePoint* q = node(5, 0, 'p');
        FeaturePoint* n = node(9, 9, 'n');
        for (FeaturePoint* x : {p, n}) {
            feCreateFpointAtts(&x->nodeData->atts, apRefine);
            x->nodeData->atts.refine->refineX = x->nodeData->atts.refine->refineY = 1;
            x->nodeData->atts.refine->xBaseSize = 4.0;
            x->nodeData->atts.refine->yBias = 1.3;
        }
        p->selected = q->selected = n->selected = 1;
        const bool result = run(feMeshPointAttributesDialog, {whenShown(kMesh, [&] {
                                    std::int8_t on = 0;
                                    tkGetCheck(kMesh, 3, &on);
                                    if ((on != 0) != c.boxOn) zuvtest::toggleCheck(kMesh, 3);
                                }),
                                                              whenShown(kMesh, [&] {
                                                                  typeInto(kMesh, 4, "2.5");
                                                                  clickItem(kMesh, c.ok ? 1 : 2);
                                                              })});
        EXPECT_EQ(result, c.result);
        if (!c.refined) {
            EXPECT_EQ(p->nodeData->atts.refine, nullptr);
            EXPECT_EQ(q->nodeData->atts.refine, nullptr);
        } else {
            ASSERT_NE(p->nodeData->atts.refine, nullptr);
            EXPECT_DOUBLE_EQ(p->nodeData->atts.refine->xBaseSize, c.size);
            EXPECT_DOUBLE_EQ(p->nodeData->atts.refine->yBias, 1.3);  // the other fields stay
            if (c.ok) {
                ASSERT_NE(q->nodeData->atts.refine, nullptr);
                EXPECT_EQ(q->nodeData->atts.refine->refineX, 1);
                EXPECT_EQ(q->nodeData->atts.refine->refineY, 1);
            } else {
                EXPECT_EQ(q->nodeData->atts.refine, nullptr);
            }
        }
        ASSERT_NE(n->nodeData->atts.refine, nullptr);
        EXPECT_DOUBLE_EQ(n->nodeData->atts.refine->xBaseSize, 4.0);
    }
}

TEST_F(CoverageDialogs, CommandsRefuseOtherCoveragesAndEmptySelections) {
    FeaturePoly* p = square(0);
    p->selected = 1;
    cov()->type = ctMfLayer;
    zuvtest::runInToolkit([&] {
        EXPECT_FALSE(feAssignPolygonMaterial());
        cov()->type = ct2DMesh;
        EXPECT_FALSE(feLayerPolygonAttributesDialog());
        EXPECT_FALSE(feMeshPointAttributesDialog());  // no point selected
        cov()->type = ctMfLayer;
        p->selected = 0;
        EXPECT_FALSE(feLayerPolygonAttributesDialog());
    });
    // The layer command gave every polygon its layer properties.
    EXPECT_NE(p->atts.matProps, nullptr);
}

TEST_F(CoverageDialogs, ALayerPolygonKeepsOnlyItsLayerProperties) {
    cov()->type = ctMfLayer;
    FeaturePoly* p = square(0);
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, ppRecharge | ppMatProps));
    p->atts.matProps->leakance = 0.25;
    p->selected = 1;
    bool greyedBefore = false, enabledAfter = false;
    EXPECT_TRUE(run(feLayerPolygonAttributesDialog, {whenShown(kLayer, [&] {
                        greyedBefore = !IsWindowEnabled(zuvtest::dialogItem(kLayer, 30));
                        zuvtest::toggleCheck(kLayer, 10);
                    }),
                                                     whenShown(kLayer, [&] {
                                                         enabledAfter = IsWindowEnabled(zuvtest::dialogItem(kLayer, 30));
                                                         typeInto(kLayer, 30, "12");
                                                         clickItem(kLayer, 1);
                                                     })}));
    EXPECT_TRUE(greyedBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(p->atts.recharge, nullptr);
    ASSERT_NE(p->atts.matProps, nullptr);
    EXPECT_EQ(p->atts.matProps->used[0], 1);
    EXPECT_DOUBLE_EQ(p->atts.matProps->hydraulicConductivity, 12.0);
    EXPECT_DOUBLE_EQ(p->atts.matProps->leakance, 0.25);
}

TEST_F(CoverageDialogs, DifferingConductivitiesAreKeptUntouchedAndWrittenWhenTyped) {
    for (bool retype : {false, true}) {
        SCOPED_TRACE(retype ? "typed" : "untouched");
        TearDown();
        SetUp();
        cov()->type = ctMfLayer;
        FeaturePoly* p = square(0);
        FeaturePoly* q = square(20);
        for (FeaturePoly* x : {p, q}) {
            feCreateFpolyAtts(&x->atts, ppMatProps);
            x->atts.matProps->used[0] = 1;
            x->selected = 1;
        }
        p->atts.matProps->hydraulicConductivity = 1.0;
        q->atts.matProps->hydraulicConductivity = 3.0;
        bool wasMixed = false, useMixed = true;
        EXPECT_TRUE(run(feLayerPolygonAttributesDialog, {whenShown(kLayer,
                                                                   [&] {
                                                                       wasMixed = mixed(kLayer, 30);
                                                                       useMixed = mixed(kLayer, 10);
                                                                       // The user's click on the field.
                                                                       if (retype) tkSetMixedState(kLayer, 30, 0);
                                                                   }),
                                                         whenShown(kLayer, [&] {
                                                             if (retype) typeInto(kLayer, 30, "7");
                                                             typeInto(kLayer, 38, "0.3");
                                                             clickItem(kLayer, 1);
                                                         })}));
        EXPECT_TRUE(wasMixed);
        EXPECT_FALSE(useMixed);
        EXPECT_DOUBLE_EQ(p->atts.matProps->hydraulicConductivity, retype ? 7.0 : 1.0);
        EXPECT_DOUBLE_EQ(q->atts.matProps->hydraulicConductivity, retype ? 7.0 : 3.0);
        EXPECT_DOUBLE_EQ(p->atts.matProps->aquiferPorosity, 0.3);
        EXPECT_DOUBLE_EQ(q->atts.matProps->aquiferPorosity, 0.3);
    }
}

}  // namespace
