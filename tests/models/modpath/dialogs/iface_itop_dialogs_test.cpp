// Where boundary flows enter the cells: the rebalancing of a well's face
// fractions (cases and random edits), the IFACE dialog on the first stress
// period's records in the selected cells (mixed choices, enabling, the face
// controls, what OK writes), and the ITOP dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cell_dialogs_fixture.h"
#include "ui/models/modpath/dialogs/iface_itop_dialogs.h"

namespace iface_itop_dialogs_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::enabled;
using mptest::mixed;
using zuvtest::clickItem;
using zuvtest::whenShown;

constexpr int kIface = 217, kItop = 219;
constexpr int kWells = 8, kRivers = 39, kStreams = 73, kDrains = 51, kHeads = 62;

// ---- Rebalancing ------------------------------------------------------------------------

// One user action on the faces: a new fraction for a checked face, or the
// face unchecked as the dialog does it (its fraction to 0 while another
// face stays checked).
struct FaceAction {
    int face;
    double value;  // ignored when unchecking
    bool uncheck;
};

void apply(std::int8_t flags[6], double x[6], const FaceAction& a) {
    if (a.uncheck) {
        flags[a.face] = 0;
        x[a.face] = 0.0;
    } else {
        x[a.face] = a.value;
    }
}

TEST(FaceFractions, RebalanceCases) {
    const struct {
        const char* name;
        std::vector<int> checked;
        std::vector<double> start;  // the first faces' fractions
        std::vector<FaceAction> actions;
        std::vector<double> want;
    } cases[] = {
        {"raise one of two halves", {0, 1}, {0.5, 0.5}, {{0, 0.8, false}}, {0.8, 0.2}},
        {"then uncheck the other", {0, 1}, {0.5, 0.5}, {{0, 0.8, false}, {1, 0, true}}, {1.0, 0.0}},
        {"raise takes from the largest first", {0, 1, 2}, {0.2, 0.3, 0.5}, {{0, 0.9, false}}, {0.9, 0.1, 0.0}},
        {"lower gives to the largest other", {0, 1, 2}, {0.2, 0.3, 0.5}, {{2, 0.1, false}}, {0.2, 0.7, 0.1}},
        {"a start summing to 0.6", {0, 1}, {0.3, 0.3}, {{0, 0.9, false}}, {0.9, 0.1}},
        {"a start summing to 0.6, lowered", {0, 1}, {0.3, 0.3}, {{1, 0.1, false}}, {0.9, 0.1}},
        {"one face cannot give up its flow", {3}, {0, 0, 0, 1.0}, {{3, 0.4, false}}, {0, 0, 0, 1.0}},
        {"a face raised to 1 takes all", {0, 4}, {0.6, 0, 0, 0, 0.4}, {{4, 1.0, false}}, {0, 0, 0, 0, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int8_t flags[6] = {};
        double x[6] = {}, p[6] = {};
        for (int f : c.checked) flags[f] = 1;
        for (std::size_t f = 0; f < c.start.size(); ++f) x[f] = p[f] = c.start[f];
        for (const FaceAction& a : c.actions) {
            apply(flags, x, a);
            mpiBalanceFaceFractions(flags, x, p);
        }
        for (int f = 0; f < 6; ++f) {
            const double want = f < static_cast<int>(c.want.size()) ? c.want[static_cast<std::size_t>(f)] : 0.0;
            EXPECT_NEAR(x[f], want, 1e-12) << "face " << f + 1;
            EXPECT_EQ(p[f], x[f]) << "the result is the new previous";
        }
    }
    // Nothing changed: nothing to do.
    std::int8_t flags[6] = {1, 1, 0, 0, 0, 0};
    double x[6] = {0.25, 0.75, 0, 0, 0, 0}, p[6] = {0.25, 0.75, 0, 0, 0, 0};
    EXPECT_EQ(mpiBalanceFaceFractions(flags, x, p), 0);
    EXPECT_EQ(x[1], 0.75);
}

TEST(FaceFractions, RandomEditsKeepTheCheckedFacesSummingToOne) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> faceOf(0, 5), kindOf(0, 3);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int run = 0; run < 200; ++run) {
        std::int8_t flags[6] = {1, 0, 0, 0, 0, 0};
        double x[6] = {1.0, 0, 0, 0, 0, 0}, p[6] = {1.0, 0, 0, 0, 0, 0};
        for (int step = 0; step < 60; ++step) {
            const int face = faceOf(random);
            const int kind = kindOf(random);
            if (kind == 0) {
                int checked = 0;
                for (int f = 0; f < 6; ++f) checked += flags[f] ? 1 : 0;
                if (!flags[face] || checked < 2) continue;  // the last face stays checked
                apply(flags, x, {face, 0.0, true});
            } else if (kind == 1) {
                flags[face] = 1;
            } else {
                if (!flags[face]) continue;  // an unchecked face's edit is greyed
                // Ends of the range and values in between.
                const double v = kind == 2 ? fraction(random) : (step % 2 ? 1.0 : 0.0);
                apply(flags, x, {face, v, false});
            }
            const int rounds = mpiBalanceFaceFractions(flags, x, p);
            ASSERT_LE(rounds, 6);
            double sum = 0.0;
            for (int f = 0; f < 6; ++f) {
                if (flags[f]) {
                    ASSERT_GE(x[f], 0.0) << "run " << run << " step " << step;
                    ASSERT_LE(x[f], 1.0) << "run " << run << " step " << step;
                    sum += x[f];
                } else {
                    ASSERT_EQ(x[f], 0.0) << "run " << run << " step " << step;
                }
            }
            ASSERT_NEAR(sum, 1.0, 1e-12) << "run " << run << " step " << step;
        }
    }
}

