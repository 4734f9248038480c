// The periods' transport sources and sinks: point records kept alike in
// every period under random edits (checked against a plain model of lists
// and flags), values set for one period or all, and the areal arrays.
#include <random>
#include <utility>
#include <vector>

#include "data/models/mt3d/source_sink_data.h"
#include "support/point_sources_check.h"
#include "transport_fixture.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// What the periods should hold: the pairs in order, and per period its
// records' concentrations and its use-previous flag.
struct PlainModel {
    // One list serves all periods, so a position here is also the record's position in each
    // period's values. The first number indexes gd3DGrid.cells.
    std::vector<std::pair<int, int>> pairs;  // cell index, type
    struct Period {
        // Outer index as in pairs, inner index the species. ensure and the delete step must change
        // it in all periods together, or the positions drift apart.
        std::vector<std::vector<double>> values;
        bool usePrevious = false;
    };
    std::vector<Period> periods;
    std::size_t species = 2;

    int find(int cell, int type) const {
        for (std::size_t n = 0; n < pairs.size(); ++n)
            if (pairs[n] == std::make_pair(cell, type)) return static_cast<int>(n);
        return -1;
    }
    // Gives the pair's position, appending it when new. A new pair gets a zero record at the end
    // of each period, even if the edit concerns one period, and no flag is recomputed here.
    int ensure(int cell, int type) {
        int at = find(cell, type);
        if (at >= 0) return at;
        pairs.emplace_back(cell, type);
        for (Period& p : periods) p.values.emplace_back(species, 0.0);
        return static_cast<int>(pairs.size()) - 1;
    }
    // The whole-list comparison with the previous period.
    void updateFlag(std::size_t p) { periods[p].usePrevious = p > 0 && periods[p].values == periods[p - 1].values; }
};

::testing::AssertionResult matches(const PlainModel& model) {
    // The shared check runs first, so a period whose pairs differ from the others' is reported by
    // it before any comparison with the model.
    if (auto kept = zuvtest::pointSourcesKeepTheirPairs(); !kept) return kept;
    std::size_t p = 0;
    for (const StressPeriod* period = mfStressPeriods; period; period = period->next, ++p) {
        if (p >= model.periods.size()) return ::testing::AssertionFailure() << "more periods than the model";
        const PlainModel::Period& want = model.periods[p];
        if (static_cast<bool>(period->transportPointsUsePrevious) != want.usePrevious)
            return ::testing::AssertionFailure() << "period " << p << " flag " << int(period->transportPointsUsePrevious);
        std::size_t n = 0;
        for (const PointSourceSinkCell* e = period->transportPoints; e; e = e->next, ++n) {
            // The length test must come first, since it guards the indexing of pairs for a list
            // longer than the model's. Records are compared by position, so a right set in the
            // wrong order fails too.
            if (n >= model.pairs.size() || e->cell != gd3DGrid.cells[model.pairs[n].first] ||
                e->type != model.pairs[n].second)
                return ::testing::AssertionFailure() << "period " << p << " record " << n << " pair";
            for (std::size_t s = 0; s < model.species; ++s)
                if (e->concentrations[s] != want.values[n][s])
                    return ::testing::AssertionFailure() << "period " << p << " record " << n << " value";
        }
        // The loop above ends quietly on a list that is too short; this catches it.
        if (n != model.pairs.size()) return ::testing::AssertionFailure() << "period " << p << " length";
    }
    if (p != model.periods.size()) return ::testing::AssertionFailure() << "fewer periods than the model";
    return ::testing::AssertionSuccess();
}

// Counts from zero. p must be below the number of periods, as the walk has no check for the end of
// the list.
StressPeriod* periodAt(std::size_t p) {
    StressPeriod* period = mfStressPeriods;
    while (p-- > 0) period = period->next;
    return period;
}

}  // namespace

