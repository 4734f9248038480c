// Stress periods: what a new period holds for the packages that exist, and
// that deleting periods releases everything they own and keeps the list
// linked.
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "../../grid/grid_fixture.h"

namespace stress_period_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Follows the next pointers from the global head, so it shows the forward links; the prev pointers
// need checks of their own.
std::vector<StressPeriod*> periods() {
    std::vector<StressPeriod*> out;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) out.push_back(p);
    return out;
}

// Appends p at the end. The variable at points to the pointer to be filled, first the global head
// and then each next field, so an empty list needs no special case and prev stays null there. p
// must come with a null next, or whatever follows it joins the list too.
void link(StressPeriod* p) {
    StressPeriod** at = &mfStressPeriods;
    StressPeriod* prev = nullptr;
    while (*at) prev = *at, at = &(*at)->next;
    p->prev = prev;
    *at = p;
}

}  // namespace

TEST(StressPeriods, ANewPeriodHoldsTheArraysOfThePackagesThatExist) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1}, {0, 1});
    struct Case {
        bool recharge, et, mixing;
        int mobile, immobile;
    };
    const Case cases[] = {{false, false, false, 0, 0}, {true, false, false, 1, 1}, {false, true, true, 2, 1},
                          {true, true, true, 0, 2}};
    for (const Case& c : cases) {
        // The flags become decimal digits in the trace: recharge alone is 100, all three packages
        // are 111.
        SCOPED_TRACE(c.recharge * 100 + c.et * 10 + c.mixing);
        if (c.recharge) mfRecharge = new RechargePackage;
        if (c.et) mfET = new ETPackage;
        if (c.mixing) mtSourceSink = new SourceSinkMixingPackage;
        mtFreeSpeciesList();  // File New in an earlier test made one
        mtSpecies = new SpeciesList;
        // The first c.mobile species are mobile. Each one is put at the head, so the list runs
        // backwards and immobile species come first; the count must not depend on the order.
        for (int n = 0; n < c.mobile + c.immobile; ++n) {
            auto* s = new Species;
            s->mobile = n < c.mobile;
            s->next = mtSpecies->head;
            mtSpecies->head = s;
        }
        EXPECT_EQ(mtCountMobileSpecies(), c.mobile);
        StressPeriod* p = mfNewSP();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->nstp, -1);
        EXPECT_EQ(static_cast<bool>(p->rech.values), c.recharge);
        EXPECT_EQ(static_cast<bool>(p->ievt.values), c.et);
        int rows = 0, columns = 0;
        if (c.recharge) {
            ASSERT_TRUE(mfArrayShape(p->irch, &rows, &columns));
            EXPECT_EQ(rows, 1);
            EXPECT_EQ(columns, 3);
            EXPECT_EQ(p->irch.values[0][2], 1.0);
            EXPECT_EQ(p->rech.values[0][2], 0.0);
        }
        // One entry per mobile species, but at least one: 2 mobile and 1 immobile give 2, and 0
        // mobile give 1. The entries exist without the mixing package too; their values do not.
        const std::size_t arrays = static_cast<std::size_t>(std::max(1, c.mobile));
        EXPECT_EQ(p->crchArrays.size(), arrays);
        EXPECT_EQ(p->cevtArrays.size(), arrays);
        for (const ArrayControl& a : p->cevtArrays) EXPECT_EQ(static_cast<bool>(a.values), c.mixing);
        link(p);
        EXPECT_TRUE(mfDeleteAllSP(3));
        EXPECT_EQ(mfStressPeriods, nullptr);
        mfFreeRecharge();
        mfFreeET();
        mtFreeSourceSink();
        while (Species* s = mtSpecies->head) {
            mtSpecies->head = s->next;
            delete s;
        }
        delete mtSpecies;
        mtSpecies = nullptr;
    }
}

TEST(StressPeriods, DeletingAPeriodFreesItsListsAndRelinksTheOthers) {
    // The victims are the first, middle and last period, so the global head, both neighbours and
    // the end of the list are each relinked once.
    for (int victim = 0; victim < 3; ++victim) {
        SCOPED_TRACE(victim);
        for (int n = 0; n < 3; ++n) link(mfNewSP());
        std::vector<StressPeriod*> before = periods();
        StressPeriod* p = before[static_cast<std::size_t>(victim)];
        // What is hung on the period here belongs to it and goes with it in mfDeleteSP. The cells
        // come from new but the array of the transport point from calloc, so the two need
        // different release calls.
        p->wells = new WellCell{nullptr, nullptr, 1.0, 1, {}, {}};
        p->rivers = new RiverCell{nullptr, nullptr, 1, 1, 1, 7};
        p->drains = new DrainCell{nullptr, nullptr, 1, 1, 7};
        p->generalHeads = new GeneralHeadCell{nullptr, nullptr, 1, 1, 7};
        p->specHeads = new SpecHeadCell{new SpecHeadCell{nullptr, nullptr, 1, 1}, nullptr, 1, 1};
        p->streamSegments = new StreamSegment;
        p->streamSegments->reaches.resize(2);
        p->transportPoints = new PointSourceSinkCell{nullptr, nullptr, 0, static_cast<double*>(std::calloc(2, sizeof(double)))};
        mfDeleteSP(p);
        // The deleted period is taken out by position, and its pointer is not followed again.
        before.erase(before.begin() + victim);
        EXPECT_EQ(periods(), before);
        EXPECT_EQ(before[0]->prev, nullptr);
        EXPECT_EQ(before[1]->prev, before[0]);
        EXPECT_EQ(before[1]->next, nullptr);
        // Empties the list for the next round, since link appends to whatever is there.
        mfDeleteAllSP(3);
    }
}

TEST(StressPeriods, TheListIsKeptWhileTheOtherModelNeedsIt) {
    link(mfNewSP());
    // The argument names the model that gives up the list: 2 is refused while mtModelExists is
    // set, 1 while modflowPresent is set. The last call passes 2 with modflowPresent still set and
    // succeeds, because a model does not hold the list against itself.
    mtModelExists = 1;
    EXPECT_FALSE(mfDeleteAllSP(2));
    EXPECT_NE(mfStressPeriods, nullptr);
    mtModelExists = 0;
    modflowPresent = 1;
    EXPECT_FALSE(mfDeleteAllSP(1));
    EXPECT_TRUE(mfDeleteAllSP(2));
    EXPECT_EQ(mfStressPeriods, nullptr);
    // The flags are global, so they are put back to 0 for the tests that follow.
    modflowPresent = 0;
}
}  // namespace stress_period_test
