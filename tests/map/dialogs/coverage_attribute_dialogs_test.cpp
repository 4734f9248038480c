// The attribute dialogs of 2D mesh and layer coverages driven as the user
// would: the element size given to every selected plain point, Cancel
// changing nothing, the layer properties kept where they differ and written
// where typed, and the commands that refuse a coverage of another type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/map/attributes/feature_attributes.h"
#include "ui/map/dialogs/coverage_attribute_dialogs.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// These numbers name the dialogs to the driver: whenShown waits on them, and the click, type and
// check helpers take them with an item number.
constexpr int kMesh = 274, kLayer = 240;

// The toolkit answers through the out parameter, so state starts at 0 and an item counts as mixed
// only when the call writes something else.
bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}

// Builds polygons by hand and plays scripted user input into modal dialogs. The links that square
// writes are undone in TearDown before the base fixture's own teardown, with the rings list
// carrying the arcs from one to the other.
class CoverageDialogs : public maptest::MapTest {
protected:
    // The dialog call does not return until the dialog closes, so the steps are handed to
    // IdleScript first and play while it is open. The last step must therefore close the dialog. A
    // step left unplayed fails the finished() check, even if the dialog returned the expected
    // result.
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
        // The arc starts and ends at the same node and the three vertices supply the other
        // corners: square(20) runs (20,0), (30,0), (30,10), (20,10) and back. Squares 20 apart
        // leave a gap of 10, so they share no arc.
        FeatureArc* loop = arc(a, a, {{x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}});
        FeaturePoly* p = polygon();
        ring(p, {{loop, 0}}, false);
        rings.push_back(loop);
        return p;
    }
    // The hand-made links are cut while the coverage still exists, so this must come before the
    // base TearDown. It also runs more than once in the table tests, which call it at the top of
    // each row while gtest calls it again at the end.
    void TearDown() override {
        for (FeatureArc* a : rings) a->sides[1] = {nullptr, nullptr, kSideUnused, nullptr};
        for (FeaturePoly* p = cov()->polys.head; p; p = p->next) p->outer = nullptr;
        // A table test starts afresh in its middle: these arcs go now.
        rings.clear();
        MapTest::TearDown();
    }
    // Arcs made by square, held here without ownership and only until the next TearDown.
    std::vector<FeatureArc*> rings;
};

// What OK or Cancel with the box on or off gives two selected plain points;
// a selected node is no plain point and keeps its refinement.
TEST_F(CoverageDialogs, MeshPointsTakeTheElementSizeOrLoseTheirRefinement) {
    const struct {
        const char* what;
        // boxOn is the state the box must have when the button is pressed, not whether it gets
        // clicked.
        bool boxOn, ok;
        // A false result does not mean that nothing changed: the second row presses OK, returns
        // false and still removes the refinements.
        bool result;
        bool refined;  // the plain points end with a refinement
        // Read only where refined is true, so the 0.0 of the second row is never compared. The 4.0
        // of the Cancel row is the size set up below, not one typed in.
        double size;
    } cases[] = {
        {"box set, 2.5, OK", true, true, true, true, 2.5},
        {"box clear, OK", false, true, false, false, 0.0},
        {"box set, Cancel", true, false, false, true, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once; tearing down first gives each row a new coverage
        // without the previous row's points. The coverage type has to be set again afterwards.
        TearDown();
        SetUp();
        cov()->type = ct2DMesh;
        FeaturePoint* p = node(0, 0, 'p');
        FeaturePoint* q = node(5, 0, 'p');
        FeaturePoint* n = node(9, 9, 'n');
        // q is left without a refinement on purpose: OK has to create one for it, and Cancel must
        // not.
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
                                    // The box is toggled only when it differs from the wanted
                                    // state, so the row does not depend on how the dialog first
                                    // shows a selection where p is refined and q is not.
                                    if ((on != 0) != c.boxOn) zuvtest::toggleCheck(kMesh, 3);
                                }),
                                                              whenShown(kMesh, [&] {
                                                                  // The size is typed in every row, so the outcomes
                                                                  // differ only by the box and by the button, item 1
                                                                  // for OK and item 2 for Cancel.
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
            // After OK the refinement created for q must be switched on in both directions, as p's
            // already was.
            if (c.ok) {
                ASSERT_NE(q->nodeData->atts.refine, nullptr);
                EXPECT_EQ(q->nodeData->atts.refine->refineX, 1);
                EXPECT_EQ(q->nodeData->atts.refine->refineY, 1);
            } else {
                EXPECT_EQ(q->nodeData->atts.refine, nullptr);
            }
        }
        // Checked in every row: n was selected with the others, yet neither the new size nor the
        // cleared box reaches it.
        ASSERT_NE(n->nodeData->atts.refine, nullptr);
        EXPECT_DOUBLE_EQ(n->nodeData->atts.refine->xBaseSize, 4.0);
    }
}