TEST_F(TransportTest, RandomEditsKeepThePointRecordsOfEveryPeriodAlike) {
    makeGrid(2);  // 12 cells: i 1..3, j 1..2, k 1..2
    addSpecies(2, 1);
    // The fixed seed gives the same edits on each run, so a reported round and step can be reached
    // again.
    std::mt19937 random(97);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        mfDeleteAllSP(3);
        PlainModel model;
        // Rounds 0 to 11 start with 1 to 12 periods, and rounds 12 to 23 do so again.
        const int periods = 1 + round % 12;
        addPeriods(periods);
        model.periods.resize(static_cast<std::size_t>(periods));
        for (int step = 0; step < 150; ++step) {
            const int cell = static_cast<int>(random() % 12);
            const GridCell* c = gd3DGrid.cells[cell];
            const int type = static_cast<int>(random() % 4);
            // Out of ten draws, four set one period, two set all periods, and deleting a pair,
            // inserting, deleting and copying a period get one each. When a guard on the period
            // count fails, the step edits nothing but the match is still checked.
            const int op = static_cast<int>(random() % 10);
            // Just 0 or 1, so neighbouring periods often hold equal lists and the flag is
            // exercised both ways. A drawn 0 also equals the value a new record starts with.
            auto value = [&] { return static_cast<double>(random() % 2); };
            if (op < 4) {  // one period
                const std::size_t p = random() % model.periods.size();
                const double v[2] = {value(), value()};
                // With a period given there is one row, holding a value per species.
                const double* rows[1] = {v};
                ASSERT_TRUE(mtSetPointSourceSinkCell(periodAt(p), c->i, c->j, c->k, 2, rows, type));
                const int at = model.ensure(cell, type);
                model.periods[p].values[static_cast<std::size_t>(at)] = {v[0], v[1]};
                // Only the edited period's flag is expected to change. The following period keeps
                // its flag, even though its predecessor now holds other values.
                model.updateFlag(p);
            } else if (op < 6) {  // every period
                // With a null period the layout turns round: a row per species, each with a value
                // per period. table[1][3] is the second species in the fourth period.
                std::vector<std::vector<double>> table(2, std::vector<double>(model.periods.size()));
                for (auto& row : table)
                    for (double& v : row) v = value();
                const double* rows[2] = {table[0].data(), table[1].data()};
                ASSERT_TRUE(mtSetPointSourceSinkCell(nullptr, c->i, c->j, c->k, 2, rows, type));
                const int at = model.ensure(cell, type);
                // Goes forward so that each flag is judged against a predecessor that already has
                // its new values.
                for (std::size_t p = 0; p < model.periods.size(); ++p) {
                    model.periods[p].values[static_cast<std::size_t>(at)] = {table[0][p], table[1][p]};
                    model.updateFlag(p);
                }
            } else if (op == 6) {
                mtDeletePointSourceSinkCell(c, type);
                const int at = model.find(cell, type);
                // Deleting a pair that isn't there must leave everything as it was. When it is
                // there, its record goes from all periods and the flags stay as they are.
                if (at >= 0) {
                    model.pairs.erase(model.pairs.begin() + at);
                    for (auto& p : model.periods) p.values.erase(p.values.begin() + at);
                }
            } else if (op == 7 && model.periods.size() < 12) {  // a period inserted after another
                const std::size_t p = random() % model.periods.size();
                ASSERT_NE(mfInsertSP(periodAt(p), 5.0, 1, 1.0, 0.0, 0, 3), nullptr);
                PlainModel::Period copy = model.periods[p];
                // The inserted period takes over the values of the one before it, yet its flag is
                // expected to be off although the two lists are equal.
                copy.usePrevious = false;
                model.periods.insert(model.periods.begin() + static_cast<long>(p) + 1, copy);
            } else if (op == 8 && model.periods.size() > 1) {
                const std::size_t p = random() % model.periods.size();
                mfDeleteSP(periodAt(p));
                // The remaining periods keep their flags unchanged, including one that moves up to
                // first place.
                model.periods.erase(model.periods.begin() + static_cast<long>(p));
            } else if (op == 9 && model.periods.size() > 1) {  // the dialog's copy of one period into another
                const std::size_t from = random() % model.periods.size(), to = random() % model.periods.size();
                mtCopySPSourceSink(periodAt(from), periodAt(to));
                // Values alone are taken over; the target keeps its own flag. from and to may be
                // the same period, which must change nothing.
                model.periods[to].values = model.periods[from].values;
            }
            ASSERT_TRUE(matches(model)) << "step " << step << " op " << op;
        }
    }
}

