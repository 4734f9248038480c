// Stress periods over time: step times against MODFLOW's own first-step
// formula, the time of a (period, step, fraction) and back, the time texts,
// and what inserting or updating a period makes of its steps, lists and
// arrays.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "foundation/messages.h"
#include "../../grid/grid_fixture.h"

namespace stress_period_times_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The presenter lambda in Periods captures nothing, so the list it writes to must be reachable
// without an object. Being static, it outlives one test, and whoever counts messages has to clear
// it first.
std::vector<std::pair<int, std::string>>& told() {
    static std::vector<std::pair<int, std::string>> messages;
    return messages;
}

// Records the messages and empties the models at the end.
struct Periods {
    // Installing a presenter hands back the one it replaces, and the destructor needs that value
    // to put things back as they were.
    GnMessagePresenter before = gnSetMessagePresenter([](int kind, const char* text) { told().emplace_back(kind, text); });
    Periods() { told().clear(); }
    // The presenter goes back last, so anything reported while the models and periods are being
    // deleted still lands in told(). Tests that declare a Periods inside a loop rely on this
    // cleanup to begin each pass with no periods, no packages and both model flags at 0.
    ~Periods() {
        mfDeleteModel();
        mfDeleteAllSP(3);
        mtFreeSourceSink();
        modflowPresent = mtModelExists = 0;
        gnSetMessagePresenter(before);
    }
    // Appends periods of (perlen, nstp, tsmult).
    void add(std::initializer_list<std::tuple<double, int, double>> list) {
        // Finds the tail, so a second add() continues the list. With no periods yet, last stays
        // null and the first insertion goes to the head.
        StressPeriod* last = nullptr;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) last = p;
        for (const auto& [perlen, nstp, tsmult] : list) {
            // The returned period becomes the predecessor of the next one, which keeps the list in
            // the order given. Mode 3 makes a new period; modes 1 and 2 update the one passed in.
            // A failed ASSERT leaves add() alone, not the test that called it.
            last = mfInsertSP(last, perlen, nstp, tsmult, 0.0, 1000, 3);
            ASSERT_NE(last, nullptr);
        }
    }
};

// The tolerance is relative for values above 1 and absolute below that: at 1e5 it allows a
// difference of 1e-7, at 0.001 still 1e-12.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

// MODFLOW's first step: PERLEN (1 - TSMULT) / (1 - TSMULT^NSTP), or
// PERLEN / NSTP for TSMULT 1.
double modflowFirstStep(double perlen, int nstp, double tsmult) {
    // With a multiplier of 1 the general formula would be 0 / 0. Otherwise, for 10.0, 3 steps and
    // 2.0, it gives 10 * (1 - 2) / (1 - 8) = 10/7.
    if (tsmult == 1.0) return perlen / nstp;
    return perlen * (1.0 - tsmult) / (1.0 - std::pow(tsmult, nstp));
}

}  // namespace

TEST(StressPeriodTimes, StepStartsFollowTheFirstStepFormula) {
    Periods periods;
    // The periods cover growing steps, equal steps, a long run with a fractional multiplier, a
    // single step whose multiplier must have no effect, and shrinking steps.
    periods.add({{10.0, 3, 2.0}, {5.0, 4, 1.0}, {100.0, 7, 1.3}, {2.5, 1, 3.0}, {1e5, 12, 0.8}});
    // Period 1 has steps of 10/7, 20/7 and 40/7, so step 2 starts at 10/7 and step 3 at 30/7.
    // Indices count from 1.
    EXPECT_TRUE(near(mfiGetTimeFromIndices(1, 2), 10.0 / 7));
    EXPECT_TRUE(near(mfiGetTimeFromIndices(1, 3), 30.0 / 7));
    // Fractions 0 and 1 of a step are its start and its end, so their difference is the step's
    // length.
    EXPECT_TRUE(near(mfGetTimeInTimestep(1, 3, 1.0) - mfGetTimeInTimestep(1, 3, 0.0), 40.0 / 7));
    double start = 0.0;
    int p = 1;
    for (const StressPeriod* period = mfStressPeriods; period; period = period->next, ++p) {
        const double first = modflowFirstStep(period->perlen, period->nstp, period->tsmult);
        // Step starts are summed within the period, while the period's own start is summed from
        // the perlen values. Rounding from the steps of one period therefore doesn't reach the
        // next.
        double t = start;
        for (int s = 1; s <= period->nstp; ++s) {
            SCOPED_TRACE(testing::Message() << "period " << p << " step " << s);
            const double length = first * std::pow(period->tsmult, s - 1);
            EXPECT_TRUE(near(mfiGetTimeFromIndices(p, s), t)) << mfiGetTimeFromIndices(p, s) << " " << t;
            // The fraction runs linearly through a step, whatever the multiplier: 0.5 is half its
            // length.
            EXPECT_TRUE(near(mfGetTimeInTimestep(p, s, 0.5), t + length / 2));
            t += length;
        }
        start += period->perlen;
        // The end of the last step has to meet the start of the next period, which ties the
        // geometric step lengths to perlen.
        EXPECT_TRUE(near(mfGetTimeInTimestep(p, period->nstp, 1.0), start));
    }
    EXPECT_TRUE(told().empty());
}