TEST_F(CoverageDialogs, CommandsRefuseOtherCoveragesAndEmptySelections) {
    FeaturePoly* p = square(0);
    // With p selected, the first two refusals below can come only from the coverage type. No
    // script is running here, so a command that did open its dialog would have nothing to close
    // it.
    p->selected = 1;
    cov()->type = ctMfLayer;
    zuvtest::runInToolkit([&] {
        EXPECT_FALSE(feAssignPolygonMaterial());
        cov()->type = ct2DMesh;
        EXPECT_FALSE(feLayerPolygonAttributesDialog());
        EXPECT_FALSE(feMeshPointAttributesDialog());  // no point selected
        cov()->type = ctMfLayer;
        // Now the type fits and the selection is empty, the other reason for refusing.
        p->selected = 0;
        EXPECT_FALSE(feLayerPolygonAttributesDialog());
    });
    // The layer command gave every polygon its layer properties.
    EXPECT_NE(p->atts.matProps, nullptr);
}

TEST_F(CoverageDialogs, ALayerPolygonKeepsOnlyItsLayerProperties) {
    cov()->type = ctMfLayer;
    FeaturePoly* p = square(0);
    // The polygon starts with recharge as well, which OK must drop, and with a leakance that no
    // step touches, which must survive as 0.25.
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, ppRecharge | ppMatProps));
    p->atts.matProps->leakance = 0.25;
    p->selected = 1;
    bool greyedBefore = false, enabledAfter = false;
    EXPECT_TRUE(run(feLayerPolygonAttributesDialog, {whenShown(kLayer, [&] {
                        // The state is read before the toggle: field 30 is greyed until box 10 is
                        // set, and the next step finds it enabled and can type into it.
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
    // Box 10 ends up in used[0] and field 30 in the conductivity.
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
            // Both polygons use the property, so box 10 is not mixed and only the conductivity in
            // field 30 is.
            x->atts.matProps->used[0] = 1;
            x->selected = 1;
        }
        p->atts.matProps->hydraulicConductivity = 1.0;
        q->atts.matProps->hydraulicConductivity = 3.0;
        // Both flags start at the opposite of what is expected, so a step that never ran cannot
        // pass.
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
                                                             // Typed in both passes: OK must write this field to
                                                             // both polygons even while the conductivity beside
                                                             // it is left mixed.
                                                             typeInto(kLayer, 38, "0.3");
                                                             clickItem(kLayer, 1);
                                                         })}));
        EXPECT_TRUE(wasMixed);
        EXPECT_FALSE(useMixed);
        // Untouched, p keeps 1.0 and q keeps 3.0; typed, both become 7.0.
        EXPECT_DOUBLE_EQ(p->atts.matProps->hydraulicConductivity, retype ? 7.0 : 1.0);
        EXPECT_DOUBLE_EQ(q->atts.matProps->hydraulicConductivity, retype ? 7.0 : 3.0);
        EXPECT_DOUBLE_EQ(p->atts.matProps->aquiferPorosity, 0.3);
        EXPECT_DOUBLE_EQ(q->atts.matProps->aquiferPorosity, 0.3);
    }
}

// ---- Areal polygons --------------------------------------------------------------------------

constexpr int kAreal = 241;

