// Creating and deleting the particle-tracking simulation: defaults from the
// flow model and the settings, cell values, the particle list.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "modpath_fixture.h"
#include "data/models/modpath/display/zone_materials.h"
#include "data/models/modflow/cell_data.h"

namespace {

using mptest::ModpathTest;

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

TEST(ModpathFileNames, BaseIsTheFileNameCutAtItsFirstDot) {
    struct Case {
        const char* bas;
        const char* base;
    } cases[] = {
        {"c:\\models\\old.run\\site.bas", "site"},
        {"/models/old.run/site.bas", "site"},
        {"site.bas", "site"},
        {"site.v2.bas", "site"},
        {"site", "site"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(mpiFileNameBase(c.bas), c.base) << c.bas;
}

TEST_F(ModpathTest, NewSimulationTakesTheFileNamesFromTheBasicPackage) {
    makeGrid(even(2), even(2), even(1));
    mfBasic = new BasicPackage;
    mfBasic->basFile = "c:\\models\\old.run\\site.bas";
    mpDefaults.timeDataFile = 33;
    ASSERT_TRUE(mpInitializeModel());
    ASSERT_TRUE(mpModelDefined);
    const ModpathFileData& f = *mpFileData;
    const std::pair<const char*, const char*> names[] = {
        {f.nameFile, "site.nam"},         {f.mainFile, "site.mdf"},     {f.locationsFile, "site.loc"},
        {f.timeFile, "site.tim"},         {f.compositeBudgetFile, "site.cbf"}, {f.endpointFile, "site.ept"},
        {f.pathlineFile, "site.pth"},     {f.timeSeriesFile, "site.ts"}, {f.summaryFile, "site.sum"},
        {f.budgetFile, "site.cbf"},
    };
    for (const auto& [got, want] : names) EXPECT_STREQ(got, want);
    EXPECT_EQ(f.timeUnit, 33);
    EXPECT_EQ(f.mainUnit, 10);
    EXPECT_EQ(f.summaryUnit, 97);
    EXPECT_STREQ(f.versionText, "@[MODPATH Version 3.00 (V3, Release 1, 9-94)]");
}

TEST_F(ModpathTest, BudgetFileFollowsTheOutputControlAndFlowPackage) {
    makeGrid(even(2), even(2), even(1));
    mfBasic = new BasicPackage;
    mfBasic->basFile = "site.bas";
    ASSERT_TRUE(mfInitializeOutput());
    ASSERT_TRUE(mfInitializeBCF());
    mfOutput->cbcPrefix = "site";
    mfOutput->cbcSuffix = "ccf";
    mfBCF->cbcUnit = 50;
    ASSERT_TRUE(mpInitializeModel());
    EXPECT_STREQ(mpFileData->budgetFile, "site50.ccf");
}

TEST_F(ModpathTest, TrackingRangeAndReferenceTimeByDirection) {
    makeGrid(even(2), even(2), even(1));
    ASSERT_TRUE(mfInsertSP(nullptr, 100.0, 5, 1.0, 0.0, 0, 3));
    struct Case {
        int backward;
        int refPeriod, refStep;
        double relative, refTime;
    } cases[] = {{0, 1, 1, 0.0, 0.0}, {1, 1, 5, 1.0, 100.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backward);
        mpDeleteModel();
        mpDefaults.trackingAlgorithm = c.backward;
        ASSERT_TRUE(mpInitializeModel());
        const ModpathGeneralOptions& g = *mpGeneralOptions;
        EXPECT_EQ(g.trackBackward, c.backward);
        EXPECT_EQ(g.beginPeriod, 1);
        EXPECT_EQ(g.beginStep, 1);
        EXPECT_EQ(g.endPeriod, 1);
        EXPECT_EQ(g.endStep, 5);
        EXPECT_EQ(g.refPeriod, c.refPeriod);
        EXPECT_EQ(g.refStep, c.refStep);
        EXPECT_EQ(g.refRelativeTime, c.relative);
        EXPECT_EQ(g.refTime, c.refTime);
        EXPECT_EQ(g.maxTrackingTime, 100.0);
        EXPECT_EQ(g.simStartTime, 0.0);
    }
}

TEST_F(ModpathTest, ZoneCodesPorositiesAndLayerDefaults) {
    // Layers 10 and 30 thick, rows and columns 2 each.
    makeGrid(even(2), even(2), lines({30.0, 10.0}));
    addFlowValues();
    Material three{};
    three.id = 3;
    flow(1, 1, 1)->ibound = -1;  // no material: |IBOUND|
    flow(1, 2, 1)->ibound = 0;
    gdGet3DGridCell(2, 1, 1)->material = &three;  // material wins over IBOUND
    flow(2, 1, 1)->ibound = -1;
    gdGet3DGridCell(2, 2, 1)->material = &three;
    flow(2, 2, 1)->ibound = 0;
    ASSERT_TRUE(mtInitializeCellData(8));
    gdGet3DGridCell(1, 1, 2)->modelData->transportValues->porosity = 0.25;
    mtModelExists = 1;
    mpDefaults.elevationOption = 1;
    mpDefaults.layerBottomElevation = -5.0;
    ASSERT_TRUE(mpInitializeModel());
    EXPECT_EQ(particle(1, 1, 1)->zoneCode, 1);
    EXPECT_EQ(particle(1, 2, 1)->zoneCode, 0);
    EXPECT_EQ(particle(2, 1, 1)->zoneCode, 3);
    EXPECT_EQ(particle(2, 2, 1)->zoneCode, 3);
    EXPECT_EQ(particle(1, 1, 2)->aquiferPorosity, 0.25);
    EXPECT_EQ(particle(2, 2, 2)->aquiferPorosity, 0.0);
    const ModpathLayerData& l = *mpLayerData;
    EXPECT_EQ(l.igrid, 1);
    EXPECT_EQ(l.bottomElevation, -5.0);
    EXPECT_EQ(l.bedCodes, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(l.aquiferThickness, (std::vector<double>{10.0, 30.0}));
    EXPECT_EQ(l.confiningThickness, (std::vector<double>{0.0, 0.0}));
    ASSERT_EQ(l.arrays.size(), 6u);
    for (int k = 0; k < 2; ++k) {
        ArrayControl zone, real;
        mfSetArrayControlDefaults(&zone, kIntegerArray);
        mfSetArrayControlDefaults(&real, kRealArray);
        EXPECT_EQ(l.arrays[3 * k].iprn, zone.iprn);
        EXPECT_EQ(l.arrays[3 * k + 1].iprn, real.iprn);
        EXPECT_EQ(l.arrays[3 * k + 2].iprn, real.iprn);
    }
    EXPECT_EQ(mpOutputOptions->timePointCount, 0);
    ASSERT_NE(mpZoneMaterials, nullptr);
    EXPECT_EQ(mpZoneMaterials->count, 0);
    // The cells keep their own materials: the test's goes before the grid.
    gdGet3DGridCell(2, 1, 1)->material = gdGet3DGridCell(2, 2, 1)->material = nullptr;
}

TEST_F(ModpathTest, CellDataResetsExistingBlocks) {
    makeGrid(even(2), even(1), even(1));
    ASSERT_TRUE(mpInitializeCellData(2));
    *particle(1, 1, 1) = ModpathCellValues{7, 0.3, 0.4, nullptr};
    ASSERT_TRUE(mpInitializeCellData(2));
    EXPECT_EQ(particle(1, 1, 1)->zoneCode, 1);
    EXPECT_EQ(particle(1, 1, 1)->aquiferPorosity, 0.0);
    EXPECT_EQ(particle(1, 1, 1)->confiningPorosity, 0.0);
    // A count beyond the grid stops at its cells.
    EXPECT_TRUE(mpInitializeCellData(100));
}

TEST_F(ModpathTest, DeleteWithoutSimulationFreesStrayRecordsAndKeepsResponseName) {
    makeGrid(even(2), even(2), even(1));
    ASSERT_TRUE(mpInitializeCellData(4));
    StartingParticle* p = nullptr;
    mpNewStartingParticle(&p);
    mpNewStartingParticle(&p);
    std::snprintf(mpResponseFileName, sizeof mpResponseFileName, "%s", "/data/run.rsp");
    ASSERT_FALSE(mpModelDefined);
    mpDeleteModel();
    EXPECT_EQ(mpStartingParticles, nullptr);
    EXPECT_EQ(mpGetStartingParticleCount(), 0);
    EXPECT_EQ(particle(1, 1, 1), nullptr);
    EXPECT_EQ(particle(2, 2, 1), nullptr);
    EXPECT_STREQ(mpResponseFileName, "/data/run.rsp");
    // A defined one goes whole; a second delete is harmless.
    ASSERT_TRUE(mpInitializeModel());
    mpNewStartingParticle(&p);
    mpDeleteModel();
    EXPECT_FALSE(mpModelDefined);
    EXPECT_EQ(mpFileData, nullptr);
    EXPECT_EQ(mpGeneralOptions, nullptr);
    EXPECT_EQ(mpLayerData, nullptr);
    EXPECT_EQ(mpOutputOptions, nullptr);
    EXPECT_EQ(mpParticleOptions, nullptr);
    EXPECT_EQ(mpZoneMaterials, nullptr);
    EXPECT_EQ(mpGetStartingParticleCount(), 0);
    mpDeleteModel();
    EXPECT_STREQ(mpResponseFileName, "/data/run.rsp");
}

TEST_F(ModpathTest, CellsShowingZonesGetTheirOwnMaterialBackOnResetAndDelete) {
    makeGrid(even(2), even(1), even(1));
    ASSERT_TRUE(mpInitializeModel());
    Material own{};
    own.id = 4;
    GridCell* cell = gdGet3DGridCell(1, 2, 1);
    cell->material = &own;
    mpApplyZoneMaterials();
    ASSERT_NE(cell->material, &own);
    EXPECT_EQ(particle(1, 2, 1)->savedMaterial, &own);
    // A reset makes new zone materials: the cell must not keep the old one.
    ASSERT_TRUE(mpInitializeCellData(2));
    EXPECT_EQ(cell->material, &own);
    EXPECT_EQ(particle(1, 2, 1)->savedMaterial, nullptr);
    EXPECT_EQ(mpZoneMaterialsApplied, 0);
    mpApplyZoneMaterials();
    mpDeleteModel();
    EXPECT_EQ(cell->material, &own);
    EXPECT_EQ(mpZoneMaterials, nullptr);
    EXPECT_EQ(mpZoneMaterialsApplied, 0);
    cell->material = nullptr;
}

TEST_F(ModpathTest, ParticleListLinksAtTheHead) {
    StartingParticle* first = nullptr;
    StartingParticle* second = nullptr;
    StartingParticle* third = nullptr;
    mpNewStartingParticle(&first);
    mpNewStartingParticle(&second);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(mpStartingParticles, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->prev, second);
    EXPECT_EQ(first->releaseTimeCount, 1);
    EXPECT_EQ(first->releaseTimes, std::vector<double>{0.0});
    EXPECT_EQ(first->i + first->j + first->k, 0);
    EXPECT_FALSE(first->zIsElevation || first->selected);
    mpNewStartingParticle(&third);
    EXPECT_EQ(mpGetStartingParticleCount(), 3);
    // Unlinking the middle one, then the head, keeps the links whole.
    StartingParticle* middle = second;
    mpDeleteStartingParticle(&middle);
    EXPECT_EQ(middle, nullptr);
    EXPECT_EQ(third->next, first);
    EXPECT_EQ(first->prev, third);
    mpDeleteStartingParticle(&third);
    EXPECT_EQ(mpStartingParticles, first);
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(mpGetStartingParticleCount(), 1);
    StartingParticle* none = nullptr;
    mpDeleteStartingParticle(&none);
    EXPECT_EQ(mpGetStartingParticleCount(), 1);
}

TEST_F(ModpathTest, ModflowOrientationIsRowsDownYColumnsAlongXLayersDown) {
    struct Case {
        int i, j, k;
        bool modflow;
    } cases[] = {{-2, 1, -3, true}, {2, 1, -3, false}, {-2, 1, 3, false}, {1, -2, -3, false}};
    for (const Case& c : cases) {
        gd3DGrid.codeI = c.i, gd3DGrid.codeJ = c.j, gd3DGrid.codeK = c.k;
        EXPECT_EQ(mpGridHasModflowOrientation(), c.modflow) << c.i << " " << c.j << " " << c.k;
    }
}

}  // namespace