TEST(StressPeriodTimes, TimesOutsideThePeriodsWarnOrGiveTheEnds) {
    Periods periods;
    periods.add({{10.0, 3, 2.0}, {4.0, 1, 1.0}});
    // A one-step period's step 2 is its end, without a warning.
    EXPECT_DOUBLE_EQ(mfiGetTimeFromIndices(2, 2), 14.0);
    EXPECT_TRUE(told().empty());
    // Period 1 has three steps, so step 4 is refused, although step 2 of the one-step period was
    // taken as its end. Step 3 there is one too many, there is no period 3, and 0 is no index
    // because both counts begin at 1.
    const struct {
        int p, s;
    } beyond[] = {{1, 4}, {2, 3}, {3, 1}, {0, 1}, {1, 0}};
    for (const auto& c : beyond) {
        // Cleared for each pair, so the count of one belongs to the single call below. The
        // mfGetTimeInTimestep call comes after the count and may add to the list without upsetting
        // it.
        told().clear();
        EXPECT_EQ(mfiGetTimeFromIndices(c.p, c.s), -999.0);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkWarning),
                                            std::string("Error getting time in mfiGetTimeFromIndices.")));
        EXPECT_EQ(mfGetTimeInTimestep(c.p, c.s, 0.5), -999.0);
    }
    // The texts.
    mfBasic = new BasicPackage;
    std::string text;
    // Step 3 of period 1 starts at 30/7 = 4.2857, printed as 4.29 in six columns. Code 0 has a
    // word of its own, while 6 and -1, outside the known units, give the bare number with no
    // trailing blank.
    const struct {
        int itmuni;
        const char* text;
    } units[] = {{0, "  4.29 undefined"}, {4, "  4.29 days"}, {5, "  4.29 years"}, {6, "  4.29"}, {-1, "  4.29"}};
    for (const auto& u : units) {
        mfBasic->itmuni = u.itmuni;
        mfGetTimestepTimeText(1, 3, &text);
        EXPECT_EQ(text, u.text);
    }
    // On failure the caller's string is left alone, which the preset text shows. One message in
    // the list also means that the index warning of mfiGetTimeFromIndices isn't reported on top of
    // this one.
    told().clear();
    text = "kept";
    mfGetTimestepTime(1, 9, &text);
    EXPECT_EQ(text, "kept");
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].second, "Error in getting timestring in mfGetTimestepTime.");
    // Period 2 starts where period 1 ends, at 10. The trailing blank is part of the text.
    mfGetTimestepTime(2, 1, &text);
    EXPECT_EQ(text, " 10.00 ");
}

