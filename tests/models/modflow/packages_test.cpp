// The package records of the flow model: what a create operation gives,
// that a second create keeps the first record, the IUNIT units of a new
// model, the defaults read from the settings, the recharge and ET arrays
// of existing periods, and that deleting the model releases everything.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/settings_keys.h"
#include "foundation/settings_registry.h"
#include "ui/files/new_project.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/boundary_cells.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "render/view/view.h"
#include "support/scratch.h"
#include "../../grid/grid_fixture.h"

namespace packages_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Puts back what a test changed of the shared defaults and models.
struct Restore {
    // These copies are taken when the object is declared, so a test must declare Restore before it
    // changes a default, a slot or the transport display. Declared ahead of the grid, it is also
    // destroyed after it, and the model is then deleted with the grid already gone.
    MfDefaults defaults = mfDefaults;
    MfIunitSlots slots = mfIunitSlots;
    TransportDisplayOptions display = mtDisplay;
    ~Restore() {
        // The order matters. mfDeleteModel can switch on the transport display's icbund option, so
        // mtDisplay is put back after it. While mtModelExists is set it also keeps the stress
        // periods, so they are deleted by a call of their own, and the flags are cleared last.
        mfDeleteModel();
        mfDeleteAllSP(3);
        mfDefaults = defaults;
        mfIunitSlots = slots;
        mtDisplay = display;
        modflowPresent = mtModelExists = mpModelDefined = 0;
    }
};

// A 3 x 2 x 2 grid (ni 3, nj 2, nk 2).
BuiltGrid* newGrid() { return new BuiltGrid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2}); }

// Finds the tail of the period list first, so repeated calls append. Each new period is 10.0 long
// with two steps. The ASSERT leaves only this helper, and the calling test runs on after a
// failure.
void addPeriods(int n) {
    StressPeriod* last = nullptr;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) last = p;
    for (int q = 0; q < n; ++q) {
        last = mfInsertSP(last, 10.0, 2, 1.0, 0.0, 1000, 3);
        ASSERT_NE(last, nullptr);
    }
}

bool allEqual(const ArrayControl& a, double v) {
    int rows = 0, columns = 0;
    if (!mfArrayShape(a, &rows, &columns)) return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (a.values[r][c] != v) return false;
    return true;
}

}  // namespace

TEST(ModflowPackages, ASecondCreateKeepsTheFirstRecord) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    BasicPackage* basic = mfBasic;
    basic->heading1 = "kept";
    // The second create also answers 1, so the return value does not tell a new record from a kept
    // one. The pointer and the changed heading do.
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    EXPECT_EQ(mfBasic, basic);
    EXPECT_EQ(mfBasic->heading1, "kept");
    // Each package: create, mark, create again.
    struct Case {
        const char* name;
        int (*create)();
        // Reads the package's global pointer again at each call and gives the address of its
        // isDefault byte, so two calls give the same address only while the record stays in place.
        BYTE* (*mark)();
    };
    const Case cases[] = {
        {"output", mfInitializeOutput, [] { return &mfOutput->isDefault; }},
        {"bcf", mfInitializeBCF, [] { return &mfBCF->isDefault; }},
        {"river", mfInitializeRiver, [] { return &mfRiver->isDefault; }},
        {"well", mfInitializeWell, [] { return &mfWell->isDefault; }},
        {"drain", mfInitializeDrain, [] { return &mfDrain->isDefault; }},
        {"ghb", mfInitializeGeneralHead, [] { return &mfGeneralHead->isDefault; }},
        {"chd", mfInitializeSpecHead, [] { return &mfSpecHead->isDefault; }},
        {"hfb", mfInitializeBarrier, [] { return &mfBarrier->isDefault; }},
        {"str", mfInitializeStream, [] { return &mfStream->isDefault; }},
        {"rch", mfInitializeRecharge, [] { return &mfRecharge->isDefault; }},
        {"evt", mfInitializeET, [] { return &mfET->isDefault; }},
        {"sip", mfInitializeSIP, [] { return &mfSIP->isDefault; }},
        {"sor", mfInitializeSSOP, [] { return &mfSSOR->isDefault; }},
        {"pcg", mfInitializePCG2, [] { return &mfPCG2->isDefault; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.create(), 1);
        BYTE* first = c.mark();
        // A new record has isDefault at 1. It is cleared as a mark before the second create,
        // because an equal address alone would not prove much: a freed record could be replaced by
        // another at the same place, but that one would read 1 again.
        EXPECT_EQ(*first, 1);
        *first = 0;
        ASSERT_EQ(c.create(), 1);
        EXPECT_EQ(c.mark(), first);
        EXPECT_EQ(*c.mark(), 0);
    }
    // The barrier package kept its one node per layer.
    int layers = 0;
    // The grid has two layers. Had the second create appended its nodes to the list, the count
    // would be 4.
    for (const BarrierLayer* l = mfBarrier->layers; l; l = l->next) ++layers;
    EXPECT_EQ(layers, 2);
}