// ---- The dialogs --------------------------------------------------------------------------

// The id of the checked button of first..last, or 0.
int checkedButton(int n, int first, int last) {
    for (int id = first; id <= last; ++id)
        if (SendMessageA(zuvtest::dialogItem(n, id), BM_GETCHECK, 0, 0) == BST_CHECKED) return id;
    return 0;
}

class IfaceDialog : public mptest::CellDialogsTest {
protected:
    // Two wells of the first period: (1, 1, 1) "-1" and (2, 2, 1) "0"; a
    // second period with copies; a river "6" at (1, 3, 1), rivers "1" and "2"
    // at (3, 1, 1) and (3, 2, 1), a drain at (3, 3, 1).
    void records() {
        cube();
        StressPeriod* first = mfStressPeriods;
        addWell(first, 2, 2, 1, 1);
        addWell(first, 1, 1, 1, 0);
        addRiver(first, 1, 3, 1, 7);
        addRiver(first, 3, 1, 1, 2);
        addRiver(first, 3, 2, 1, 3);
        auto* d = new DrainCell{};
        d->cell = gdGet3DGridCell(3, 3, 1);
        d->iface = 1;
        first->drains = d;
        // The second period starts as a copy of the first.
        ASSERT_TRUE(mfInitializeWell());
        ASSERT_TRUE(mfInitializeRiver());
        ASSERT_TRUE(mfInitializeDrain());
        StressPeriod* second = mfInsertSP(first, 1.0, 1, 1.0, 0.0, 0, 3);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(wellAt(second, 1, 1), nullptr);
    }
    static WellCell* addWell(StressPeriod* p, int i, int j, int k, int choice) {
        auto* w = new WellCell{};
        w->cell = gdGet3DGridCell(i, j, k);
        w->q = -5.0;
        w->iface = choice;
        w->faceUsed[0] = 1;
        w->faceFraction[0] = 1.0;
        w->next = p->wells;
        p->wells = w;
        return w;
    }
    static void addRiver(StressPeriod* p, int i, int j, int k, int choice) {
        auto* r = new RiverCell{};
        r->cell = gdGet3DGridCell(i, j, k);
        r->iface = choice;
        r->next = p->rivers;
        p->rivers = r;
    }
    static WellCell* wellAt(StressPeriod* p, int i, int j) {
        for (WellCell* w = p->wells; w; w = w->next)
            if (w->cell == gdGet3DGridCell(i, j, 1)) return w;
        return nullptr;
    }
    static RiverCell* riverAt(StressPeriod* p, int i, int j) {
        for (RiverCell* r = p->rivers; r; r = r->next)
            if (r->cell == gdGet3DGridCell(i, j, 1)) return r;
        return nullptr;
    }
    static void run(std::vector<std::function<bool()>> steps) { pickWith(14, std::move(steps)); }
};