TEST(StressPeriodTimes, ATimeFindsItsPeriodStepAndFraction) {
    Periods periods;
    // The periods span 0 to 10, 10 to 14 and 14 to 20, and the last one has steps starting at 14
    // and 17.
    periods.add({{10.0, 3, 2.0}, {4.0, 1, 1.0}, {6.0, 2, 1.0}});
    struct Case {
        double time;
        int p, s;
        double fraction;
    };
    // A boundary between two steps of a period belongs to the earlier step, with fraction 1: 17.0
    // is the end of step 1. A boundary between periods belongs to the later period, with fraction
    // 0: 10.0 is the start of period 2. Times past 20 are held at the end of the last step, and
    // times within 1e-4 of zero count as zero. Inside a step, 18.5 is (18.5 - 17) / 3 = 0.5.
    const Case cases[] = {
        {0.0, 1, 1, 0.0},        {5e-5, 1, 1, 0.0},     {-9e-5, 1, 1, 0.0},        // near zero
        {10.0 / 7, 1, 1, 1.0},   {10.0, 2, 1, 0.0},     {14.0, 3, 1, 0.0},         // step and period boundaries
        {17.0, 3, 1, 1.0},       {18.5, 3, 2, 0.5},     {12.0, 2, 1, 0.5},
        {20.0, 3, 2, 1.0},       {25.0, 3, 2, 1.0},     {1e9, 3, 2, 1.0},          // the end and past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Preset to values no case expects, so an output the call leaves unwritten fails the
        // comparison.
        int p = -1, s = -1;
        double fraction = -1.0;
        mfGetTimestepFromTime(c.time, &p, &s, &fraction);
        EXPECT_EQ(p, c.p);
        EXPECT_EQ(s, c.s);
        EXPECT_NEAR(fraction, c.fraction, 1e-12);
    }
    // No periods: all zero.
    mfDeleteAllSP(3);
    // Zero is no valid period or step, so a caller can tell an empty list from a time in the first
    // period.
    int p = -1, s = -1;
    double fraction = -1.0;
    mfGetTimestepFromTime(3.0, &p, &s, &fraction);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(fraction, 0.0);
}

TEST(StressPeriodTimes, ATimeAndItsStepGiveTheTimeBack) {
    // The fixed seed makes the same sequence on every run, so a failure can be repeated.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int list = 0; list < 100; ++list) {
        // Built anew for each list; its destructor removes the periods before the next list is
        // made.
        Periods periods;
        const int count = 1 + static_cast<int>(unit(random) * 6);
        double total = 0.0;
        for (int n = 0; n < count; ++n) {
            // Lengths run from 0.01 to 10000, evenly spread over the powers of ten, with 1 to 20
            // steps. About three in ten periods get a multiplier of exactly 1, the case with its
            // own formula; the others lie between 0.5 and 2.
            const double perlen = std::pow(10.0, -2 + 6 * unit(random));
            const int nstp = 1 + static_cast<int>(unit(random) * 20);
            const double tsmult = unit(random) < 0.3 ? 1.0 : 0.5 + 1.5 * unit(random);
            periods.add({{perlen, nstp, tsmult}});
            total += perlen;
        }
        // The count goes up in the loop header, so a skipped time is counted too and the total is
        // 100 * 100.
        for (int n = 0; n < 100; ++n, ++checked) {
            const double t = unit(random) * total;
            // Times this close to zero are snapped to zero and would come back as 0, which no
            // relative bound accepts.
            if (std::fabs(t) < 1e-4) continue;
            int p = 0, s = 0;
            double fraction = 0.0;
            mfGetTimestepFromTime(t, &p, &s, &fraction);
            const double back = mfGetTimeInTimestep(p, s, fraction);
            // This bound is purely relative, so below 1 it is stricter than near(), whose
            // tolerance stops shrinking there.
            ASSERT_LE(std::fabs(back - t), 1e-12 * std::fabs(t)) << t << " period " << p << " step " << s;
            ASSERT_GE(fraction, 0.0);
            ASSERT_LE(fraction, 1.0);
        }
    }
    EXPECT_EQ(checked, 10000);
}

