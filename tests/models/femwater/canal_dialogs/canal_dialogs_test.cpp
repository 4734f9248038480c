// The canal dialogs driven headless on a 4 x 4 x 2 box: the mixed state of
// several reaches, a "MULTI" canvas taken over and given back, interior
// and exterior reach nodes together, gate series dropped by a gate type
// change, the simulation options and the BC display options' Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../canals/canal_world.h"
#include "ui/models/femwater/canals/canal_dialogs.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_display_options.h"
#include "platform/window/window.h"
#include "ui/select/selection/canal_selection.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

constexpr int kReachDialog = 237, kNodeDialog = 238, kOptionsDialog = 239, kDisplayDialog = 67;

bool shown(int n, int id) { return IsWindowVisible(zuvtest::dialogItem(n, id)) != 0; }
bool enabled(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)) != 0; }

class CanalDialogs : public CanalWorld {
protected:
    void SetUp() override {
        CanalWorld::SetUp();
        // The display styles as a settings file without their section gives.
        fwReadBCDisplayOptions(writeSettings(scratch_.file("empty.ini"), "").c_str());
    }
    void TearDown() override {
        for (SelectionList* list : {&seSelectedCanalReaches, &seSelectedCanalReachNodes}) {
            for (SelectionCell* c = list->first; c; c = c->next) {
                if (list == &seSelectedCanalReaches)
                    static_cast<CanalReach*>(c->item)->selected = 0;
                else
                    static_cast<CanalReachNode*>(c->item)->selected = 0;
            }
            seFreeSelectionCells(list);
        }
        fwReadBCDisplayOptions(writeSettings(scratch_.file("empty.ini"), "").c_str());
        CanalWorld::TearDown();
    }
    static void select(CanalReach* r) {
        r->selected = 1;
        ASSERT_TRUE(sePushToSelection(&seSelectedCanalReaches, r));
    }
    static void select(CanalReachNode* rn) {
        rn->selected = 1;
        ASSERT_TRUE(sePushToSelection(&seSelectedCanalReachNodes, rn));
    }
    static TimeSeries* series(TimeSeriesList* list, const char* name) {
        TimeSeries* s = xyNewTimeSeries(list);
        std::snprintf(s->name, sizeof s->name, "%s", name);
        return s;
    }
};