TEST_F(IfaceDialog, TwoWellsOfDifferentChoicesStayUnlessTheChoiceIsSet) {
    inProgram([&] {
        records();
        select(1, 1, 1);
        select(2, 2, 1);
        run({whenShown(kIface, [] {
            EXPECT_TRUE(mixed(kIface, kWells));
            EXPECT_TRUE(enabled(kIface, 9));
            EXPECT_TRUE(enabled(kIface, 12));
            // Not the faces choice: the face controls are greyed.
            for (int id = 13; id <= 36; ++id) EXPECT_FALSE(enabled(kIface, id)) << id;
            for (int group : {kRivers, kStreams, kDrains, kHeads}) EXPECT_FALSE(enabled(kIface, group + 1)) << group;
            clickItem(kIface, 1);
        })});
        StressPeriod* first = mfStressPeriods;
        EXPECT_EQ(wellAt(first, 1, 1)->iface, 0);
        EXPECT_EQ(wellAt(first, 2, 2)->iface, 1);

        // "1-6", face 2 checked, face 1 lowered to 0.25: both wells take it.
        // A click takes the group out of the mixed state.
        run({whenShown(kIface, [] { clickItem(kIface, 11); }),
             whenShown(kIface,
                       [] {
                           EXPECT_FALSE(mixed(kIface, kWells));
                           EXPECT_TRUE(enabled(kIface, 13));
                           EXPECT_TRUE(enabled(kIface, 15)) << "face 1 is checked";
                           EXPECT_FALSE(enabled(kIface, 18)) << "face 2 is not";
                           EXPECT_EQ(mptest::shown(kIface, 15), "1.000");
                           zuvtest::toggleCheck(kIface, 16);
                       }),
             whenShown(kIface,
                       [] {
                           EXPECT_TRUE(enabled(kIface, 18));
                           zuvtest::typeInto(kIface, 15, "0.25");
                       }),
             whenShown(kIface, [] {
                 EXPECT_EQ(mptest::shown(kIface, 18), "0.750");
                 zuvtest::savePng(tkGetWindowHandle(kIface), "modpath-iface");
                 clickItem(kIface, 1);
             })});
        for (WellCell* w : {wellAt(first, 1, 1), wellAt(first, 2, 2)}) {
            EXPECT_EQ(w->iface, 2);
            EXPECT_EQ(std::vector<int>(w->faceUsed, w->faceUsed + 6), (std::vector<int>{1, 1, 0, 0, 0, 0}));
            EXPECT_NEAR(w->faceFraction[0], 0.25, 1e-12);
            EXPECT_NEAR(w->faceFraction[1], 0.75, 1e-12);
        }
        // The later period's records are neither shown nor changed.
        StressPeriod* second = first->next;
        EXPECT_EQ(wellAt(second, 1, 1)->iface, 0);
        EXPECT_EQ(wellAt(second, 2, 2)->iface, 1);
        EXPECT_EQ(wellAt(second, 2, 2)->faceUsed[1], 0);
    });
}

TEST_F(IfaceDialog, TheLastCheckedFaceStaysChecked) {
    inProgram([&] {
        records();
        WellCell* w = wellAt(mfStressPeriods, 1, 1);
        w->iface = 2;
        w->faceUsed[0] = 0;
        w->faceFraction[0] = 0.0;
        w->faceUsed[2] = 1;
        w->faceFraction[2] = 1.0;
        select(1, 1, 1);
        run({whenShown(kIface,
                       [] {
                           EXPECT_EQ(checkedButton(kIface, 9, 11), 11);
                           EXPECT_FALSE(enabled(kIface, 15));
                           EXPECT_TRUE(enabled(kIface, 21));
                           zuvtest::toggleCheck(kIface, 19);
                       }),
             whenShown(kIface, [] {
                 EXPECT_EQ(SendMessageA(zuvtest::dialogItem(kIface, 19), BM_GETCHECK, 0, 0), BST_CHECKED);
                 EXPECT_TRUE(enabled(kIface, 21));
                 clickItem(kIface, 1);
             })});
        EXPECT_EQ(w->faceUsed[2], 1);
        EXPECT_EQ(w->faceFraction[2], 1.0);
    });
}