// A steady flow model solves each period's stresses in turn: it runs
// every period (bcf2ss's second period adds its wells).
TEST(StressPeriodTimes, ASteadyStateFlowModelRunsEveryPeriod) {
    Periods periods;
    periods.add({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(mfCountSP(), 5);
    EXPECT_EQ(mfGetNumSP(), 5);
    // Without a flow package the count is 5 as well; adding one with iss set to 1 must not cut it
    // down to a single period.
    mfBCF = new BCFPackage;
    mfBCF->iss = 1;
    EXPECT_EQ(mfGetNumSP(), 5);
    EXPECT_EQ(mfCountSP(), 5);
    // Period 5 is the last one, and asking for a period past the end gives 0 steps.
    EXPECT_EQ(mfGetNumTimeSteps(5), 1);
    EXPECT_EQ(mfGetNumTimeSteps(6), 0);
}

// ---- Inserting and updating periods ----------------------------------------------------------

TEST(InsertPeriod, TheStepCountOfAnUpdateDependsOnTheModesAndTheOtherModel) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1, 2});
    const std::string mt3d =
        "Time steps in MODFLOW stress period conflict with existing MT3D stress period time steps.  "
        "Existing MT3D time step data will be used.";
    const std::string modflow =
        "Time steps in MT3D stress period conflict with existing MODFLOW stress period time steps.  "
        "Existing MODFLOW time step data will be used.";
    struct Case {
        int mode;
        bool other;      // the other model's data exist
        int nstp;        // asked for; the period has 3
        bool steady;     // a steady-state flow package
        int expected;
        const std::string* warning;
    };
    // Modes 1 and 2 each update one model's side. If the other model exists and its flow isn't
    // steady, the period keeps its 3 steps, and a differing request is told: mode 2 asking for 5
    // keeps 3 and names the MT3D data. An equal request is silent, a steady-state flow package
    // lifts the restriction, and a request for 0 becomes 1.
    const Case cases[] = {
        {3, true, 5, false, 5, nullptr},   {3, false, 3, false, 3, nullptr},
        {2, true, 5, false, 3, &mt3d},     {2, true, 3, false, 3, nullptr},    {2, false, 5, false, 5, nullptr},
        {2, true, 5, true, 5, nullptr},    {1, true, 5, false, 3, &modflow},   {1, true, 3, false, 3, nullptr},
        {1, false, 5, false, 5, nullptr},  {1, true, 5, true, 5, nullptr},     {2, false, 0, false, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " other " << c.other << " nstp " << c.nstp
                                        << " steady " << c.steady);
        Periods periods;
        periods.add({{10.0, 3, 1.0}});
        StressPeriod* first = mfStressPeriods;
        if (c.steady) {
            mfBCF = new BCFPackage;
            mfBCF->iss = 1;
        }
        // Mode 2 is the flow side, so its other model is MT3D; for mode 1 it is the reverse. Mode
        // 3 sets neither flag, so c.other changes nothing there.
        if (c.mode == 2) mtModelExists = c.other;
        if (c.mode == 1) modflowPresent = c.other;
        StressPeriod* p = mfInsertSP(first, 20.0, c.nstp, 1.5, 0.5, 99, c.mode);
        ASSERT_NE(p, nullptr);
        // An update hands back the period it was given, while mode 3 returns a new one.
        EXPECT_EQ(p == first, c.mode != 3);
        EXPECT_EQ(p->nstp, c.expected);
        EXPECT_EQ(p->steps.size(), static_cast<std::size_t>(c.expected));
        // The length, multiplier and remaining values are taken over even when the requested step
        // count is turned down.
        EXPECT_EQ(p->perlen, 20.0);
        EXPECT_EQ(p->tsmult, 1.5);
        EXPECT_EQ(p->dt0, 0.5);
        EXPECT_EQ(p->mxstrn, 99);
        if (c.warning) {
            ASSERT_EQ(told().size(), 1u);
            EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkWarning), *c.warning));
        } else {
            EXPECT_TRUE(told().empty());
        }
    }
}