TEST(ModflowPackages, ANewModelHasTheBasicOutputFlowAndSolverUnits) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    struct Case {
        MfIunitSlots slots;
        std::vector<std::pair<int, int>> units;  // slot, unit; every other slot 0
    };
    MfIunitSlots shared;
    // With the default slots, output puts unit 10 in slot 12 and BCF3 puts 11 in slot 1. Here
    // output writes 10 to slot 1 first and BCF3 then overwrites it with 11, so slot 12 stays 0.
    // The PCG2 unit is still 12: units do not move up when another is lost.
    shared.out1 = shared.bcf3;  // two keys on one slot: the later (BCF3) stays
    MfIunitSlots outside;
    // The table has 25 entries, 0 to 24, so slot 40 must be passed over without a write. Slot 13,
    // where PCG2 stands by default, then stays 0.
    outside.pcg2 = 40;  // a slot past the table gives no unit
    const Case cases[] = {
        {MfIunitSlots{}, {{0, 1}, {12, 10}, {1, 11}, {13, 12}}},
        {shared, {{0, 1}, {1, 11}, {13, 12}}},
        {outside, {{0, 1}, {12, 10}, {1, 11}}},
    };
    for (const Case& c : cases) {
        // The slots must be set before the create, which fills iunit from them.
        mfIunitSlots = c.slots;
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        // All 25 entries are compared, so a unit written to a slot that the case does not list
        // fails as well.
        std::vector<int> expected(25, 0);
        for (const auto& [slot, unit] : c.units) expected[static_cast<std::size_t>(slot)] = unit;
        EXPECT_EQ(std::vector<int>(mfBasic->iunit, mfBasic->iunit + 25), expected);
        EXPECT_EQ(mfBasic->nrow, 3);
        EXPECT_EQ(mfBasic->ncol, 2);
        EXPECT_EQ(mfBasic->nlay, 2);
        EXPECT_EQ(mfBasic->iboundArrays.size(), 2u);
        EXPECT_EQ(mfBasic->startingHeadArrays.size(), 2u);
        EXPECT_EQ(modflowPresent, 1);
        // Without this the next case would get the old record back, units included, since a create
        // keeps what it finds. Freeing the basic record also clears modflowPresent.
        mfFreeBasic(&mfBasic);
        EXPECT_EQ(modflowPresent, 0);
    }
}

TEST(ModflowPackages, PackageFileNamesComeFromTheBasicFileCutAtItsFirstDot) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    const struct {
        const char* basFile;
        const char* river;
        const char* output;
    } cases[] = {
        {"filename.bas", "filename.riv", "filename.oc"},
        {"model", "model.riv", "model.oc"},
        {"a.b.bas", "a.riv", "a.oc"},
        {".bas", ".riv", ".oc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basFile);
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        // The name has to be in place before the other packages are created, because each takes
        // its file name from it at that moment. "a.b.bas" is cut to "a", not "a.b", and ".bas"
        // leaves an empty base, so the river file is just ".riv".
        mfBasic->basFile = c.basFile;
        ASSERT_EQ(mfInitializeRiver(), 1);
        ASSERT_EQ(mfInitializeOutput(), 1);
        ASSERT_EQ(mfInitializeET(), 1);
        ASSERT_EQ(mfInitializeSSOP(), 1);
        EXPECT_EQ(mfRiver->rivFile, c.river);
        EXPECT_EQ(mfOutput->ocFile, c.output);
        // Takes the four characters of ".riv" off the expected river name: "filename.riv" has 12
        // characters and leaves the first 8, "filename". For ".riv" nothing is left, and the head
        // file is expected as ".hed".
        const std::string base = std::string(c.river).substr(0, std::string(c.river).size() - 4);
        EXPECT_EQ(mfOutput->headFile, base + ".hed");
        EXPECT_EQ(mfOutput->drawdownFile, base + ".drw");
        EXPECT_EQ(mfOutput->cbcPrefix, base);
        EXPECT_EQ(mfOutput->cbcSuffix, "ccf");
        EXPECT_EQ(mfET->evtFile, base + ".et");
        EXPECT_EQ(mfSSOR->sorFile, base + ".sso");
        // The packages must go before the next round, or the creates would keep these records with
        // the file names of this case.
        mfDeleteModel();
    }
}