TEST_F(TransportTest, SettingAnExistingPairChangesOnlyItsValues) {
    makeGrid(1);
    addPeriods(3);
    const double first[1] = {4.0};
    const double* rows[1] = {first};
    // Set in the second period alone, but the other two must gain the same record with zeros,
    // which the loop below relies on.
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods->next, 2, 1, 1, 1, rows, kPointWell));
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods, 3, 2, 1, 1, rows, kPointRiver));
    const double second[1] = {6.0};
    rows[0] = second;
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods->next, 2, 1, 1, 1, rows, kPointWell));
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        ASSERT_NE(p->transportPoints, nullptr);
        ASSERT_NE(p->transportPoints->next, nullptr);
        // Two records, not three: the repeated well call must find the existing pair. The well
        // stays first because it was added before the river.
        EXPECT_EQ(p->transportPoints->next->next, nullptr);
        EXPECT_EQ(p->transportPoints->type, kPointWell);
    }
    EXPECT_EQ(mfStressPeriods->next->transportPoints->concentrations[0], 6.0);
    // The first period was never given a well value, so it still holds the zero its record was
    // created with.
    EXPECT_EQ(mfStressPeriods->transportPoints->concentrations[0], 0.0);
    // Outside the grid nothing changes.
    EXPECT_FALSE(mtSetPointSourceSinkCell(mfStressPeriods, 4, 1, 1, 1, rows, kPointWell));
    // Cell numbers start at 1, so layer 0 is just below the range, as column 4 is just above it in
    // a grid three wide.
    EXPECT_FALSE(mtSetPointSourceSinkCell(mfStressPeriods, 1, 1, 0, 1, rows, kPointWell));
    EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
}

TEST_F(TransportTest, UsePreviousFlagsFollowThePrecedingPeriod) {
    makeGrid(1);
    addPeriods(3);
    const double values[1] = {2.0};
    const double* rows[1] = {values};
    StressPeriod* second = mfStressPeriods->next;
    ASSERT_TRUE(mtSetPointSourceSinkCell(second, 1, 1, 1, 1, rows, kPointWell));
    // The first period received a zero record from this call, so 0.0 against 2.0 leaves the flag
    // off.
    EXPECT_FALSE(second->transportPointsUsePrevious);
    ASSERT_TRUE(mtSetPointSourceSinkCell(mfStressPeriods, 1, 1, 1, 1, rows, kPointWell));
    EXPECT_FALSE(mfStressPeriods->transportPointsUsePrevious);
    // The same value again: setting the first period doesn't refresh the second's flag, so the
    // second is set once more to have it compared, now 2.0 with 2.0.
    ASSERT_TRUE(mtSetPointSourceSinkCell(second, 1, 1, 1, 1, rows, kPointWell));
    EXPECT_TRUE(second->transportPointsUsePrevious);
    // A true flag copies the predecessor's values.
    const BYTE flags[3] = {0, 1, 1};
    mtSetPointUsePrevious(nullptr, flags);
    // The third period held 0.0 until now; its 2.0 comes from the second period through the flag.
    EXPECT_EQ(second->next->transportPoints->concentrations[0], 2.0);
    EXPECT_TRUE(second->next->transportPointsUsePrevious);
}

TEST_F(TransportTest, WithoutMobileSpeciesEveryRecordAndPeriodHoldsOne) {
    makeGrid(1);
    addSpecies(0, 2);
    addPeriods(2);
    // One row for the single value kept per record, with an entry for each of the two periods.
    const double values[2] = {1.5, 1.5};
    const double* rows[1] = {values};
    ASSERT_TRUE(mtSetPointSourceSinkCell(nullptr, 1, 1, 1, 1, rows, kPointGeneralHead));
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        EXPECT_EQ(p->crchArrays.size(), 1u);
        EXPECT_EQ(p->transportPoints->concentrations[0], 1.5);
    }
}