TEST(InsertPeriod, ANewPeriodCopiesItsPredecessorsListsAndArrays) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1, 2});
    for (bool transport : {false, true}) {
        SCOPED_TRACE(transport);
        Periods periods;
        mfBasic = new BasicPackage;
        modflowPresent = 1;
        mtModelExists = transport;
        ASSERT_EQ(mfInitializeRiver(), 1);
        ASSERT_EQ(mfInitializeSpecHead(), 1);
        ASSERT_EQ(mfInitializeRecharge(), 1);
        ASSERT_EQ(mfInitializeET(), 1);
        if (transport) mtSourceSink = new SourceSinkMixingPackage;
        periods.add({{10.0, 2, 1.0}});
        StressPeriod* first = mfStressPeriods;
        // The packages are set up before the period is added, and the arrays of first are then
        // written without being allocated here.
        GridCell* cell = gd3DGrid.cells[0];
        // Two nodes, so the copy has to follow the chain and not stop at its head. The node with
        // stage 1 comes first, the one with rbot 6 second.
        first->rivers = new RiverCell{new RiverCell{nullptr, cell, 4, 5, 6, 0}, cell, 1, 2, 3, 0};
        first->specHeads = new SpecHeadCell{nullptr, cell, 7, 8};
        first->wells = new WellCell{nullptr, cell, 1.0, 0, {}, {}};  // no well package: not copied
        // Set here so that the zeros expected in the new period show the flags aren't carried over
        // with the lists.
        first->riverUsePrevious = first->chdUsePrevious = 1;
        first->inrech = 1;
        // Left at 0 between flags set to 1, which tells copying each flag from setting them all.
        first->inirch = 0;
        first->inevtr = 1;
        first->irdflg = 3;
        first->rech.values[0][1] = 2.5;
        first->ievt.values[0][0] = 2.0;
        if (transport) {
            // The concentrations are an allocation of their own, so copying just the node would
            // leave two periods holding one array. The comparison of pointers further down rules
            // that out.
            first->transportPoints = new PointSourceSinkCell{nullptr, cell, 2, static_cast<double*>(std::calloc(1, sizeof(double)))};
            first->transportPoints->concentrations[0] = 0.75;
            first->incrch = 1;
            first->crchArrays[0].values[0][1] = 1.25;
        }
        StressPeriod* second = mfInsertSP(first, 5.0, 4, 1.0, 0.0, 10, 3);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->next, second);
        EXPECT_EQ(second->prev, first);
        ASSERT_NE(second->rivers, nullptr);
        // The new period must have nodes of its own, or editing or deleting one period's rivers
        // would alter the other's.
        EXPECT_NE(second->rivers, first->rivers);
        EXPECT_EQ(second->rivers->stage, 1);
        ASSERT_NE(second->rivers->next, nullptr);
        EXPECT_EQ(second->rivers->next->rbot, 6);
        EXPECT_EQ(second->specHeads->ehead, 8);
        EXPECT_EQ(second->wells, nullptr);
        EXPECT_EQ(second->riverUsePrevious, 0);
        EXPECT_EQ(second->chdUsePrevious, 0);
        EXPECT_EQ(second->irdflg, 3);
        EXPECT_EQ(second->inrech, 1);
        EXPECT_EQ(second->inirch, 0);
        EXPECT_EQ(second->inevtr, 1);
        // The values are copied into separate storage, as with the lists.
        EXPECT_NE(&second->rech.values[0][0], &first->rech.values[0][0]);
        EXPECT_EQ(second->rech.values[0][1], 2.5);
        EXPECT_EQ(second->ievt.values[0][0], 2.0);
        if (transport) {
            ASSERT_NE(second->transportPoints, nullptr);
            EXPECT_NE(second->transportPoints->concentrations, first->transportPoints->concentrations);
            EXPECT_EQ(second->transportPoints->concentrations[0], 0.75);
            EXPECT_EQ(second->incrch, 1);
            EXPECT_EQ(second->crchArrays[0].values[0][1], 1.25);
        }
        // The steps are the new-period defaults.
        ASSERT_EQ(second->steps.size(), 4u);
        // Of four steps the first has incode 0 and the last -1, so the default depends on the
        // step's place in the period.
        EXPECT_EQ(second->steps[0].incode, 0);
        EXPECT_EQ(second->steps[3].incode, -1);
        EXPECT_EQ(second->steps[3].icbcfl, 0);
        EXPECT_EQ(second->steps[3].hdpr, std::vector<BYTE>(2, 1));
    }
}

TEST(InsertPeriod, AtTheHeadANewPeriodStartsEmpty) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1});
    Periods periods;
    mfBasic = new BasicPackage;
    ASSERT_EQ(mfInitializeRiver(), 1);
    ASSERT_EQ(mfInitializeRecharge(), 1);
    periods.add({{10.0, 2, 1.0}});
    StressPeriod* old = mfStressPeriods;
    // The old head gets a river and a recharge value, so anything copied from the successor would
    // show up in the new head.
    old->rivers = new RiverCell{nullptr, gd3DGrid.cells[0], 1, 2, 3, 0};
    old->rech.values[0][0] = 9.0;
    // A null predecessor puts the period at the head of the list, where there is nothing to copy
    // from.
    StressPeriod* head = mfInsertSP(nullptr, 1.0, 0, 1.0, 0.0, 1000, 3);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(mfStressPeriods, head);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_EQ(head->next, old);
    EXPECT_EQ(old->prev, head);
    EXPECT_EQ(head->rivers, nullptr);
    EXPECT_EQ(head->rech.values[0][0], 0.0);
    EXPECT_EQ(head->nstp, 1);  // a count below 1 makes one step
    EXPECT_EQ(head->steps.size(), 1u);
}