TEST(ModflowPackages, SettingsOutsideTheirRangesGiveTheDefaults) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    zuvtest::ScratchDir dir;
    const struct {
        const char* basic;
        const char* bcf;
        // The expected values. Time units 7 and -1 both end as 2. A wetting interval of -3 ends as
        // 0, while a missing one, as in the last case, gives 1. Wetting equation 2 and state 4 lie
        // past their ranges and give 0.
        int itmuni, iwetit, ihdwet, iss;
    } cases[] = {
        {"Time Units=7", "Wetting Iteration Interval=-3\nWetting Equation=2\nTransient/Steady State=4", 2, 0, 0, 0},
        {"Time Units=4", "Wetting Iteration Interval=5\nWetting Equation=1\nTransient/Steady State=1", 4, 5, 1, 1},
        {"Time Units=-1", "Wetting Equation=-1", 2, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basic);
        const std::string file = dir.write("ZUV.INI", std::string("[MODFLOW basic package]\n") + c.basic +
                                                          "\n[MODFLOW block centered flow package]\n" + c.bcf + "\n");
        // This read has to come before the creates, which copy the defaults into the new records.
        // It must also reset the keys the file lacks: the last case names no interval and expects
        // 1, not the 5 read in the case before it.
        stReadBlock(stModflowBlock(), file.c_str(), StMode::Defaults);
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        ASSERT_EQ(mfInitializeBCF(), 1);
        EXPECT_EQ(mfBasic->itmuni, c.itmuni);
        EXPECT_EQ(mfBCF->iwetit, c.iwetit);
        EXPECT_EQ(mfBCF->ihdwet, c.ihdwet);
        EXPECT_EQ(mfBCF->iss, c.iss);
        ASSERT_EQ(mfBCF->layers.size(), 2u);
        // The layers do not start alike: the first gets laycon 1 and the second 0. No wetdry
        // matrix is allocated for the second one.
        EXPECT_EQ(mfBCF->layers[0].laycon, 1);
        EXPECT_EQ(mfBCF->layers[1].laycon, 0);
        EXPECT_EQ(mfBCF->layers[1].trpy, 1.0);
        EXPECT_FALSE(mfBCF->layers[1].wetdry.values);
        mfDeleteModel();
    }
}

TEST(ModflowPackages, TheIunitSetUpKeepsItsDefaultForAMissingOrBadKey) {
    Restore restore;
    zuvtest::ScratchDir dir;
    const std::string file =
        dir.write("ZUV.INI", "[MODFLOW IUNIT set up]\nRCH1=3\nWEL1=abc\nCHD1=21\n[Other]\nBAS1=9\n");
    // Set to a value that is neither the default nor in the file. The 2 expected below can then
    // come only from the read putting the default back for the unreadable "abc", not from leaving
    // the slot alone.
    mfIunitSlots.wel1 = 17;
    mfReadIUNITSetUp(file.c_str());
    EXPECT_EQ(mfIunitSlots.rch1, 3);
    EXPECT_EQ(mfIunitSlots.wel1, 2);
    EXPECT_EQ(mfIunitSlots.chd1, 21);
    // BAS1=9 stands under another heading, so the slot keeps its default 0. BCF1 is not in the
    // file at all and gets 24.
    EXPECT_EQ(mfIunitSlots.bas1, 0);
    EXPECT_EQ(mfIunitSlots.bcf1, 24);
}

