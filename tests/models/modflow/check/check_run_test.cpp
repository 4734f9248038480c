// The MODFLOW model checks on small models built in the test: each
// package's records in order, with the rules of the layer scans, the
// stress period walk and the boundary lists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../grid/grid_fixture.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/modflow/check/modflow_check.h"

namespace modflow_check_run_test {
namespace {

using Records = std::vector<CheckerError>;

// Serves the failure message only; the comparison itself is done by same.
std::string show(const Records& r) {
    std::string out;
    for (const CheckerError& e : r)
        out += "{" + std::to_string(e.code) + "," + std::to_string(e.firstId) + "," + std::to_string(e.secondId) + "} ";
    return out;
}

// A flow model of 3 cells along i (x), 2 along j (y) and nk layers, every
// cell active and passing every check; periods stress periods.
class ModflowRun : public ::testing::Test {
protected:
    void TearDown() override { drop(); }
    // Starts by dropping the previous model, so one test can build many in turn. The order then
    // follows the dependencies: grid, packages, BCF layers, cell values, and last the solver and
    // periods.
    void build(int nk, int periods = 1, std::vector<double> xs = {0, 10, 20, 30}) {
        drop();
        std::vector<double> zs;
        // One more boundary than layers: nk = 2 gives 0, 10 and 20.
        for (int k = 0; k <= nk; ++k) zs.push_back(k * 10.0);
        grid_ = std::make_unique<BuiltGrid>(true, 1, 2, -3, xs, std::vector<double>{0, 10, 20}, zs);
        ASSERT_TRUE(mfInitializeBasic(&mfBasic));
        ASSERT_TRUE(mfInitializeBCF());
        int ni = 0, nj = 0, nkk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nkk);
        ASSERT_TRUE(mfInitializeBCFLayer(&mfBCF->layers, nk));
        // Every layer confined unless a case says otherwise.
        for (BCFLayer& l : mfBCF->layers) l.laycon = 0;
        // Must come before eachCell, which dereferences the flow values of each cell it visits.
        ASSERT_TRUE(mfInitializeCellData(ni * nj * nk));
        // Layer 1 lies between 100 and 90, layer 2 between 90 and 80, and so on down. The head of
        // 100 is thus above each bottom, and a case needs to spoil just the one value it is about.
        eachCell([](GridCell& c, ModflowCellValues& m) {
            m.ibound = 1;
            m.startingHead = 100.0;
            m.sf1 = m.sf2 = 0.1;
            m.tran = m.hy = 10.0;
            m.vcont = 1.0;
            m.top = 100.0 - 10.0 * (c.k - 1);
            m.bot = m.top - 10.0;
        });
        // A solver, and periods of one step.
        ASSERT_TRUE(mfInitializePCG2());
        // The solver counts as in use through this slot, not through its record: the case that
        // sets it back to 0 expects 81 although the PCG2 record exists.
        mfBasic->iunit[mfIunitSlots.pcg2] = 19;
        StressPeriod* prev = nullptr;
        // Appends at the end of the doubly linked list, so the n-th period made is period n in the
        // records. The first one becomes the list head.
        for (int n = 0; n < periods; ++n) {
            StressPeriod* p = mfNewSP();
            p->perlen = 1.0;
            p->nstp = 1;
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
        // Transient by default; cases about steady models set iss to 1 themselves.
        mfBCF->iss = 0;
    }
    // Runs before the first build, between builds and again in TearDown, also straight after an
    // explicit call, so it has to work when nothing is left to release. The grid goes last because
    // the cell values, boundary lists and barriers refer to its cells.
    void drop() {
        mfFreePCG2();
        mfFreeBarrier();
        mfDeleteAllSP(3);
        mfFreeCellData();
        mfFreeBCF(&mfBCF);
        mfFreeBasic(&mfBasic);
        grid_.reset();
    }
    // Layer 0 stands for all layers, since the k of a cell starts at 1.
    static void eachCell(const std::function<void(GridCell&, ModflowCellValues&)>& f, int layer = 0) {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        for (int n = 0; n < cells; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            if (layer == 0 || c->k == layer) f(*c, *c->modelData->modflowValues);
        }
    }
    static GridCell* cell(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    static ModflowCellValues& values(int i, int j, int k) { return *cell(i, j, k)->modelData->modflowValues; }
    static int id(int i, int j, int k) { return cell(i, j, k)->id; }
    // Index 0 of the result is period 1, so periods()[2] is the period that the records number 3.
    static std::vector<StressPeriod*> periods() {
        std::vector<StressPeriod*> out;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) out.push_back(p);
        return out;
    }
    // A nonzero entry in the slot switches the package on; without it the check yields nothing for
    // that package, not even its heading.
    static void switchOn(std::int32_t slot) { mfBasic->iunit[slot] = 1; }
    // Only the named package checked.
    static ModflowCheckScope only(bool ModflowCheckScope::*package, bool suppress = false) {
        ModflowCheckScope s;
        // Clears each package flag through member pointers before setting the chosen one, so the
        // result does not depend on the defaults of the scope. A package added to the scope has to
        // be added to this list too, or its records could mix with those expected.
        for (bool ModflowCheckScope::*p :
             {&ModflowCheckScope::basic, &ModflowCheckScope::output, &ModflowCheckScope::bcf,
              &ModflowCheckScope::recharge, &ModflowCheckScope::et, &ModflowCheckScope::river,
              &ModflowCheckScope::stream, &ModflowCheckScope::drain, &ModflowCheckScope::generalHead,
              &ModflowCheckScope::specHead, &ModflowCheckScope::well, &ModflowCheckScope::barrier})
            s.*p = false;
        s.*package = true;
        s.suppressWarnings = suppress;
        return s;
    }
    // Checks on each run that the returned count equals the number of records filled in.
    static Records run(const ModflowCheckScope& scope) {
        Records r;
        const int n = mfCheckModflowModel(r, scope);
        EXPECT_EQ(n, static_cast<int>(r.size()));
        return r;
    }
    std::unique_ptr<BuiltGrid> grid_;
};

// The grid is rebuilt for each case, so cells and their ids exist only after build. For that
// reason both setUp and expected are functions called later, not values worked out with the table.
struct Case {
    const char* name;
    int layers, periods;
    std::vector<double> xs;
    std::function<void()> setUp;
    ModflowCheckScope scope;
    std::function<Records()> expected;
};

// Order counts as well as content, because the cases also fix the sequence in which the checks
// visit layers, cells and periods.
bool same(const Records& a, const Records& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t n = 0; n < a.size(); ++n)
        if (a[n].code != b[n].code || a[n].firstId != b[n].firstId || a[n].secondId != b[n].secondId) return false;
    return true;
}

// Puts a heap copy of value at the front and overwrites whatever next it carried. Two calls
// therefore leave the later cell first.
template <typename Cell>
Cell* prepend(Cell*& list, Cell value) {
    value.next = list;
    list = new Cell(value);
    return list;
}

TEST_F(ModflowRun, EachPackagesRecordsByItsRules) {
    using S = ModflowCheckScope;
    // Equal widths of 10 along i, so the spacing check behind code 55 stays quiet.
    const std::vector<double> even = {0, 10, 20, 30};
    auto river = [](StressPeriod* p, GridCell* c, double stage, double cond, double rbot) {
        prepend(p->rivers, RiverCell{nullptr, c, stage, cond, rbot, 0});
    };
    // An ET surface of 1 everywhere, below the bottoms of a convertible
    // layer 1.
    const auto etSurfaceBelowLayerOne = [] {
        // The surface of 1 lies far below the layer 1 bottom of 90. The two cases that share this
        // setup differ only in their number of layers: with two the records contain 10, with one
        // they do not.
        switchOn(mfIunitSlots.evt1);
        mfBCF->layers[0].laycon = 1;
        StressPeriod* p = mfStressPeriods;
        p->surf.values = mfNewLayerMatrix(1.0);
        p->exdp.values = mfNewLayerMatrix(1.0);
        p->evtr.values = mfNewLayerMatrix(1.0);
    };
    // A package's records open with its negative heading. The warnings follow, or -1 if there are
    // none, then the errors, or -2 if there are none. Suppressing warnings removes the first group
    // together with its -1, which is why an empty river package then gives just -8 and -2. Ids
    // that do not apply are -1.
    const std::vector<Case> cases = {
        {"a healthy basic package", 2, 1, even, [] {}, only(&S::basic), [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"warnings suppressed: an empty river package is its heading and -2", 2, 1, even,
         [] { switchOn(mfIunitSlots.riv1); }, only(&S::river, true), [] { return Records{{-8, -1, -1}, {-2, -1, -1}}; }},
        {"an empty river package listed: the no-cells stop", 2, 1, even, [] { switchOn(mfIunitSlots.riv1); },
         only(&S::river), [] { return Records{{-8, -1, -1}, {59, -1, -1}, {-2, -1, -1}}; }},
        {"a package switched off gives nothing", 2, 1, even, [] {}, only(&S::river), [] { return Records{}; }},
        {"a type-0 layer all of zero transmissivity is one record; a layer without active cells none", 2, 1, even,
         [] {
             // All active cells of layer 1 fail, so they are gathered into one record whose first
             // id is the layer number. Layer 2 has the same zeros, but no active cell to report.
             eachCell([](GridCell&, ModflowCellValues& m) { m.tran = 0.0; }, 1);
             eachCell([](GridCell&, ModflowCellValues& m) { m.tran = 0.0, m.ibound = 0; }, 2);
         },
         only(&S::bcf), [] { return Records{{-5, -1, -1}, {4, 1, -1}, {-2, -1, -1}}; }},
        {"one cell passes: a record per failing cell, j outer and i inner", 1, 1, even,
         [] {
             // The value 1e-15 is treated as zero just like the 0.0 below. Four of the six cells
             // pass, so the failing ones are listed singly, and (3, 1, 1) comes before (1, 2, 1)
             // because row j = 1 is finished first.
             values(3, 1, 1).tran = 1e-15;
             values(1, 2, 1).tran = 0.0;
         },
         only(&S::bcf), [] { return Records{{-5, -1, -1}, {3, id(3, 1, 1), -1}, {3, id(1, 2, 1), -1}, {-2, -1, -1}}; }},
        {"a constant-head cell below its bottom is 32 in the basic package", 1, 1, even,
         [] {
             // The default type 0 layer would not have its bottom compared with the head; type 1
             // does, and 50 is below 90.
             mfBCF->layers[0].laycon = 1;
             values(2, 1, 1).ibound = -1;
             values(2, 1, 1).startingHead = 50.0;  // bottom 90
         },
         only(&S::basic), [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {32, id(2, 1, 1), -1}}; }},
        {"the same cell is no 25 in the BCF package; a variable-head one is", 1, 1, even,
         [] {
             // Both cells have a head of 50 under a bottom of 90, but the constant-head one is
             // left to the basic package, so 25 appears for (3, 2, 1) alone.
             mfBCF->layers[0].laycon = 1;
             values(2, 1, 1).ibound = -1;
             values(2, 1, 1).startingHead = 50.0;
             values(3, 2, 1).startingHead = 50.0;
         },
         only(&S::bcf), [] { return Records{{-5, -1, -1}, {-1, -1, -1}, {25, id(3, 2, 1), -1}}; }},
        {"the bottom multiplier counts", 1, 1, even,
         [] {
             // The head of 50 is above the multiplied bottom of 45, so there is no 25; compared
             // with the plain 90 it would be reported.
             mfBCF->layers[0].laycon = 3;
             mfBCF->layers[0].bot.cnstnt = 0.5;  // 90 x 0.5 = 45
             values(3, 2, 1).startingHead = 50.0;
         },
         only(&S::bcf), [] { return Records{{-5, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"cell widths 10, 15 and 30 along i: one 55 at (3, 1, 1)", 1, 1, {0, 10, 25, 55}, [] {}, only(&S::bcf),
         [] { return Records{{-5, -1, -1}, {55, id(3, 1, 1), -1}, {-2, -1, -1}}; }},
        // A steady model solves every period's stresses in turn: every
        // period is walked (once only the first).
        {"steady with three periods: a zero stage and a large drain conductance every period", 1, 3, even,
         [&] {
             // The expected records carry the period as second id. The river's 43 names no cell,
             // while the drain's 58 names its cell as first id.
             mfBCF->iss = 1;
             switchOn(mfIunitSlots.riv1);
             switchOn(mfIunitSlots.drn1);
             for (StressPeriod* p : periods()) {
                 river(p, cell(1, 1, 1), 0.0, 1.0, -5.0);
                 prepend(p->drains, DrainCell{nullptr, cell(2, 1, 1), 95.0, 2e8, 0});
             }
             // Everything else of the river passes: its stage zero is above
             // its bed, its bed above the bottom of a type-0 layer.
         },
         [] {
             // Two packages are checked in one run, so the scope is made by a lambda called on the
             // spot. Each package keeps its own heading and closing -2, river before drain.
             S s = only(&S::river);
             s.drain = true;
             return s;
         }(),
         [] {
             return Records{{-8, -1, -1}, {43, -1, 1},          {43, -1, 2},          {43, -1, 3},
                            {-2, -1, -1}, {-9, -1, -1},         {58, id(2, 1, 1), 1}, {58, id(2, 1, 1), 2},
                            {58, id(2, 1, 1), 3}, {-2, -1, -1}};
         }},
        {"a period reusing the drains is skipped and the next keeps its number", 1, 3, even,
         [] {
             switchOn(mfIunitSlots.drn1);
             std::vector<StressPeriod*> ps = periods();
             for (StressPeriod* p : ps) prepend(p->drains, DrainCell{nullptr, cell(2, 1, 1), 95.0, -1.0, 0});
             // Period 2 has a drain of conductance -1 like the others, but as it reuses the
             // previous list its own is not looked at. The errors are numbered 1 and 3, not 1 and
             // 2.
             ps[1]->drainUsePrevious = 1;
         },
         only(&S::drain), [] { return Records{{-9, -1, -1}, {-1, -1, -1}, {47, id(2, 1, 1), 1}, {47, id(2, 1, 1), 3}}; }},
        {"two layers: the ET surface below a convertible layer's bottoms", 2, 1, even,
         etSurfaceBelowLayerOne,
         only(&S::et), [] { return Records{{-7, -1, -1}, {-1, -1, -1}, {10, 1, -1}}; }},
        {"one layer: the ET surface is compared with nothing", 1, 1, even,
         etSurfaceBelowLayerOne,
         only(&S::et), [] { return Records{{-7, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"a well at 0 every period: one 54", 1, 2, even,
         [] {
             // A rate of exactly 0 is not reported period by period; it leads to a single 54
             // without a period, because the well pumps in neither of them.
             switchOn(mfIunitSlots.wel1);
             for (StressPeriod* p : periods()) prepend(p->wells, WellCell{nullptr, cell(1, 2, 1), 0.0, 0, {}, {}});
         },
         only(&S::well), [] { return Records{{-12, -1, -1}, {54, id(1, 2, 1), -1}, {-2, -1, -1}}; }},
        {"a well at 1e-16 every period: 53 in each, and 54", 1, 2, even,
         [] {
             // A tiny rate that is not exactly 0 gives a 53 for each period, and is still small
             // enough for the well to count as never pumping, hence the 54 after them.
             switchOn(mfIunitSlots.wel1);
             for (StressPeriod* p : periods()) prepend(p->wells, WellCell{nullptr, cell(1, 2, 1), 1e-16, 0, {}, {}});
         },
         only(&S::well),
         [] {
             return Records{{-12, -1, -1}, {53, id(1, 2, 1), 1}, {53, id(1, 2, 1), 2}, {54, id(1, 2, 1), -1},
                            {-2, -1, -1}};
         }},
        // What makes the programs stop or give nonsense.
        {"no solver in use: its record made but its slot empty", 1, 1, even,
         [] { mfBasic->iunit[mfIunitSlots.pcg2] = 0; }, only(&S::basic),
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {81, -1, -1}}; }},
        {"a period of no length and one of no steps, each by its number", 1, 3, even,
         [] {
             // Here the first id is the period number. Period 1 fails on length alone, period 3 on
             // both length and steps, giving 84 before 85; period 2 is sound and gives nothing.
             periods()[0]->perlen = 0.0;
             periods()[2]->nstp = 0;
             periods()[2]->perlen = -1.0;
         },
         only(&S::basic), [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {84, 1, -1}, {84, 3, -1}, {85, 3, -1}}; }},
        {"bottoms above tops in a type-3 layer: a layer record, a cell record; type 0 is not asked", 3, 1, even,
         [] {
             mfBCF->layers[0].laycon = 3;
             mfBCF->layers[1].laycon = 3;
             // The heads go up to 200 because the bottoms become 101: with the usual 100 these
             // cells would lie below their bottoms and add errors of code 25.
             eachCell([](GridCell&, ModflowCellValues& m) { m.bot = m.top + 1.0, m.startingHead = 200.0; }, 1);
             // One cell of layer 2 gets a bottom of 91 over a top of 90, so it is named by id with
             // 82, whereas layer 1, wrong throughout, gets the single layer record 83. Layer 3 has
             // the same fault but is of type 0.
             values(2, 2, 2).bot = values(2, 2, 2).top + 1.0;
             eachCell([](GridCell&, ModflowCellValues& m) { m.bot = m.top + 1.0; }, 3);
         },
         [] {
             S s = only(&S::bcf);
             s.suppressWarnings = true;
             return s;
         }(),
         [] { return Records{{-5, -1, -1}, {83, 1, -1}, {82, id(2, 2, 2), -1}}; }},
        {"the top multiplier counts", 1, 1, even,
         [] {
             mfBCF->layers[0].laycon = 3;
             mfBCF->layers[0].top.cnstnt = 0.5;  // 100 x 0.5 = 50, below the bottoms of 90
         },
         [] {
             S s = only(&S::bcf);
             s.suppressWarnings = true;
             return s;
         }(),
         [] { return Records{{-5, -1, -1}, {83, 1, -1}}; }},
        // Valid models, no finding: a steady model's wells that pump in its
        // second period only; heads saved at a period's last step, drawdowns
        // of layer 2 only.
        {"a steady model's well that pumps in period 2 only", 1, 2, even,
         [] {
             // The exact 0 in period 1 gives no 53, and the -5 in period 2 prevents the 54, so a
             // steady model has to be judged over both periods.
             mfBCF->iss = 1;
             switchOn(mfIunitSlots.wel1);
             prepend(periods()[0]->wells, WellCell{nullptr, cell(1, 2, 1), 0.0, 0, {}, {}});
             prepend(periods()[1]->wells, WellCell{nullptr, cell(1, 2, 1), -5.0, 0, {}, {}});
         },
         only(&S::well), [] { return Records{{-12, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"heads saved at the last step, drawdowns of layer 2 only", 2, 1, even,
         [] {
             switchOn(mfIunitSlots.out1);
             // MODFLOW works out drawdown from the starting heads, which it keeps only if ISTRT is
             // not zero.
             mfBasic->istrt = 1;
             StressPeriod* p = periods()[0];
             p->nstp = 2;
             // There must be as many step records as nstp says. The hdsv and ddsv lists hold one
             // flag per layer, so {0, 1} selects layer 2 alone.
             p->steps.assign(2, TimeStepOutput{});
             for (TimeStepOutput& t : p->steps) t.hdsv = t.ddsv = {0, 0};
             p->steps[1].hdsv = {1, 1};
             p->steps[0].ddsv = {0, 1};
         },
         only(&S::output), [] { return Records{{-4, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"barriers of -1 and 0: one 71", 1, 1, even,
         [] {
             switchOn(mfIunitSlots.hfb1);
             ASSERT_TRUE(mfInitializeBarrier());
             BarrierLayer* l = mfBarrier->layers;
             // The chain is -1 between cells 1 and 2 and 0 between cells 2 and 3 along i. Only the
             // zero one is reported, and its record carries the ids of both cells it separates.
             l->first = new FlowBarrier{nullptr, cell(1, 1, 1), cell(2, 1, 1), -1.0};
             l->first->next = new FlowBarrier{nullptr, cell(2, 1, 1), cell(3, 1, 1), 0.0};
             // The layer count and the package total are kept by hand and must match the two
             // barriers linked above.
             l->count = 2;
             mfBarrier->nhfb = 2;
         },
         only(&S::barrier), [] { return Records{{-14, -1, -1}, {71, id(2, 1, 1), id(3, 1, 1)}, {-2, -1, -1}}; }},
    };
    for (const Case& c : cases) {
        // Building also discards what the previous case left behind, so no case depends on the one
        // before it.
        build(c.layers, c.periods, c.xs);
        c.setUp();
        const Records got = run(c.scope);
        const Records expected = c.expected();
        // A mismatch does not end the loop, so one run shows all differing cases, each with its
        // name and both record lists.
        EXPECT_TRUE(same(got, expected)) << c.name << "\n got " << show(got) << "\nwant " << show(expected);
    }
}

TEST_F(ModflowRun, ARiverInAnInactiveCellShowsInactiveCells) {
    // The display setting is global and outlives the model, so it is saved here and put back after
    // the checks.
    const std::uint8_t saved = grid3DDisplay.inactiveCells.display;
    // Has to be off before the run, or the switch to 1 made by the check could not be noticed.
    grid3DDisplay.inactiveCells.display = 0;
    build(1, 1);
    mfBasic->iunit[mfIunitSlots.riv1] = 1;
    values(2, 2, 1).ibound = 0;
    // The stage of 95 is above the bed of 92, and the bed above the layer bottom of 90, so the
    // inactive cell is the one thing wrong with this river.
    prepend(mfStressPeriods->rivers, RiverCell{nullptr, cell(2, 2, 1), 95.0, 1.0, 92.0, 0});
    const Records got = run(only(&ModflowCheckScope::river));
    // Guards the access to got[1] below; got[0] is the package heading.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[1].code, 72);
    EXPECT_EQ(got[1].firstId, id(2, 2, 1));
    EXPECT_EQ(grid3DDisplay.inactiveCells.display, 1);
    // True means that there was a display change made by the check to take back.
    EXPECT_TRUE(gnRestoreInactiveCellsAfterCheck());
    grid3DDisplay.inactiveCells.display = saved;

    // Without a basic package there is no model to check.
    drop();
    // Starts with one record in the list to show that the check empties it, rather than merely
    // adding nothing.
    Records none = {{1, 1, 1}};
    EXPECT_EQ(mfCheckModflowModel(none, ModflowCheckScope()), 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace modflow_check_run_test