TEST_F(CanalDialogs, MixedWidthsStayTheirOwnWhileATypedFieldGoesToAll) {
    std::vector<CanalReach*> reaches;
    int result = -1;
    zuvtest::runInToolkit([&] {
        box(4, 4, 2);
        reaches = {reach({{0, 0, 2}, {1, 0, 2}}), reach({{1, 1, 2}, {2, 1, 2}}), reach({{3, 3, 2}, {4, 3, 2}})};
        for (int k = 0; k < 3; ++k) {
            reaches[k]->bottomWidth = 1.0 + k;
            reaches[k]->sideSlope = 0.5;
            select(reaches[k]);
        }
        zuvtest::IdleScript script({whenShown(kReachDialog, [] {
            int mixed = 0;
            tkIsMixedState(kReachDialog, 7, &mixed);
            EXPECT_EQ(mixed, 1) << "bottom width opens mixed";
            tkIsMixedState(kReachDialog, 6, &mixed);
            EXPECT_EQ(mixed, 0);
            zuvtest::savePng(tkGetWindowHandle(kReachDialog), "femwater-canal-reach");
            zuvtest::typeInto(kReachDialog, 6, "2.25");
            clickItem(kReachDialog, 1);
        })});
        result = fwCanalReachAttributesDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(result, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(reaches[k]->bottomWidth, 1.0 + k);
        EXPECT_EQ(reaches[k]->sideSlope, 2.25);
    }
}

TEST_F(CanalDialogs, AMultiCanvasTakenOverAndGivenBackLeavesEachSeries) {
    std::vector<CanalReach*> reaches;
    TimeSeries *a = nullptr, *b = nullptr;
    zuvtest::runInToolkit([&] {
        box(4, 4, 2);
        reaches = {reach({{0, 0, 2}, {1, 0, 2}}), reach({{3, 3, 2}, {4, 3, 2}})};
        a = series(fwMaxHeadSeries, "a");
        b = series(fwMaxHeadSeries, "b");
        reaches[0]->maxHeadSeries = a;
        reaches[1]->maxHeadSeries = b;
        for (CanalReach* r : reaches) select(r);
        {
            zuvtest::IdleScript script(
                {whenShown(kReachDialog, [] { clickItem(kReachDialog, 10); }),
                 [] {
                     zuvtest::click(zuvtest::dialogItem(kReachDialog, 10), 5, 5, zuvtest::kLeft, zuvtest::kShift);
                     return true;
                 },
                 [] {
                     clickItem(kReachDialog, 1);
                     return true;
                 }});
            EXPECT_EQ(fwCanalReachAttributesDialog(), 1);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(reaches[0]->maxHeadSeries, a);
        EXPECT_EQ(reaches[1]->maxHeadSeries, b);
        // Taken over without Shift: the first reach's series goes to both.
        // In the same run: a second start would wire the mesh globals
        // afresh and drop the box's boundary records unfreed.
        zuvtest::IdleScript script({whenShown(kReachDialog, [] { clickItem(kReachDialog, 10); }), [] {
                                        clickItem(kReachDialog, 1);
                                        return true;
                                    }});
        EXPECT_EQ(fwCanalReachAttributesDialog(), 1);
    });
    EXPECT_EQ(reaches[0]->maxHeadSeries, reaches[1]->maxHeadSeries);
}

TEST_F(CanalDialogs, InteriorAndExteriorNodesHideTheControlStructure) {
    CanalReachNode *interior = nullptr, *exterior = nullptr;
    zuvtest::runInToolkit([&] {
        box(4, 4, 2);
        ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}}));
        ASSERT_TRUE(reach({{1, 0, 2}, {2, 0, 2}}));
        interior = fwReachNodeOf(node({1, 0, 2}));
        exterior = fwReachNodeOf(node({0, 0, 2}));
        interior->gateType = exterior->gateType = fwGateFluxBoundary;
        select(interior);
        select(exterior);
        zuvtest::IdleScript script({
                                    whenShown(kNodeDialog, [] {
                                        for (int id : {3, 6, 9, 10, 11, 15, 17, 18})
                                            EXPECT_FALSE(shown(kNodeDialog, id)) << id;
                                        EXPECT_TRUE(shown(kNodeDialog, 4));
                                        zuvtest::savePng(tkGetWindowHandle(kNodeDialog), "femwater-canal-node-mixed");
                                        zuvtest::toggleCheck(kNodeDialog, 4);
                                        zuvtest::toggleCheck(kNodeDialog, 36);
                                        clickItem(kNodeDialog, 1);
                                    })});
        EXPECT_EQ(fwCanalReachNodeAttributesDialog(), 1);
        EXPECT_TRUE(script.finished());
    });
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_EQ(messages_.texts()[0],
              "You have selected both interior and exterior reach nodes.  As a result, you will not be able to edit the "
              "control structure attributes for the selected reach nodes.");
    for (const CanalReachNode* rn : {interior, exterior}) {
        EXPECT_EQ(rn->pumpingStation, 1);
        EXPECT_EQ(rn->siphon, 1);
        EXPECT_EQ(rn->gateType, fwGateFluxBoundary) << "the control structure is left alone";
    }
}

TEST_F(CanalDialogs, WeirToInteriorGateDropsItsCurvesUnlessCancelled) {
    CanalReachNode* rn = nullptr;
    TimeSeries *submerged = nullptr, *free = nullptr;
    zuvtest::runInToolkit([&] {
        box(4, 4, 2);
        ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}}));
        rn = fwReachNodeOf(node({0, 0, 2}));
        rn->controlStructure = 1;
        rn->gateType = fwGateWeir;
        submerged = series(fwSubmergedRatingSeries, "sub");
        free = series(fwNonSubmergedRatingSeries, "free");
        rn->gateSeriesA = submerged;
        rn->gateSeriesB = free;
        select(rn);
        for (int button : {2, 1}) {
            zuvtest::IdleScript script({whenShown(kNodeDialog, [button] {
                EXPECT_TRUE(shown(kNodeDialog, 3));
                EXPECT_FALSE(enabled(kNodeDialog, 15)) << "a weir has no initial gate state";
                zuvtest::savePng(tkGetWindowHandle(kNodeDialog), "femwater-canal-node");
                zuvtest::chooseRadio(kNodeDialog, 6, 9, 6);
                // Back to weir: the curves stay dropped.
                zuvtest::chooseRadio(kNodeDialog, 6, 9, 7);
                clickItem(kNodeDialog, button);
            })});
            EXPECT_EQ(fwCanalReachNodeAttributesDialog(), button == 1 ? 1 : 0);
            EXPECT_TRUE(script.finished());
            if (button == 2) {
                EXPECT_EQ(rn->gateSeriesA, submerged);
                EXPECT_EQ(rn->gateSeriesB, free);
            }
        }
    });
    EXPECT_EQ(rn->gateType, fwGateWeir);
    EXPECT_EQ(rn->gateSeriesA, nullptr);
    EXPECT_EQ(rn->gateSeriesB, nullptr);
}