// The type is set in SetUp, after the base has made the coverage, so rows that call SetUp again
// get an areal coverage too.
class ArealPolygons : public CoverageDialogs {
protected:
    void SetUp() override {
        CoverageDialogs::SetUp();
        cov()->type = ctMfAreal;
    }
    // Adds a two-point series, (0,1) and (10,2), to the given list. The pointer is handed out
    // after the sort, so the tests rely on sorting leaving the record where it is.
    TimeSeries* series(int list, const char* name) {
        const double x[2] = {0, 10}, y[2] = {1, 2};
        TimeSeries* s = xyAddTimeSeries(feGetAttSeriesList(list), x, y, 2, name, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
        xySortTimeSeriesList(feGetAttSeriesList(list));
        return s;
    }
};

TEST_F(ArealPolygons, ClearingTheRechargeBoxRemovesRechargeFromEverySelectedPolygon) {
    std::vector<FeaturePoly*> polys;
    for (double x : {0.0, 20.0, 40.0}) {
        FeaturePoly* p = square(x);
        // Evapotranspiration is added beside recharge to show that clearing one box leaves the
        // other part alone.
        feCreateFpolyAtts(&p->atts, ppRecharge | ppEt);
        p->selected = 1;
        polys.push_back(p);
    }
    polys[1]->atts.recharge->rate = 5.0;  // mixed, and dropped all the same
    EXPECT_TRUE(run(feArealPolygonAttributesDialog, {whenShown(kAreal, [] { zuvtest::toggleCheck(kAreal, 10); }),
                                                     whenShown(kAreal, [] { clickItem(kAreal, 1); })}));
    for (FeaturePoly* p : polys) {
        EXPECT_EQ(p->atts.recharge, nullptr);
        EXPECT_NE(p->atts.et, nullptr);
    }
}

// Two transient polygons with differing rate series, by the clicks on the
// rate's canvas before OK: which series each ends with.
TEST_F(ArealPolygons, AMixedSeriesCanvasTakesOverOnOneClickAndIsMixedAgainWithShift) {
    const struct {
        const char* what;
        int clicks;
        bool takenOver;
    } cases[] = {{"untouched", 0, false}, {"clicked", 1, true}, {"clicked, then Shift", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        TimeSeries* s1 = series(aslRechargeRate, "one");
        TimeSeries* s2 = series(aslRechargeRate, "two");
        FeaturePoly* p = square(0);
        FeaturePoly* q = square(20);
        for (auto [x, s] : {std::pair{p, s1}, std::pair{q, s2}}) {
            feCreateFpolyAtts(&x->atts, ppRecharge);
            // A rate that is not constant is what makes the series count; the two polygons differ
            // only in which series they point to.
            x->atts.recharge->rateConstant = 0;
            x->atts.recharge->rateSeries = s;
            x->selected = 1;
        }
        std::vector<std::function<bool()>> steps{whenShown(kAreal, [&] {
            // Only the one-click row saves the picture, and does so before its click, so it shows
            // the canvas still mixed.
            if (c.clicks == 1) zuvtest::savePng(tkGetWindowHandle(kAreal), "areal-polygon-attributes-dialog");
        })};
        if (c.clicks >= 1) steps.push_back([] {
            clickItem(kAreal, 17);
            return true;
        });
        if (c.clicks >= 2) {
            steps.push_back([] {
                // Shift goes down in the same step as the second click and comes up in a step of
                // its own before OK, so the key is not left pressed for what follows.
                platform::wmInputKey(VK_SHIFT, true);
                clickItem(kAreal, 17);
                return true;
            });
            steps.push_back([] {
                platform::wmInputKey(VK_SHIFT, false);
                return true;
            });
        }
        steps.push_back([] {
            clickItem(kAreal, 1);
            return true;
        });
        EXPECT_TRUE(run(feArealPolygonAttributesDialog, steps));
        // The working series is the last polygon's: the list is walked
        // from its head, the universal polygon first, then p and q.
        TimeSeries* shown = q->atts.recharge ? s2 : nullptr;
        // p tells the rows apart: one click gives it s2, while no click or a click followed by a
        // Shift click leaves it s1. q holds s2 in every row.
        EXPECT_EQ(p->atts.recharge->rateSeries, c.takenOver ? shown : s1);
        EXPECT_EQ(q->atts.recharge->rateSeries, s2);
        EXPECT_EQ(p->atts.recharge->rateConstant, 0);
    }
}

// A series deleted in the editor that an unselected polygon also uses: both
// polygons' rates turn constant at once, and the message counts them.
TEST_F(ArealPolygons, ASeriesDeletedInTheEditorTurnsItsUsersConstant) {
    TimeSeries* s = series(aslRechargeRate, "doomed");
    FeaturePoly* p = square(0);
    FeaturePoly* q = square(20);
    for (FeaturePoly* x : {p, q}) {
        feCreateFpolyAtts(&x->atts, ppRecharge);
        x->atts.recharge->rateConstant = 0;
        x->atts.recharge->rateSeries = s;
    }
    p->selected = 1;
    std::string told;
    // The click on the canvas opens window 57, where item 67 brings up window 17 to be confirmed.
    // Closing 57 with its item 1 is followed by message 16, and the areal dialog is then
    // cancelled, hence the false result. In clickItem(kAreal, 17) the 17 is an item; in
    // whenShown(17) it is a window.
    EXPECT_FALSE(run(feArealPolygonAttributesDialog,
                     {whenShown(kAreal, [] { clickItem(kAreal, 17); }), whenShown(57, [] { clickItem(57, 67); }),
                      whenShown(17, [] { clickItem(17, 1); }), whenShown(57, [] { clickItem(57, 1); }),
                      whenShown(16,
                                [&] {
                                    // The text is copied out before the click that dismisses the
                                    // message.
                                    told = zuvtest::text(zuvtest::dialogItem(16, 3));
                                    clickItem(16, 1);
                                }),
                      whenShown(kAreal, [] { clickItem(kAreal, 2); })}));
    // The count of 2 takes in the selected p and the unselected q.
    EXPECT_NE(told.find("0 point attributes and 2 poly attributes"), std::string::npos) << told;
    for (FeaturePoly* x : {p, q}) {
        // The change holds although the areal dialog was cancelled.
        EXPECT_EQ(x->atts.recharge->rateConstant, 1);
        EXPECT_EQ(x->atts.recharge->rateSeries, nullptr);
    }
}

}  // namespace