TEST(ModflowPackages, RechargeAndEtGiveEveryExistingPeriodItsArrays) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    // The periods are made before the packages on purpose: the creates have to walk the existing
    // list and give each period its arrays.
    addPeriods(3);
    // Before the packages exist a period's bytes may hold anything.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) p->inrech = p->inirch = p->insurf = p->inievt = 7;
    ASSERT_EQ(mfInitializeRecharge(), 1);
    ASSERT_EQ(mfInitializeET(), 1);
    int n = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
        SCOPED_TRACE(n);
        // The first period ends with 0 in these bytes and the later ones with 1, whatever stood
        // there before, such as the 7 written above.
        const BYTE later = n == 0 ? 0 : 1;
        EXPECT_EQ(p->inrech, later);
        EXPECT_EQ(p->inirch, later);
        EXPECT_EQ(p->insurf, later);
        EXPECT_EQ(p->inevtr, later);
        EXPECT_EQ(p->inexdp, later);
        EXPECT_EQ(p->inievt, later);
        EXPECT_TRUE(allEqual(p->rech, 0.0));
        EXPECT_TRUE(allEqual(p->irch, 1.0));
        EXPECT_TRUE(allEqual(p->surf, 0.0));
        EXPECT_TRUE(allEqual(p->evtr, 0.0));
        EXPECT_TRUE(allEqual(p->exdp, 0.0));
        EXPECT_TRUE(allEqual(p->ievt, 1.0));
        int rows = 0, columns = 0;
        // The matrix has 2 rows and 3 columns where the basic record of this grid has nrow 3 and
        // ncol 2, so the values are held with the two directions swapped. A square grid would not
        // show the difference.
        ASSERT_TRUE(mfArrayShape(p->rech, &rows, &columns));
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(columns, 3);
        EXPECT_EQ(p->rech.locat, 1);
        EXPECT_EQ(p->rech.cnstnt, 1.0);
    }
    // Shows that the loop really visited three periods. With an empty list the checks inside it
    // would pass without running.
    EXPECT_EQ(n, 3);
    // Freeing the packages leaves the periods without matrices but keeps
    // their bytes.
    mfFreeRecharge();
    mfFreeET();
    // Starts at the second period because inrech is 1 only from there on; in the first it is 0.
    for (StressPeriod* p = mfStressPeriods->next; p; p = p->next) {
        EXPECT_FALSE(p->rech.values);
        EXPECT_FALSE(p->ievt.values);
        EXPECT_EQ(p->inrech, 1);
    }
}

TEST(ModflowPackages, OutputControlResetsEveryStepOfEveryPeriod) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    addPeriods(2);
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        ASSERT_EQ(p->steps.size(), 2u);
        for (TimeStepOutput& s : p->steps) {
            // Each value set here differs from the one the create must write, so a step that was
            // skipped shows up. The second period is filled too, which catches a reset that stops
            // after the first.
            s.incode = 5;
            s.icbcfl = 0;
            s.hdpr.assign(2, 1);
            s.hdsv.assign(2, 0);
        }
    }
    ASSERT_EQ(mfInitializeOutput(), 1);
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        for (std::size_t s = 0; s < p->steps.size(); ++s) {
            const TimeStepOutput& t = p->steps[s];
            // Only the first step of each period gets incode 0. The numbering starts again with
            // the period, so step 0 of the second period is 0 as well, not -1.
            EXPECT_EQ(t.incode, s == 0 ? 0 : -1);
            EXPECT_EQ(t.ihddfl, 1);
            EXPECT_EQ(t.ibudfl, 1);
            EXPECT_EQ(t.icbcfl, 1);
            // After the reset the print flags of heads and drawdowns are off and their save flags
            // on.
            EXPECT_EQ(t.hdpr, std::vector<BYTE>(2, 0));
            EXPECT_EQ(t.ddpr, std::vector<BYTE>(2, 0));
            EXPECT_EQ(t.hdsv, std::vector<BYTE>(2, 1));
            EXPECT_EQ(t.ddsv, std::vector<BYTE>(2, 1));
        }
    }
}