TEST_F(TransportTest, ResettingArealArraysGivesEveryPeriodZerosPerMobileSpecies) {
    makeGrid(1);
    addPeriods(3);
    struct Case {
        int mobile, previous;
        std::size_t arrays;
        bool laterFlags;
    };
    const Case cases[] = {{0, 0, 1, true}, {2, -1, 2, false}, {1, 2, 1, false}, {0, 1, 1, true}};
    for (const Case& c : cases) {
        // Gives 0, 19, 12 and 1, a different number for each case.
        SCOPED_TRACE(c.mobile * 10 + c.previous);
        mtRenewSpeciesList();
        addSpecies(c.mobile, 1);
        // The periods live on from case to case, so the arrays must shrink as well as grow: the
        // second case leaves two per period and the third expects one.
        mtResetArealSourceSinkArrays(c.previous);
        EXPECT_EQ(mtiArealArrayCount(), static_cast<int>(c.arrays));
        for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
            ASSERT_EQ(p->crchArrays.size(), c.arrays);
            ASSERT_EQ(p->cevtArrays.size(), c.arrays);
            // Starts at a value the arrays shouldn't hold, so the zero checked below must come
            // from the read.
            double v = -1.0;
            EXPECT_TRUE(mfGetArrayValue(p->cevtArrays.back(), 3, 2, &v));
            EXPECT_EQ(v, 0.0);
            // The first period has no predecessor and so expects no flag in any case.
            const bool flag = p != mfStressPeriods && c.laterFlags;
            EXPECT_EQ(p->incrch, flag);
            EXPECT_EQ(p->incevt, flag);
        }
    }
}

TEST_F(TransportTest, AnArealCopyKeepsTheValuesAndResetsTheControls) {
    makeGrid(1);
    ASSERT_TRUE(mtInitializeCellData(6));
    ASSERT_TRUE(mtInitializeBasic());
    ASSERT_TRUE(mtInitializeSourceSink());
    addPeriods(2);
    mtResetArealSourceSinkArrays(0);
    StressPeriod* first = mfStressPeriods;
    // Set on the first period so that the copy has a flag to carry over.
    first->incrch = 1;
    ArrayControl& a = first->crchArrays[0];
    a.locat = 40, a.cnstnt = 3.0, a.iprn = 7;
    // Storage is row first and counts from zero, so this is the cell read below as column 3, row
    // 2.
    a.values[1][2] = 8.5;
    first->cevtArrays[0].values[0][0] = 2.5;
    mtCopyArealSourceSink(first, first->next);
    const StressPeriod* second = first->next;
    EXPECT_EQ(second->incrch, 1);
    EXPECT_EQ(second->crchArrays[0].locat, 1);
    EXPECT_EQ(second->crchArrays[0].cnstnt, 1.0);
    double v = 0.0;
    EXPECT_TRUE(mfGetArrayValue(second->crchArrays[0], 3, 2, &v));
    EXPECT_EQ(v, 8.5);
    EXPECT_TRUE(mfGetArrayValue(second->cevtArrays[0], 1, 1, &v));
    EXPECT_EQ(v, 2.5);
    double perPeriod[2] = {};
    // Takes zero-based column and row, here 2 and 1, and fills one value per period, so the buffer
    // must have room for them all. The first period gives 8.5 despite its cnstnt of 3.0.
    mtGetArealCellValues(perPeriod, 0, 2, 1, 0);
    EXPECT_EQ(perPeriod[0], 8.5);
    EXPECT_EQ(perPeriod[1], 8.5);
    std::vector<ArrayControl> copies;
    ASSERT_TRUE(mtGetSourceSinkArrayCopy(0, &copies, 0));
    ASSERT_EQ(copies.size(), 2u);
    // Unlike the period-to-period copy, which resets locat to 1, this one keeps the control.
    EXPECT_EQ(copies[0].locat, 40);
    EXPECT_TRUE(mfGetArrayValue(copies[0], 3, 2, &v));
    EXPECT_EQ(v, 8.5);
    // The copy must have its own storage; otherwise the release below would free the period's
    // values.
    EXPECT_NE(&copies[0].values[0][0], &a.values[0][0]);
    for (ArrayControl& c : copies) mfFreeArrayValues(&c);
}