TEST(InsertPeriod, UpdatesResetTheOutputControlOnlyFromTheFlowSide) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1, 2});
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Periods periods;
        periods.add({{10.0, 2, 1.0}, {10.0, 2, 1.0}});
        // The second period is updated, the one that has a predecessor for its UsePrevious flags
        // to refer to.
        StressPeriod* p = mfStressPeriods->next;
        // These values differ from the defaults of a later step, -1, 0 and 1, so a reset can be
        // told from a step left alone.
        for (TimeStepOutput& s : p->steps) {
            s.incode = 0;
            s.icbcfl = 1;
            s.hdsv.assign(2, 0);
        }
        p->riverUsePrevious = 1;
        p->transportPointsUsePrevious = 1;
        // Neither model flag is set, so the third step is accepted in both modes.
        ASSERT_EQ(mfInsertSP(p, 10.0, 3, 1.0, 0.0, 1000, mode), p);
        ASSERT_EQ(p->steps.size(), 3u);
        // Mode 1 keeps the steps it had and gives the new one the defaults.
        EXPECT_EQ(p->steps[1].incode, mode == 2 ? -1 : 0);
        EXPECT_EQ(p->steps[1].icbcfl, mode == 2 ? 0 : 1);
        EXPECT_EQ(p->steps[1].hdsv, std::vector<BYTE>(2, mode == 2 ? 1 : 0));
        EXPECT_EQ(p->steps[2].incode, -1);
        EXPECT_EQ(p->steps[2].hdsv, std::vector<BYTE>(2, 1));
        // Each side clears its own flag: mode 2 the river's, mode 1 the transport points'. The
        // other side's flag stays as it was.
        EXPECT_EQ(p->riverUsePrevious, mode == 2 ? 0 : 1);
        EXPECT_EQ(p->transportPointsUsePrevious, mode == 1 ? 0 : 1);
    }
}

TEST(InsertPeriod, CopyingBoundaryConditionsAndArealArrays) {
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1});
    Periods periods;
    mfBasic = new BasicPackage;
    ASSERT_EQ(mfInitializeWell(), 1);
    ASSERT_EQ(mfInitializeRecharge(), 1);
    ASSERT_EQ(mfInitializeET(), 1);
    periods.add({{1, 1, 1}, {1, 1, 1}});
    StressPeriod* a = mfStressPeriods;
    StressPeriod* b = a->next;
    a->wells = new WellCell{nullptr, gd3DGrid.cells[1], -3.0, 0, {}, {}};
    a->inrech = 1;
    a->rech.values[0][1] = 8.0;
    // The target already has a well of its own. After the copy its list holds one node with q
    // -3.0, so the copy replaces the list and doesn't append to it.
    b->wells = new WellCell{nullptr, gd3DGrid.cells[0], 1.0, 0, {}, {}};
    b->wellUsePrevious = 1;
    mfCopySPBoundaryConditions(a, b);
    ASSERT_NE(b->wells, nullptr);
    EXPECT_EQ(b->wells->q, -3.0);
    EXPECT_EQ(b->wells->next, nullptr);
    // Copying between existing periods leaves the target's UsePrevious flag alone, unlike a new
    // period, which starts with it at 0.
    EXPECT_EQ(b->wellUsePrevious, 1);
    EXPECT_EQ(b->inrech, 1);
    EXPECT_EQ(b->rech.values[0][1], 8.0);
    // A target without its matrices: the Stop message, nothing copied.
    mfFreeArrayValues(&b->irch);
    told().clear();
    // The source now differs from what b holds. If the values were copied before the missing irch
    // was noticed, b would show 9.0.
    a->rech.values[0][1] = 9.0;
    mfiCopyRecharge(a, b);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkStop), std::string("Error in mfiCopyRecharge")));
    EXPECT_EQ(b->rech.values[0][1], 8.0);
    mfFreeArrayValues(&b->ievt);
    told().clear();
    mfiCopyET(a, b);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].second, "Error in mfiCopyET");
    // The areal array copies and one cell's values over the periods.
    a->surf.values[0][0] = 4.0;
    // Array number 0 picks surf, as the 4.0 shows, and there is one copy for each of the two
    // periods.
    std::vector<ArrayControl> copies;
    mfGetSourceSinkArrayCopy(0, &copies);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(&copies[0].values[0][0], &a->surf.values[0][0]);
    EXPECT_EQ(copies[0].values[0][0], 4.0);
    // The copies have storage of their own, which the caller has to free.
    for (ArrayControl& c : copies) mfFreeArrayValues(&c);
    std::vector<double> values;
    // Number 4 picks the recharge values at [0][1], one per period in list order: 9.0 from a, and
    // 8.0 from b, whose copy was refused.
    mfGetSourceSinkCellValues(&values, 4, 0, 1);
    EXPECT_EQ(values, (std::vector<double>{9.0, 8.0}));
}
}  // namespace stress_period_times_test