TEST(ModflowPackages, TheIunitArrayCreatesThePackagesItNames) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    const MfIunitSlots s;
    std::int32_t iunit[25] = {};
    // Any one of the three BCF slots makes the flow package.
    for (int slot : {s.bcf1, s.bcf2, s.bcf3}) {
        // Cleared in each round so that one BCF slot at a time is set. Otherwise the second and
        // third rounds would still pass on the slot of the first.
        std::fill(iunit, iunit + 25, 0);
        iunit[slot] = 11;
        ASSERT_EQ(mfInitializeFromIUNIT(iunit), 1);
        EXPECT_NE(mfBCF, nullptr);
        EXPECT_EQ(mfWell, nullptr);
        EXPECT_EQ(mfOutput, nullptr);
        // The flow package is removed so that the next slot has to create it again. A record left
        // over would satisfy the check by itself.
        mfFreeBCF(&mfBCF);
    }
    std::fill(iunit, iunit + 25, 0);
    for (int slot : {s.wel1, s.drn1, s.riv1, s.evt1, s.ghb1, s.chd1, s.hfb1, s.rch1, s.sip1, s.sor1, s.out1,
                     s.pcg2, s.str1})
        iunit[slot] = 30;
    // A unit in a slot that has no package record is passed over and does not make the call fail.
    iunit[s.gfd1] = 30;  // a slot without a record
    ASSERT_EQ(mfInitializeFromIUNIT(iunit), 1);
    // None of the three BCF slots is set in this array, and the loop above freed the last flow
    // package.
    EXPECT_EQ(mfBCF, nullptr);
    for (const void* p : {static_cast<const void*>(mfWell), static_cast<const void*>(mfDrain),
                          static_cast<const void*>(mfRiver), static_cast<const void*>(mfET),
                          static_cast<const void*>(mfGeneralHead), static_cast<const void*>(mfSpecHead),
                          static_cast<const void*>(mfBarrier), static_cast<const void*>(mfRecharge),
                          static_cast<const void*>(mfSIP), static_cast<const void*>(mfSSOR),
                          static_cast<const void*>(mfOutput), static_cast<const void*>(mfPCG2),
                          static_cast<const void*>(mfStream)})
        EXPECT_NE(p, nullptr);
    // Nothing is removed by a later array without them.
    std::fill(iunit, iunit + 25, 0);
    ASSERT_EQ(mfInitializeFromIUNIT(iunit), 1);
    EXPECT_NE(mfWell, nullptr);
}

namespace {

// Every package and a cell of every list in each of three periods, a
// barrier per layer and the cells' flow values.
void buildWholeModel() {
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    // The count must match the grid: 3 x 2 x 2 gives 12 cells.
    ASSERT_EQ(mfInitializeCellData(12), 1);
    for (int (*create)() : {mfInitializeOutput, mfInitializeBCF, mfInitializeRiver, mfInitializeWell,
                            mfInitializeDrain, mfInitializeGeneralHead, mfInitializeSpecHead, mfInitializeBarrier,
                            mfInitializeStream, mfInitializeRecharge, mfInitializeET, mfInitializeSIP,
                            mfInitializeSSOP, mfInitializePCG2})
        ASSERT_EQ(create(), 1);
    GridCell* cell = gdGet3DGridCell(1, 1, 1);
    StressPeriod* first = mfInsertSP(nullptr, 1.0, 3, 1.2, 0.0, 1000, 3);
    ASSERT_NE(first, nullptr);
    // The lists take these cells over: they are made with new, and nothing in the tests deletes
    // them. The leading nullptr ends each list after one cell. All of them point to the same grid
    // cell, which stays the grid's own.
    first->rivers = new RiverCell{nullptr, cell, 1, 2, 3, 0};
    first->wells = new WellCell{nullptr, cell, -5.0, 0, {}, {}};
    first->drains = new DrainCell{nullptr, cell, 1, 2, 0};
    first->generalHeads = new GeneralHeadCell{nullptr, cell, 1, 2, 0};
    first->specHeads = new SpecHeadCell{nullptr, cell, 1, 2};
    first->streamSegments = new StreamSegment;
    first->streamSegments->reaches.resize(3);
    // The later periods copy the first one's lists.
    ASSERT_NE(mfInsertSP(first, 2.0, 2, 1.0, 0.0, 1000, 3), nullptr);
    ASSERT_NE(mfInsertSP(first->next, 2.0, 2, 1.0, 0.0, 1000, 3), nullptr);
    for (BarrierLayer* l = mfBarrier->layers; l; l = l->next) {
        l->first = new FlowBarrier{nullptr, cell, cell, 0.5};
        l->count = 1;
        // nhfb is the total over the layers, so it is raised along with each layer's count of 1.
        ++mfBarrier->nhfb;
    }
}

}  // namespace

