// The transport package records: what each constructor gives, that a
// second call keeps the first record, the values the cells start with, the
// count of point sources taken from the flow model, and what deleting the
// model drops and keeps.
#include <functional>
#include <string>

#include "data/models/modflow/cell_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/unit_files.h"
#include "transport_fixture.h"

namespace transport_data_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The cells' transport values come first, then the basic package, which fills them. An ASSERT in a
// helper leaves just the helper, so the calling test goes on after a failure here.
void startTransport(int cells) {
    ASSERT_TRUE(mtInitializeCellData(cells));
    ASSERT_TRUE(mtInitializeBasic());
}

// Sets up the basic package, the BCF layers and the cells' flow values, which the transport model
// takes its start from when they exist.
void startFlow(int cells) {
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    ASSERT_EQ(mfInitializeCellData(cells), 1);
}

}  // namespace

TEST_F(TransportTest, ConstructorsKeepAnExistingRecordAndDeriveNamesFromTheBasicFile) {
    makeGrid(2);
    startTransport(12);
    // The other names are built from the part before the first dot: "site.old.btn" gives "site",
    // not "site.old".
    mtBasic->fileName = "site.old.btn";
    struct Case {
        // Functions and not pointers, because the package records do not exist until create has
        // run.
        std::function<bool()> create;
        std::function<std::string*()> name;
        const char* expected;
    };
    const Case cases[] = {
        {mtInitializeAdvection, [] { return &mtAdvection->fileName; }, "site.adv"},
        {mtInitializeDispersion, [] { return &mtDispersion->fileName; }, "site.dsp"},
        {mtInitializeSourceSink, [] { return &mtSourceSink->fileName; }, "site.ssm"},
        {mtInitializeChemical, [] { return &mtChemical->fileName; }, "site.rct"},
        {mtrtInitializeChemical, [] { return &mtrtChemical->fileName; }, "site.rct"},
        {mtInitializeOutput, [] { return &mtOutput->outputFile; }, "site.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ASSERT_TRUE(c.create());
        EXPECT_EQ(*c.name(), c.expected);
        *c.name() = "changed";
        // The second call must report success and leave the record alone. A rebuilt record would
        // have its derived name back in place of "changed".
        EXPECT_TRUE(c.create());
        EXPECT_EQ(*c.name(), "changed");
    }
    EXPECT_EQ(mtOutput->concentrationPrefix, "site");
    EXPECT_EQ(mtOutput->massBalanceFile, "site.mas");
    mtBasic->heading1 = "kept";
    EXPECT_TRUE(mtInitializeBasic());
    EXPECT_EQ(mtBasic->heading1, "kept");
    EXPECT_EQ(mtDispersion->layers.size(), 2u);
    EXPECT_EQ(mtChemical->rc2.size(), 2u);
    // One entry for each of the two layers, with the starting bulk density already filled in.
    EXPECT_EQ(mtrtChemical->bulkDensity, std::vector<double>(2, 1.6e6));
}

TEST_F(TransportTest, ANewModelTakesItsSettings) {
    makeGrid(1);
    // The settings must be in place before startTransport, which copies them into the new records.
    // The unit is a character array, so it needs its closing zero.
    mtDefaults.massUnits[0] = 'g', mtDefaults.massUnits[1] = 0;
    mtDefaults.inactiveConcentration = -1.0f;
    mtDefaults.dispersionPackage = 1;
    mtDefaults.solutionScheme = 3;
    mtDefaults.maxPointSourceSink = 77;
    mtDefaults.activeDrain = 1;
    startTransport(6);
    EXPECT_EQ(mtModelExists, 1);
    EXPECT_EQ(mtBasic->munit, "g");
    EXPECT_EQ(mtBasic->cinact, -1.0);
    EXPECT_EQ(mtTrnop.dispersion, 1);
    EXPECT_EQ(mtTrnop.advection, 0);
    // The package flags choose what mtInitializeTrnopPackages builds. The dispersion flag is
    // already 1 from the settings. With model kind 1 the reaction flag gives mtrtChemical and
    // leaves mtChemical null.
    mtTrnop.advection = mtTrnop.sourceSink = mtTrnop.reaction = 1;
    mtModelKind = 1;
    mtInitializeTrnopPackages();
    ASSERT_TRUE(mtAdvection && mtDispersion && mtSourceSink && mtrtChemical);
    EXPECT_EQ(mtChemical, nullptr);
    EXPECT_EQ(mtAdvection->mixelm, 3);
    EXPECT_EQ(mtSourceSink->mxss, 77);
    EXPECT_EQ(mtSourceSink->fdrn, 1);
    EXPECT_EQ(mtSourceSink->fwel, 0);
}

TEST_F(TransportTest, LayerTypesFollowTheFlowModelOrStartWithOneOnTop) {
    makeGrid(3);
    {
        startTransport(18);
        std::vector<int> laycon;
        for (const TransportBasicLayer& l : mtBasic->layers) laycon.push_back(l.laycon);
        // Without a flow model the top layer gets type 1 and the ones below it 0.
        EXPECT_EQ(laycon, (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(mtBasic->layers[0].sconc.size(), 1u);
        // The model has to go before the second half, because mtInitializeBasic keeps a record
        // that exists and would not look at the flow model.
        mtDeleteModel();
    }
    startFlow(18);
    // Of the flow types used here, 1 stays 1, while 3 and 2 both become 0.
    const int bcf[] = {3, 1, 2};
    for (int k = 0; k < 3; ++k) mfBCF->layers[static_cast<std::size_t>(k)].laycon = bcf[k];
    startTransport(18);
    std::vector<int> laycon;
    for (const TransportBasicLayer& l : mtBasic->layers) laycon.push_back(l.laycon);
    EXPECT_EQ(laycon, (std::vector<int>{0, 1, 0}));
}

TEST_F(TransportTest, CellsStartFromIboundOrTheirActivityAndTakeTheParticlePorosity) {
    makeGrid(1);
    // Without a flow model the cell's own active flag decides, so it is cleared before the
    // transport values are made.
    cellAt(1)->active = 0;
    startTransport(6);
    EXPECT_EQ(cellAt(0)->modelData->transportValues->icbund, 1);
    EXPECT_EQ(cellAt(1)->modelData->transportValues->icbund, 0);
    EXPECT_EQ(cellAt(0)->modelData->transportValues->porosity, 0.0);
    ASSERT_NE(cellAt(0)->modelData->transportValues->startingConcentrations, nullptr);
    mtDeleteModel();
    EXPECT_EQ(cellAt(0)->modelData->transportValues, nullptr);

    startFlow(6);
    // The first three cells cover a negative, a zero and a positive IBOUND: -1 becomes 1, 0 stays
    // 0 and 2 stays 2.
    const int ibound[] = {-1, 0, 2};
    const int icbund[] = {1, 0, 2};
    for (int n = 0; n < 3; ++n) cellAt(n)->modelData->modflowValues->ibound = ibound[n];
    mpModelDefined = 1;
    for (int n = 0; n < 6; ++n) {
        // These particle records belong to the test. Each cell gets a different porosity, 0.1 to
        // 0.6, so a value given to the wrong cell would show.
        auto* particle = static_cast<ModpathCellValues*>(std::calloc(1, sizeof(ModpathCellValues)));
        particle->aquiferPorosity = 0.1 * (n + 1);
        cellAt(n)->modelData->particleValues = particle;
    }
    startTransport(6);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(cellAt(n)->modelData->transportValues->icbund, icbund[n]) << n;
    for (int n = 0; n < 6; ++n) EXPECT_DOUBLE_EQ(cellAt(n)->modelData->transportValues->porosity, 0.1 * (n + 1));
    // Frees the test's own records and clears the pointers, so that the fixture's clean-up does
    // not meet memory already released.
    for (int n = 0; n < 6; ++n) {
        std::free(cellAt(n)->modelData->particleValues);
        cellAt(n)->modelData->particleValues = nullptr;
    }
}

TEST_F(TransportTest, DeletingTheModelKeepsTheFlowModelsPeriodsAndTheLists) {
    makeGrid(1);
    for (bool flow : {false, true}) {
        SCOPED_TRACE(flow);
        if (flow) startFlow(6);
        startTransport(6);
        mtTrnop.advection = 1;
        mtModelKind = 1;
        addSpecies(1, 0);
        ASSERT_TRUE(mtInitializeSourceSink() && mtInitializeOutput() && mtInitializeAdvection());
        addPeriods(2);
        mtResetArealSourceSinkArrays(0);
        TransportUnitTable.emplace_back();
        mtDeleteModel();
        // The two periods go with the transport model when it stands alone, but stay when a flow
        // model uses them too. Those that stay lose their transport arrays.
        EXPECT_EQ(periodCount(), flow ? 2 : 0);
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) EXPECT_TRUE(p->crchArrays.empty());
        EXPECT_FALSE(mtBasic || mtSourceSink || mtOutput || mtAdvection);
        EXPECT_EQ(mtModelExists, 0);
        EXPECT_TRUE(TransportUnitTable.empty());
        EXPECT_EQ(cellAt(0)->modelData->transportValues, nullptr);
        // The species list, the package flags and the model kind outlive the model.
        EXPECT_EQ(mtSpecies->count, 1);
        EXPECT_EQ(mtTrnop.advection, 1);
        EXPECT_EQ(mtModelKind, 1);
        // The kept species would otherwise still be there in the second round, and the count would
        // be 2.
        mtRenewSpeciesList();
    }
}

TEST_F(TransportTest, FreeingTheBasicPackageGivesActivityBackToIbound) {
    makeGrid(1);
    startFlow(6);
    startTransport(6);
    cellAt(0)->modelData->modflowValues->ibound = 0;
    // A changed IBOUND does not reach the cell's active flag at once. Freeing the basic package
    // copies it over.
    EXPECT_EQ(cellAt(0)->active, 1);
    mtFreeBasic();
    EXPECT_EQ(cellAt(0)->active, 0);
    EXPECT_EQ(cellAt(1)->active, 1);
}

TEST_F(TransportTest, PointSourceCountOfTheFlowModel) {
    makeGrid(1);
    startFlow(6);
    // Two cells with a negative IBOUND count as constant heads, whatever the number.
    cellAt(0)->modelData->modflowValues->ibound = -1;
    cellAt(4)->modelData->modflowValues->ibound = -2;
    addPeriods(2);
    StressPeriod* first = mfStressPeriods;
    for (int n = 0; n < 2; ++n) first->rivers = new RiverCell{first->rivers, cellAt(n), 0, 0, 0, 0};
    first->wells = new WellCell{nullptr, cellAt(2), 0, 0, {}, {}};
    first->drains = new DrainCell{nullptr, cellAt(3), 0, 0, 0};
    // The same drain in the second period must not be counted again.
    first->next->drains = new DrainCell{nullptr, cellAt(3), 0, 0, 0};
    first->generalHeads = new GeneralHeadCell{nullptr, cellAt(5), 0, 0, 0};
    first->streamSegments = new StreamSegment;
    // Just the number of reaches matters to the count, so they name no cells.
    first->streamSegments->reaches.resize(3);
    // The terms are constant heads, rivers, wells, drains and general heads, 7 in all. With
    // streams chosen, the 3 reaches take the place of the 2 rivers and give 8.
    EXPECT_EQ(mtCountFlowSourceSinks(false), 2 + 2 + 1 + 1 + 1);
    EXPECT_EQ(mtCountFlowSourceSinks(true), 2 + 3 + 1 + 1 + 1);
    mfWell = new WellPackage;
    mtDefaults.streamSourceSink = 1;
    startTransport(6);
    ASSERT_TRUE(mtInitializeSourceSink());
    // The limit comes from the count with streams. The well flag follows the well package made
    // above, while friv stays 0 here although the period holds river cells.
    EXPECT_EQ(mtSourceSink->mxss, 8);
    EXPECT_EQ(mtSourceSink->fwel, 1);
    EXPECT_EQ(mtSourceSink->friv, 0);
}
}  // namespace transport_data_test