TEST_F(IfaceDialog, KindsAreEnabledByWhatTheSelectionHolds) {
    inProgram([&] {
        records();
        // One river alone: its choice, the rest greyed.
        select(1, 3, 1);
        run({whenShown(kIface, [] {
            EXPECT_EQ(checkedButton(kIface, 40, 47), 47) << "the river's \"6\"";
            EXPECT_FALSE(mixed(kIface, kRivers));
            EXPECT_TRUE(enabled(kIface, 38));
            EXPECT_FALSE(enabled(kIface, 9));
            EXPECT_FALSE(enabled(kIface, 12));
            EXPECT_FALSE(enabled(kIface, 13));
            for (int label : {49, 60, 72}) EXPECT_FALSE(enabled(kIface, label)) << label;
            zuvtest::chooseRadio(kIface, 40, 47, 41);
            clickItem(kIface, 1);
        })});
        EXPECT_EQ(riverAt(mfStressPeriods, 1, 3)->iface, 1);
        EXPECT_EQ(riverAt(mfStressPeriods->next, 1, 3)->iface, 7);

        // Two rivers of different choices and a drain: the rivers mixed and
        // kept, the drain set.
        seClearSelected3DGridCells(0);
        select(3, 1, 1);
        select(3, 2, 1);
        select(3, 3, 1);
        run({whenShown(kIface, [] {
            EXPECT_TRUE(mixed(kIface, kRivers));
            EXPECT_TRUE(enabled(kIface, 52));
            EXPECT_EQ(checkedButton(kIface, 52, 59), 53);
            zuvtest::chooseRadio(kIface, 52, 59, 59);
            clickItem(kIface, 1);
        })});
        EXPECT_EQ(riverAt(mfStressPeriods, 3, 1)->iface, 2);
        EXPECT_EQ(riverAt(mfStressPeriods, 3, 2)->iface, 3);
        EXPECT_EQ(mfStressPeriods->drains->iface, 7);
    });
}

TEST_F(IfaceDialog, WithoutASelectedCellOnlyTheWarning) {
    inProgram([&] {
        records();
        zuvtest::MessageLog log;
        mpIfaceDialog();
        EXPECT_EQ(log.texts(), std::vector<std::string>{"Must first select a cell(s) to assign attributes"});
    });
}

class ItopDialog : public mptest::CellDialogsTest {
protected:
    static void run(std::vector<std::function<bool()>> steps) { pickWith(15, std::move(steps)); }
};

TEST_F(ItopDialog, EachDefinedPackageIsEditedAndNeitherGivesTheWarning) {
    inProgram([&] {
        cube();
        {
            zuvtest::MessageLog log;
            mpItopDialog();
            EXPECT_EQ(log.texts(), std::vector<std::string>{"Recharge and Evapotranspiration packages are not defined."});
        }
        ASSERT_EQ(mfInitializeRecharge(), 1);
        ASSERT_EQ(mfInitializeET(), 1);
        mfRecharge->itop = 1;
        mfET->itop = 0;
        run({whenShown(kItop, [] {
            EXPECT_EQ(checkedButton(kItop, 5, 6), 6);
            EXPECT_EQ(checkedButton(kItop, 10, 11), 10);
            EXPECT_EQ(mptest::shown(kItop, 11), "Assign flow terms to the top face of all cells (1)");
            for (int id : {3, 5, 8, 10}) EXPECT_TRUE(enabled(kItop, id)) << id;
            zuvtest::savePng(tkGetWindowHandle(kItop), "modpath-itop");
            zuvtest::chooseRadio(kItop, 5, 6, 5);
            zuvtest::chooseRadio(kItop, 10, 11, 11);
            clickItem(kItop, 1);
        })});
        EXPECT_EQ(mfRecharge->itop, 0);
        EXPECT_EQ(mfET->itop, 1);
        // Cancel changes nothing.
        run({whenShown(kItop, [] {
            zuvtest::chooseRadio(kItop, 5, 6, 6);
            clickItem(kItop, 2);
        })});
        EXPECT_EQ(mfRecharge->itop, 0);
        // Recharge alone: evapotranspiration greyed.
        mfFreeET();
        run({whenShown(kItop, [] {
            EXPECT_FALSE(enabled(kItop, 8));
            EXPECT_FALSE(enabled(kItop, 10));
            EXPECT_TRUE(enabled(kItop, 5));
            clickItem(kItop, 1);
        })});
        EXPECT_EQ(mfET, nullptr);
    });
}

}  // namespace
}  // namespace iface_itop_dialogs_test