TEST_F(CanalDialogs, ThePumpTargetFollowsItsKindsEdit) {
    CanalReachNode* rn = nullptr;
    zuvtest::runInToolkit([&] {
        box(4, 4, 2);
        ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}}));
        rn = fwReachNodeOf(node({0, 0, 2}));
        rn->pumpTargetKind = 0;
        rn->pumpTargetId = 3;
        select(rn);
        zuvtest::IdleScript script({whenShown(kNodeDialog,
                                              [] {
                                                  EXPECT_FALSE(enabled(kNodeDialog, 24)) << "no pumping station yet";
                                                  zuvtest::toggleCheck(kNodeDialog, 4);
                                                  zuvtest::chooseRadio(kNodeDialog, 22, 23, 23);
                                              }),
                                    [] {
                                        zuvtest::pumpUntilIdle();
                                        EXPECT_FALSE(enabled(kNodeDialog, 24));
                                        EXPECT_TRUE(enabled(kNodeDialog, 26));
                                        EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(kNodeDialog, 26)), "3")
                                            << "the id moves to the edit of the new kind";
                                        zuvtest::typeInto(kNodeDialog, 26, "41");
                                        clickItem(kNodeDialog, 1);
                                        return true;
                                    }});
        EXPECT_EQ(fwCanalReachNodeAttributesDialog(), 1);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(rn->pumpingStation, 1);
    EXPECT_EQ(rn->pumpTargetKind, 1);
    EXPECT_EQ(rn->pumpTargetId, 41);
}

TEST_F(CanalDialogs, SimulationOptionsKeepOkAndRestoreOnCancel) {
    zuvtest::runInToolkit([&] {
        for (int button : {2, 1}) {
            zuvtest::IdleScript script({whenShown(kOptionsDialog, [button] {
                zuvtest::typeInto(kOptionsDialog, 4, "7.5");
                clickItem(kOptionsDialog, button);
            })});
            EXPECT_EQ(fwCanalSimulationOptionsDialog(), button == 1 ? 1 : 0);
            EXPECT_EQ(fwCanalMaxHeadChange, button == 1 ? 7.5 : 5.0);
        }
    });
}

TEST_F(CanalDialogs, DisplayOptionsCancelPutsEveryStyleBack) {
    BYTE cancelled = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kDisplayDialog,
                                              [] {
                                                  EXPECT_TRUE(enabled(kDisplayDialog, 25));
                                                  zuvtest::savePng(tkGetWindowHandle(kDisplayDialog),
                                                                   "femwater-bc-display");
                                                  zuvtest::toggleCheck(kDisplayDialog, 46);
                                              }),
                                    [] {
                                        zuvtest::pumpUntilIdle();
                                        EXPECT_FALSE(enabled(kDisplayDialog, 25)) << "canal controls follow Canals";
                                        EXPECT_FALSE(enabled(kDisplayDialog, 53));
                                        EXPECT_TRUE(enabled(kDisplayDialog, 13));
                                        zuvtest::toggleCheck(kDisplayDialog, 17);
                                        // As the symbol picker would leave it.
                                        fwHeadStyle.u.symbol.shape = 3;
                                        fwHeadStyle.u.symbol.size = 40;
                                        fwHeadStyle.color = 2;
                                        clickItem(kDisplayDialog, 2);
                                        return true;
                                    }});
        fwBCDisplayOptionsDialog(&cancelled);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(fwShowCanals, 1);
    EXPECT_EQ(fwHeadStyle.display, 1);
    EXPECT_EQ(fwHeadStyle.u.symbol.shape, 7);
    EXPECT_EQ(fwHeadStyle.u.symbol.size, 15);
    EXPECT_EQ(fwHeadStyle.color, 9);
}

}  // namespace