TEST(ModflowPackages, EveryPackageOverThreePeriodsIsReleasedWithTheModel) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    buildWholeModel();
    ASSERT_EQ(mfCountSP(), 3);
    // Looks at the third period before the delete, to be sure that the copied lists exist and that
    // their release is part of what is tested.
    ASSERT_NE(mfStressPeriods->next->next->rivers, nullptr);
    ASSERT_EQ(mfStressPeriods->next->next->streamSegments->reaches.size(), 3u);
    mfDeleteModel();
    for (const void* p :
         {static_cast<const void*>(mfBasic), static_cast<const void*>(mfOutput), static_cast<const void*>(mfBCF),
          static_cast<const void*>(mfRiver), static_cast<const void*>(mfWell), static_cast<const void*>(mfDrain),
          static_cast<const void*>(mfGeneralHead), static_cast<const void*>(mfSpecHead),
          static_cast<const void*>(mfBarrier), static_cast<const void*>(mfStream), static_cast<const void*>(mfRecharge),
          static_cast<const void*>(mfET), static_cast<const void*>(mfSIP), static_cast<const void*>(mfSSOR),
          static_cast<const void*>(mfPCG2)})
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(mfStressPeriods, nullptr);
    EXPECT_EQ(modflowPresent, 0);
    for (int id = 1; id <= 12; ++id) {
        // Cell ids start at 1 and the array at 0, hence id - 1.
        const GridCell* c = gd3DGrid.cells[id - 1];
        ASSERT_NE(c->modelData, nullptr);  // the holder stays
        EXPECT_EQ(c->modelData->modflowValues, nullptr);
    }
}

TEST(ModflowPackages, FileNewReleasesABuiltModel) {
    Restore restore;
    std::unique_ptr<BuiltGrid> grid(newGrid());
    buildWholeModel();
    // The view matrices are allocated just for the call to daNewProject and freed right after it.
    ASSERT_TRUE(vwAllocViewMatrices());
    daNewProject();
    vwFreeViewMatrices();
    EXPECT_EQ(mfBasic, nullptr);
    EXPECT_EQ(mfBarrier, nullptr);
    EXPECT_EQ(mfStressPeriods, nullptr);
    // File New has emptied the grid as well. The BuiltGrid and then Restore are destroyed after
    // this, so both have to cope with a grid and a model that are already gone.
    EXPECT_EQ(gd3DGrid.cells, nullptr);
}

TEST(ModflowPackages, DeletingTheModelHandsCellActivityToTheTransportModel) {
    struct Case {
        bool transport;
        bool icbundOption;  // the transport display's option before
        bool periodsKept;
        std::vector<int> active;  // of cells 1..4 afterwards
    };
    // In the second case the option is off, and deleting the flow model sets activity from icbund:
    // {0, 2, -1, 0} gives {0, 1, 1, 0}, any value but 0 being active. In the third the option was
    // already on, so the cells keep {1, 1, 0, 1}. Without transport the activity stays and the
    // periods go.
    const Case cases[] = {
        {false, false, false, {1, 1, 0, 1}},
        {true, false, true, {0, 1, 1, 0}},
        {true, true, true, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transport * 10 + c.icbundOption);
        // Declared inside the loop, so each case puts the shared state back before the next one
        // begins.
        Restore restore;
        BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1, 2}, {0, 1});
        const int icbund[] = {0, 2, -1, 0};
        const BYTE active[] = {1, 1, 0, 1};
        for (int id = 1; id <= 4; ++id) {
            GridCell* cell = gd3DGrid.cells[id - 1];
            cell->active = active[id - 1];
            if (!c.transport) continue;
            // calloc leaves the other pointers of the holder null, so mfInitializeCellData below
            // meets cells that have a holder but no flow values yet.
            cell->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            cell->modelData->transportValues = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            cell->modelData->transportValues->icbund = icbund[id - 1];
        }
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        ASSERT_EQ(mfInitializeCellData(4), 1);
        addPeriods(2);
        mtModelExists = c.transport;
        mtDisplay.activeInactiveUsingIcbund = c.icbundOption;
        mfDeleteModel();
        EXPECT_EQ(mfStressPeriods != nullptr, c.periodsKept);
        EXPECT_EQ(mfBasic, nullptr);
        std::vector<int> now;
        for (int id = 1; id <= 4; ++id) now.push_back(gd3DGrid.cells[id - 1]->active);
        EXPECT_EQ(now, c.active);
        EXPECT_EQ(mtDisplay.activeInactiveUsingIcbund, c.transport ? 1 : 0);
        if (c.transport) {
            // The hand-over reads icbund without changing it: the 2 is not reduced to the 1 of an
            // active cell.
            EXPECT_EQ(gd3DGrid.cells[1]->modelData->transportValues->icbund, 2);
        }
    }
}
}  // namespace packages_test
